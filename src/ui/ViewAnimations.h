// ViewAnimations.h -- the animation idiom the views share: pop-in, pop-out and the delayed no-thanks.
#pragma once

#include "engine/tween/Tween.h"

namespace Engine {
class Node;
}
namespace Engine::UI {
class Button;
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
};

}  // namespace Game::UI::Views
