// ViewAnimations.cpp -- pop-in, pop-out, the no-thanks reveal and the panel slide.
#include "ui/ViewAnimations.h"

#include "engine/core/Object.h"
#include "engine/scene/Node.h"
#include "engine/tween/NodeTweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/UITweens.h"

namespace Game::UI::Views {

Engine::Tween ViewAnimations::PopIn(Engine::Node& element, float timeScale) {
    Engine::Tween tween = Engine::DOScale(element, 1.0f, PopDuration * timeScale);
    tween.SetEase(Engine::Ease::OutBack);
    return tween;
}

Engine::Tween ViewAnimations::PopOut(Engine::Node& element, float timeScale) {
    Engine::Tween tween = Engine::DOScale(element, 0.0f, PopDuration * timeScale);
    tween.SetEase(Engine::Ease::InBack);
    return tween;
}

Engine::Tween ViewAnimations::RevealNoThanks(Engine::UI::Button& button, Engine::UI::Text& text, float fadeDuration) {
    text.SetAlpha(0);
    button.SetInteractable(false);
    // The callback runs seconds later, so it holds the button weakly and does nothing if the
    // button is gone by then.
    const Engine::Weak<Engine::UI::Button> weakButton(&button);
    Engine::Tween tween = Helpers::UI::UITweens::DOFade(text, 1.0f, fadeDuration);
    tween.SetDelay(NoThanksWait).SetLink(button).OnComplete([weakButton] {
        if (weakButton) weakButton->SetInteractable(true);
    });
    return tween;
}

Engine::Tween ViewAnimations::SlidePanel(Engine::UI::RectTransform* panel, bool in, float hiddenY, float duration,
                                         std::function<void()> onComplete) {
    if (!panel) {
        if (onComplete) onComplete();
        return {};
    }
    // Only the way in sets a start position. The way out begins wherever the panel stands, so
    // closing halfway through an opening does not jump.
    if (in) panel->SetAnchoredPosition({0, hiddenY});
    return Helpers::UI::UITweens::DOAnchorPos(*panel, {0, in ? 0.0f : hiddenY}, duration)
        .SetEase(Engine::Ease::OutBack)
        .OnComplete([onComplete = std::move(onComplete)] {
            if (onComplete) onComplete();
        });
}

}  // namespace Game::UI::Views
