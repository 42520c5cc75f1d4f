// HapticButton.h -- a light haptic pulse on every press of the control that carries it.
#pragma once

#include "engine/scene/Component.h"
#include "engine/ui/PointerHandlers.h"

namespace Game::UI::Models {

/// On a control's node, beside its Button. Every press on the control's area plays one light pulse;
/// whether it is felt follows the haptics switch (the player's HapticState).
class HapticButton : public Engine::Component, public Engine::UI::IPointerDownHandler {
public:
    void OnPointerDown(Engine::UI::PointerEventData& data) override;
};

}  // namespace Game::UI::Models
