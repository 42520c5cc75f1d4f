// ButtonSlideAnim.h -- a highlight that sweeps across a button, over and over, while it is enabled.
#pragma once

#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"

namespace Engine::UI {
class RectTransform;
}

namespace Helpers::UI {

/// On enable the highlight `_animatedObject` starts 50 units left of the button `_button` (its centre
/// at −50 − w, w being half the button's width) and slides to w + 50 over 2 s, restarting endlessly
/// (default easing). Disabling stops it.
class ButtonSlideAnim : public Engine::Component {
public:
    static constexpr float Margin = 50.0f;
    static constexpr float SweepDuration = 2.0f;

    void VisitFields(Engine::FieldVisitor& visitor) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    Engine::UI::RectTransform* _button = nullptr;
    Engine::UI::RectTransform* _animatedObject = nullptr;
    Engine::Tween _animation;
};

}  // namespace Helpers::UI
