// BNSlider.h -- a handle dragged along a track, reporting its place on the track as a value.
#pragma once

#include <functional>

#include "engine/scene/Component.h"
#include "engine/ui/PointerHandlers.h"

namespace Engine::UI {
class RectTransform;
}

namespace Helpers::UI {

/// On the handle's node, a child of the track `_parent`; the handle needs a raycast-target graphic.
/// While a drag is in progress the handle follows the pointer's x, its anchored x kept in
/// [0, track width − HandleReserve]. The value is anchored x / track width, so the largest value is
/// (width − 100) / width, never 1.
class BNSlider : public Engine::Component, public Engine::UI::IDragHandler {
public:
    /// Room kept free at the right end of the track (the handle's width in the layouts).
    static constexpr float HandleReserve = 100.0f;

    /// Raised with the new value whenever a drag changes it.
    std::function<void(float)> OnValueChanged;

    /// anchored x / track width; 0 without a track or a handle rectangle.
    float GetValue() const;

    void OnDrag(Engine::UI::PointerEventData& data) override;

    void VisitFields(Engine::FieldVisitor& visitor) override;

private:
    Engine::UI::RectTransform* Handle() const;

    Engine::UI::RectTransform* _parent = nullptr;
    float _tempValue = 0;
};

}  // namespace Helpers::UI
