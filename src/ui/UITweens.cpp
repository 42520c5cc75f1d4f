// UITweens.cpp -- fade and anchored-position tweens built on the generic getter/setter tween.
#include "ui/UITweens.h"

#include "engine/core/Object.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace Helpers::UI {

using Engine::UI::Graphic;
using Engine::UI::RectTransform;

// Builds each tween from a getter and setter that hold the element weakly, so a tick after the
// element is gone reads a zero value and writes nothing. The tween is then tagged with the
// element's node, not the element.
Engine::Tween UITweens::DOFade(Graphic& graphic, float to, float duration) {
    const Engine::Weak<Graphic> target(&graphic);
    Engine::Tween tween = Engine::Tweens::To(
        [target] { return target ? target->Alpha() : 0.0f; },
        [target](float alpha) {
            if (target) target->SetAlpha(alpha);
        },
        to, duration);
    tween.SetTarget(&graphic.GetNode());
    return tween;
}

Engine::Tween UITweens::DOAnchorPos(RectTransform& rect, Engine::Vector2 to, float duration) {
    const Engine::Weak<RectTransform> target(&rect);
    // Both axes travel as one vector, so a second position tween on the same rectangle would
    // overwrite x and y alike.
    Engine::Tween tween = Engine::Tweens::To(
        [target] { return target ? target->AnchoredPosition() : Engine::Vector2{}; },
        [target](Engine::Vector2 position) {
            if (target) target->SetAnchoredPosition(position);
        },
        to, duration);
    tween.SetTarget(&rect.GetNode());
    return tween;
}

}  // namespace Helpers::UI
