// CharacterJoint.h -- a ball joint with a cone-twist limit between two bodies: a ragdoll bone on its parent.
#pragma once

#include "engine/core/Object.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"

namespace Engine {

class PhysicsWorld;
class Rigidbody;
struct JointEntry;

/// Joins the Rigidbody on its node to `connectedBody` at the node's origin (the anchor). The two may
/// turn against each other within a cone of SwingSpan degrees around the twist axis (Axis, in the
/// node's local frame) and twist about that axis by up to TwistSpan degrees either way, both measured
/// from the relation the two nodes had when the joint linked: their rest pose. The joint holds while
/// it is active and enabled and both bodies are in the simulation (it links, reading the rest pose,
/// as soon as they are), and the two bodies it joins never collide with each other. A change of
/// setting links the joint again from the nodes' current relation.
class CharacterJoint final : public Component {
public:
    /// Spans are clamped to this: a wider cone is no limit at all.
    static constexpr float MaxSpan = 175;

    ~CharacterJoint() override;

    /// nullptr when unset or destroyed.
    Rigidbody* ConnectedBody() const;
    void SetConnectedBody(Rigidbody* body);
    const Vector3& Axis() const { return _axis; }
    /// Any length but zero (a zero axis is logged and ignored).
    void SetAxis(const Vector3& axis);
    /// Degrees, 0..MaxSpan; values outside are logged and clamped.
    float SwingSpan() const { return _swingSpan; }
    void SetSwingSpan(float degrees);
    float TwistSpan() const { return _twistSpan; }
    void SetTwistSpan(float degrees);

    /// Whether the joint holds its two bodies now.
    bool IsLinked() const;

    /// "connectedBody", "axis", "swingSpan", "twistSpan".
    void VisitFields(FieldVisitor& visitor) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;

    /// The span clamped to 0..MaxSpan, logging what was wrong with it.
    float CheckedSpan(float degrees, const char* what) const;
    void SettingsChanged();

    // Data binds the raw slot before Awake; from Awake on the weak handle is the truth, so a destroyed
    // connected body reads as none.
    Rigidbody* _connectedBody = nullptr;
    Weak<Rigidbody> _connected;
    Vector3 _axis{0, 1, 0};
    float _swingSpan = 45;
    float _twistSpan = 20;
    PhysicsWorld* _physics = nullptr;
    JointEntry* _entry = nullptr;
};

}  // namespace Engine
