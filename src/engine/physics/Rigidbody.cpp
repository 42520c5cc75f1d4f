// Rigidbody.cpp -- force modes, the explosion falloff and property changes, over PhysicsWorld's body calls.
#include "engine/physics/Rigidbody.h"

#include <cmath>
#include <string>

#include "engine/log/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"

namespace Engine {

// The world disables a component before destroying it; this only guards other ways of freeing a node.
Rigidbody::~Rigidbody() {
    // PhysicsWorld, a friend, is what sets _physics; nothing in this class assigns it. A null
    // value means there is no world to tell, so the methods here test it before they call.
    if (_physics) _physics->RemoveBody(*this);
}

void Rigidbody::SetMass(float mass) {
    // Written as a negated comparison because NaN compares false with everything: mass <= 0 would
    // let it through. Infinity passes the first test and is caught by the second. A refused value
    // leaves the old mass in force.
    if (!(mass > 0) || !std::isfinite(mass)) {
        Log::Error("Rigidbody::SetMass: '" + GetNode().Path() + "' needs a positive mass, not " + std::to_string(mass));
        return;
    }
    _mass = mass;
    PropertiesChanged();
}

void Rigidbody::SetDrag(float drag) {
    // The negated form refuses NaN along with negative values; zero is allowed and means no
    // damping.
    if (!(drag >= 0)) {
        Log::Error("Rigidbody::SetDrag: '" + GetNode().Path() + "' needs a drag >= 0, not " + std::to_string(drag));
        return;
    }
    _drag = drag;
    PropertiesChanged();
}

void Rigidbody::SetAngularDrag(float angularDrag) {
    if (!(angularDrag >= 0)) {
        Log::Error("Rigidbody::SetAngularDrag: '" + GetNode().Path() + "' needs an angular drag >= 0, not " +
                   std::to_string(angularDrag));
        return;
    }
    _angularDrag = angularDrag;
    PropertiesChanged();
}

void Rigidbody::SetUseGravity(bool useGravity) {
    if (_useGravity == useGravity) return;
    _useGravity = useGravity;
    PropertiesChanged();
}

void Rigidbody::SetIsKinematic(bool isKinematic) {
    if (_isKinematic == isKinematic) return;
    _isKinematic = isKinematic;
    // The kind of body changes, so it is rebuilt rather than refreshed like the other properties.
    // The flag is stored first because RebuildBody is handed nothing but the body.
    if (_physics) _physics->RebuildBody(*this);
}

void Rigidbody::SetHost(Rigidbody* host) {
    // The host is not kept in this class, so a call made while _physics is null has no effect
    // later on.
    if (_physics) _physics->SetBodyHost(*this, host);
}

Rigidbody* Rigidbody::Host() const { return _physics ? _physics->BodyHost(*this) : nullptr; }

void Rigidbody::SetIgnoreCollisionsWithin(Node* character) {
    // Setting the same character again returns early, which spares the body from leaving and
    // rejoining the simulation. The weak handle does not keep the character's node alive.
    if (_ignoreWithin.Get() == character) return;
    _ignoreWithin = Weak<Node>(character);
    if (_physics) _physics->RefilterBody(*this);
}

void Rigidbody::SetConstraints(RigidbodyConstraints constraints) {
    if (_constraints == constraints) return;
    _constraints = constraints;
    PropertiesChanged();
}

void Rigidbody::PropertiesChanged() {
    // The setters store the value before calling this, so a change made without a world stays in
    // its field.
    if (_physics) _physics->RefreshBodyProperties(*this);
}

Vector3 Rigidbody::Velocity() const { return _physics ? _physics->BodyVelocity(*this) : Vector3::Zero(); }

void Rigidbody::SetVelocity(const Vector3& velocity) {
    if (_physics && !_isKinematic) _physics->SetBodyVelocity(*this, velocity);
}

Vector3 Rigidbody::AngularVelocity() const {
    return _physics ? _physics->BodyAngularVelocity(*this) : Vector3::Zero();
}

void Rigidbody::SetAngularVelocity(const Vector3& angularVelocity) {
    if (_physics && !_isKinematic) _physics->SetBodyAngularVelocity(*this, angularVelocity);
}

Vector3 Rigidbody::Position() const { return _physics ? _physics->BodyPosition(*this) : GetNode().Position(); }

Quaternion Rigidbody::Rotation() const { return _physics ? _physics->BodyRotation(*this) : GetNode().Rotation(); }

Vector3 Rigidbody::WorldCenterOfMass() const {
    return _physics ? _physics->BodyCenterOfMass(*this) : GetNode().Position();
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    if (!_physics || _isKinematic) return;
    switch (mode) {
        case ForceMode::Force: _physics->ApplyForce(*this, force, nullptr); break;
        // Multiplying by the mass cancels the division the simulation makes: 3 m/s² on a 2 kg body
        // becomes a force of 6 N.
        case ForceMode::Acceleration: _physics->ApplyForce(*this, force * _mass, nullptr); break;
        case ForceMode::Impulse: _physics->ApplyImpulse(*this, force, nullptr); break;
        // Added directly rather than as impulse * (1 / mass), so the change is exact.
        case ForceMode::VelocityChange: _physics->SetBodyVelocity(*this, Velocity() + force); break;
    }
}

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
    if (!_physics || _isKinematic) return;
    switch (mode) {
        case ForceMode::Force: _physics->ApplyTorque(*this, torque); break;
        case ForceMode::Acceleration:
            // The mass cannot stand in for the inertia here, so the velocity change of one whole
            // fixed step is added directly: 10 rad/s² with a step of 0.02 s adds 0.2 rad/s.
            _physics->SetBodyAngularVelocity(*this, AngularVelocity() + torque * GetWorld().GetTime().FixedDeltaTime());
            break;
        case ForceMode::Impulse: _physics->ApplyTorqueImpulse(*this, torque); break;
        case ForceMode::VelocityChange: _physics->SetBodyAngularVelocity(*this, AngularVelocity() + torque); break;
    }
}

void Rigidbody::AddForceAtPosition(const Vector3& force, const Vector3& position, ForceMode mode) {
    if (!_physics || _isKinematic) return;
    switch (mode) {
        case ForceMode::Force: _physics->ApplyForce(*this, force, &position); break;
        case ForceMode::Acceleration: _physics->ApplyForce(*this, force * _mass, &position); break;
        case ForceMode::Impulse: _physics->ApplyImpulse(*this, force, &position); break;
        // Unlike AddForce, this goes through an impulse, because a push off the centre of mass
        // must also turn the body. 3 m/s on 2 kg gives 6 N·s, which still changes the centre's
        // velocity by 3 m/s.
        case ForceMode::VelocityChange: _physics->ApplyImpulse(*this, force * _mass, &position); break;
    }
}

void Rigidbody::AddExplosionForce(float force, const Vector3& position, float radius, float upwardsModifier,
                                  ForceMode mode) {
    if (!_physics || _isKinematic) return;
    const Vector3 centre = WorldCenterOfMass();
    const float distance = Vector3::Distance(centre, position);
    // The distance is taken from the real blast position, not the lowered one, so upwardsModifier
    // never alters the reach or the strength. A radius of zero or less skips both this cutoff and
    // the falloff.
    if (radius > 0 && distance > radius) return;
    // Linear falloff: force 500 with radius 10 at distance 4 gives 300, and exactly at the radius
    // 0. Testing the radius first also avoids dividing by zero.
    const float strength = radius > 0 ? force * (1 - distance / radius) : force;
    // With the blast at the origin, the centre of mass at (3, 0, 0) and a modifier of 4, the push
    // starts from (0, -4, 0) and points along (0.6, 0.8, 0).
    Vector3 direction = (centre - (position - Vector3::Up() * upwardsModifier)).Normalized();
    if (direction == Vector3::Zero()) direction = Vector3::Up();  // the blast sits on the centre of mass
    AddForce(direction * strength, mode);
}

void Rigidbody::MovePosition(const Vector3& position) {
    // The node moves first because TeleportBody is given no pose of its own. A kinematic body
    // needs no call, since the next step reads its node.
    GetNode().SetPosition(position);
    if (_physics && !_isKinematic) _physics->TeleportBody(*this);
}

void Rigidbody::MoveRotation(const Quaternion& rotation) {
    GetNode().SetRotation(rotation);
    if (_physics && !_isKinematic) _physics->TeleportBody(*this);
}

void Rigidbody::WakeUp() {
    if (_physics) _physics->SetBodySleeping(*this, false);
}

void Rigidbody::Sleep() {
    if (_physics && !_isKinematic) _physics->SetBodySleeping(*this, true);
}

bool Rigidbody::IsSleeping() const { return _physics && _physics->IsBodySleeping(*this); }

void Rigidbody::VisitFields(FieldVisitor& visitor) {
    visitor.Visit("mass", _mass);
    visitor.Visit("drag", _drag);
    visitor.Visit("angularDrag", _angularDrag);
    visitor.Visit("useGravity", _useGravity);
    visitor.Visit("isKinematic", _isKinematic);
    // The visitor gets a plain int it may read or overwrite, so the flags go through a local copy
    // and back. The mask drops bits that name no axis: a stored 3 becomes 2, FreezePositionX.
    int constraints = static_cast<int>(_constraints);
    visitor.Visit("constraints", constraints);
    _constraints = static_cast<RigidbodyConstraints>(constraints & static_cast<int>(RigidbodyConstraints::FreezeAll));
}

void Rigidbody::OnEnable() {
    // Data files write the fields directly; this is where their values are first checked.
    if (!(_mass > 0) || !std::isfinite(_mass)) {
        Log::Error("Rigidbody: '" + GetNode().Path() + "' has mass " + std::to_string(_mass) + "; using 1 kg");
        // A setter can refuse a bad mass and keep the previous one; here the bad value is already
        // in the field, so it has to be replaced.
        _mass = 1;
    }
    if (!(_drag >= 0) || !(_angularDrag >= 0)) {
        Log::Error("Rigidbody: '" + GetNode().Path() + "' has a negative drag; using 0");
        // Each drag is clamped separately, so a valid one survives: -1 and 0.05 become 0 and 0.05.
        _drag = Mathf::Max(_drag, 0.0f);
        _angularDrag = Mathf::Max(_angularDrag, 0.0f);
    }
    // Registration comes last, so the world receives the body with its fields already corrected.
    GetWorld().GetSystem<PhysicsWorld>().AddBody(*this);
}

void Rigidbody::OnDisable() {
    if (_physics) _physics->RemoveBody(*this);
}

}  // namespace Engine
