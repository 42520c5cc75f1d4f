// PhysicsGuests.cpp -- bodies riding on a host: out of the simulation, their shapes parts of the host's
// body and placed where their nodes are before every step.
#include <algorithm>
#include <string>

#include "engine/log/Log.h"
#include "engine/physics/PhysicsNative.h"

namespace Engine {

using namespace PhysicsInternal;

namespace {

// A starting size for the list, not a limit: a seventeenth guest just makes the vector grow.
constexpr size_t GuestCapacity = 16;

void Erase(std::vector<BodyEntry*>& list, const BodyEntry* entry) {
    list.erase(std::remove(list.begin(), list.end(), entry), list.end());
}

}  // namespace

// Works from the nodes' current poses, in the body's rotated but unscaled frame, and measures from
// the centre of mass. With no rotation, a body node at (1, 0, 0), a part node at (3, 0, 0), an
// Offset of (0, 1, 0) and a CenterOffset of (0.5, 0, 0), the part lands at (1.5, 1, 0).
btTransform PhysicsInternal::PartTransformOf(const BodyEntry& body, const ColliderEntry& part) {
    const Node& node = body.Owner->GetNode();
    const Quaternion toBody = Quaternion::Inverse(node.Rotation());
    const Node& partNode = part.Owner->GetNode();
    const Quaternion rotation = partNode.Rotation();
    const Vector3 local = toBody * (partNode.Position() + rotation * part.Offset - node.Position());
    return btTransform(ToBullet(toBody * rotation), ToBullet(local - body.CenterOffset));
}

// Checks the whole request before changing anything, so a refused call leaves the guest as it was.
// The checks on guests and on the host's own host keep riding one level deep, which
// FlushStaleHosts and RiddenVelocity build on. A null host ends the ride.
void PhysicsWorld::SetBodyHost(Rigidbody& guest, Rigidbody* host) {
    BodyEntry* entry = guest._entry;
    if (!entry) return;
    BodyEntry* target = host ? host->_entry : nullptr;
    const char* refusal = nullptr;
    if (host && !target) refusal = "the host is not in the simulation";
    else if (target == entry) refusal = "a body cannot ride on itself";
    else if (target && !guest.IsKinematic()) refusal = "only a kinematic body rides";
    else if (target && !host->IsKinematic()) refusal = "the host is dynamic";
    else if (target && !entry->Guests.empty()) refusal = "it carries bodies of its own";
    else if (target && target->Host) refusal = "the host rides on another body";
    // A refusal implies a host: with none, target is null and cannot equal entry, so no branch
    // above applies and the message may use host.
    if (refusal) {
        Log::Error("Rigidbody::SetHost: '" + guest.GetNode().Path() + "' on '" + host->GetNode().Path() +
                   "': " + refusal);
        return;
    }
    if (entry->Host == target) return;
    // Changing hosts goes through a full return to the simulation. That puts the guest and its
    // joints back in, which is why both are taken out again below.
    if (entry->Host) Unpark(*entry);
    if (!target) return;
    RemoveFromSimulation(*entry);
    // Its joints hold nothing while it rides: out of the solver until it is back.
    for (const auto& joint : _joints)
        if ((joint->Body == entry || joint->Connected == entry) && joint->InSimulation) {
            _native->Dynamics.removeConstraint(joint->Constraint.get());
            joint->InSimulation = false;
        }
    entry->Host = target;
    // A character's bones come one after another: room for a whole rig at the first.
    if (target->Guests.empty()) target->Guests.reserve(GuestCapacity);
    target->Guests.push_back(entry);
    MarkStale(*target);
}

Rigidbody* PhysicsWorld::BodyHost(const Rigidbody& rigidbody) const {
    const BodyEntry* entry = rigidbody._entry;
    return entry && entry->Host ? entry->Host->Owner : nullptr;
}

// The flag keeps a host in the queue once, however many guests come or go before the next flush.
void PhysicsWorld::MarkStale(BodyEntry& host) {
    if (host.PartsStale) return;
    host.PartsStale = true;
    _staleHosts.push_back(&host);
}

// Velocity of the guest's centre of mass as a point fixed to the host: linear velocity plus spin
// crossed with the arm. A host moving at (3, 0, 0) and spinning at (0, 2, 0) gives a guest at arm
// (1, 0, 0) a velocity of (3, 0, -2). The guest must have a host.
Vector3 PhysicsWorld::RiddenVelocity(const BodyEntry& guest) const {
    const btRigidBody& host = *guest.Host->Body;
    const btVector3 arm = BodyTransformOf(guest).getOrigin() - host.getWorldTransform().getOrigin();
    return FromBullet(host.getLinearVelocity() + host.getAngularVelocity().cross(arm));
}

void PhysicsWorld::Unpark(BodyEntry& guest) {
    BodyEntry* host = guest.Host;
    if (!host) return;
    // Read before the link is cut, because RiddenVelocity goes through guest.Host.
    const Vector3 velocity = RiddenVelocity(guest);
    const btVector3 spin = host->Body->getAngularVelocity();
    guest.Host = nullptr;
    Erase(host->Guests, &guest);
    MarkStale(*host);

    btRigidBody& native = *guest.Body;
    const btTransform pose = BodyTransformOf(guest);
    native.setWorldTransform(pose);
    // Bullet derives a kinematic body's velocity from the move between its interpolation transform
    // and its world transform. Left at the pose from before the ride, it would make the whole ride
    // look like one step's jump.
    native.setInterpolationWorldTransform(pose);
    native.setLinearVelocity(ToBullet(velocity));
    native.setAngularVelocity(spin);
    native.setInterpolationLinearVelocity(ToBullet(velocity));
    native.setInterpolationAngularVelocity(spin);
    guest.SyncedMatrix = guest.Owner->GetNode().LocalToWorldMatrix();
    guest.PreStepVelocity = velocity;
    AddToSimulation(guest);
    for (const auto& joint : _joints) {
        if ((joint->Body != &guest && joint->Connected != &guest) || !joint->Constraint || joint->InSimulation)
            continue;
        // The body at the other end may still be riding; the joint then waits for that one's
        // Unpark.
        if (joint->Body->Host || joint->Connected->Host) continue;
        joint->Constraint->setEnabled(joint->Body->Info.Motion == Mobility::Dynamic ||
                                      joint->Connected->Info.Motion == Mobility::Dynamic);
        _native->Dynamics.addConstraint(joint->Constraint.get(), true);
        joint->InSimulation = true;
    }
}

// Unpark takes each guest off the list, so the front is a new one every time and the loop ends.
void PhysicsWorld::ReleaseGuests(BodyEntry& host) {
    while (!host.Guests.empty()) Unpark(*host.Guests.front());
}

void PhysicsWorld::FlushStaleHosts() {
    // Building may mark no host stale again: a host rides on nothing.
    for (BodyEntry* host : _staleHosts)
        if (host->PartsStale) BuildBody(*host, false);
    _staleHosts.clear();
}

void PhysicsWorld::PlaceGuestParts() {
    for (BodyEntry* host : _hosts) {
        btCompoundShape* compound = host->Compound.get();
        if (!compound) continue;
        const Node& hostNode = host->Owner->GetNode();
        const Matrix4x4& hostMatrix = hostNode.LocalToWorldMatrix();
        const bool hostMoved = hostMatrix != host->PartsPlacedAt;
        host->PartsPlacedAt = hostMatrix;
        const Vector3 hostPosition = hostMatrix.GetPosition();
        const Quaternion toBody = Quaternion::Inverse(hostNode.Rotation());
        bool placed = false;
        // Parts holds the host's own colliders first, so guest parts start at this index, and
        // GuestReach is counted from it.
        const size_t first = host->Colliders.size();
        for (size_t i = first; i < host->Parts.size(); ++i) {
            ColliderEntry& part = *host->Parts[i];
            const Node& partNode = part.Owner->GetNode();
            const Matrix4x4& matrix = partNode.LocalToWorldMatrix();
            // The placement is relative to the host, so a part may be skipped only if neither it
            // nor the host has moved.
            if (!hostMoved && matrix == part.SyncedMatrix) continue;
            part.SyncedMatrix = matrix;
            // As PartTransformOf, with the host's side worked out once.
            const Quaternion rotation = partNode.Rotation();
            const Vector3 local = toBody * (matrix.GetPosition() + rotation * part.Offset - hostPosition);
            // Set in place, not through updateChildTransform: that counts as a new shape and makes Bullet
            // throw away every contact cache of the pairs the host is in, at every step.
            compound->getChildTransform(static_cast<int>(i)) =
                btTransform(ToBullet(toBody * rotation), ToBullet(local - host->CenterOffset));
            placed = true;
        }
        if (!placed) continue;
        // The box is worked out afresh from the host's own bounds and every guest part, moved or
        // not, so it can shrink as well as grow. A part centred at x = 2 with a reach of 0.5
        // covers 1.5 to 2.5.
        btVector3 low = host->OwnLow, high = host->OwnHigh;
        for (size_t i = first; i < host->Parts.size(); ++i) {
            const btVector3& centre = compound->getChildTransform(static_cast<int>(i)).getOrigin();
            const btScalar reach = host->GuestReach[i - first];
            low.setMin(centre - btVector3(reach, reach, reach));
            high.setMax(centre + btVector3(reach, reach, reach));
        }
        static_cast<HostShape*>(compound)->SetLocalAabb(low, high);
        if (!host->InSimulation) continue;
        // The step refreshes the bounds of awake objects; a kinematic host never sleeps.
        if (host->Body->isActive()) _boundsPending = true;
        else _native->Dynamics.updateSingleAabb(host->Body.get());
    }
}

// Riding bodies are not counted, since SetBodyHost takes them out of the simulation.
int PhysicsWorld::SimulatedBodyCount() const {
    return static_cast<int>(
        std::count_if(_bodies.begin(), _bodies.end(), [](const auto& body) { return body->InSimulation; }));
}

}  // namespace Engine
