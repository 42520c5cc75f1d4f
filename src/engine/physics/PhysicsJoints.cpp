// PhysicsJoints.cpp -- CharacterJoints as Bullet cone-twist constraints: linking them when both bodies
// are simulated, keeping their frames right as bodies are rebuilt, and unlinking before a body goes.
#include <algorithm>
#include <cassert>

#include "engine/physics/CharacterJoint.h"
#include "engine/physics/PhysicsNative.h"

namespace Engine {

using namespace PhysicsInternal;

namespace {

constexpr float AnchorErp = 0.8f;
constexpr int JointIterations = 10;

/// Bullet twists about each frame's x axis; the frames coincide at the rest pose.
void FramesOf(const JointEntry& joint, btTransform& frameA, btTransform& frameB) {
    const Quaternion twist = Quaternion::FromToRotation(Vector3::Right(), joint.Owner->Axis());
    frameA = btTransform(ToBullet(twist), ToBullet(-joint.Body->CenterOffset));
    frameB = btTransform(ToBullet(joint.RestRelative * twist),
                         ToBullet(joint.AnchorInConnected - joint.Connected->CenterOffset));
}

/// Between two bodies that are both kinematic there is nothing to solve.
bool HasWork(const JointEntry& joint) {
    return joint.Body->Info.Motion == Mobility::Dynamic || joint.Connected->Info.Motion == Mobility::Dynamic;
}

}  // namespace

void PhysicsWorld::AddJoint(CharacterJoint& joint) {
    assert(!joint._entry && "a joint joins the simulation once");
    JointEntry* entry = _joints.emplace_back(std::make_unique<JointEntry>()).get();
    entry->Owner = &joint;
    joint._entry = entry;
    joint._physics = this;
    TryLink(*entry);
}

void PhysicsWorld::RemoveJoint(CharacterJoint& joint) {
    JointEntry* entry = joint._entry;
    if (!entry) return;
    Unlink(*entry);
    const std::unique_ptr<JointEntry> owned = TakeOut(_joints, entry);
    joint._entry = nullptr;
    joint._physics = nullptr;
}

void PhysicsWorld::RebuildJoint(CharacterJoint& joint) {
    JointEntry* entry = joint._entry;
    if (!entry) return;
    Unlink(*entry);
    TryLink(*entry);
}

bool PhysicsWorld::IsJointLinked(const CharacterJoint& joint) const {
    return joint._entry && joint._entry->Constraint != nullptr;
}

int PhysicsWorld::LinkedJointCount() const {
    return static_cast<int>(
        std::count_if(_joints.begin(), _joints.end(), [](const auto& joint) { return joint->Constraint != nullptr; }));
}

void PhysicsWorld::TryLink(JointEntry& joint) {
    if (joint.Constraint) return;
    const CharacterJoint& owner = *joint.Owner;
    Rigidbody* own = owner.GetNode().GetComponent<Rigidbody>();
    Rigidbody* connected = owner.ConnectedBody();
    if (!own || !connected || own == connected || !own->_entry || !connected->_entry) return;
    joint.Body = own->_entry;
    joint.Connected = connected->_entry;

    const Node& node = own->GetNode();
    const Node& other = connected->GetNode();
    const Quaternion toOther = Quaternion::Inverse(other.Rotation());
    joint.AnchorInConnected = toOther * (node.Position() - other.Position());
    joint.RestRelative = toOther * node.Rotation();

    btTransform frameA, frameB;
    FramesOf(joint, frameA, frameB);
    joint.Constraint = std::make_unique<btConeTwistConstraint>(*joint.Body->Body, *joint.Connected->Body, frameA, frameB);
    const float swing = owner.SwingSpan() * Mathf::Deg2Rad;
    joint.Constraint->setLimit(swing, swing, owner.TwistSpan() * Mathf::Deg2Rad);
    // Limbs hang off heavier parents and take hard impacts: the anchor is corrected firmly and
    // solved more often than a contact, so a joint does not stretch under a landing body.
    for (int axis = 0; axis < 3; ++axis) joint.Constraint->setParam(BT_CONSTRAINT_ERP, AnchorErp, axis);
    joint.Constraint->setOverrideNumSolverIterations(JointIterations);
    joint.Constraint->setEnabled(HasWork(joint));
    // A riding body's joints wait until it is back (Unpark adds them).
    if (joint.Body->Host || joint.Connected->Host) return;
    // Passing true keeps the two joined bodies from colliding with each other.
    _native->Dynamics.addConstraint(joint.Constraint.get(), true);
    joint.InSimulation = true;
}

void PhysicsWorld::Unlink(JointEntry& joint) {
    if (!joint.Constraint) return;
    if (joint.InSimulation) _native->Dynamics.removeConstraint(joint.Constraint.get());
    joint.InSimulation = false;
    joint.Constraint.reset();
    joint.Body = nullptr;
    joint.Connected = nullptr;
}

void PhysicsWorld::LinkWaitingJoints() {
    for (const auto& joint : _joints)
        if (!joint->Constraint) TryLink(*joint);
}

void PhysicsWorld::UnlinkJointsOf(const BodyEntry& body) {
    for (const auto& joint : _joints)
        if (joint->Body == &body || joint->Connected == &body) Unlink(*joint);
}

void PhysicsWorld::RefreshJointsOf(const BodyEntry& body) {
    for (const auto& joint : _joints) {
        if (!joint->Constraint || (joint->Body != &body && joint->Connected != &body)) continue;
        btTransform frameA, frameB;
        FramesOf(*joint, frameA, frameB);
        joint->Constraint->setFrames(frameA, frameB);
        joint->Constraint->setEnabled(HasWork(*joint));
    }
}

void PhysicsWorld::DestroyJoints() {
    for (const auto& joint : _joints) {
        Unlink(*joint);
        joint->Owner->_entry = nullptr;
        joint->Owner->_physics = nullptr;
    }
    _joints.clear();
}

}  // namespace Engine
