// NodeTweens.h -- the node shortcuts: move, rotate, scale, look-at and path tweens on a node's transform.
#pragma once

#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Tween.h"

namespace Engine {

class Node;

// Every shortcut targets its node (SetTarget), so Tweens::Kill(&node) / DOKill find it and it dies,
// silently, with the node. Start values are read from the node when the tween starts (after its delay).
// World-space shortcuts write world values (Position, Rotation), local ones the local transform.

Tween DOMove(Node& node, Vector3 to, float duration);
Tween DOMoveX(Node& node, float to, float duration);
Tween DOMoveY(Node& node, float to, float duration);
Tween DOMoveZ(Node& node, float to, float duration);
Tween DOLocalMove(Node& node, Vector3 to, float duration);
Tween DOLocalMoveX(Node& node, float to, float duration);
Tween DOLocalMoveY(Node& node, float to, float duration);
Tween DOLocalMoveZ(Node& node, float to, float duration);

/// Euler angles in degrees, interpolated per axis from the node's angles when the tween starts (read
/// back in [0, 360)); Fast takes the shortest way on each axis.
Tween DORotate(Node& node, Vector3 toEulerDegrees, float duration, RotateMode mode = RotateMode::Fast);
Tween DOLocalRotate(Node& node, Vector3 toEulerDegrees, float duration, RotateMode mode = RotateMode::Fast);
/// Slerps the rotation.
Tween DORotateQuaternion(Node& node, Quaternion to, float duration);
Tween DOLocalRotateQuaternion(Node& node, Quaternion to, float duration);
/// Turns the node (world rotation, shortest per axis) to face `worldPoint`, as seen when the tween starts.
Tween DOLookAt(Node& node, Vector3 worldPoint, float duration, Vector3 up = Vector3::Up());

/// Local scale.
Tween DOScale(Node& node, Vector3 to, float duration);
Tween DOScale(Node& node, float to, float duration);
Tween DOScaleX(Node& node, float to, float duration);
Tween DOScaleY(Node& node, float to, float duration);
Tween DOScaleZ(Node& node, float to, float duration);

/// Moves the node through `points` (world positions) along straight segments at constant speed over
/// the whole length, from where the node stands when the tween starts (that position is prepended unless
/// it is the first point). Arrives exactly on the last point. `resolution` is accepted for the usual
/// signature; linear paths need none. Chain SetLookAt(fraction) to face along the path. A Restart loop
/// jumps back to the start position. Returns no tween (and logs) when `points` is empty.
Tween DOPath(Node& node, std::vector<Vector3> points, float duration, PathType type = PathType::Linear,
             int resolution = 10);
/// As DOPath with local positions (the parent's space).
Tween DOLocalPath(Node& node, std::vector<Vector3> points, float duration, PathType type = PathType::Linear,
                  int resolution = 10);

/// Kills the node's tweens (Tweens::Kill); returns how many.
int DOKill(Node& node, bool complete = false);

}  // namespace Engine
