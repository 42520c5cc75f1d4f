// RagdollRig.h -- a character's bones: found once, handed between animation and physics, pulled by muscles.
#pragma once

#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/PhysicsStepListener.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"

namespace Engine {

class Animator;
class Node;
class PhysicsWorld;
class World;

/// Who moves the bones.
enum class RagdollDrive {
    /// The rig leaves everything as it is: kinematic bones follow their nodes.
    Off,
    /// Kinematic bones follow their nodes as the animator poses them.
    Animated,
    /// Kinematic bones keep the pose they have; the animator is paused.
    Held,
    /// Dynamic bones under gravity, held together by their joints; the root follows the pelvis.
    Limp,
    /// Dynamic bones under gravity, pulled toward the animated pose every step.
    Muscled,
};

/// The bones under a rig's node: every Rigidbody below it with a CharacterJoint on its node, and the
/// bodies those joints connect to (not a body on the rig node itself). The rig may be the whole
/// character or the model under a character's root (which carries its own body and capsule); the
/// character root is what the bones keep out of and what follows them. The root bone is the one
/// named "Pelvis", else the first bone with no bone above it. Bone colliders go to the
/// "Ignore Raycast" layer and stay there. No bone collides with anything of its own character: not its
/// capsule or sensors, and not the other bones (the joints' limits keep the limbs in shape; limbs
/// resting on the torso made a body jitter and never settle). Owned by an ActiveRagdoll; the root node
/// outlives it.
///
/// Switching drives never moves a bone: bodies turn dynamic with the velocity they had while
/// following their nodes (a thrown character keeps flying) and turn kinematic where they lie. While
/// Limp, the character root's own Rigidbody is kept kinematic (it is given back as it was on the way
/// to Animated), and after every physics step the character root moves with the pelvis, keeping the
/// offset it had when the body went limp, while the bones keep their world poses. The animator paused
/// by Held and Limp is the one on the rig node. A limp body at rest sleeps (see SettleSeconds). Nothing
/// here allocates after Build.
class RagdollRig final : public PhysicsStepListener {
public:
    /// A limp body sleeps once every bone has stayed under SettleSpeed (m/s) and SettleSpin (rad/s)
    /// for SettleSeconds of physics time. From LateSettleAfter seconds after it went limp, bones under
    /// LateSettleSpeed are enough, however they spin: the body only rocks and twitches by then, while
    /// one still falling is left to land. A hit, a push or a new contact with a moving body wakes it.
    static constexpr float SettleSpeed = 0.5f;
    static constexpr float SettleSpin = 8.0f;
    static constexpr float SettleSeconds = 0.2f;
    static constexpr float LateSettleAfter = 1.5f;
    static constexpr float LateSettleSpeed = 5.0f;
    /// Ground hits a limp frame's downward look can take without growing its list.
    static constexpr size_t GroundHitCapacity = 16;

    RagdollRig() = default;
    ~RagdollRig() override;
    RagdollRig(const RagdollRig&) = delete;
    RagdollRig& operator=(const RagdollRig&) = delete;

    /// Finds the bones under `rig` (see the type comment), puts them on their layer and listens to the
    /// physics steps. `character` is `rig` or one of its ancestors and outlives the rig. Call once, when
    /// every node under the rig is awake; the drive starts Off.
    void Build(Node& rig, Node& character, World& world);
    bool IsBuilt() const { return _rig != nullptr; }
    /// The node that follows the pelvis; nullptr before Build.
    Node* CharacterRoot() const { return _root; }
    /// Stops listening to physics (the owner was disabled or is going); Listen resumes.
    void Mute();
    void Listen();

    RagdollDrive Drive() const { return _drive; }
    /// Switches at once; see the type comment for what never changes with it.
    void SetDrive(RagdollDrive drive);

    /// While Animated, the bones ride on the character root's body (Rigidbody::SetHost): their own
    /// shapes, posed as the animator poses them, as parts of one kinematic hit volume instead of a body
    /// per bone in the world. A hit on a limb is still that bone's. Any other drive, or switching this
    /// off, brings them back into the world first, where they are and moving as the body moved. Without
    /// a kinematic body on the character root the bones stay in the world. Off unless set; may be set
    /// before Build.
    void SetHitVolume(bool on);
    bool HitVolume() const { return _hitVolume; }
    /// Whether the bones ride on the character root's body now.
    bool BonesRide() const;

    /// 0..1: the share of the gap to the animated pose's velocity that Muscled closes each step. At 0
    /// nothing holds the bones: they hang loose under gravity while the character root stays the game's.
    float MuscleStrength() const { return _muscleStrength; }
    void SetMuscleStrength(float strength) { _muscleStrength = Mathf::Clamp01(strength); }

    int BoneCount() const { return static_cast<int>(_bones.size()); }
    /// nullptr for a bone destroyed since Build.
    Rigidbody* Bone(int index) const { return _bones[static_cast<size_t>(index)].Body.Get(); }
    /// The pelvis; nullptr without bones.
    Rigidbody* RootBone() const { return _rootBone < 0 ? nullptr : Bone(_rootBone); }
    /// Index of the nearest bone above, -1 for a bone with none.
    int ParentBone(int index) const { return _bones[static_cast<size_t>(index)].Parent; }

    /// Force and Impulse are shared among the bones by mass, so the whole body gets `force`;
    /// Acceleration and VelocityChange reach every bone whole. Nothing happens to kinematic bones.
    void AddForce(const Vector3& force, ForceMode mode);

    /// The owner's Update: Muscled bones start the frame at their bind pose, so that what the animator
    /// leaves alone is pulled there.
    void BeforeAnimation();
    /// The owner's LateUpdate: Muscled takes the animated pose as its target and puts the nodes back
    /// where the bodies are.
    void AfterAnimation();

    void OnBeforePhysicsStep(float fixedSeconds) override;
    void OnAfterPhysicsStep(float fixedSeconds) override;

private:
    struct BoneState {
        Weak<Rigidbody> Body;
        int Parent = -1;
        Vector3 BindPosition;  // local, as found
        Quaternion BindRotation;
        Vector3 TargetPosition;  // local, as the animator last posed it
        Quaternion TargetRotation;
    };

    static bool IsDynamic(RagdollDrive drive) { return drive == RagdollDrive::Limp || drive == RagdollDrive::Muscled; }
    void CollectBones(Node& node, std::vector<Rigidbody*>& found);
    void MakeDynamic();
    void MakeKinematic();
    void TakeRootBody();
    void GiveBackRootBody();
    void PauseAnimator(bool paused);
    /// Puts every bone node where its body is, without that reading as a move.
    void MatchNodesToBodies();
    /// Limp only: counts the time the bones have been at rest and puts them to sleep.
    void SleepWhenSettled(float fixedSeconds);
    /// The hit volume: the bones onto the character root's body (when the drive and the root allow),
    /// and back into the world.
    void RideOnRoot();
    void LeaveRoot();

    Node* _rig = nullptr;
    Node* _root = nullptr;  // the character root
    PhysicsWorld* _physics = nullptr;
    bool _listening = false;
    std::vector<BoneState> _bones;  // parents before children
    int _rootBone = -1;
    RagdollDrive _drive = RagdollDrive::Off;
    float _muscleStrength = 0.5f;
    bool _hitVolume = false;
    float _settledSeconds = 0;
    bool _rootRests = false;  // Limp: the root has followed the body into its sleep
    float _limpSeconds = 0;
    /// Limp only: where the character root belongs under a pelvis at `pelvisAt`.
    Vector3 RootUnder(const Vector3& pelvisAt);

    Vector3 _rootOffset;  // character root minus pelvis, from when the body went limp
    std::vector<RaycastHit> _groundHits;  // RootUnder's, kept so a limp frame allocates nothing
    Weak<Rigidbody> _rootBody;
    bool _rootBodyTaken = false;
    Weak<Animator> _pausedAnimator;
};

}  // namespace Engine
