// NodeTweens.cpp -- node shortcuts: tweeners bound straight to a node's transform (no accessor functions).
#include "engine/tween/NodeTweens.h"

#include <algorithm>

#include "engine/log/Log.h"
#include "engine/scene/Node.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"

namespace Engine {

using TweenDetail::Binding;
using TweenDetail::Kind;
using TweenDetail::TweenData;
using TweenDetail::ValueKind;

namespace {

// The common start of the node shortcuts. It returns the new tween's data for the caller to fill
// in and passes the id out through `id`; without a manager for the current world it returns null,
// and the callers turn that into an empty Tween.
TweenData* NewNodeTween(Node& node, ValueKind kind, Binding binding, float duration, TweenId& id) {
    TweenManager* manager = TweenManager::ForCurrentWorld();
    if (!manager) return nullptr;
    TweenData& t = manager->Create(Kind::Tweener, id);
    t.Value = kind;
    t.Bind = binding;
    // The node is held weakly, so a running tween does not keep it alive. The same reference
    // becomes the target, which is what lets DOKill find the tween by its node.
    t.Bound = Weak<Node>(&node);
    t.HasBound = true;
    t.Target = t.Bound;
    t.HasTarget = true;
    // A negative duration becomes 0, and so does NaN, because max keeps its first argument when
    // the comparison fails.
    t.Duration = std::max(0.0f, duration);
    return &t;
}

// An axisMask of 0 stands for the whole vector; a single-axis shortcut passes one bit and fills
// the other components of `to` with zeros that are not meant as end values. No start value is
// stored here.
Tween VectorTween(Node& node, Binding binding, const Vector3& to, uint8_t axisMask, float duration) {
    TweenId id;
    TweenData* t = NewNodeTween(node, ValueKind::Vector3, binding, duration, id);
    if (!t) return {};
    t->End[0] = to.x;
    t->End[1] = to.y;
    t->End[2] = to.z;
    t->AxisMask = axisMask;
    return Tween(id);
}

// The angles go in as given, without wrapping; the mode is stored beside them because the way
// round depends on start angles that are not known yet.
Tween EulerTween(Node& node, Binding binding, const Vector3& to, float duration, RotateMode mode) {
    TweenId id;
    TweenData* t = NewNodeTween(node, ValueKind::Euler, binding, duration, id);
    if (!t) return {};
    t->End[0] = to.x;
    t->End[1] = to.y;
    t->End[2] = to.z;
    t->Rotate = mode;
    return Tween(id);
}

Tween QuaternionTween(Node& node, Binding binding, const Quaternion& to, float duration) {
    TweenId id;
    TweenData* t = NewNodeTween(node, ValueKind::Quaternion, binding, duration, id);
    if (!t) return {};
    t->End[0] = to.x;
    t->End[1] = to.y;
    t->End[2] = to.z;
    t->End[3] = to.w;
    return Tween(id);
}

Tween PathTween(Node& node, Binding binding, std::vector<Vector3>&& points, float duration) {
    // Checked before anything is created, so a bad call leaves no half-filled tween in the
    // manager.
    if (points.empty()) {
        Log::Error("DOPath: the path of '" + node.Name() + "' has no points; no tween was made");
        return {};
    }
    TweenId id;
    TweenData* t = NewNodeTween(node, ValueKind::Path, binding, duration, id);
    if (!t) return {};
    // Room for the start point and the arc table now, so starting the tween allocates nothing.
    points.reserve(points.size() + 1);
    // The move hands over the buffer along with its spare room: three points arrive with space for
    // at least four, and Times reserves as many. Adding to the points before the reserve above
    // would change that count.
    t->Path.Points = std::move(points);
    t->Path.Times.reserve(t->Path.Points.capacity());
    return Tween(id);
}

// One bit per axis, so Z is 4; a 3 would mean X and Y together.
constexpr uint8_t AxisX = 1, AxisY = 2, AxisZ = 4;

}  // namespace

// These shortcuts differ only in the binding, which chooses the world or local value, and in the
// mask. DOMoveY(node, 5, 1) stores the end (0, 5, 0) with mask 2, while DOMove uses mask 0.
Tween DOMove(Node& node, Vector3 to, float duration) { return VectorTween(node, Binding::Position, to, 0, duration); }
Tween DOMoveX(Node& node, float to, float duration) {
    return VectorTween(node, Binding::Position, {to, 0, 0}, AxisX, duration);
}
Tween DOMoveY(Node& node, float to, float duration) {
    return VectorTween(node, Binding::Position, {0, to, 0}, AxisY, duration);
}
Tween DOMoveZ(Node& node, float to, float duration) {
    return VectorTween(node, Binding::Position, {0, 0, to}, AxisZ, duration);
}
Tween DOLocalMove(Node& node, Vector3 to, float duration) {
    return VectorTween(node, Binding::LocalPosition, to, 0, duration);
}
Tween DOLocalMoveX(Node& node, float to, float duration) {
    return VectorTween(node, Binding::LocalPosition, {to, 0, 0}, AxisX, duration);
}
Tween DOLocalMoveY(Node& node, float to, float duration) {
    return VectorTween(node, Binding::LocalPosition, {0, to, 0}, AxisY, duration);
}
Tween DOLocalMoveZ(Node& node, float to, float duration) {
    return VectorTween(node, Binding::LocalPosition, {0, 0, to}, AxisZ, duration);
}

Tween DORotate(Node& node, Vector3 to, float duration, RotateMode mode) {
    return EulerTween(node, Binding::Rotation, to, duration, mode);
}
Tween DOLocalRotate(Node& node, Vector3 to, float duration, RotateMode mode) {
    return EulerTween(node, Binding::LocalRotation, to, duration, mode);
}
Tween DORotateQuaternion(Node& node, Quaternion to, float duration) {
    return QuaternionTween(node, Binding::Rotation, to, duration);
}
Tween DOLocalRotateQuaternion(Node& node, Quaternion to, float duration) {
    return QuaternionTween(node, Binding::LocalRotation, to, duration);
}

Tween DOLookAt(Node& node, Vector3 worldPoint, float duration, Vector3 up) {
    TweenId id;
    TweenData* t = NewNodeTween(node, ValueKind::Euler, Binding::Rotation, duration, id);
    if (!t) return {};
    // No end angles are set here. The flag, the point and the up vector are kept so that the end
    // can be worked out at the start, from where the node stands then and not where it stands
    // during this call.
    t->LookAtStartup = true;
    t->LookAtPoint = worldPoint;
    t->LookAtUp = up;
    return Tween(id);
}

Tween DOScale(Node& node, Vector3 to, float duration) {
    return VectorTween(node, Binding::LocalScale, to, 0, duration);
}
Tween DOScale(Node& node, float to, float duration) {
    // One number is spread over all three axes and the mask stays 0, so this is a full vector
    // tween that also evens out a non-uniform scale.
    return VectorTween(node, Binding::LocalScale, {to, to, to}, 0, duration);
}
Tween DOScaleX(Node& node, float to, float duration) {
    return VectorTween(node, Binding::LocalScale, {to, 0, 0}, AxisX, duration);
}
Tween DOScaleY(Node& node, float to, float duration) {
    return VectorTween(node, Binding::LocalScale, {0, to, 0}, AxisY, duration);
}
Tween DOScaleZ(Node& node, float to, float duration) {
    return VectorTween(node, Binding::LocalScale, {0, 0, to}, AxisZ, duration);
}

// The path type and the resolution are unnamed and have no effect on the tween. The points come by
// value, so moving them on leaves a vector the caller passed as a copy unchanged.
Tween DOPath(Node& node, std::vector<Vector3> points, float duration, PathType, int) {
    return PathTween(node, Binding::Position, std::move(points), duration);
}
Tween DOLocalPath(Node& node, std::vector<Vector3> points, float duration, PathType, int) {
    return PathTween(node, Binding::LocalPosition, std::move(points), duration);
}

// Kills by target, so it also reaches tweens made elsewhere whose target was set to this node.
int DOKill(Node& node, bool complete) { return Tweens::Kill(&node, complete); }

}  // namespace Engine
