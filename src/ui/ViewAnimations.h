// ViewAnimations.h -- the animation idiom the views share: pop-in, pop-out, the delayed no-thanks and a panel slide.
#pragma once

#include <functional>

#include "engine/tween/Tween.h"

namespace Engine {
class Node;
}
namespace Engine::UI {
class Button;
class RectTransform;
class Text;
}  // namespace Engine::UI

namespace Game::UI::Views {

/// Durations in seconds. A view's Open sets every element it animates to scale 0, shows its object,
/// then places one pop-in per element on a sequence at that element's start delay.
class ViewAnimations {
public:
    ViewAnimations() = delete;

    static constexpr float PopDuration = 0.2f;
    /// How long a no-thanks control stays invisible and disabled before it fades in.
    static constexpr float NoThanksWait = 3.0f;

    /// Scale 0 -> 1 over PopDuration · timeScale, OutBack. Reads the start scale when it starts.
    static Engine::Tween PopIn(Engine::Node& element, float timeScale);
    /// Scale -> 0 over PopDuration · timeScale, InBack.
    static Engine::Tween PopOut(Engine::Node& element, float timeScale);

    /// A no-thanks control that must not be hit by accident: its text goes to alpha 0 and the button
    /// is disabled now; after NoThanksWait the text fades in over `fadeDuration` (0.2 to 0.3 by the
    /// screens), and the button is enabled when the fade ends. The tween dies with the text's node.
    static Engine::Tween RevealNoThanks(Engine::UI::Button& button, Engine::UI::Text& text, float fadeDuration);

    /// A panel that slides up from `hiddenY` to its place (`in`) or back down (`out`) over `duration`,
    /// OutBack, calling `onComplete` when it ends. With no panel, `onComplete` runs at once and the
    /// returned tween is empty.
    static Engine::Tween SlidePanel(Engine::UI::RectTransform* panel, bool in, float hiddenY, float duration,
                                    std::function<void()> onComplete);
};

}  // namespace Game::UI::Views
