// PhysicsWorld.h -- the world's physics system: steps the simulation, keeps bodies and nodes in
// step, reports contacts and answers queries.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/ContactTracker.h"
#include "engine/physics/LayerCollisionMatrix.h"
#include "engine/physics/RaycastHit.h"
#include "engine/scene/WorldSystem.h"

namespace Engine {

class CharacterJoint;
class Collider;
class Node;
class PhysicsStepListener;
class Rigidbody;
class World;
struct BodyEntry;
struct ColliderEntry;
struct JointEntry;

/// Reached as `world.GetSystem<PhysicsWorld>()` (the Physics facade does that for the current
/// world). Every fixed step, in order:
///   1. kinematic bodies take their nodes' poses; nodes of dynamic bodies and static colliders that
///      game code moved (or re-layered, or rescaled) are pushed into the simulation; then the step
///      listeners' OnBeforePhysicsStep;
///   2. one simulation step of the fixed delta;
///   3. dynamic bodies write their poses to their nodes (a body nested under another body's node after
///      it, so both land where the simulation has them); then the listeners' OnAfterPhysicsStep;
///   4. contact changes are reported: OnCollisionEnter/Exit and OnTriggerEnter/Exit on every active,
///      enabled component of the collider's node and, when different, of its body's node.
/// A collision begins at the first step with a point at distance <= 0 and ends when the pair has no
/// contact points left. A collider that leaves the simulation ends its contacts silently.
/// Components register themselves (Rigidbody, Collider, CharacterJoint); nothing here is owned by the game.
class PhysicsWorld final : public WorldSystem {
public:
    /// m/s: bodies slower than this are moved by discrete steps only (no continuous collision sweep).
    static constexpr float MinContinuousSpeed = 10.0f;

    explicit PhysicsWorld(World& world);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    void OnFixedStep(float fixedSeconds) override;

    /// m/s²; (0, -9.81, 0) unless set.
    Vector3 Gravity() const { return _gravity; }
    void SetGravity(const Vector3& gravity);

    /// Pairs of layers whose colliders pass through each other (and never report). Takes effect at once.
    void IgnoreLayerCollision(int a, int b, bool ignore = true);
    bool GetIgnoreLayerCollision(int a, int b) const { return _layers.GetIgnoreLayerCollision(a, b); }

    /// Queries see colliders whose node layer is in `layerMask`. Each first pushes moved nodes into
    /// the simulation, so they see this frame's poses. Directions need not be unit length; a zero
    /// direction or a non-positive radius is logged and finds nothing.

    /// The nearest hit of a ray within maxDistance metres.
    bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance, int layerMask,
                 QueryTriggers triggers);
    /// Every hit (one per collider), nearest first. `hits` is cleared first; returns its size.
    int RaycastAll(const Vector3& origin, const Vector3& direction, std::vector<RaycastHit>& hits, float maxDistance,
                   int layerMask, QueryTriggers triggers);
    /// The nearest collider met by a sphere of `radius` swept from origin; colliders the sphere
    /// overlaps at the start are not reported.
    bool SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit, float maxDistance,
                    int layerMask, QueryTriggers triggers);
    /// Every collider the swept sphere meets, nearest first, including those it overlaps at the start
    /// (distance 0, point at the origin).
    int SphereCastAll(const Vector3& origin, float radius, const Vector3& direction, std::vector<RaycastHit>& hits,
                      float maxDistance, int layerMask, QueryTriggers triggers);
    /// Every collider touching or inside the sphere. `colliders` is cleared first; returns its size.
    int OverlapSphere(const Vector3& centre, float radius, std::vector<Collider*>& colliders, int layerMask,
                      QueryTriggers triggers);

    /// Pushes node changes (step 1 above) into the simulation now.
    void SyncTransforms();

    /// While held, only the first query syncs nodes: for a caller that asks many questions of a world in
    /// which nothing moves meanwhile (a state report aiming at every obstacle). Holds nest; see PosesHeld.
    void HoldPoses() { ++_posesHeld; }
    void ReleasePoses() {
        if (_posesHeld > 0 && --_posesHeld == 0) _heldPosesSynced = false;
    }

    /// Bodies and static (or trigger) collision objects in the simulation.
    int BodyCount() const { return static_cast<int>(_bodies.size()); }
    int StaticObjectCount() const { return static_cast<int>(_followers.size()); }
    /// Joints whose two bodies are both in the simulation, so that the joint holds them.
    int LinkedJointCount() const;
    /// Bodies taking part in the steps: the registered ones less those riding on a host.
    int SimulatedBodyCount() const;

    /// Listeners run inside every fixed step (1 and 3 above), in the order they were added. A listener
    /// removes itself before it dies and never adds or removes listeners from inside the calls. Adding
    /// one twice is ignored. Queries from OnAfterPhysicsStep see the poses the step left: what the
    /// listeners move there reaches the simulation at the next step.
    void AddStepListener(PhysicsStepListener& listener);
    void RemoveStepListener(PhysicsStepListener& listener);

    /// Takes the node's current world pose as the one its body has, so the next step does not read it as
    /// a move: for code that shifted an ancestor and then put the node back where the body is (a
    /// ragdoll's root following its pelvis), which leaves only rounding between the two.
    void AcceptNodePose(Rigidbody& rigidbody);

private:
    friend class CharacterJoint;
    friend class Collider;
    friend class Rigidbody;
    struct Native;

    // --- registration (components call these from OnEnable / OnDisable / setters) --------------------
    void AddCollider(Collider& collider);
    void RemoveCollider(Collider& collider);
    void RebuildCollider(Collider& collider);
    Rigidbody* AttachedRigidbody(const Collider& collider) const;
    void AddBody(Rigidbody& rigidbody);
    void RemoveBody(Rigidbody& rigidbody);
    void RebuildBody(Rigidbody& rigidbody);
    void RefreshBodyProperties(Rigidbody& rigidbody);

    // --- body state (Rigidbody's force modes are built on these) ----------------------------------------
    Vector3 BodyVelocity(const Rigidbody& rigidbody) const;
    void SetBodyVelocity(Rigidbody& rigidbody, const Vector3& velocity);
    Vector3 BodyAngularVelocity(const Rigidbody& rigidbody) const;
    void SetBodyAngularVelocity(Rigidbody& rigidbody, const Vector3& angularVelocity);
    Vector3 BodyPosition(const Rigidbody& rigidbody) const;
    Quaternion BodyRotation(const Rigidbody& rigidbody) const;
    Vector3 BodyCenterOfMass(const Rigidbody& rigidbody) const;
    /// A world point, or nullptr for the centre of mass.
    void ApplyForce(Rigidbody& rigidbody, const Vector3& force, const Vector3* point);
    void ApplyImpulse(Rigidbody& rigidbody, const Vector3& impulse, const Vector3* point);
    void ApplyTorque(Rigidbody& rigidbody, const Vector3& torque);
    void ApplyTorqueImpulse(Rigidbody& rigidbody, const Vector3& impulse);
    void TeleportBody(Rigidbody& rigidbody);
    void SetBodySleeping(Rigidbody& rigidbody, bool sleeping);
    bool IsBodySleeping(const Rigidbody& rigidbody) const;
    /// Pairs are filtered when they form: a changed character root means joining the simulation again.
    void RefilterBody(Rigidbody& rigidbody);

    // --- riding bodies (PhysicsGuests.cpp; see Rigidbody::SetHost) ----------------------------------------
    void SetBodyHost(Rigidbody& guest, Rigidbody* host);
    Rigidbody* BodyHost(const Rigidbody& rigidbody) const;
    /// The guest back in the simulation where its node is, moving as its host's body moved.
    void Unpark(BodyEntry& guest);
    void ReleaseGuests(BodyEntry& host);
    /// Rebuilds the hosts whose guests came or went: before a step and before a query.
    void FlushStaleHosts();
    void MarkStale(BodyEntry& host);
    /// Before a step: moves the guests' parts of every host where their nodes are now.
    void PlaceGuestParts();
    /// The velocity of the host's body at the guest's centre of mass.
    Vector3 RiddenVelocity(const BodyEntry& guest) const;

    // --- joints (PhysicsJoints.cpp) -----------------------------------------------------------------------
    void AddJoint(CharacterJoint& joint);
    void RemoveJoint(CharacterJoint& joint);
    /// Unlinks and links again with the joint's current settings and the nodes' current rest relation.
    void RebuildJoint(CharacterJoint& joint);
    bool IsJointLinked(const CharacterJoint& joint) const;
    /// Links the joint when both of its bodies are in the simulation.
    void TryLink(JointEntry& joint);
    void Unlink(JointEntry& joint);
    void LinkWaitingJoints();
    void UnlinkJointsOf(const BodyEntry& body);
    /// After a body was rebuilt: its centre of mass and its kind may have changed.
    void RefreshJointsOf(const BodyEntry& body);
    void DestroyJoints();

    // --- internals ---------------------------------------------------------------------------------------
    Rigidbody* FindOwner(const Collider& collider) const;
    void Attach(ColliderEntry& entry, BodyEntry* body);
    void Detach(ColliderEntry& entry);
    /// `remakeShapes` false keeps the colliders' shapes as they are: only guests came or went.
    void BuildBody(BodyEntry& body, bool remakeShapes = true);
    void BuildOwnObject(ColliderEntry& entry);
    void AddToSimulation(BodyEntry& body);
    void RemoveFromSimulation(BodyEntry& body);
    void AddToSimulation(ColliderEntry& entry);
    void RemoveFromSimulation(ColliderEntry& entry);
    void ApplyBodyProperties(BodyEntry& body);
    void RefreshCarriedTriggers(BodyEntry& body);
    /// Before a step the bounds of awake objects are left to the step, which refreshes them anyway.
    void PushNodes(bool beforeStep);
    void PullNodes();
    /// Dynamic bodies parents first, for PullNodes.
    void OrderPulls();
    void CollectContacts();
    void DispatchEvents();
    void Deliver(const ContactTracker::Event& event, bool toFirst, bool began);
    bool QueryBegin(const Vector3& direction, float radius, const char* what, Vector3& unitDirection);

    World& _world;
    std::unique_ptr<Native> _native;
    LayerCollisionMatrix _layers;
    Vector3 _gravity{0, -9.81f, 0};
    float _dampingStep = 0;  // the fixed step the bodies' damping was converted for
    uint32_t _nextColliderId = 1;

    std::vector<std::unique_ptr<BodyEntry>> _bodies;         // every registered Rigidbody
    std::vector<std::unique_ptr<ColliderEntry>> _colliders;  // every registered Collider
    std::vector<ColliderEntry*> _followers;            // colliders with their own object: static ones and triggers
    std::vector<std::unique_ptr<JointEntry>> _joints;  // every registered CharacterJoint
    std::vector<BodyEntry*> _pullOrder;                // _bodies by node depth, shallowest first
    bool _pullOrderStale = false;
    bool _boundsPending = false;  // PushNodes left awake objects' bounds to the coming step
    bool _afterStep = false;      // in the listeners' OnAfterPhysicsStep
    int _posesHeld = 0;
    bool _heldPosesSynced = false;
    std::vector<BodyEntry*> _hosts;       // bodies with guests
    std::vector<BodyEntry*> _staleHosts;  // hosts to rebuild before the next step or query
    std::vector<PhysicsStepListener*> _listeners;
    ContactTracker _tracker;
    std::vector<ContactTracker::Event> _events;
    std::vector<Collider*> _overlapScratch;
};

/// Holds a world's poses for a scope (PhysicsWorld::HoldPoses).
class PosesHeld {
public:
    explicit PosesHeld(PhysicsWorld& physics) : _physics(physics) { _physics.HoldPoses(); }
    ~PosesHeld() { _physics.ReleasePoses(); }
    PosesHeld(const PosesHeld&) = delete;
    PosesHeld& operator=(const PosesHeld&) = delete;

private:
    PhysicsWorld& _physics;
};

}  // namespace Engine
