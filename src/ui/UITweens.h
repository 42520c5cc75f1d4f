// UITweens.h -- tween shortcuts for UI elements: fading a graphic, moving a rectangle's anchored position.
#pragma once

#include "engine/math/Vector2.h"
#include "engine/tween/Tween.h"

namespace Engine::UI {
class Graphic;
class RectTransform;
}  // namespace Engine::UI

namespace Helpers::UI {

/// Like the node shortcuts, each targets the element's node (Tweens::Kill(&node) finds it, and it dies
/// silently with the node) and reads its start value when it starts, after its delay.
class UITweens {
public:
    UITweens() = delete;

    /// The graphic's alpha to `to` over `duration` seconds; red, green and blue are kept.
    static Engine::Tween DOFade(Engine::UI::Graphic& graphic, float to, float duration);
    /// The rectangle's anchored position (reference units) to `to` over `duration` seconds.
    static Engine::Tween DOAnchorPos(Engine::UI::RectTransform& rect, Engine::Vector2 to, float duration);
};

}  // namespace Helpers::UI
