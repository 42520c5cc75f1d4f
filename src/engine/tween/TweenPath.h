// TweenPath.h -- linear paths at constant speed by arc length (internal to the tween module).
#pragma once

#include "engine/math/Vector3.h"
#include "engine/tween/TweenData.h"

namespace Engine::TweenDetail {

/// Below this a look-ahead means "face along the current segment".
inline constexpr float MinLookAhead = 0.0001f;

/// Locks the path once its tween starts: `start` (the target's position then) becomes the first point
/// unless it already is, and the arc-length table is built.
void FinalizePath(PathData& path, const Vector3& start);
/// The point `fraction` (0..1, clamped) of the way along the whole length; exactly the last point at 1.
/// Records the segment it lands on in path.SegmentEnd.
Vector3 PathPoint(PathData& path, float fraction);

}  // namespace Engine::TweenDetail
