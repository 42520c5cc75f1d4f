// PhysicsBodyState.cpp -- velocities, poses, forces and sleep of single bodies, for Rigidbody's calls.
#include "engine/physics/PhysicsNative.h"

namespace Engine {

using namespace PhysicsInternal;

// A riding body is out of the simulation, so its own Bullet velocity goes stale and the answer
// comes from the host's motion instead. Without an entry the velocity is zero.
Vector3 PhysicsWorld::BodyVelocity(const Rigidbody& rigidbody) const {
    const BodyEntry* body = rigidbody._entry;
    if (!body) return Vector3::Zero();
    return body->Host ? RiddenVelocity(*body) : FromBullet(body->Body->getLinearVelocity());
}

void PhysicsWorld::SetBodyVelocity(Rigidbody& rigidbody, const Vector3& velocity) {
    BodyEntry* body = rigidbody._entry;
    if (!body) return;
    // Bullet's setter stores the vector as given, so the factor is applied here: with a linear
    // factor of (1, 0, 1), a velocity of (2, 5, 0) is stored as (2, 0, 0).
    body->Body->setLinearVelocity(ToBullet(velocity) * body->Body->getLinearFactor());
    // A sleeping body is not integrated, so without the wake-up the new velocity would move
    // nothing.
    body->Body->activate(true);
}

Vector3 PhysicsWorld::BodyAngularVelocity(const Rigidbody& rigidbody) const {
    const BodyEntry* body = rigidbody._entry;
    if (!body) return Vector3::Zero();
    // All points of a rigid body turn at one rate, so a guest has its host's spin as it is, with
    // no arm term as in RiddenVelocity.
    return FromBullet((body->Host ? body->Host : body)->Body->getAngularVelocity());
}

void PhysicsWorld::SetBodyAngularVelocity(Rigidbody& rigidbody, const Vector3& angularVelocity) {
    BodyEntry* body = rigidbody._entry;
    if (!body) return;
    body->Body->setAngularVelocity(ToBullet(angularVelocity) * body->Body->getAngularFactor());
    body->Body->activate(true);
}

Vector3 PhysicsWorld::BodyPosition(const Rigidbody& rigidbody) const {
    const BodyEntry* body = rigidbody._entry;
    // A riding body is where its node is.
    if (!body || body->Host) return rigidbody.GetNode().Position();
    const btTransform& pose = body->Body->getWorldTransform();
    // Bullet's origin is the centre of mass, so the turned offset is taken off to get back to the
    // node. With the origin at (5, 3, 0), an offset of (0, 1, 0) and a quarter turn about z, the
    // offset becomes (-1, 0, 0) and the node is at (6, 3, 0).
    return FromBullet(pose.getOrigin()) - FromBullet(pose.getRotation()) * body->CenterOffset;
}

Quaternion PhysicsWorld::BodyRotation(const Rigidbody& rigidbody) const {
    const BodyEntry* body = rigidbody._entry;
    return body && !body->Host ? FromBullet(body->Body->getWorldTransform().getRotation())
                               : rigidbody.GetNode().Rotation();
}

Vector3 PhysicsWorld::BodyCenterOfMass(const Rigidbody& rigidbody) const {
    const BodyEntry* body = rigidbody._entry;
    if (body && body->Host) return FromBullet(BodyTransformOf(*body).getOrigin());
    return body ? FromBullet(body->Body->getWorldTransform().getOrigin()) : rigidbody.GetNode().Position();
}

void PhysicsWorld::ApplyForce(Rigidbody& rigidbody, const Vector3& force, const Vector3* point) {
    BodyEntry* body = rigidbody._entry;
    if (!body) return;
    // Bullet wants the point as a world-space arm from the centre of mass: for a centre at (2, 0,
    // 0) and a point at (2, 1, 0) the arm is (0, 1, 0).
    if (point) body->Body->applyForce(ToBullet(force), ToBullet(*point) - body->Body->getWorldTransform().getOrigin());
    else body->Body->applyCentralForce(ToBullet(force));
    body->Body->activate(true);
}

void PhysicsWorld::ApplyImpulse(Rigidbody& rigidbody, const Vector3& impulse, const Vector3* point) {
    BodyEntry* body = rigidbody._entry;
    if (!body) return;
    // Unlike a force, which Bullet gathers up until the step, an impulse changes the velocity at
    // once.
    if (point) body->Body->applyImpulse(ToBullet(impulse), ToBullet(*point) - body->Body->getWorldTransform().getOrigin());
    else body->Body->applyCentralImpulse(ToBullet(impulse));
    body->Body->activate(true);
}

void PhysicsWorld::ApplyTorque(Rigidbody& rigidbody, const Vector3& torque) {
    BodyEntry* body = rigidbody._entry;
    if (!body) return;
    body->Body->applyTorque(ToBullet(torque));
    body->Body->activate(true);
}

void PhysicsWorld::ApplyTorqueImpulse(Rigidbody& rigidbody, const Vector3& impulse) {
    BodyEntry* body = rigidbody._entry;
    if (!body) return;
    body->Body->applyTorqueImpulse(ToBullet(impulse));
    body->Body->activate(true);
}

void PhysicsWorld::TeleportBody(Rigidbody& rigidbody) {
    BodyEntry* body = rigidbody._entry;
    if (!body) return;
    Teleport(*body, BodyTransformOf(*body), _native->Broadphase, _native->Dispatcher);
    // Only a body in the world has a broadphase proxy whose bounds can be refreshed.
    if (body->InSimulation) _native->Dynamics.updateSingleAabb(body->Body.get());
    body->SyncedMatrix = rigidbody.GetNode().LocalToWorldMatrix();
}

void PhysicsWorld::SetBodySleeping(Rigidbody& rigidbody, bool sleeping) {
    BodyEntry* body = rigidbody._entry;
    if (!body || body->Info.Motion != Mobility::Dynamic) return;
    if (!sleeping) {
        body->Body->activate(true);
        return;
    }
    // Both velocities are cleared before the state changes, so the body is at rest when it wakes
    // and does not carry on with its old motion.
    body->Body->setLinearVelocity(btVector3(0, 0, 0));
    body->Body->setAngularVelocity(btVector3(0, 0, 0));
    body->Body->setActivationState(ISLAND_SLEEPING);
}

bool PhysicsWorld::IsBodySleeping(const Rigidbody& rigidbody) const {
    const BodyEntry* body = rigidbody._entry;
    return body && body->Info.Motion == Mobility::Dynamic && !body->Body->isActive();
}

}  // namespace Engine
