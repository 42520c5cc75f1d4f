// ActiveRagdoll.h -- a ragdoll rig's switches: who drives the body (mode) and whether it lives (state).
#pragma once

#include "engine/animation/RagdollRig.h"
#include "engine/core/Event.h"
#include "engine/scene/Component.h"

namespace Engine {

/// Active: physics drives the bones (the body falls and flops). Kinematic: the animation drives them.
/// Disabled: the rig does nothing.
enum class RagdollMode { Active, Kinematic, Disabled };
/// Dead: the rig stops holding itself up. Frozen: held in its current pose.
enum class RagdollState { Alive, Dead, Frozen };

/// Sits on a character's root, or on its model, and drives the bones below it (see RagdollRig for which
/// they are), found at Start. The character root (what follows a limp body, and what the bones never
/// collide with) is the node "root" names; unset, it is this node, or this node's parent when that
/// parent carries a Rigidbody (a rig nested as the model of a character with its own body and
/// capsule). Mode and state give the drive:
///   Disabled, any state   -> Off: kinematic bones follow their nodes; nothing else is touched (an
///                            animator the rig paused stays paused, so a dead body stays down);
///   Frozen                -> Held: kinematic bones keep their pose, the animator pauses;
///   Dead, Active or Kinematic -> Limp: dynamic bones under gravity keep the velocity they had, the
///                            root follows the pelvis, the animator pauses. Dead means "no longer held
///                            up" whatever the mode, so a blast death that leaves the mode Kinematic
///                            still falls;
///   Active, Alive         -> Muscled: dynamic bones pulled toward the animated pose (they react to hits);
///                            the character root stays where game code puts it. At muscle strength 0
///                            nothing pulls them: a live body gone loose, as a flung one tumbles;
///   Kinematic, Alive      -> Animated: kinematic bones follow the animator's pose.
/// Bone colliders sit on "Ignore Raycast" from Start on, alive or dead, so a tap ray finds the
/// character's own capsule and never a limb, and a body on the floor cannot be hooked again by an arm.
/// Changing drive never moves a bone in that call: after a death, freezing, disabling or switching
/// the mode leaves the body where it lies; only Alive again in Kinematic mode lets the animation
/// re-pose it. Changes before Start take effect at Start; a rig without bones only keeps the switches.
/// Changes are announced through OnChanged (once per actual change), after the bones have switched.
class ActiveRagdoll final : public Component {
public:
    RagdollMode Mode() const { return _mode; }
    RagdollState State() const { return _state; }
    void SetMode(RagdollMode mode);
    void SetState(RagdollState state);

    /// Raised after the mode or the state changed.
    Event OnChanged;

    /// Who moves the bones now (Off before Start).
    RagdollDrive Drive() const { return _rig.Drive(); }
    /// 0..1, see RagdollRig::MuscleStrength. Default 0.5.
    float MuscleStrength() const { return _rig.MuscleStrength(); }
    void SetMuscleStrength(float strength) { _rig.SetMuscleStrength(strength); }

    /// See RagdollRig::SetHitVolume: while Animated the bones ride on the character root's body.
    void SetHitVolume(bool on) { _rig.SetHitVolume(on); }
    bool HitVolume() const { return _rig.HitVolume(); }
    bool BonesRide() const { return _rig.BonesRide(); }

    /// The bones found at Start, parents first; none before. Indices run from 0 to BoneCount() - 1; a bone
    /// destroyed since reads as nullptr.
    int BoneCount() const { return _rig.BoneCount(); }
    Rigidbody* Bone(int index) const { return _rig.Bone(index); }
    /// Index of the nearest bone above bone `index`, -1 for the pelvis.
    int ParentBoneOf(int index) const { return _rig.ParentBone(index); }
    /// The pelvis, or nullptr.
    Rigidbody* RootBone() const { return _rig.RootBone(); }
    /// The node that follows a limp body; nullptr before Start.
    Node* CharacterRoot() const { return _rig.CharacterRoot(); }

    /// Pushes the whole body while its bones are dynamic (Limp or Muscled): Force and Impulse are
    /// shared among the bones by mass, Acceleration and VelocityChange reach each bone whole.
    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force) { _rig.AddForce(force, mode); }

    /// "mode" ("Active", "Kinematic", "Disabled"), "state" ("Alive", "Dead", "Frozen"), "muscleStrength",
    /// "root" (a node at or above this one; read at Start).
    void VisitFields(FieldVisitor& visitor) override;

protected:
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnDisable() override;

private:
    static RagdollDrive DriveFor(RagdollMode mode, RagdollState state);
    Node& FindCharacterRoot();
    void ApplyDrive();

    RagdollMode _mode = RagdollMode::Kinematic;
    RagdollState _state = RagdollState::Alive;
    Node* _characterRoot = nullptr;  // as data binds it; only read at Start
    RagdollRig _rig;
};

}  // namespace Engine
