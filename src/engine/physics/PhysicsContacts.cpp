// PhysicsContacts.cpp -- contact changes read from Bullet's manifolds after each step and delivered as
// collision and trigger reports.
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsNative.h"

namespace Engine {

using namespace PhysicsInternal;

// Turns the manifolds into one sample per run of points between the same two colliders and hands
// each to the tracker, which fills _events once the last manifold is read. Velocities are those
// from before the step, because the solver has already changed the current ones.
void PhysicsWorld::CollectContacts() {
    auto velocityOf = [](const ColliderEntry& entry) {
        // A riding body moves with its host.
        const BodyEntry* body = entry.Carrier && entry.Carrier->Host ? entry.Carrier->Host : entry.Carrier;
        return body ? body->PreStepVelocity : Vector3::Zero();
    };
    btDispatcher& dispatcher = _native->Dispatcher;
    for (int i = 0, count = dispatcher.getNumManifolds(); i < count; ++i) {
        const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(i);
        const int points = manifold->getNumContacts();
        // A manifold can outlive its points while the bounds of the two objects still overlap.
        if (points == 0) continue;
        ContactPair sample;
        const ColliderEntry* sampleA = nullptr;
        const ColliderEntry* sampleB = nullptr;
        bool flipped = false;
        for (int p = 0; p < points; ++p) {
            const btManifoldPoint& point = manifold->getContactPoint(p);
            const ColliderEntry* a = ColliderOf(manifold->getBody0(), point.m_index0);
            const ColliderEntry* b = ColliderOf(manifold->getBody1(), point.m_index1);
            if (!a || !b || a == b) continue;
            // A manifold joins two collision objects, and a compound body holds many colliders, so
            // the pair can change from point to point. Each change closes the running sample and
            // starts another; one pair may therefore be added more than once in a step.
            if (a != sampleA || b != sampleB) {
                if (sampleA) _tracker.Add(sample);
                sampleA = a;
                sampleB = b;
                // The lower id goes first, so the key does not depend on Bullet's order of the
                // bodies: ids 7 and 3 are flipped and give the key of (3, 7).
                flipped = b->Id < a->Id;
                const ColliderEntry& first = flipped ? *b : *a;
                const ColliderEntry& second = flipped ? *a : *b;
                sample = ContactPair{};
                sample.Key = ContactTracker::KeyOf(first.Id, second.Id);
                sample.First = first.Owner;
                sample.Second = second.Owner;
                sample.Trigger = a->Owner->IsTrigger() || b->Owner->IsTrigger();
                sample.RelativeVelocity = velocityOf(first) - velocityOf(second);
            }
            sample.Impulse += point.getAppliedImpulse();
            sample.Touching = sample.Touching || point.getDistance() <= 0;
            // Points past the limit are not stored, but they have already counted towards the
            // impulse and the touching flag above.
            if (sample.PointCount < Collision::MaxContacts) {
                ContactPoint& contact = sample.Points[sample.PointCount++];
                contact.Point = FromBullet((point.getPositionWorldOnA() + point.getPositionWorldOnB()) * 0.5f);
                // Bullet's normal points from body 1 toward body 0; ours toward First.
                contact.Normal = FromBullet(point.m_normalWorldOnB) * (flipped ? -1.0f : 1.0f);
                contact.Separation = point.getDistance();
            }
        }
        // The loop adds a sample only when the pair changes, so the last one is still open here.
        if (sampleA) _tracker.Add(sample);
    }
    _tracker.EndStep(_events);
}

void PhysicsWorld::DispatchEvents() {
    // Handlers may disable, move or destroy anything: each delivery re-checks what it touches, and
    // nothing here walks Bullet's data any more.
    for (size_t i = 0; i < _events.size(); ++i) {
        const ContactTracker::Event& event = _events[i];
        const bool began = event.What == ContactTracker::Change::Began;
        if (event.First && event.Second) Deliver(event, true, began);
        // The handles are tested again because a handler in the first delivery may have destroyed
        // either collider.
        if (event.First && event.Second) Deliver(event, false, began);
    }
    _events.clear();
}

// Both handles must be alive on entry, as they are dereferenced at once. A trigger pair leaves the
// report empty, since its callbacks take only the other collider.
void PhysicsWorld::Deliver(const ContactTracker::Event& event, bool toFirst, bool began) {
    const ContactPair& pair = event.Pair;
    const Weak<Collider>& receiverHandle = toFirst ? event.First : event.Second;
    const Weak<Collider>& otherHandle = toFirst ? event.Second : event.First;
    Collider& receiver = *receiverHandle;
    Collider& other = *otherHandle;

    Collision report;
    if (!pair.Trigger) {
        // The pair is stored as First sees it, with normals pointing toward First. A stored normal
        // of (0, 1, 0) reaches Second as (0, -1, 0), and the relative velocity is turned round
        // likewise.
        const float sign = toFirst ? 1.0f : -1.0f;
        Vector3 normal;
        report.ContactCount = pair.PointCount;
        for (int i = 0; i < pair.PointCount; ++i) {
            report.Contacts[i] = pair.Points[i];
            report.Contacts[i].Normal = pair.Points[i].Normal * sign;
            normal += report.Contacts[i].Normal;
        }
        report.ThisCollider = &receiver;
        report.OtherCollider = &other;
        report.OtherRigidbody = other.AttachedRigidbody();
        // The summed impulse is given the mean direction of the stored normals: impulses of 3 and
        // 2 on two points with normal (0, 1, 0) give (0, 5, 0).
        report.Impulse = normal.Normalized() * pair.Impulse;
        report.RelativeVelocity = pair.RelativeVelocity * sign;
    }

    auto deliverTo = [&](Node& node) {
        // Both colliders alive means both nodes are: a collider dies with its node and its ancestors.
        for (size_t i = 0; receiverHandle && otherHandle && i < node.ComponentCount(); ++i) {
            Component* component = node.ComponentAt(i);
            if (component->_destroyed || !component->IsActiveAndEnabled()) continue;
            if (pair.Trigger) {
                if (began) component->OnTriggerEnter(other);
                else component->OnTriggerExit(other);
            } else {
                if (began) component->OnCollisionEnter(report);
                else component->OnCollisionExit(report);
            }
        }
    };
    deliverTo(receiver.GetNode());
    // A handler may have destroyed the receiver, so this has to come before it is used again.
    if (!receiverHandle || !otherHandle) return;
    // The body's node is told too, but only when it is another node; otherwise its components
    // would hear the same event twice.
    if (Rigidbody* body = receiver.AttachedRigidbody(); body && &body->GetNode() != &receiver.GetNode())
        deliverTo(body->GetNode());
}

}  // namespace Engine
