// Tweens.h -- making tweens of any value through a getter and a setter, float value tweens, sequences.
#pragma once

#include <functional>

#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Tween.h"

namespace Engine {
class Node;
}

/// The tween library's entry points. Every tween lives in the running world's TweenManager; without a
/// running world these log an error and return a handle to no tween. Node shortcuts (DOMove …) are in
/// NodeTweens.h; other modules build their own shortcuts on `To` and tie them to a node with SetTarget.
namespace Engine::Tweens {

/// A tween from the getter's value (read when the tween starts, after its delay) to `end` over
/// `duration` seconds, written through the setter on every step.
Tween To(std::function<float()> getter, std::function<void(float)> setter, float end, float duration);
Tween To(std::function<Vector2()> getter, std::function<void(Vector2)> setter, Vector2 end, float duration);
Tween To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 end, float duration);
/// All four channels, alpha included.
Tween To(std::function<Color()> getter, std::function<void(Color)> setter, Color end, float duration);
/// Slerps along the shortest arc (overshooting eases carry on along it).
Tween To(std::function<Quaternion()> getter, std::function<void(Quaternion)> setter, Quaternion end,
         float duration);

/// A value going from `from` to `to`, handed to `onUpdate` on every step (the usual library's virtual
/// float tween).
Tween Float(float from, float to, float duration, std::function<void(float)> onUpdate);

/// An empty sequence, playing: fill it in the same frame, before the tweens run.
Sequence CreateSequence();

/// Kills every top-level tween whose target is `target` (with `complete`, each first jumps to its end
/// and fires OnComplete); returns how many were killed. Tweens nested in sequences are left alone.
int Kill(const Node* target, bool complete = false);
int KillAll(bool complete = false);
/// Whether a live top-level tween targets `target`.
bool IsTweening(const Node* target);
/// Live top-level tweens and sequences.
int ActiveCount();

}  // namespace Engine::Tweens
