// PhysicsWorld.cpp -- the Bullet side of physics: bodies and colliders in one dynamics world, node
// sync around each step, contact reports and queries. The only file that sees Bullet's world.
#include "engine/physics/PhysicsWorld.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cassert>
#include <cmath>
#include <string>

#include "engine/log/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"

namespace Engine {

namespace {

btVector3 ToBullet(const Vector3& v) { return {v.x, v.y, v.z}; }
Vector3 FromBullet(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
btQuaternion ToBullet(const Quaternion& q) { return {q.x, q.y, q.z, q.w}; }
Quaternion FromBullet(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }

Vector3 Abs(const Vector3& v) { return {Mathf::Abs(v.x), Mathf::Abs(v.y), Mathf::Abs(v.z)}; }

/// A node layer outside 0..31 counts as the default layer.
int LayerIndex(int layer) { return layer >= 0 && layer < LayerCollisionMatrix::Count ? layer : 0; }

// Shapes thinner than this are widened: Bullet needs some volume to resolve a contact.
constexpr float MinExtent = 1e-3f;
// Bullet's default box margin, reduced for small boxes so it stays inside the box.
constexpr float BoxMargin = 0.04f;
// "Infinitely long" queries are clamped to this many metres.
constexpr float MaxQueryDistance = 1e5f;

enum class Mobility { Static, Kinematic, Dynamic };

std::unique_ptr<btCollisionShape> MakeShape(const ColliderShape& shape, float& volume) {
    switch (shape.Type) {
        case ColliderShape::Kind::Box: {
            const btVector3 half(Mathf::Max(shape.HalfExtents.x, MinExtent), Mathf::Max(shape.HalfExtents.y, MinExtent),
                                 Mathf::Max(shape.HalfExtents.z, MinExtent));
            auto box = std::make_unique<btBoxShape>(half);
            box->setMargin(Mathf::Min(BoxMargin, 0.5f * half[half.minAxis()]));
            volume = 8 * half.x() * half.y() * half.z();
            return box;
        }
        case ColliderShape::Kind::Sphere: {
            const float radius = Mathf::Max(shape.Radius, MinExtent);
            volume = 4.0f / 3.0f * Mathf::Pi * radius * radius * radius;
            return std::make_unique<btSphereShape>(radius);
        }
        case ColliderShape::Kind::Capsule: {
            const float radius = Mathf::Max(shape.Radius, MinExtent);
            const float cylinder = Mathf::Max(shape.Height - 2 * radius, 0.0f);
            volume = Mathf::Pi * radius * radius * (cylinder + 4.0f / 3.0f * radius);
            if (shape.Direction == 0) return std::make_unique<btCapsuleShapeX>(radius, cylinder);
            if (shape.Direction == 2) return std::make_unique<btCapsuleShapeZ>(radius, cylinder);
            return std::make_unique<btCapsuleShape>(radius, cylinder);
        }
    }
    volume = 0;
    return nullptr;
}

}  // namespace

/// What a collision object's user pointer leads to: the pair filter and the queries read it.
struct ObjectInfo {
    int Layer = 0;
    Mobility Motion = Mobility::Static;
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
};

namespace {

const ObjectInfo* InfoOf(const btCollisionObject* object) {
    return static_cast<const ObjectInfo*>(object->getUserPointer());
}

/// The collider behind a contact or a hit: `child` is the compound child index Bullet reports.
ColliderEntry* ColliderOf(const btCollisionObject* object, int child) {
    const ObjectInfo* info = InfoOf(object);
    if (!info) return nullptr;
    if (info->AsCollider) return info->AsCollider;
    const BodyEntry& body = *info->AsBody;
    if (body.Colliders.empty()) return nullptr;
    if (!body.Compound) return body.Colliders[0];
    return child >= 0 && child < static_cast<int>(body.Colliders.size()) ? body.Colliders[child] : nullptr;
}

Rigidbody* RigidbodyOf(const ColliderEntry& entry) { return entry.Carrier ? entry.Carrier->Owner : nullptr; }

bool Accepts(const ColliderEntry* entry, int layerMask, QueryTriggers triggers) {
    if (!entry) return false;
    if (triggers == QueryTriggers::Ignore && entry->Owner->IsTrigger()) return false;
    const int layer = LayerIndex(entry->Owner->GetNode().Layer());
    return (static_cast<uint32_t>(layerMask) >> layer) & 1u;
}

bool SkipsObject(const btBroadphaseProxy* proxy, QueryTriggers triggers) {
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    return triggers == QueryTriggers::Ignore && !object->hasContactResponse();
}

/// Keeps the nearer of two hits on one collider.
void AddHit(std::vector<RaycastHit>& hits, const RaycastHit& hit) {
    for (RaycastHit& existing : hits)
        if (existing.Collider == hit.Collider) {
            if (hit.Distance < existing.Distance) existing = hit;
            return;
        }
    hits.push_back(hit);
}

void SortByDistance(std::vector<RaycastHit>& hits) {
    std::sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) { return a.Distance < b.Distance; });
}

struct RayCollector final : btCollisionWorld::RayResultCallback {
    btVector3 From, To;
    float Length = 0;
    int LayerMask = 0;
    QueryTriggers Triggers = QueryTriggers::Ignore;
    std::vector<RaycastHit>* All = nullptr;  // set: every hit; null: the nearest only
    RaycastHit Nearest;

    bool needsCollision(btBroadphaseProxy* proxy) const override { return !SkipsObject(proxy, Triggers); }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
        const int child = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
        ColliderEntry* entry = ColliderOf(result.m_collisionObject, child);
        if (!Accepts(entry, LayerMask, Triggers)) return m_closestHitFraction;
        if (!All && result.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
        const btVector3 normal = normalInWorldSpace
                                     ? result.m_hitNormalLocal
                                     : result.m_collisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
        RaycastHit hit;
        hit.Point = FromBullet(From.lerp(To, result.m_hitFraction));
        hit.Normal = FromBullet(normal.normalized());
        hit.Distance = result.m_hitFraction * Length;
        hit.Collider = entry->Owner;
        hit.Rigidbody = RigidbodyOf(*entry);
        m_collisionObject = result.m_collisionObject;
        if (All) {
            AddHit(*All, hit);
            return m_closestHitFraction;
        }
        Nearest = hit;
        m_closestHitFraction = result.m_hitFraction;
        return m_closestHitFraction;
    }
};

struct SweepCollector final : btCollisionWorld::ConvexResultCallback {
    float Length = 0;
    int LayerMask = 0;
    QueryTriggers Triggers = QueryTriggers::Ignore;
    std::vector<RaycastHit>* All = nullptr;
    RaycastHit Nearest;
    bool Found = false;

    bool needsCollision(btBroadphaseProxy* proxy) const override { return !SkipsObject(proxy, Triggers); }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override {
        const int child = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
        ColliderEntry* entry = ColliderOf(result.m_hitCollisionObject, child);
        if (!Accepts(entry, LayerMask, Triggers)) return m_closestHitFraction;
        if (!All && result.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
        const btVector3 normal =
            normalInWorldSpace ? result.m_hitNormalLocal
                               : result.m_hitCollisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
        RaycastHit hit;
        hit.Point = FromBullet(result.m_hitPointLocal);  // Bullet fills it in world space
        hit.Normal = FromBullet(normal.normalized());
        hit.Distance = result.m_hitFraction * Length;
        hit.Collider = entry->Owner;
        hit.Rigidbody = RigidbodyOf(*entry);
        Found = true;
        if (All) {
            AddHit(*All, hit);
            return m_closestHitFraction;
        }
        Nearest = hit;
        m_closestHitFraction = result.m_hitFraction;
        return m_closestHitFraction;
    }
};

struct OverlapCollector final : btCollisionWorld::ContactResultCallback {
    const btCollisionObject* Query = nullptr;
    int LayerMask = 0;
    QueryTriggers Triggers = QueryTriggers::Ignore;
    std::vector<Collider*>* Out = nullptr;

    bool needsCollision(btBroadphaseProxy* proxy) const override { return !SkipsObject(proxy, Triggers); }

    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* wrapper0, int, int index0,
                             const btCollisionObjectWrapper* wrapper1, int, int index1) override {
        if (point.getDistance() > 0) return 0;
        const bool queryFirst = wrapper0->getCollisionObject() == Query;
        const btCollisionObject* other = (queryFirst ? wrapper1 : wrapper0)->getCollisionObject();
        ColliderEntry* entry = ColliderOf(other, queryFirst ? index1 : index0);
        if (!Accepts(entry, LayerMask, Triggers)) return 0;
        if (std::find(Out->begin(), Out->end(), entry->Owner) == Out->end()) Out->push_back(entry->Owner);
        return 0;
    }
};

}  // namespace

struct PhysicsWorld::Native {
    /// Layer matrix, one body's own parts, and which kinds of object can meet at all.
    struct PairFilter final : btOverlapFilterCallback {
        const LayerCollisionMatrix* Layers = nullptr;

        bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override {
            const ObjectInfo* a = InfoOf(static_cast<btCollisionObject*>(proxy0->m_clientObject));
            const ObjectInfo* b = InfoOf(static_cast<btCollisionObject*>(proxy1->m_clientObject));
            if (!a || !b) return false;
            if (a->Carrier && a->Carrier == b->Carrier) return false;
            if (!Layers->Collides(a->Layer, b->Layer)) return false;
            if (a->Motion == Mobility::Static && b->Motion == Mobility::Static) return false;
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

namespace {

btTransform BodyTransformOf(const BodyEntry& body) {
    const Node& node = body.Owner->GetNode();
    const Quaternion rotation = node.Rotation();
    return btTransform(ToBullet(rotation), ToBullet(node.Position() + rotation * body.CenterOffset));
}

btTransform OwnTransformOf(const ColliderEntry& entry) {
    const Node& node = entry.Owner->GetNode();
    const Quaternion rotation = node.Rotation();
    return btTransform(ToBullet(rotation), ToBullet(node.Position() + rotation * entry.Offset));
}

/// Drag as Rigidbody defines it (v / (1 + drag * step) per step) in Bullet's damping ((1 - d)^step per step).
float DampingFor(float drag, float step) {
    if (drag <= 0 || step <= 0) return 0;
    return Mathf::Clamp01(1 - std::pow(1 / (1 + drag * step), 1 / step));
}

btVector3 FreezeFactor(RigidbodyConstraints constraints, RigidbodyConstraints x, RigidbodyConstraints y,
                       RigidbodyConstraints z) {
    return btVector3(HasFlag(constraints, x) ? 0 : 1, HasFlag(constraints, y) ? 0 : 1, HasFlag(constraints, z) ? 0 : 1);
}

void Teleport(BodyEntry& body, const btTransform& pose, btBroadphaseInterface& broadphase, btDispatcher& dispatcher) {
    body.Body->setCenterOfMassTransform(pose);
    body.Body->activate(true);
    // Contact points cached at the old place would warm-start the solver with stale impulses.
    if (body.InSimulation)
        broadphase.getOverlappingPairCache()->cleanProxyFromPairs(body.Body->getBroadphaseHandle(), &dispatcher);
}

}  // namespace

// --- life --------------------------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld(World& world) : _world(world), _native(std::make_unique<Native>()) {
    Physics::RegisterLayers();
    _native->Filter.Layers = &_layers;
    _native->Dynamics.getPairCache()->setOverlapFilterCallback(&_native->Filter);
    _native->Dynamics.setGravity(ToBullet(_gravity));
    // Static objects move only when game code moves their node; those moves update their bounds.
    _native->Dynamics.setForceUpdateAllAabbs(false);
    _native->QueryObject.setCollisionShape(&_native->QuerySphere);
    _dampingStep = _world.GetTime().FixedDeltaTime();
}

PhysicsWorld::~PhysicsWorld() {
    for (BodyEntry* body : _bodies) {
        RemoveFromSimulation(*body);
        body->Owner->_entry = nullptr;
        body->Owner->_physics = nullptr;
    }
    for (ColliderEntry* entry : _colliders) {
        RemoveFromSimulation(*entry);
        entry->Owner->_entry = nullptr;
        entry->Owner->_physics = nullptr;
    }
    for (BodyEntry* body : _bodies) delete body;
    for (ColliderEntry* entry : _colliders) delete entry;
}

void PhysicsWorld::SetGravity(const Vector3& gravity) {
    _gravity = gravity;
    _native->Dynamics.setGravity(ToBullet(gravity));
    // Bullet only updates bodies that are awake; a sleeping body would wake under the old gravity.
    for (BodyEntry* body : _bodies) ApplyBodyProperties(*body);
}

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (_layers.GetIgnoreLayerCollision(a, b) == ignore) return;
    _layers.IgnoreLayerCollision(a, b, ignore);
    // Bullet filters a pair when it first forms; re-adding every object refilters the existing ones.
    for (BodyEntry* body : _bodies) {
        RemoveFromSimulation(*body);
        AddToSimulation(*body);
    }
    for (ColliderEntry* entry : _followers) {
        RemoveFromSimulation(*entry);
        AddToSimulation(*entry);
    }
}

// --- registration ------------------------------------------------------------------------------------

Rigidbody* PhysicsWorld::FindOwner(const Collider& collider) const {
    for (const Node* node = &collider.GetNode(); node; node = node->Parent())
        for (size_t i = 0; i < node->ComponentCount(); ++i)
            if (auto* rigidbody = dynamic_cast<Rigidbody*>(node->ComponentAt(i)); rigidbody && rigidbody->_entry)
                return rigidbody;
    return nullptr;
}

void PhysicsWorld::AddCollider(Collider& collider) {
    assert(!collider._entry && "a collider joins the simulation once");
    auto* entry = new ColliderEntry;
    entry->Owner = &collider;
    entry->Id = _nextColliderId++;
    entry->Info.AsCollider = entry;
    collider._entry = entry;
    collider._physics = this;
    _colliders.push_back(entry);
    Rigidbody* owner = FindOwner(collider);
    Attach(*entry, owner ? owner->_entry : nullptr);
}

void PhysicsWorld::RemoveCollider(Collider& collider) {
    ColliderEntry* entry = collider._entry;
    if (!entry) return;
    Detach(*entry);
    _tracker.Forget(entry->Id);
    _colliders.erase(std::find(_colliders.begin(), _colliders.end(), entry));
    collider._entry = nullptr;
    collider._physics = nullptr;
    delete entry;
}

void PhysicsWorld::RebuildCollider(Collider& collider) {
    ColliderEntry* entry = collider._entry;
    if (!entry) return;
    if (entry->Carrier && !entry->Object && !collider.IsTrigger()) {
        BuildBody(*entry->Carrier);
        return;
    }
    // The trigger flag decides between a part of the body and an object of its own.
    BodyEntry* carrier = entry->Carrier;
    Detach(*entry);
    Attach(*entry, carrier);
}

Rigidbody* PhysicsWorld::AttachedRigidbody(const Collider& collider) const {
    return collider._entry ? RigidbodyOf(*collider._entry) : nullptr;
}

void PhysicsWorld::Attach(ColliderEntry& entry, BodyEntry* body) {
    entry.Carrier = body;
    if (body && !entry.Owner->IsTrigger()) {
        body->Colliders.push_back(&entry);
        BuildBody(*body);
        return;
    }
    BuildOwnObject(entry);
    _followers.push_back(&entry);
}

void PhysicsWorld::Detach(ColliderEntry& entry) {
    if (entry.Object) {
        RemoveFromSimulation(entry);
        entry.Object.reset();
        _followers.erase(std::find(_followers.begin(), _followers.end(), &entry));
    } else if (BodyEntry* body = entry.Carrier) {
        body->Colliders.erase(std::find(body->Colliders.begin(), body->Colliders.end(), &entry));
        BuildBody(*body);
    }
    entry.Shape.reset();
    entry.Carrier = nullptr;
}

void PhysicsWorld::AddBody(Rigidbody& rigidbody) {
    assert(!rigidbody._entry && "a rigidbody joins the simulation once");
    auto* body = new BodyEntry;
    body->Owner = &rigidbody;
    body->Info.AsBody = body;
    body->Info.Carrier = body;
    body->Info.Motion = rigidbody.IsKinematic() ? Mobility::Kinematic : Mobility::Dynamic;
    // No motion state: a kinematic body is handed its node's pose before each step, and Bullet works
    // out its velocity from the change.
    btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, &body->Empty, btVector3(1, 1, 1));
    body->Body = std::make_unique<btRigidBody>(info);
    body->Body->setUserPointer(&body->Info);
    rigidbody._entry = body;
    rigidbody._physics = this;
    _bodies.push_back(body);

    // Colliders at or below the node that have no nearer body now move with this one.
    const Node& node = rigidbody.GetNode();
    for (ColliderEntry* entry : _colliders) {
        const Node& colliderNode = entry->Owner->GetNode();
        if (entry->Carrier == body || (&colliderNode != &node && !colliderNode.IsDescendantOf(&node))) continue;
        if (FindOwner(*entry->Owner) != &rigidbody) continue;
        Detach(*entry);
        entry->Carrier = body;
        if (entry->Owner->IsTrigger()) {
            BuildOwnObject(*entry);
            _followers.push_back(entry);
        } else {
            body->Colliders.push_back(entry);
        }
    }
    BuildBody(*body);
}

void PhysicsWorld::RemoveBody(Rigidbody& rigidbody) {
    BodyEntry* body = rigidbody._entry;
    if (!body) return;
    RemoveFromSimulation(*body);
    rigidbody._entry = nullptr;
    rigidbody._physics = nullptr;
    _bodies.erase(std::find(_bodies.begin(), _bodies.end(), body));
    // Its shapes are about to be rebuilt elsewhere: stop pointing at them first.
    body->Body->setCollisionShape(&body->Empty);
    body->Compound.reset();
    body->Colliders.clear();
    for (ColliderEntry* entry : _colliders) {
        if (entry->Carrier != body) continue;
        if (entry->Object) {
            Detach(*entry);
        } else {
            entry->Shape.reset();
            entry->Carrier = nullptr;
        }
        Rigidbody* owner = FindOwner(*entry->Owner);
        Attach(*entry, owner ? owner->_entry : nullptr);
    }
    delete body;
}

void PhysicsWorld::RebuildBody(Rigidbody& rigidbody) {
    BodyEntry* body = rigidbody._entry;
    if (!body) return;
    BuildBody(*body);
    // A body that changes kind starts at rest.
    body->Body->setLinearVelocity(btVector3(0, 0, 0));
    body->Body->setAngularVelocity(btVector3(0, 0, 0));
    body->Body->setInterpolationLinearVelocity(btVector3(0, 0, 0));
    body->Body->setInterpolationAngularVelocity(btVector3(0, 0, 0));
    RefreshCarriedTriggers(*body);
}

void PhysicsWorld::RefreshBodyProperties(Rigidbody& rigidbody) {
    if (BodyEntry* body = rigidbody._entry) ApplyBodyProperties(*body);
}

void PhysicsWorld::RefreshCarriedTriggers(BodyEntry& body) {
    for (ColliderEntry* entry : _followers)
        if (entry->Carrier == &body) BuildOwnObject(*entry);
}

// --- building ----------------------------------------------------------------------------------------

void PhysicsWorld::BuildBody(BodyEntry& body) {
    RemoveFromSimulation(body);
    btRigidBody& native = *body.Body;
    native.setCollisionShape(&body.Empty);
    body.Compound.reset();

    const Node& node = body.Owner->GetNode();
    const Vector3 bodyPosition = node.Position();
    const Quaternion toBody = Quaternion::Inverse(node.Rotation());
    // Each collider's pose in the body node's frame, then the centre of mass between them.
    Vector3 weighted;
    float volume = 0;
    for (ColliderEntry* entry : body.Colliders) {
        const Node& colliderNode = entry->Owner->GetNode();
        entry->SyncedScale = Abs(colliderNode.LossyScale());
        const ColliderShape shape = entry->Owner->Shape(entry->SyncedScale);
        entry->Shape = MakeShape(shape, entry->Volume);
        entry->Offset = shape.Offset;
        const Quaternion rotation = colliderNode.Rotation();
        entry->Info.Layer = LayerIndex(colliderNode.Layer());
        const Vector3 local = toBody * (colliderNode.Position() + rotation * shape.Offset - bodyPosition);
        weighted += local * entry->Volume;
        volume += entry->Volume;
    }

    btCollisionShape* shape = &body.Empty;
    body.CenterOffset = Vector3::Zero();
    if (body.Colliders.size() == 1 &&
        Quaternion::Approximately(toBody * body.Colliders[0]->Owner->GetNode().Rotation(), Quaternion::Identity())) {
        shape = body.Colliders[0]->Shape.get();
        body.CenterOffset = volume > 0 ? weighted / volume : Vector3::Zero();
    } else if (!body.Colliders.empty()) {
        body.CenterOffset = volume > 0 ? weighted / volume : Vector3::Zero();
        body.Compound = std::make_unique<btCompoundShape>(true, static_cast<int>(body.Colliders.size()));
        for (ColliderEntry* entry : body.Colliders) {
            const Node& colliderNode = entry->Owner->GetNode();
            const Quaternion rotation = colliderNode.Rotation();
            const Vector3 local = toBody * (colliderNode.Position() + rotation * entry->Offset - bodyPosition);
            body.Compound->addChildShape(btTransform(ToBullet(toBody * rotation), ToBullet(local - body.CenterOffset)),
                                         entry->Shape.get());
        }
        shape = body.Compound.get();
    }
    native.setCollisionShape(shape);

    body.Info.Layer = LayerIndex(node.Layer());
    body.SyncedScale = Abs(node.LossyScale());
    body.SyncedMatrix = node.LocalToWorldMatrix();
    native.setCenterOfMassTransform(BodyTransformOf(body));
    ApplyBodyProperties(body);
    AddToSimulation(body);
}

void PhysicsWorld::ApplyBodyProperties(BodyEntry& body) {
    btRigidBody& native = *body.Body;
    const Rigidbody& rigidbody = *body.Owner;
    int flags = native.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    if (rigidbody.IsKinematic()) {
        body.Info.Motion = Mobility::Kinematic;
        native.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        native.setMassProps(0, btVector3(0, 0, 0));
        native.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        body.Info.Motion = Mobility::Dynamic;
        native.setCollisionFlags(flags);
        assert(rigidbody.Mass() > 0 && "Rigidbody validates its mass");
        const float mass = rigidbody.Mass();
        btVector3 inertia(mass / 6, mass / 6, mass / 6);  // a unit cube, for a body without colliders
        if (native.getCollisionShape() != &body.Empty) native.getCollisionShape()->calculateLocalInertia(mass, inertia);
        native.setMassProps(mass, inertia);
        if (native.getActivationState() == DISABLE_DEACTIVATION) native.forceActivationState(ACTIVE_TAG);
        native.activate(true);
    }
    native.updateInertiaTensor();

    const RigidbodyConstraints constraints = rigidbody.Constraints();
    const btVector3 linear = FreezeFactor(constraints, RigidbodyConstraints::FreezePositionX,
                                          RigidbodyConstraints::FreezePositionY, RigidbodyConstraints::FreezePositionZ);
    const btVector3 angular = FreezeFactor(constraints, RigidbodyConstraints::FreezeRotationX,
                                           RigidbodyConstraints::FreezeRotationY, RigidbodyConstraints::FreezeRotationZ);
    native.setLinearFactor(linear);
    native.setAngularFactor(angular);
    native.setLinearVelocity(native.getLinearVelocity() * linear);
    native.setAngularVelocity(native.getAngularVelocity() * angular);
    native.setDamping(DampingFor(rigidbody.Drag(), _dampingStep), DampingFor(rigidbody.AngularDrag(), _dampingStep));

    if (rigidbody.UseGravity()) {
        native.setFlags(native.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        native.setGravity(ToBullet(_gravity));
    } else {
        native.setFlags(native.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        native.setGravity(btVector3(0, 0, 0));
    }

    // Continuous collision for anything that moves more than half its thickness in a step.
    btVector3 low, high;
    native.getCollisionShape()->getAabb(btTransform::getIdentity(), low, high);
    const btVector3 half = (high - low) * 0.5f;
    const float thickness = native.getCollisionShape() == &body.Empty ? 0 : half[half.minAxis()];
    native.setCcdMotionThreshold(thickness);
    native.setCcdSweptSphereRadius(thickness * 0.8f);
}

void PhysicsWorld::BuildOwnObject(ColliderEntry& entry) {
    RemoveFromSimulation(entry);
    const Node& node = entry.Owner->GetNode();
    entry.SyncedScale = Abs(node.LossyScale());
    const ColliderShape shape = entry.Owner->Shape(entry.SyncedScale);
    entry.Shape = MakeShape(shape, entry.Volume);
    entry.Offset = shape.Offset;
    if (!entry.Object) entry.Object = std::make_unique<btCollisionObject>();
    btCollisionObject& object = *entry.Object;
    object.setCollisionShape(entry.Shape.get());
    object.setUserPointer(&entry.Info);
    object.setWorldTransform(OwnTransformOf(entry));

    entry.Info.Trigger = entry.Owner->IsTrigger();
    entry.Info.Carrier = entry.Carrier;
    entry.Info.Motion = !entry.Carrier                       ? Mobility::Static
                        : entry.Carrier->Owner->IsKinematic() ? Mobility::Kinematic
                                                              : Mobility::Dynamic;
    entry.Info.Layer = LayerIndex(node.Layer());
    object.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                             (entry.Info.Trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
    // A static object asleep skips its pairs with sleeping bodies; one carried by a body must stay awake.
    object.forceActivationState(entry.Carrier ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    entry.SyncedMatrix = node.LocalToWorldMatrix();
    AddToSimulation(entry);
}

void PhysicsWorld::AddToSimulation(BodyEntry& body) {
    if (body.InSimulation) return;
    const int layer = body.Info.Layer;
    _native->Dynamics.addRigidBody(body.Body.get(), static_cast<int>(1u << layer),
                                   static_cast<int>(_layers.CollisionMask(layer)));
    body.InSimulation = true;
    // Adding resets a dynamic body's gravity to the world's; keep the body's own choice.
    if (!body.Owner->UseGravity()) body.Body->setGravity(btVector3(0, 0, 0));
}

void PhysicsWorld::RemoveFromSimulation(BodyEntry& body) {
    if (!body.InSimulation) return;
    _native->Dynamics.removeRigidBody(body.Body.get());
    body.InSimulation = false;
}

void PhysicsWorld::AddToSimulation(ColliderEntry& entry) {
    if (entry.InSimulation || !entry.Object) return;
    const int layer = entry.Info.Layer;
    _native->Dynamics.addCollisionObject(entry.Object.get(), static_cast<int>(1u << layer),
                                         static_cast<int>(_layers.CollisionMask(layer)));
    entry.InSimulation = true;
}

void PhysicsWorld::RemoveFromSimulation(ColliderEntry& entry) {
    if (!entry.InSimulation) return;
    _native->Dynamics.removeCollisionObject(entry.Object.get());
    entry.InSimulation = false;
}

// --- stepping ----------------------------------------------------------------------------------------

void PhysicsWorld::OnFixedStep(float fixedSeconds) {
    if (!(fixedSeconds > 0)) return;
    if (fixedSeconds != _dampingStep) {
        _dampingStep = fixedSeconds;
        for (BodyEntry* body : _bodies) ApplyBodyProperties(*body);
    }
    PushNodes();
    for (BodyEntry* body : _bodies) body->PreStepVelocity = FromBullet(body->Body->getLinearVelocity());
    _native->Dynamics.stepSimulation(fixedSeconds, 1, fixedSeconds);
    // A kinematic body's velocity is worked out from its move at the start of the step.
    for (BodyEntry* body : _bodies)
        if (body->Info.Motion == Mobility::Kinematic) body->PreStepVelocity = FromBullet(body->Body->getLinearVelocity());
    PullNodes();
    CollectContacts();
    DispatchEvents();
}

void PhysicsWorld::SyncTransforms() { PushNodes(); }

void PhysicsWorld::PushNodes() {
    btDiscreteDynamicsWorld& dynamics = _native->Dynamics;
    // A node's layer may change at any time (a hooked enemy moves to "Hooked"): Bullet filters pairs
    // when an object is added, so a changed layer means adding it again.
    auto followLayer = [this](auto& entry, const Node& node) {
        const int layer = LayerIndex(node.Layer());
        if (layer == entry.Info.Layer) return;
        RemoveFromSimulation(entry);
        entry.Info.Layer = layer;
        AddToSimulation(entry);
    };
    for (BodyEntry* body : _bodies) {
        const Node& node = body->Owner->GetNode();
        followLayer(*body, node);
        const Matrix4x4& matrix = node.LocalToWorldMatrix();
        if (matrix == body->SyncedMatrix) continue;
        if (Abs(node.LossyScale()) != body->SyncedScale) {
            BuildBody(*body);
            continue;
        }
        const btTransform pose = BodyTransformOf(*body);
        if (body->Info.Motion == Mobility::Kinematic) {
            body->Body->setWorldTransform(pose);
        } else {
            Teleport(*body, pose, _native->Broadphase, _native->Dispatcher);
        }
        if (body->InSimulation) dynamics.updateSingleAabb(body->Body.get());
        body->SyncedMatrix = matrix;
    }
    for (ColliderEntry* entry : _followers) {
        const Node& node = entry->Owner->GetNode();
        followLayer(*entry, node);
        const Matrix4x4& matrix = node.LocalToWorldMatrix();
        if (matrix == entry->SyncedMatrix) continue;
        if (Abs(node.LossyScale()) != entry->SyncedScale) {
            BuildOwnObject(*entry);
            continue;
        }
        entry->Object->setWorldTransform(OwnTransformOf(*entry));
        if (entry->InSimulation) dynamics.updateSingleAabb(entry->Object.get());
        entry->SyncedMatrix = matrix;
    }
}

void PhysicsWorld::PullNodes() {
    for (BodyEntry* body : _bodies) {
        if (body->Info.Motion != Mobility::Dynamic) continue;
        const btRigidBody& native = *body->Body;
        // The step a body falls asleep in still moved it a little.
        const bool awake = native.isActive();
        if (!awake && !body->WasAwake) continue;
        body->WasAwake = awake;
        const btTransform& pose = native.getWorldTransform();
        const Quaternion rotation = FromBullet(pose.getRotation());
        Node& node = body->Owner->GetNode();
        node.SetPositionAndRotation(FromBullet(pose.getOrigin()) - rotation * body->CenterOffset, rotation);
        body->SyncedMatrix = node.LocalToWorldMatrix();
    }
}

// --- contacts ----------------------------------------------------------------------------------------

void PhysicsWorld::CollectContacts() {
    auto velocityOf = [](const ColliderEntry& entry) {
        return entry.Carrier ? entry.Carrier->PreStepVelocity : Vector3::Zero();
    };
    btDispatcher& dispatcher = _native->Dispatcher;
    for (int i = 0, count = dispatcher.getNumManifolds(); i < count; ++i) {
        const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(i);
        const int points = manifold->getNumContacts();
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
            if (a != sampleA || b != sampleB) {
                if (sampleA) _tracker.Add(sample);
                sampleA = a;
                sampleB = b;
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
            if (sample.PointCount < Collision::MaxContacts) {
                ContactPoint& contact = sample.Points[sample.PointCount++];
                contact.Point = FromBullet((point.getPositionWorldOnA() + point.getPositionWorldOnB()) * 0.5f);
                // Bullet's normal points from body 1 toward body 0; ours toward First.
                contact.Normal = FromBullet(point.m_normalWorldOnB) * (flipped ? -1.0f : 1.0f);
                contact.Separation = point.getDistance();
            }
        }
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
        if (event.First && event.Second) Deliver(event, false, began);
    }
    _events.clear();
}

void PhysicsWorld::Deliver(const ContactTracker::Event& event, bool toFirst, bool began) {
    const ContactPair& pair = event.Pair;
    const Weak<Collider>& receiverHandle = toFirst ? event.First : event.Second;
    const Weak<Collider>& otherHandle = toFirst ? event.Second : event.First;
    Collider& receiver = *receiverHandle;
    Collider& other = *otherHandle;

    Collision report;
    if (!pair.Trigger) {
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
    if (!receiverHandle || !otherHandle) return;
    if (Rigidbody* body = receiver.AttachedRigidbody(); body && &body->GetNode() != &receiver.GetNode())
        deliverTo(body->GetNode());
}

// --- body state --------------------------------------------------------------------------------------

Vector3 PhysicsWorld::BodyVelocity(const Rigidbody& rigidbody) const {
    return rigidbody._entry ? FromBullet(rigidbody._entry->Body->getLinearVelocity()) : Vector3::Zero();
}

void PhysicsWorld::SetBodyVelocity(Rigidbody& rigidbody, const Vector3& velocity) {
    BodyEntry* body = rigidbody._entry;
    if (!body) return;
    body->Body->setLinearVelocity(ToBullet(velocity) * body->Body->getLinearFactor());
    body->Body->activate(true);
}

Vector3 PhysicsWorld::BodyAngularVelocity(const Rigidbody& rigidbody) const {
    return rigidbody._entry ? FromBullet(rigidbody._entry->Body->getAngularVelocity()) : Vector3::Zero();
}

void PhysicsWorld::SetBodyAngularVelocity(Rigidbody& rigidbody, const Vector3& angularVelocity) {
    BodyEntry* body = rigidbody._entry;
    if (!body) return;
    body->Body->setAngularVelocity(ToBullet(angularVelocity) * body->Body->getAngularFactor());
    body->Body->activate(true);
}

Vector3 PhysicsWorld::BodyPosition(const Rigidbody& rigidbody) const {
    const BodyEntry* body = rigidbody._entry;
    if (!body) return rigidbody.GetNode().Position();
    const btTransform& pose = body->Body->getWorldTransform();
    return FromBullet(pose.getOrigin()) - FromBullet(pose.getRotation()) * body->CenterOffset;
}

Quaternion PhysicsWorld::BodyRotation(const Rigidbody& rigidbody) const {
    const BodyEntry* body = rigidbody._entry;
    return body ? FromBullet(body->Body->getWorldTransform().getRotation()) : rigidbody.GetNode().Rotation();
}

Vector3 PhysicsWorld::BodyCenterOfMass(const Rigidbody& rigidbody) const {
    const BodyEntry* body = rigidbody._entry;
    return body ? FromBullet(body->Body->getWorldTransform().getOrigin()) : rigidbody.GetNode().Position();
}

void PhysicsWorld::ApplyForce(Rigidbody& rigidbody, const Vector3& force, const Vector3* point) {
    BodyEntry* body = rigidbody._entry;
    if (!body) return;
    if (point) body->Body->applyForce(ToBullet(force), ToBullet(*point) - body->Body->getWorldTransform().getOrigin());
    else body->Body->applyCentralForce(ToBullet(force));
    body->Body->activate(true);
}

void PhysicsWorld::ApplyImpulse(Rigidbody& rigidbody, const Vector3& impulse, const Vector3* point) {
    BodyEntry* body = rigidbody._entry;
    if (!body) return;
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
    body->Body->setLinearVelocity(btVector3(0, 0, 0));
    body->Body->setAngularVelocity(btVector3(0, 0, 0));
    body->Body->setActivationState(ISLAND_SLEEPING);
}

bool PhysicsWorld::IsBodySleeping(const Rigidbody& rigidbody) const {
    const BodyEntry* body = rigidbody._entry;
    return body && body->Info.Motion == Mobility::Dynamic && !body->Body->isActive();
}

// --- queries -----------------------------------------------------------------------------------------

bool PhysicsWorld::QueryBegin(const Vector3& direction, float radius, const char* what, Vector3& unitDirection) {
    unitDirection = direction.Normalized();
    if (unitDirection == Vector3::Zero()) {
        Log::Error(std::string(what) + ": the direction is zero");
        return false;
    }
    if (!(radius > 0)) {
        Log::Error(std::string(what) + ": the radius must be positive, not " + std::to_string(radius));
        return false;
    }
    SyncTransforms();
    return true;
}

bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                           int layerMask, QueryTriggers triggers) {
    Vector3 unit;
    if (!QueryBegin(direction, 1, "Physics::Raycast", unit) || !(maxDistance > 0)) return false;
    RayCollector collector;
    collector.Length = Mathf::Min(maxDistance, MaxQueryDistance);
    collector.From = ToBullet(origin);
    collector.To = ToBullet(origin + unit * collector.Length);
    collector.LayerMask = layerMask;
    collector.Triggers = triggers;
    _native->Dynamics.rayTest(collector.From, collector.To, collector);
    if (!collector.hasHit()) return false;
    hit = collector.Nearest;
    return true;
}

int PhysicsWorld::RaycastAll(const Vector3& origin, const Vector3& direction, std::vector<RaycastHit>& hits,
                             float maxDistance, int layerMask, QueryTriggers triggers) {
    hits.clear();
    Vector3 unit;
    if (!QueryBegin(direction, 1, "Physics::RaycastAll", unit) || !(maxDistance > 0)) return 0;
    RayCollector collector;
    collector.Length = Mathf::Min(maxDistance, MaxQueryDistance);
    collector.From = ToBullet(origin);
    collector.To = ToBullet(origin + unit * collector.Length);
    collector.LayerMask = layerMask;
    collector.Triggers = triggers;
    collector.All = &hits;
    _native->Dynamics.rayTest(collector.From, collector.To, collector);
    SortByDistance(hits);
    return static_cast<int>(hits.size());
}

bool PhysicsWorld::SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit,
                              float maxDistance, int layerMask, QueryTriggers triggers) {
    Vector3 unit;
    if (!QueryBegin(direction, radius, "Physics::SphereCast", unit) || !(maxDistance > 0)) return false;
    SweepCollector collector;
    collector.Length = Mathf::Min(maxDistance, MaxQueryDistance);
    collector.LayerMask = layerMask;
    collector.Triggers = triggers;
    _native->QuerySphere.setUnscaledRadius(radius);
    const btTransform from(btQuaternion::getIdentity(), ToBullet(origin));
    const btTransform to(btQuaternion::getIdentity(), ToBullet(origin + unit * collector.Length));
    _native->Dynamics.convexSweepTest(&_native->QuerySphere, from, to, collector);
    if (!collector.Found) return false;
    hit = collector.Nearest;
    return true;
}

int PhysicsWorld::SphereCastAll(const Vector3& origin, float radius, const Vector3& direction,
                                std::vector<RaycastHit>& hits, float maxDistance, int layerMask,
                                QueryTriggers triggers) {
    hits.clear();
    Vector3 unit;
    if (!QueryBegin(direction, radius, "Physics::SphereCastAll", unit) || !(maxDistance > 0)) return 0;
    // What the sphere already overlaps counts as met at distance 0: a sweep misses it.
    OverlapSphere(origin, radius, _overlapScratch, layerMask, triggers);
    for (Collider* collider : _overlapScratch) {
        RaycastHit hit;
        hit.Point = origin;
        hit.Normal = -unit;
        hit.Collider = collider;
        hit.Rigidbody = collider->AttachedRigidbody();
        hits.push_back(hit);
    }
    SweepCollector collector;
    collector.Length = Mathf::Min(maxDistance, MaxQueryDistance);
    collector.LayerMask = layerMask;
    collector.Triggers = triggers;
    collector.All = &hits;
    _native->QuerySphere.setUnscaledRadius(radius);
    const btTransform from(btQuaternion::getIdentity(), ToBullet(origin));
    const btTransform to(btQuaternion::getIdentity(), ToBullet(origin + unit * collector.Length));
    _native->Dynamics.convexSweepTest(&_native->QuerySphere, from, to, collector);
    SortByDistance(hits);
    return static_cast<int>(hits.size());
}

int PhysicsWorld::OverlapSphere(const Vector3& centre, float radius, std::vector<Collider*>& colliders, int layerMask,
                                QueryTriggers triggers) {
    colliders.clear();
    Vector3 unit;
    if (!QueryBegin(Vector3::Up(), radius, "Physics::OverlapSphere", unit)) return 0;
    _native->QuerySphere.setUnscaledRadius(radius);
    _native->QueryObject.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBullet(centre)));
    OverlapCollector collector;
    collector.Query = &_native->QueryObject;
    collector.LayerMask = layerMask;
    collector.Triggers = triggers;
    collector.Out = &colliders;
    _native->Dynamics.contactTest(&_native->QueryObject, collector);
    return static_cast<int>(colliders.size());
}

}  // namespace Engine
