// PhysicsNative.h -- the Bullet side shared by the physics sources: the entries behind the components,
// the dynamics world and its pair filter, and conversions. Private to src/engine/physics.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerCollisionMatrix.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Node.h"

namespace Engine {

class CharacterJoint;

namespace PhysicsInternal {

inline btVector3 ToBullet(const Vector3& v) { return {v.x, v.y, v.z}; }
inline Vector3 FromBullet(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBullet(const Quaternion& q) { return {q.x, q.y, q.z, q.w}; }
inline Quaternion FromBullet(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }

inline Vector3 Abs(const Vector3& v) { return {Mathf::Abs(v.x), Mathf::Abs(v.y), Mathf::Abs(v.z)}; }

/// A node layer outside 0..31 counts as the default layer.
inline int LayerIndex(int layer) { return layer >= 0 && layer < LayerCollisionMatrix::Count ? layer : 0; }

enum class Mobility { Static, Kinematic, Dynamic };

}  // namespace PhysicsInternal

/// What a collision object's user pointer leads to: the pair filter and the queries read it.
struct ObjectInfo {
    int Layer = 0;
    PhysicsInternal::Mobility Motion = PhysicsInternal::Mobility::Static;
    bool Trigger = false;
    /// The body this object moves with (itself for a body); pairs within one body never collide.
    const BodyEntry* Carrier = nullptr;
    BodyEntry* AsBody = nullptr;
    ColliderEntry* AsCollider = nullptr;
};

struct ColliderEntry {
    Collider* Owner = nullptr;
    uint32_t Id = 0;
    /// The body it moves with; nullptr when static.
    BodyEntry* Carrier = nullptr;
    std::unique_ptr<btCollisionShape> Shape;
    /// Its own collision object: static colliders and triggers. Solid colliders of a body have none.
    std::unique_ptr<btCollisionObject> Object;
    ObjectInfo Info;
    Vector3 Offset;  // scaled centre in the node's frame, as last built
    Vector3 SyncedScale;
    Matrix4x4 SyncedMatrix;
    float Volume = 0;
    bool InSimulation = false;
};

struct BodyEntry {
    Rigidbody* Owner = nullptr;
    std::unique_ptr<btRigidBody> Body;
    std::unique_ptr<btCompoundShape> Compound;
    btEmptyShape Empty;  // the shape of a body without colliders
    /// Solid colliders; with a compound, child i is Colliders[i].
    std::vector<ColliderEntry*> Colliders;
    ObjectInfo Info;
    /// From the node's origin to the centre of mass, in the node's rotated (unscaled) frame.
    Vector3 CenterOffset;
    Vector3 SyncedScale;
    Matrix4x4 SyncedMatrix;
    Vector3 PreStepVelocity;
    bool WasAwake = true;
    bool InSimulation = false;

    /// Riding (see Rigidbody::SetHost): out of the simulation, its solid colliders carried by Host.
    BodyEntry* Host = nullptr;
    /// The bodies riding on this one, in the order they came.
    std::vector<BodyEntry*> Guests;
    /// The compound's children in order: Colliders, then every guest's Colliders.
    std::vector<ColliderEntry*> Parts;
    /// This body's own copies of its guests' shapes (a guest remakes its own at will), and how far each
    /// reaches from its centre.
    std::vector<std::unique_ptr<btCollisionShape>> GuestShapes;
    std::vector<btScalar> GuestReach;
    /// The bounds of its own colliders within the compound.
    btVector3 OwnLow, OwnHigh;
    /// The node's matrix when the guests' parts were last placed.
    Matrix4x4 PartsPlacedAt;
    /// Guests came or went since the compound was built.
    bool PartsStale = false;
};

/// A CharacterJoint in the simulation. Its constraint exists while both bodies do ("linked"); the rest
/// relation of the two nodes is read when it links, so later rebuilds of either body keep the same limits.
/// A host's compound, whose bounds PlaceGuestParts keeps: a box round the spheres that hold the moving
/// parts costs a fraction of Bullet's exact bounds of every child.
struct HostShape final : btCompoundShape {
    explicit HostShape(int capacity) : btCompoundShape(false, capacity) {}
    void SetLocalAabb(const btVector3& low, const btVector3& high) {
        m_localAabbMin = low;
        m_localAabbMax = high;
    }
};

struct JointEntry {
    CharacterJoint* Owner = nullptr;
    /// Bullet's body A: the joint node's own body. B: the connected body.
    BodyEntry* Body = nullptr;
    BodyEntry* Connected = nullptr;
    std::unique_ptr<btConeTwistConstraint> Constraint;
    /// The anchor (the joint node's origin) in the connected node's rotated, unscaled frame.
    Vector3 AnchorInConnected;
    /// The joint node's rotation relative to the connected node's, at rest.
    Quaternion RestRelative;
    bool InSimulation = false;
};

namespace PhysicsInternal {

inline const ObjectInfo* InfoOf(const btCollisionObject* object) {
    return static_cast<const ObjectInfo*>(object->getUserPointer());
}

/// The collider behind a contact or a hit: `child` is the compound child index Bullet reports.
inline ColliderEntry* ColliderOf(const btCollisionObject* object, int child) {
    const ObjectInfo* info = InfoOf(object);
    if (!info) return nullptr;
    if (info->AsCollider) return info->AsCollider;
    const BodyEntry& body = *info->AsBody;
    if (body.Parts.empty()) return nullptr;
    if (!body.Compound) return body.Parts[0];
    return child >= 0 && child < static_cast<int>(body.Parts.size()) ? body.Parts[child] : nullptr;
}

inline Rigidbody* RigidbodyOf(const ColliderEntry& entry) { return entry.Carrier ? entry.Carrier->Owner : nullptr; }

/// The pose Bullet keeps for a body: its centre of mass, turned as the node is.
inline btTransform BodyTransformOf(const BodyEntry& body) {
    const Node& node = body.Owner->GetNode();
    const Quaternion rotation = node.Rotation();
    return btTransform(ToBullet(rotation), ToBullet(node.Position() + rotation * body.CenterOffset));
}

/// Takes an entry out of the world's list of owners; it dies when the returned owner goes, so the
/// caller can finish with it first.
template <typename Entry>
std::unique_ptr<Entry> TakeOut(std::vector<std::unique_ptr<Entry>>& owners, const Entry* entry) {
    const auto found = std::find_if(owners.begin(), owners.end(),
                                    [entry](const std::unique_ptr<Entry>& owner) { return owner.get() == entry; });
    assert(found != owners.end() && "an entry leaves the world it is registered with");
    std::unique_ptr<Entry> taken = std::move(*found);
    owners.erase(found);
    return taken;
}

/// Where a collider sits within `body`'s compound: its node's pose now, from the body's centre of mass.
btTransform PartTransformOf(const BodyEntry& body, const ColliderEntry& part);

void Teleport(BodyEntry& body, const btTransform& pose, btBroadphaseInterface& broadphase, btDispatcher& dispatcher);

/// Whether `a` is a body that keeps out of its character (Rigidbody::SetIgnoreCollisionsWithin) and
/// `b` lies at or under that character's node.
bool SeparatedByCharacter(const ObjectInfo& a, const ObjectInfo& b);

}  // namespace PhysicsInternal

struct PhysicsWorld::Native {
    /// Layer matrix, one body's own parts, one character's own parts, and which kinds of object can
    /// meet at all.
    struct PairFilter final : btOverlapFilterCallback {
        const LayerCollisionMatrix* Layers = nullptr;

        bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override {
            using PhysicsInternal::Mobility;
            const ObjectInfo* a = PhysicsInternal::InfoOf(static_cast<btCollisionObject*>(proxy0->m_clientObject));
            const ObjectInfo* b = PhysicsInternal::InfoOf(static_cast<btCollisionObject*>(proxy1->m_clientObject));
            if (!a || !b) return false;
            if (a->Carrier && a->Carrier == b->Carrier) return false;
            if (!Layers->Collides(a->Layer, b->Layer)) return false;
            if (a->Motion == Mobility::Static && b->Motion == Mobility::Static) return false;
            if (PhysicsInternal::SeparatedByCharacter(*a, *b) || PhysicsInternal::SeparatedByCharacter(*b, *a))
                return false;
            // Without a trigger only a dynamic body has anything to do in a pair.
            return a->Trigger || b->Trigger || a->Motion == Mobility::Dynamic || b->Motion == Mobility::Dynamic;
        }
    };

    btDefaultCollisionConfiguration Configuration;
    btCollisionDispatcher Dispatcher{&Configuration};
    btDbvtBroadphase Broadphase;
    btSequentialImpulseConstraintSolver Solver;
    btDiscreteDynamicsWorld Dynamics{&Dispatcher, &Broadphase, &Solver, &Configuration};
    PairFilter Filter;
    btSphereShape QuerySphere{0.5f};
    btCollisionObject QueryObject;
};

}  // namespace Engine
