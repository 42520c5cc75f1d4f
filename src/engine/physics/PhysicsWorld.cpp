// PhysicsWorld.cpp -- bodies and colliders in one dynamics world: registration, building, and the node
// sync around each step. Queries, contacts, joints and single-body calls live in their own sources.
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <string>

#include "engine/log/Log.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsNative.h"
#include "engine/physics/PhysicsStepListener.h"
#include "engine/scene/World.h"

namespace Engine {

using namespace PhysicsInternal;

namespace {

// Shapes thinner than this are widened: Bullet needs some volume to resolve a contact.
constexpr float MinExtent = 1e-3f;
// Bullet's default box margin, reduced for small boxes so it stays inside the box.
constexpr float BoxMargin = 0.04f;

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

}  // namespace

void PhysicsInternal::Teleport(BodyEntry& body, const btTransform& pose, btBroadphaseInterface& broadphase,
                               btDispatcher& dispatcher) {
    body.Body->setCenterOfMassTransform(pose);
    body.Body->activate(true);
    // Contact points cached at the old place would warm-start the solver with stale impulses.
    if (body.InSimulation)
        broadphase.getOverlappingPairCache()->cleanProxyFromPairs(body.Body->getBroadphaseHandle(), &dispatcher);
}

bool PhysicsInternal::SeparatedByCharacter(const ObjectInfo& a, const ObjectInfo& b) {
    const Node* character = a.Carrier ? a.Carrier->Owner->IgnoreCollisionsWithin() : nullptr;
    if (!character) return false;
    const Node& other = b.AsBody ? b.AsBody->Owner->GetNode() : b.AsCollider->Owner->GetNode();
    return &other == character || other.IsDescendantOf(character);
}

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
    // Constraints point at the bodies: they leave first.
    DestroyJoints();
    for (const auto& body : _bodies) {
        RemoveFromSimulation(*body);
        body->Owner->_entry = nullptr;
        body->Owner->_physics = nullptr;
    }
    for (const auto& entry : _colliders) {
        RemoveFromSimulation(*entry);
        entry->Owner->_entry = nullptr;
        entry->Owner->_physics = nullptr;
    }
    // Bodies before colliders: a body's compound shape holds its colliders' shapes.
    _bodies.clear();
    _colliders.clear();
}

void PhysicsWorld::SetGravity(const Vector3& gravity) {
    _gravity = gravity;
    _native->Dynamics.setGravity(ToBullet(gravity));
    // Bullet only updates bodies that are awake; a sleeping body would wake under the old gravity.
    for (const auto& body : _bodies) ApplyBodyProperties(*body);
}

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (_layers.GetIgnoreLayerCollision(a, b) == ignore) return;
    _layers.IgnoreLayerCollision(a, b, ignore);
    // Bullet filters a pair when it first forms; re-adding every object refilters the existing ones.
    for (const auto& body : _bodies) {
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
    ColliderEntry* entry = _colliders.emplace_back(std::make_unique<ColliderEntry>()).get();
    entry->Owner = &collider;
    entry->Id = _nextColliderId++;
    entry->Info.AsCollider = entry;
    collider._entry = entry;
    collider._physics = this;
    Rigidbody* owner = FindOwner(collider);
    Attach(*entry, owner ? owner->_entry : nullptr);
}

void PhysicsWorld::RemoveCollider(Collider& collider) {
    ColliderEntry* entry = collider._entry;
    if (!entry) return;
    Detach(*entry);
    _tracker.Forget(entry->Id);
    const std::unique_ptr<ColliderEntry> owned = TakeOut(_colliders, entry);
    collider._entry = nullptr;
    collider._physics = nullptr;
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
    BodyEntry* body = _bodies.emplace_back(std::make_unique<BodyEntry>()).get();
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

    // Colliders at or below the node that have no nearer body now move with this one.
    const Node& node = rigidbody.GetNode();
    for (const auto& entry : _colliders) {
        const Node& colliderNode = entry->Owner->GetNode();
        if (entry->Carrier == body || (&colliderNode != &node && !colliderNode.IsDescendantOf(&node))) continue;
        if (FindOwner(*entry->Owner) != &rigidbody) continue;
        Detach(*entry);
        entry->Carrier = body;
        if (entry->Owner->IsTrigger()) {
            BuildOwnObject(*entry);
            _followers.push_back(entry.get());
        } else {
            body->Colliders.push_back(entry.get());
        }
    }
    BuildBody(*body);
    // Joining is no move either: a kinematic body starts from where it appears.
    body->Body->setInterpolationWorldTransform(body->Body->getWorldTransform());
    _pullOrderStale = true;
    LinkWaitingJoints();
}

void PhysicsWorld::RemoveBody(Rigidbody& rigidbody) {
    BodyEntry* body = rigidbody._entry;
    if (!body) return;
    if (BodyEntry* host = body->Host) {
        body->Host = nullptr;
        host->Guests.erase(std::find(host->Guests.begin(), host->Guests.end(), body));
        MarkStale(*host);
    }
    ReleaseGuests(*body);
    _hosts.erase(std::remove(_hosts.begin(), _hosts.end(), body), _hosts.end());
    _staleHosts.erase(std::remove(_staleHosts.begin(), _staleHosts.end(), body), _staleHosts.end());
    UnlinkJointsOf(*body);
    RemoveFromSimulation(*body);
    rigidbody._entry = nullptr;
    rigidbody._physics = nullptr;
    const std::unique_ptr<BodyEntry> owned = TakeOut(_bodies, body);
    _pullOrderStale = true;
    // Its shapes are about to be rebuilt elsewhere: stop pointing at them first.
    body->Body->setCollisionShape(&body->Empty);
    body->Compound.reset();
    body->Colliders.clear();
    for (const auto& entry : _colliders) {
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
}

void PhysicsWorld::RebuildBody(Rigidbody& rigidbody) {
    BodyEntry* body = rigidbody._entry;
    if (!body) return;
    // Only kinematic bodies ride or carry: turning dynamic ends both.
    if (!rigidbody.IsKinematic()) {
        Unpark(*body);
        ReleaseGuests(*body);
    }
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

void PhysicsWorld::BuildBody(BodyEntry& body, bool remakeShapes) {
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
        if (remakeShapes || !entry->Shape) {
            entry->SyncedScale = Abs(colliderNode.LossyScale());
            const ColliderShape shape = entry->Owner->Shape(entry->SyncedScale);
            entry->Shape = MakeShape(shape, entry->Volume);
            entry->Offset = shape.Offset;
        }
        const Quaternion rotation = colliderNode.Rotation();
        entry->Info.Layer = LayerIndex(colliderNode.Layer());
        const Vector3 local = toBody * (colliderNode.Position() + rotation * entry->Offset - bodyPosition);
        weighted += local * entry->Volume;
        volume += entry->Volume;
    }

    btCollisionShape* shape = &body.Empty;
    const Vector3 oldCenter = body.CenterOffset;
    body.CenterOffset = Vector3::Zero();
    size_t partCount = body.Colliders.size();
    for (const BodyEntry* guest : body.Guests) partCount += guest->Colliders.size();
    // Sized once: a crowd's bodies are built as its wave starts.
    body.Parts.reserve(partCount);
    body.Parts = body.Colliders;
    body.GuestShapes.clear();
    body.GuestShapes.reserve(partCount - body.Colliders.size());
    body.GuestReach.clear();
    body.GuestReach.reserve(partCount - body.Colliders.size());
    const bool carries = !body.Guests.empty();
    if (body.Colliders.size() == 1 && !carries &&
        Quaternion::Approximately(toBody * body.Colliders[0]->Owner->GetNode().Rotation(), Quaternion::Identity())) {
        shape = body.Colliders[0]->Shape.get();
        body.CenterOffset = volume > 0 ? weighted / volume : Vector3::Zero();
    } else if (!body.Colliders.empty() || carries) {
        body.CenterOffset = volume > 0 ? weighted / volume : Vector3::Zero();
        // A host's parts move within it at every step: without the tree of children they are set in
        // place (see PlaceGuestParts); its few children are tested one by one.
        if (carries) body.Compound = std::make_unique<HostShape>(static_cast<int>(partCount));
        else body.Compound = std::make_unique<btCompoundShape>(true, static_cast<int>(partCount));
        for (ColliderEntry* entry : body.Colliders)
            body.Compound->addChildShape(PartTransformOf(body, *entry), entry->Shape.get());
        body.Compound->getAabb(btTransform::getIdentity(), body.OwnLow, body.OwnHigh);
        if (body.Colliders.empty()) {
            body.OwnLow = btVector3(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT);
            body.OwnHigh = -body.OwnLow;
        }
        for (BodyEntry* guest : body.Guests)
            for (ColliderEntry* entry : guest->Colliders) {
                float partVolume = 0;
                std::unique_ptr<btCollisionShape>& copy =
                    body.GuestShapes.emplace_back(MakeShape(entry->Owner->Shape(entry->SyncedScale), partVolume));
                btVector3 centre;
                btScalar reach = 0;
                copy->getBoundingSphere(centre, reach);
                body.GuestReach.push_back(reach + centre.length());
                entry->SyncedMatrix = entry->Owner->GetNode().LocalToWorldMatrix();
                body.Compound->addChildShape(PartTransformOf(body, *entry), copy.get());
                body.Parts.push_back(entry);
            }
        shape = body.Compound.get();
    }
    native.setCollisionShape(shape);

    body.Info.Layer = LayerIndex(node.Layer());
    body.SyncedScale = Abs(node.LossyScale());
    body.SyncedMatrix = node.LocalToWorldMatrix();
    native.setCenterOfMassTransform(BodyTransformOf(body));
    if (body.Owner->IsKinematic()) {
        // Bullet works out a kinematic body's velocity from the pose it had at the last step: a centre of
        // mass moved by a rebuild is no motion (it read as a jump of the offset's length in one step).
        btTransform previous = native.getInterpolationWorldTransform();
        previous.setOrigin(previous.getOrigin() + previous.getBasis() * ToBullet(body.CenterOffset - oldCenter));
        native.setInterpolationWorldTransform(previous);
    }
    ApplyBodyProperties(body);
    AddToSimulation(body);
    RefreshJointsOf(body);
    // A host carries copies of its guests' shapes: a guest's change reaches them through a rebuild.
    if (body.Host) MarkStale(*body.Host);
    body.PartsStale = false;
    body.PartsPlacedAt = body.SyncedMatrix;
    _hosts.erase(std::remove(_hosts.begin(), _hosts.end(), &body), _hosts.end());
    if (carries) _hosts.push_back(&body);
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

    // Continuous collision only for fast bodies: one that moves more than half its thickness in a step
    // and faster than MinContinuousSpeed. Slower ones (a limb of a falling body) cannot pass through
    // anything in one step, and their sweeps were most of what a crowd of falling bodies cost.
    btVector3 low, high;
    native.getCollisionShape()->getAabb(btTransform::getIdentity(), low, high);
    const btVector3 half = (high - low) * 0.5f;
    const float thickness = native.getCollisionShape() == &body.Empty ? 0 : half[half.minAxis()];
    native.setCcdMotionThreshold(thickness > 0 ? Mathf::Max(thickness, MinContinuousSpeed * _dampingStep) : 0);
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
    // A riding body is simulated as a part of its host.
    if (body.InSimulation || body.Host) return;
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
        for (const auto& body : _bodies) ApplyBodyProperties(*body);
    }
    PushNodes(true);
    for (size_t i = 0; i < _listeners.size(); ++i) _listeners[i]->OnBeforePhysicsStep(fixedSeconds);
    // Listeners may have sent bodies riding or brought them back (a ragdoll's bones).
    if (!_staleHosts.empty()) {
        FlushStaleHosts();
        PlaceGuestParts();
    }
    // A joint between two bodies that animation or game code moves holds nothing; the solver would still
    // build its rows every step (a standing crowd's ragdoll joints are most of them).
    for (const auto& joint : _joints)
        if (joint->InSimulation)
            joint->Constraint->setEnabled(joint->Body->Info.Motion == Mobility::Dynamic ||
                                          joint->Connected->Info.Motion == Mobility::Dynamic);
    for (const auto& body : _bodies) body->PreStepVelocity = FromBullet(body->Body->getLinearVelocity());
    _native->Dynamics.stepSimulation(fixedSeconds, 1, fixedSeconds);
    _boundsPending = false;
    // A kinematic body's velocity is worked out from its move at the start of the step.
    for (const auto& body : _bodies)
        if (body->Info.Motion == Mobility::Kinematic) body->PreStepVelocity = FromBullet(body->Body->getLinearVelocity());
    PullNodes();
    _afterStep = true;
    for (size_t i = 0; i < _listeners.size(); ++i) _listeners[i]->OnAfterPhysicsStep(fixedSeconds);
    _afterStep = false;
    CollectContacts();
    DispatchEvents();
}

void PhysicsWorld::SyncTransforms() {
    // Right after a step every node is where the step left it, but for what the listeners themselves
    // move (a limp body's root, which its own ground look skips): a full sync per look was most of what a
    // street of falling bodies cost.
    if (_afterStep) return;
    if (_posesHeld > 0) {
        if (_heldPosesSynced) return;
        _heldPosesSynced = true;
    }
    // A query from inside the step (a step listener's) must see the bounds the step has not refreshed yet.
    if (_boundsPending) {
        _native->Dynamics.updateAabbs();
        _boundsPending = false;
    }
    PushNodes(false);
}

void PhysicsWorld::PushNodes(bool beforeStep) {
    btDiscreteDynamicsWorld& dynamics = _native->Dynamics;
    // A node's layer may change at any time (a hooked enemy moves to "Hooked"): Bullet filters pairs
    // when an object is added, so a changed layer means adding it again.
    // The step itself refreshes the bounds of every awake object before it looks for pairs; only a query
    // (or a sleeping static object) needs them now. A standing crowd's animated bones are most of these.
    auto refreshBounds = [&](btCollisionObject* object) {
        if (!beforeStep || !object->isActive()) dynamics.updateSingleAabb(object);
        else _boundsPending = true;
    };
    auto followLayer = [this](auto& entry, const Node& node) {
        const int layer = LayerIndex(node.Layer());
        if (layer == entry.Info.Layer) return;
        RemoveFromSimulation(entry);
        entry.Info.Layer = layer;
        AddToSimulation(entry);
    };
    FlushStaleHosts();
    for (const auto& body : _bodies) {
        const Node& node = body->Owner->GetNode();
        followLayer(*body, node);
        // A riding body's node is followed by its part of the host (PlaceGuestParts).
        if (body->Host) continue;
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
        if (body->InSimulation) refreshBounds(body->Body.get());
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
        if (entry->InSimulation) refreshBounds(entry->Object.get());
        entry->SyncedMatrix = matrix;
    }
    // Queries between steps see riding parts where the last step had them: none of the game's asks for
    // the layers limbs are on, and placing them costs most of a sync.
    if (beforeStep) PlaceGuestParts();
}

void PhysicsWorld::PullNodes() {
    if (_pullOrderStale) OrderPulls();
    for (BodyEntry* body : _pullOrder) {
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

void PhysicsWorld::OrderPulls() {
    auto depthOf = [](const BodyEntry* body) {
        int depth = 0;
        for (const Node* node = body->Owner->GetNode().Parent(); node; node = node->Parent()) ++depth;
        return depth;
    };
    _pullOrder.clear();
    for (const auto& body : _bodies) _pullOrder.push_back(body.get());
    std::stable_sort(_pullOrder.begin(), _pullOrder.end(),
                     [&](const BodyEntry* a, const BodyEntry* b) { return depthOf(a) < depthOf(b); });
    _pullOrderStale = false;
}

void PhysicsWorld::AcceptNodePose(Rigidbody& rigidbody) {
    if (BodyEntry* body = rigidbody._entry) body->SyncedMatrix = rigidbody.GetNode().LocalToWorldMatrix();
}

void PhysicsWorld::RefilterBody(Rigidbody& rigidbody) {
    BodyEntry* body = rigidbody._entry;
    if (!body) return;
    RemoveFromSimulation(*body);
    AddToSimulation(*body);
    // What it may touch changed: a sleeping body would not notice a new contact.
    if (body->Info.Motion == Mobility::Dynamic) body->Body->activate(true);
    for (ColliderEntry* entry : _followers) {
        if (entry->Carrier != body) continue;
        RemoveFromSimulation(*entry);
        AddToSimulation(*entry);
    }
}

// --- step listeners ----------------------------------------------------------------------------------

void PhysicsWorld::AddStepListener(PhysicsStepListener& listener) {
    if (std::find(_listeners.begin(), _listeners.end(), &listener) == _listeners.end()) _listeners.push_back(&listener);
}

void PhysicsWorld::RemoveStepListener(PhysicsStepListener& listener) {
    auto found = std::find(_listeners.begin(), _listeners.end(), &listener);
    if (found != _listeners.end()) _listeners.erase(found);
}

}  // namespace Engine
