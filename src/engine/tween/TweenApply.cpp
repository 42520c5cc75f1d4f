// TweenApply.cpp -- tweeners: reading start values when they start, and applying eased values.
#include <cmath>

#include "engine/math/Quaternion.h"
#include "engine/scene/Node.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenPath.h"

namespace Engine {

using TweenDetail::Binding;
using TweenDetail::ValueKind;

namespace {

// Reads a tween's start value, works out how far it has to go, and writes the eased value on each
// step. StartupTweener has to run before ApplyTweener, because it fills in the start, end and
// change, or completes the path, that the steps rely on. Values travel as plain float arrays of up
// to four components, converted to vectors and quaternions only at the node. ReadValue and
// WriteValue hide whether the value belongs to a node or to user functions. If a node that is
// needed has gone, the tween is killed silently and the return value tells the caller.
Vector3 ToVector3(const float* v) { return {v[0], v[1], v[2]}; }
Quaternion ToQuaternion(const float* v) { return {v[0], v[1], v[2], v[3]}; }
void Store(const Vector3& value, float* out) {
    out[0] = value.x;
    out[1] = value.y;
    out[2] = value.z;
}
// Needs room for four floats, whereas the vector overload fills three and leaves a fourth
// untouched.
void Store(const Quaternion& value, float* out) {
    out[0] = value.x;
    out[1] = value.y;
    out[2] = value.z;
    out[3] = value.w;
}

// The shortest turn per axis (the "Fast" rotate mode): ends above 360 are wrapped first.
void ShortestEulerChange(const float* start, const float* end, float* change) {
    for (int i = 0; i < 3; ++i) {
        // Only ends above 360 are wrapped: 450 becomes 90, but 360 itself stays.
        float target = end[i] > 360 ? std::fmod(end[i], 360.0f) : end[i];
        float delta = target - start[i];
        float size = std::fabs(delta);
        // From 10 to 350 the plain difference is 340, so the turn becomes -20. A difference of
        // exactly 180 keeps its direction.
        if (size > 180) delta = delta > 0 ? -(360 - size) : 360 - size;
        change[i] = delta;
    }
}

}  // namespace

// False means that the bound node is gone. A custom binding without a getter returns true and
// leaves `out` as it was.
bool TweenManager::ReadValue(TweenData& t, float* out) {
    switch (t.Bind) {
        case Binding::Custom:
            if (t.Get) t.Get(out);
            return true;
        case Binding::Virtual:
            for (int i = 0; i < 4; ++i) out[i] = t.Start[i];
            return true;
        default: break;
    }
    Node* node = t.Bound.Get();
    if (!node) return false;
    // The rotation bindings serve both kinds, so `out` receives three angles or four quaternion
    // components accordingly.
    const bool euler = t.Value == ValueKind::Euler;
    switch (t.Bind) {
        case Binding::Position: Store(node->Position(), out); break;
        case Binding::LocalPosition: Store(node->LocalPosition(), out); break;
        case Binding::LocalScale: Store(node->LocalScale(), out); break;
        case Binding::Rotation:
            if (euler) Store(node->EulerAngles(), out);
            else Store(node->Rotation(), out);
            break;
        case Binding::LocalRotation:
            if (euler) Store(node->LocalEulerAngles(), out);
            else Store(node->LocalRotation(), out);
            break;
        default: break;
    }
    return true;
}

void TweenManager::WriteValue(TweenData& t, Node* node, const float* value) {
    switch (t.Bind) {
        case Binding::Custom:
        case Binding::Virtual:
            if (t.Set) t.Set(value);
            return;
        default: break;
    }
    if (!node) return;
    switch (t.Bind) {
        case Binding::Position: node->SetPosition(ToVector3(value)); break;
        case Binding::LocalPosition: node->SetLocalPosition(ToVector3(value)); break;
        case Binding::LocalScale: node->SetLocalScale(ToVector3(value)); break;
        case Binding::Rotation:
            // Angles become a quaternion only at this point, after interpolation, so a turn of 360
            // degrees keeps its intermediate steps.
            node->SetRotation(t.Value == ValueKind::Euler ? Quaternion::Euler(ToVector3(value)) : ToQuaternion(value));
            break;
        case Binding::LocalRotation:
            node->SetLocalRotation(t.Value == ValueKind::Euler ? Quaternion::Euler(ToVector3(value))
                                                                : ToQuaternion(value));
            break;
        default: break;
    }
}

// The order matters: a look-at end first, then the start value, then the relative offset, and the
// change last, as each uses the one before. Running it again on a relative tween would add the
// start to the end a second time. False means the tween has been killed.
bool TweenManager::StartupTweener(TweenData& t) {
    t.StartupDone = true;
    const int count = TweenDetail::ComponentCount(t.Value);
    if (t.LookAtStartup) {
        Node* node = t.Bound.Get();
        if (!node) {
            KillSilently(t);
            return false;
        }
        // Uses the node's position at startup, so movement between creation and startup is taken
        // into account.
        Store(Quaternion::LookRotation(t.LookAtPoint - node->Position(), t.LookAtUp).EulerAngles(), t.End);
    }
    // A start given by hand is kept and nothing is read.
    if (!t.HasManualStart && !ReadValue(t, t.Start)) {
        KillSilently(t);
        return false;
    }
    if (t.IsRelative) {
        switch (t.Value) {
            // Quaternion products depend on order: the start is on the left and the given turn on
            // the right.
            case ValueKind::Quaternion: Store(ToQuaternion(t.Start) * ToQuaternion(t.End), t.End); break;
            case ValueKind::Path:
                // Points must be shifted before FinalizePath below is given the start position.
                // With a start of (5, 0, 0), the point (1, 0, 0) becomes (6, 0, 0).
                for (Vector3& point : t.Path.Points) point += ToVector3(t.Start);
                break;
            default:
                for (int i = 0; i < count; ++i) t.End[i] += t.Start[i];
                break;
        }
    }
    switch (t.Value) {
        case ValueKind::Quaternion: break;
        case ValueKind::Path: TweenDetail::FinalizePath(t.Path, ToVector3(t.Start)); break;
        case ValueKind::Euler:
            // A relative end already includes the start, so the plain difference gives back the
            // requested turn: 270 from 30 stays 270 and is not shortened to -90.
            if (t.Rotate == RotateMode::Fast && !t.IsRelative) ShortestEulerChange(t.Start, t.End, t.Change);
            else
                for (int i = 0; i < 3; ++i) t.Change[i] = t.End[i] - t.Start[i];
            // The angles actually reached at the end (the wrapped or shortest end).
            for (int i = 0; i < 3; ++i) t.End[i] = t.Start[i] + t.Change[i];
            break;
        default:
            for (int i = 0; i < count; ++i) {
                // Bit i stands for component i, so a mask of 2 tweens only y.
                const bool tweened = t.AxisMask == 0 || (t.AxisMask & (1u << i));
                t.Change[i] = tweened ? t.End[i] - t.Start[i] : 0;
            }
            break;
    }
    return true;
}

// True means the tween has been killed and the step must not go on with it; false means the step
// was carried out.
bool TweenManager::ApplyTweener(TweenData& t, bool useInversePosition) {
    Node* node = nullptr;
    if (t.HasBound) node = t.Bound.Get();
    // Bound and target are checked separately, since SetTarget can name a node other than the one
    // being moved.
    if ((t.HasBound && !node) || TargetGone(t)) {
        KillSilently(t);
        return true;
    }
    // Mirrors the time: with Duration 2 and Position 0.5 the curve is read at 1.5, so the value
    // travels from end to start.
    const double at = useInversePosition ? t.Duration - t.Position : t.Position;
    // A tween of no duration is at its end at once.
    const float eased = t.Duration <= 0 ? 1.0f
                                         : Evaluate(t.EaseType, static_cast<float>(at / t.Duration), t.Overshoot, t.Period);

    switch (t.Value) {
        case ValueKind::Path: {
            TweenDetail::PathData& path = t.Path;
            // Curves that overshoot leave 0..1, but the path ends at its last point: 1.1 is taken
            // as 1.
            const float fraction = Mathf::Clamp01(eased);
            const Vector3 point = TweenDetail::PathPoint(path, fraction);
            float value[3];
            Store(point, value);
            WriteValue(t, node, value);
            if (!path.OrientToPath || !node || path.Points.size() < 2) return false;
            const bool local = t.Bind == Binding::LocalPosition;
            Node* parent = local ? node->Parent() : nullptr;
            Vector3 direction;
            if (path.LookAhead <= TweenDetail::MinLookAhead) {
                // Face along the segment being walked.
                const int end = path.SegmentEnd < 1 ? 1 : path.SegmentEnd;
                direction = path.Points[end] - path.Points[end - 1];
                // Local path points are in the parent's space while SetRotation takes a world
                // rotation. A segment is a direction, so only a direction transform fits; the
                // look-ahead point below needs the full point transform.
                if (parent) direction = parent->TransformDirection(direction);
            } else {
                const int segment = path.SegmentEnd;
                const float ahead = fraction + path.LookAhead;
                Vector3 lookAt = TweenDetail::PathPoint(path, ahead > 1 ? 1.0f : ahead);
                // Evaluating the point ahead can move SegmentEnd on, so the segment of the actual
                // position is put back.
                path.SegmentEnd = segment;
                if (parent) lookAt = parent->TransformPoint(lookAt);
                // The node was already moved by WriteValue above, so this measures from its new
                // place.
                direction = lookAt - node->Position();
            }
            // At the very end the look-ahead point is where the node stands: keep the last facing.
            if (direction.SqrMagnitude() > 1e-12f) node->SetRotation(Quaternion::LookRotation(direction, Vector3::Up()));
            return false;
        }
        case ValueKind::Quaternion: {
            float value[4];
            // The exact ends are copied to avoid rounding from the slerp, which is unclamped so
            // that overshooting curves can turn past the end.
            if (eased == 1) Store(ToQuaternion(t.End), value);
            else if (eased == 0) Store(ToQuaternion(t.Start), value);
            else Store(Quaternion::SlerpUnclamped(ToQuaternion(t.Start), ToQuaternion(t.End), eased), value);
            WriteValue(t, node, value);
            return false;
        }
        default: {
            const int count = TweenDetail::ComponentCount(t.Value);
            float value[4] = {};
            // With a mask the current value is read first, so components left out keep whatever
            // they hold now and are written back unchanged.
            if (t.AxisMask != 0 && !ReadValue(t, value)) {
                KillSilently(t);
                return true;
            }
            // Incremental loops carry on from where the finished loops took the value; a loop's last
            // step (position at the end) still shows that loop.
            float laps = 0;
            if (t.Loop == LoopType::Incremental && t.CompletedLoops > 0)
                laps = static_cast<float>(t.Position >= t.Duration ? t.CompletedLoops - 1 : t.CompletedLoops);
            for (int i = 0; i < count; ++i) {
                if (t.AxisMask != 0 && !(t.AxisMask & (1u << i))) continue;
                float v;
                if (eased == 1) v = t.End[i];
                else if (eased == 0) v = t.Start[i];
                else v = t.Start[i] + t.Change[i] * eased;
                // With Start 0, Change 10, two finished laps and eased 0.5, the value is 5 + 20 =
                // 25.
                if (laps != 0) v += t.Change[i] * laps;
                value[i] = v;
            }
            WriteValue(t, node, value);
            return false;
        }
    }
}

}  // namespace Engine
