// CharacterJoint.cpp -- the joint's settings, their checks and its registration with physics.
#include "engine/physics/CharacterJoint.h"

#include <cmath>
#include <string>

#include "engine/log/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"

namespace Engine {

// Holds the settings of a joint and keeps physics informed of them. The connected body starts as a
// raw pointer bound from data; Awake copies it into a weak handle, which is what counts from then
// on. OnEnable corrects loaded values before it adds the joint to physics, and later changes
// through the setters reach physics by way of SettingsChanged, which does nothing while _physics
// is null.
CharacterJoint::~CharacterJoint() {
    if (_physics) _physics->RemoveJoint(*this);
}

Rigidbody* CharacterJoint::ConnectedBody() const { return IsAwake() ? _connected.Get() : _connectedBody; }

// Writes both the pointer and the handle, because ConnectedBody reads one before Awake and the
// other after it.
void CharacterJoint::SetConnectedBody(Rigidbody* body) {
    _connectedBody = body;
    _connected = Weak<Rigidbody>(body);
    SettingsChanged();
}

void CharacterJoint::SetAxis(const Vector3& axis) {
    // The length is squared, so 1e-12 stands for a length of 1e-6. NaN fails the less-than test,
    // hence the separate finite check.
    if (axis.SqrMagnitude() < 1e-12f || !std::isfinite(axis.SqrMagnitude())) {
        Log::Error("CharacterJoint::SetAxis: '" + GetNode().Path() + "' needs a non-zero axis");
        return;
    }
    _axis = axis;
    SettingsChanged();
}

void CharacterJoint::SetSwingSpan(float degrees) {
    _swingSpan = CheckedSpan(degrees, "swingSpan");
    SettingsChanged();
}

void CharacterJoint::SetTwistSpan(float degrees) {
    _twistSpan = CheckedSpan(degrees, "twistSpan");
    SettingsChanged();
}

bool CharacterJoint::IsLinked() const { return _physics && _physics->IsJointLinked(*this); }

float CharacterJoint::CheckedSpan(float degrees, const char* what) const {
    // NaN fails both comparisons and falls through. Non-finite values become 0, while 200 becomes
    // 175 and -5 becomes 0.
    if (degrees >= 0 && degrees <= MaxSpan) return degrees;
    const float clamped = std::isfinite(degrees) ? Mathf::Clamp(degrees, 0.0f, MaxSpan) : 0.0f;
    Log::Error("CharacterJoint: '" + GetNode().Path() + "' has " + what + " " + std::to_string(degrees) +
               "; using " + std::to_string(clamped));
    return clamped;
}

void CharacterJoint::SettingsChanged() {
    if (_physics) _physics->RebuildJoint(*this);
}

void CharacterJoint::VisitFields(FieldVisitor& visitor) {
    // Refreshes the pointer from the handle first, so a destroyed body is visited as null. If the
    // visitor then writes another body, SetConnectedBody brings the handle into line.
    if (IsAwake()) _connectedBody = _connected.Get();
    Fields::Reference(visitor, "connectedBody", _connectedBody);
    if (IsAwake() && _connectedBody != _connected.Get()) SetConnectedBody(_connectedBody);
    visitor.Visit("axis", _axis);
    visitor.Visit("swingSpan", _swingSpan);
    visitor.Visit("twistSpan", _twistSpan);
}

void CharacterJoint::Awake() { _connected = Weak<Rigidbody>(_connectedBody); }

void CharacterJoint::OnEnable() {
    // Data files write the fields directly; this is where their values are first checked.
    _swingSpan = CheckedSpan(_swingSpan, "swingSpan");
    _twistSpan = CheckedSpan(_twistSpan, "twistSpan");
    if (_axis.SqrMagnitude() < 1e-12f || !std::isfinite(_axis.SqrMagnitude())) {
        Log::Error("CharacterJoint: '" + GetNode().Path() + "' has a zero axis; using (0, 1, 0)");
        _axis = Vector3::Up();
    }
    // The checks on the bodies only log; the joint is added to physics either way.
    const Rigidbody* connected = ConnectedBody();
    if (!connected) Log::Error("CharacterJoint: '" + GetNode().Path() + "' has no connectedBody; it holds nothing");
    else if (&connected->GetNode() == &GetNode())
        Log::Error("CharacterJoint: '" + GetNode().Path() + "' is connected to its own body; it holds nothing");
    if (!GetNode().GetComponent<Rigidbody>())
        Log::Error("CharacterJoint: '" + GetNode().Path() + "' has no Rigidbody on its node; it holds nothing");
    GetWorld().GetSystem<PhysicsWorld>().AddJoint(*this);
}

void CharacterJoint::OnDisable() {
    if (_physics) _physics->RemoveJoint(*this);
}

}  // namespace Engine
