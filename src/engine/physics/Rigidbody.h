// Rigidbody.h -- a simulated body: mass, gravity, drag, constraints, forces, and the pose of its node.
#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"

namespace Engine {

class Node;
class PhysicsWorld;
struct BodyEntry;

/// How AddForce and AddTorque read their vector.
enum class ForceMode {
    /// N (N·m): applied over the next step, scaled by the step and the mass (or inertia).
    Force,
    /// m/s² (rad/s²): applied over the next step, mass ignored.
    Acceleration,
    /// N·s (N·m·s): changes the velocity at once by impulse / mass.
    Impulse,
    /// m/s (rad/s): changes the velocity at once, mass ignored.
    VelocityChange,
};

/// Per-axis freeze flags. The values are the ones data files store in "constraints".
enum class RigidbodyConstraints : int {
    None = 0,
    FreezePositionX = 1 << 1,
    FreezePositionY = 1 << 2,
    FreezePositionZ = 1 << 3,
    FreezeRotationX = 1 << 4,
    FreezeRotationY = 1 << 5,
    FreezeRotationZ = 1 << 6,
    FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
    FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
    FreezeAll = FreezePosition | FreezeRotation,
};

constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr bool HasFlag(RigidbodyConstraints set, RigidbodyConstraints flag) {
    return (static_cast<int>(set) & static_cast<int>(flag)) == static_cast<int>(flag);
}

/// Puts its node (and the colliders on it and below, see Collider) under physics while it is active
/// and enabled. A dynamic body moves its node after every fixed step; a node moved by game code
/// teleports the body at the next step. A kinematic body follows its node instead (tweens move it)
/// and pushes dynamic bodies out of its way. Units: kg, m, s, radians for angular velocity.
/// Setters apply at once; forces and velocities are ignored while the body is kinematic or out of
/// the simulation.
class Rigidbody final : public Component {
public:
    ~Rigidbody() override;

    float Mass() const { return _mass; }
    /// kg, > 0; anything else is logged and ignored.
    void SetMass(float mass);
    /// Linear damping per second: each step scales the velocity by 1 / (1 + drag * step). >= 0.
    float Drag() const { return _drag; }
    void SetDrag(float drag);
    float AngularDrag() const { return _angularDrag; }
    void SetAngularDrag(float angularDrag);
    bool UseGravity() const { return _useGravity; }
    void SetUseGravity(bool useGravity);
    bool IsKinematic() const { return _isKinematic; }
    /// Turning a kinematic body dynamic starts it at rest from its node's pose.
    void SetIsKinematic(bool isKinematic);
    RigidbodyConstraints Constraints() const { return _constraints; }
    /// Frozen axes keep their position (rotation) and lose their velocity at once.
    void SetConstraints(RigidbodyConstraints constraints);

    /// m/s; zero while out of the simulation.
    Vector3 Velocity() const;
    void SetVelocity(const Vector3& velocity);
    /// rad/s about the world axes.
    Vector3 AngularVelocity() const;
    void SetAngularVelocity(const Vector3& angularVelocity);

    /// The node's world pose as the simulation has it.
    Vector3 Position() const;
    Quaternion Rotation() const;
    /// World position of the centre of mass (the middle of the colliders, weighted by volume).
    Vector3 WorldCenterOfMass() const;

    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    /// World-space torque (N·m, or per the mode).
    void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
    /// A force at a world point: the part off the centre of mass also turns the body.
    void AddForceAtPosition(const Vector3& force, const Vector3& position, ForceMode mode = ForceMode::Force);
    /// A blast at `position`: pushes along the line from the blast (moved down by upwardsModifier,
    /// which lifts what it pushes) to the centre of mass, with strength force * (1 - distance / radius)
    /// for a centre of mass within `radius` of the blast, nothing beyond it. radius 0: full strength
    /// at any distance.
    void AddExplosionForce(float force, const Vector3& position, float radius, float upwardsModifier = 0,
                           ForceMode mode = ForceMode::Force);

    /// Moves the node (and the body with it, for a kinematic body at the next step, pushing what
    /// it meets; a dynamic body is placed there at once).
    void MovePosition(const Vector3& position);
    void MoveRotation(const Quaternion& rotation);

    void WakeUp();
    void Sleep();
    bool IsSleeping() const;
    /// Whether it is in the simulation now.
    bool IsSimulated() const { return _entry != nullptr; }

    /// Keeps this body out of its own character: it passes through every collider at or under
    /// `character` (the character's capsule, its sensors, the other bones of its ragdoll). nullptr (the
    /// default) collides with everything the layers allow. Takes effect at once.
    void SetIgnoreCollisionsWithin(Node* character);
    Node* IgnoreCollisionsWithin() const { return _ignoreWithin.Get(); }

    /// Rides on `host` (nullptr: on nothing). A riding body leaves the simulation and its solid colliders
    /// become parts of the host's body, placed where their nodes are before every step: one body in the
    /// world instead of many, for the bones of a character its animation poses. Contacts and query hits on
    /// those colliders are still this body's (reported to the collider's node and this body's node, with
    /// this body as the attached one); the host's layer decides what they meet. Only a kinematic body
    /// without guests rides, and only on a kinematic body that rides on nothing; anything else is logged
    /// and refused. The ride ends, the body back in the simulation where its node is, when this body or
    /// the host turns dynamic or leaves the simulation. Meanwhile Position and Rotation are the node's and
    /// Velocity is the host's at this body's centre of mass.
    void SetHost(Rigidbody* host);
    /// The body it rides on, or nullptr.
    Rigidbody* Host() const;

    /// "mass", "drag", "angularDrag", "useGravity", "isKinematic", "constraints" (the flag bits).
    void VisitFields(FieldVisitor& visitor) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;

    void PropertiesChanged();

    float _mass = 1;
    float _drag = 0;
    float _angularDrag = 0.05f;
    bool _useGravity = true;
    bool _isKinematic = false;
    RigidbodyConstraints _constraints = RigidbodyConstraints::None;
    Weak<Node> _ignoreWithin;
    PhysicsWorld* _physics = nullptr;
    BodyEntry* _entry = nullptr;
};

}  // namespace Engine
