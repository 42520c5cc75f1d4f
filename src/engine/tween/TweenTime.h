// TweenTime.h -- the tolerances the tween timelines compare times with (internal to the tween module).
#pragma once

namespace Engine::TweenDetail {

/// Two times closer than this (seconds) count as equal: a tween of 0.5 s ends on the 30th frame of
/// 1/60 s whichever way the float sums round, and a loop that ends exactly on a frame shows its end value.
inline constexpr double TimeEpsilon = 1e-5;
/// A step shorter than this moves nothing (time scale 0 freezes scaled tweens completely).
inline constexpr double SkipDelta = 1e-6;

}  // namespace Engine::TweenDetail
