// ActiveRagdollTests.cpp -- the shipped RagdollMan rig under each drive: following the animation,
// falling dead, keeping a throw's velocity, freezing, standing on muscles, staying off rays, and no
// jumps when the state changes after death.
#include "support/AllocationCounter.h"

#include <cmath>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/animation/ActiveRagdoll.h"
#include "engine/animation/AnimationComponents.h"
#include "engine/animation/Animator.h"
#include "engine/log/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/RenderComponents.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/World.h"

namespace {

using Engine::ActiveRagdoll;
using Engine::ForceMode;
using Engine::Node;
using Engine::Quaternion;
using Engine::RagdollDrive;
using Engine::RagdollMode;
using Engine::RagdollState;
using Engine::Rigidbody;
using Engine::Vector3;

constexpr float Frame = Engine::Time::DefaultFixedDeltaTime;  // one physics step per frame
// The prefab must supply exactly this many bones. They form a tree of joints with the pelvis as
// its unjointed root, so tests expect BoneCount - 1, that is 10, joints. Adding a limb to the data
// means changing this number too.
constexpr int BoneCount = 11;

/// A world with a floor (top face at y = 0) and the shipped data, where RagdollMan prefabs are spawned.
struct RigScene {
    // Component types are registered and the resources bound before Spawn or Build can run,
    // because building a prefab from data needs both.
    RigScene() : resources(GRAPNEL_SOURCE_DATA_DIR), loader(registry, resources) {
        Engine::Physics::RegisterComponents(registry);
        Engine::RegisterAnimationComponents(registry);
        Engine::RegisterRenderComponents(registry);
        world.ProjectContainer().BindInstance<Engine::Resources>(&resources);
        Node* floor = world.ActiveScene().CreateNode("Floor");
        // The box is 1 high and centred at y = -0.5, which puts its top at 0. It reaches 20 to
        // each side in x and z, so rigs spawned side by side at x = -6 to 6 all land on it.
        floor->SetPosition({0, -0.5f, 0});
        floor->AddComponent<Engine::BoxCollider>()->SetSize({40, 1, 40});
    }

    /// A RagdollMan at `position`, started (one frame has run). `prepare` may change the data first.
    ActiveRagdoll* Spawn(const Vector3& position = {0, 0, 5}, void (*prepare)(Node&) = nullptr) {
        // EXPECT is used instead of ASSERT because gtest's fatal macros return without a value,
        // which a function returning a pointer can't do. A failed load is recorded and the caller
        // gets null.
        std::string error;
        std::unique_ptr<Node> built = loader.InstantiatePrefab("characters/RagdollMan", error);
        EXPECT_TRUE(built) << error;
        if (!built) return nullptr;
        // Position and `prepare` are applied while the tree is still outside the scene. The rig
        // therefore starts with its final place and data, and does not see a jump or a late layer
        // change afterwards.
        built->SetPosition(position);
        if (prepare) prepare(*built);
        Node* root = world.ActiveScene().AdoptRoot(std::move(built));
        Step(1);
        return root->GetComponent<ActiveRagdoll>();
    }

    /// A node tree from JSON, adopted as a scene root and started; the prefab may be nested in it.
    Node* Build(const nlohmann::json& data) {
        // Follows the same path as Spawn but returns the outer node, so a test can look at the
        // character above a nested rig. Null comes back, with a failure recorded, when the data
        // can't be built.
        std::string error;
        std::unique_ptr<Node> built = loader.BuildNodeFromJson(data, "test data", error);
        EXPECT_TRUE(built) << error;
        if (!built) return nullptr;
        Node* root = world.ActiveScene().AdoptRoot(std::move(built));
        Step(1);
        return root;
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) world.Frame(Frame);
    }

    // Members are constructed in the order declared here, whatever the initializer list says. The
    // loader takes the registry and the resources, so it must stay below both.
    Engine::World world;
    Engine::ComponentRegistry registry;
    Engine::Resources resources;
    Engine::SceneLoader loader;
};

// World-space placement of one bone's node, not of its physics body.
struct BonePose {
    Vector3 Position;
    Quaternion Rotation;
};

// Entry i belongs to Bone(i), so two poses of the same rig can be compared index by index.
std::vector<BonePose> PoseOf(const ActiveRagdoll& ragdoll) {
    std::vector<BonePose> pose;
    for (int i = 0; i < ragdoll.BoneCount(); ++i)
        pose.push_back({ragdoll.Bone(i)->GetNode().Position(), ragdoll.Bone(i)->GetNode().Rotation()});
    return pose;
}

/// The farthest any bone moved between two poses, in metres.
float LargestMove(const std::vector<BonePose>& a, const std::vector<BonePose>& b) {
    // Both poses must come from the same rig: the loop runs over the size of `a` and indexes `b`
    // without a check. Rotation is not counted, and empty poses give 0.
    float largest = 0;
    for (size_t i = 0; i < a.size(); ++i) largest = std::max(largest, Vector3::Distance(a[i].Position, b[i].Position));
    return largest;
}

class ActiveRagdollTest : public ::testing::Test {
protected:
    // The log is shared by the whole process, so leftovers from an earlier test would fail those
    // that expect no diagnostics. The `scene` member is constructed before this body runs, so
    // whatever its setup logs is cleared as well.
    ActiveRagdollTest() {
        Engine::Log::SetEcho(false);
        Engine::Log::Clear();
    }
    // Echo comes back on before `scene` is destroyed, since members go after the destructor body.
    // Messages logged while the world is torn down are therefore echoed.
    ~ActiveRagdollTest() override { Engine::Log::SetEcho(true); }

    /// Each bone's local position at spawn: joints keep a bone there in its parent.
    static std::vector<Vector3> BindOf(const ActiveRagdoll& ragdoll) {
        // Take this before the rig dies: it is the reference ExpectConnected measures against, and
        // it is indexed by bone.
        std::vector<Vector3> bind;
        for (int i = 0; i < ragdoll.BoneCount(); ++i) bind.push_back(ragdoll.Bone(i)->GetNode().LocalPosition());
        return bind;
    }

    // Checks that no joint was pulled apart. A joint lets a bone turn but not shift, so its local
    // position should stay at the bind value however the body lies, and a distance beyond
    // `tolerance` means stretching.
    static void ExpectConnected(const ActiveRagdoll& ragdoll, const std::vector<Vector3>& bind, float tolerance) {
        for (int i = 0; i < ragdoll.BoneCount(); ++i) {
            // The root bone has no parent bone and moves freely as the body falls, so its local
            // position has no fixed value to compare with.
            if (ragdoll.ParentBoneOf(i) < 0) continue;
            const Node& bone = ragdoll.Bone(i)->GetNode();
            EXPECT_LT(Vector3::Distance(bone.LocalPosition(), bind[static_cast<size_t>(i)]), tolerance) << bone.Name();
        }
    }

    RigScene scene;
};

TEST_F(ActiveRagdollTest, PrefabBuildsAStandingAnimatedRigFromData) {
    ActiveRagdoll* ragdoll = scene.Spawn();
    ASSERT_NE(ragdoll, nullptr);
    // gtest evaluates the streamed part only when the check fails, so front() is never called on
    // an empty list.
    EXPECT_TRUE(Engine::Log::RecentDiagnostics(Engine::Log::RingCapacity).empty())
        << Engine::Log::RecentDiagnostics(1).front();
    ASSERT_EQ(ragdoll->BoneCount(), BoneCount);
    ASSERT_NE(ragdoll->RootBone(), nullptr);
    EXPECT_EQ(ragdoll->RootBone()->GetNode().Name(), "Pelvis");
    EXPECT_EQ(scene.world.GetSystem<Engine::PhysicsWorld>().LinkedJointCount(), BoneCount - 1);
    EXPECT_EQ(ragdoll->Drive(), RagdollDrive::Animated);

    const Node& root = ragdoll->GetNode();
    float mass = 0;
    float top = 0;
    for (int i = 0; i < ragdoll->BoneCount(); ++i) {
        const Rigidbody* bone = ragdoll->Bone(i);
        EXPECT_TRUE(bone->IsKinematic()) << bone->GetNode().Name();
        mass += bone->Mass();
        top = std::max(top, bone->GetNode().Position().y);
    }
    EXPECT_GT(mass, 30);
    EXPECT_LT(mass, 90);
    const Node* head = root.Find("Skins/Pelvis/Chest/Head");
    ASSERT_NE(head, nullptr);
    // The head's node sits below the crown, and 0.29 makes up the difference. The node itself must
    // thus lie between 1.46 and 1.56 above the floor.
    EXPECT_NEAR(head->Position().y + 0.29f, 1.8f, 0.05f) << "a person about 1.8 tall standing on y = 0";
    EXPECT_LT(head->Find("Mesh/Eyes")->Position().z, head->Position().z) << "faces -z";

    const auto* animator = root.GetComponent<Engine::Animator>();
    ASSERT_NE(animator->PlayingController(), nullptr) << animator->ControllerError();
    EXPECT_EQ(animator->CurrentStateName(), "idle");
}

TEST_F(ActiveRagdollTest, EveryAnimatedPoseFitsInsideTheJoints) {
    // A death may come in any pose: a bone outside its joint's limits would snap back when it goes limp.
    ActiveRagdoll* ragdoll = scene.Spawn();
    auto* animator = ragdoll->GetNode().GetComponent<Engine::Animator>();
    struct Bone {
        const Node* Target;
        Quaternion Rest;  // relative to the connected bone, as the joint read it
        // A swing followed by a twist can't turn a bone further than the two angles added
        // together. Any pose beyond this sum is therefore outside the joint, whichever axis it
        // turns about.
        float Span;
    };
    std::vector<Bone> bones;
    for (int i = 0; i < ragdoll->BoneCount(); ++i) {
        const auto* joint = ragdoll->Bone(i)->GetNode().GetComponent<Engine::CharacterJoint>();
        // The pelvis hangs on no joint and has no limits to respect. The size check after the loop
        // makes sure that it is the one bone left out.
        if (!joint) continue;
        const Node& node = ragdoll->Bone(i)->GetNode();
        const Node& parent = joint->ConnectedBody()->GetNode();
        // Rest is taken against the connected body, while the loop below measures against the
        // node's parent. The two agree as long as each joint connects a bone to the bone on its
        // parent node.
        bones.push_back({&node, Quaternion::Inverse(parent.Rotation()) * node.Rotation(), joint->SwingSpan() + joint->TwistSpan()});
    }
    ASSERT_EQ(bones.size(), static_cast<size_t>(BoneCount - 1));
    for (const char* state : {"idle", "riffle_movement", "hooked", "riffle_shoot"}) {
        SCOPED_TRACE(state);
        // Walking is a bool and the other states are triggers. The bool is set on each pass, so it
        // goes true for "riffle_movement" and back to false before "hooked" is triggered;
        // otherwise the walk would still be requested.
        animator->SetBool("riffle_movement", std::string(state) == "riffle_movement");
        if (std::string(state) != "riffle_movement") animator->SetTrigger(std::string(state) == "idle" ? "idle" : state);
        for (int frame = 0; frame < 90; ++frame) {
            // The pose is checked from the first frame after the switch, not just once the state
            // has settled, so poses on the way from one state to the next must fit too.
            scene.Step();
            for (const Bone& bone : bones) {
                const Quaternion relative = Quaternion::Inverse(bone.Target->Parent()->Rotation()) * bone.Target->Rotation();
                ASSERT_LE(Quaternion::Angle(bone.Rest, relative), bone.Span) << bone.Target->Name() << " frame " << frame;
            }
        }
    }
}

TEST_F(ActiveRagdollTest, KinematicBonesFollowTheAnimatedPose) {
    ActiveRagdoll* ragdoll = scene.Spawn();
    Node& root = ragdoll->GetNode();
    Node* arm = root.Find("Skins/Pelvis/Chest/UpperArmL");
    const Quaternion unposed = Quaternion::Identity();  // the prefab authors every bone unrotated
    auto* animator = root.GetComponent<Engine::Animator>();
    for (const char* trigger : {"", "hooked"}) {
        SCOPED_TRACE(*trigger ? trigger : "idle");
        if (*trigger) animator->SetTrigger(trigger);
        // Each pass moves the root 30 times by 0.02, or 0.6. Two passes give the 1.2 that the
        // pelvis's x is checked against at the end.
        for (int i = 0; i < 30; ++i) {
            root.Translate({0.02f, 0, 0});  // as a tween moves the character
            scene.Step();
        }
        // Guards the comparison below: if no clip were playing, bodies and nodes would agree in
        // the unposed rig and the test would prove nothing. The local rotation is used so that
        // only the arm's own turn counts.
        EXPECT_GT(Quaternion::Angle(arm->LocalRotation(), unposed), 30) << "the clip poses the arm";
        // The root and the clip move nodes, while the loop compares them with bodies to a tenth of
        // a millimetre. The sync brings the bodies up to date first.
        scene.world.GetSystem<Engine::PhysicsWorld>().SyncTransforms();
        for (int i = 0; i < ragdoll->BoneCount(); ++i) {
            const Rigidbody* bone = ragdoll->Bone(i);
            EXPECT_LT(Vector3::Distance(bone->Position(), bone->GetNode().Position()), 1e-4f) << bone->GetNode().Name();
            EXPECT_LT(Quaternion::Angle(bone->Rotation(), bone->GetNode().Rotation()), 0.01f) << bone->GetNode().Name();
        }
    }
    EXPECT_NEAR(ragdoll->RootBone()->GetNode().Position().x, 1.2f, 0.01f);
}

TEST_F(ActiveRagdollTest, DeadBodyFallsToTheFloorComesToRestAndCarriesItsRoot) {
    // Death must look the same from either mode: both lead to the Limp drive. The two bodies share
    // one scene, so they are spawned 6 apart and the second does not land on the first.
    for (RagdollMode mode : {RagdollMode::Active, RagdollMode::Kinematic}) {
        SCOPED_TRACE(mode == RagdollMode::Active ? "Active" : "Kinematic (a blast death)");
        ActiveRagdoll* ragdoll = scene.Spawn({mode == RagdollMode::Active ? -3.0f : 3.0f, 0, 5});
        Node& root = ragdoll->GetNode();
        // Stands for whatever the game hangs on a character. It is not a bone, so it moves only if
        // the root itself is carried along.
        Node* marker = scene.world.ActiveScene().CreateNode("Marker", &root);
        marker->SetLocalPosition({0, 2, 0});
        const std::vector<Vector3> bind = BindOf(*ragdoll);
        ragdoll->SetMode(mode);
        ragdoll->SetState(RagdollState::Dead);
        EXPECT_EQ(ragdoll->Drive(), RagdollDrive::Limp);
        // How the root stands relative to the pelvis at the moment of death. The x and z parts
        // must hold during the whole fall, while y may only shrink in size as the pelvis comes
        // down.
        const Vector3 offset = root.Position() - ragdoll->RootBone()->GetNode().Position();

        for (int i = 0; i < 600; ++i) {
            scene.Step();
            const Vector3 pelvis = ragdoll->RootBone()->GetNode().Position();
            // With the pelvis standing at 1 above the root, offset.y is -1. Once the pelvis lies
            // at 0.2 and the root stays on the floor at 0, off.y is -0.2, which passes the lower
            // bound below; a root pushed under the floor would not.
            const Vector3 off = root.Position() - pelvis;
            ASSERT_LT(std::hypot(off.x - offset.x, off.z - offset.z), 1e-4f) << "frame " << i << ": under the pelvis";
            // Never further under the pelvis than standing, never under the floor.
            ASSERT_GE(off.y, offset.y - 1e-4f) << "frame " << i;
            ASSERT_GT(root.Position().y, -0.02f) << "frame " << i;
        }
        const float pelvisHeight = ragdoll->RootBone()->GetNode().Position().y;
        EXPECT_LT(pelvisHeight, 0.4f) << "down on the floor";
        EXPECT_GT(pelvisHeight, 0.0f);
        EXPECT_NEAR(root.Position().y, 0.0f, 0.02f) << "the root lies on the floor with the body";
        for (int i = 0; i < ragdoll->BoneCount(); ++i) {
            const Rigidbody* bone = ragdoll->Bone(i);
            EXPECT_FALSE(bone->IsKinematic());
            EXPECT_TRUE(bone->IsSleeping()) << bone->GetNode().Name() << " at rest";
            EXPECT_GT(bone->WorldCenterOfMass().y, 0.0f) << bone->GetNode().Name() << " above the floor";
        }
        // Joints may give a little under the weight of the body, so 3 cm is allowed here, far more
        // than the tolerance for the root, which is placed directly.
        ExpectConnected(*ragdoll, bind, 0.03f);
        EXPECT_LT(Vector3::Distance(marker->Position(), root.Position() + Vector3{0, 2, 0}), 1e-4f)
            << "what hangs on the root goes with the body";
    }
}

// Runs the fall again with the rig as a child: the node that must follow the pelvis is now the
// character above it, found either by its body or by the "root" override. json::array is spelled
// out because nlohmann reads a brace list of string-first pairs as an object.
TEST_F(ActiveRagdollTest, NestedAsAModelTheCharacterAboveFollowsTheBody) {
    using nlohmann::json;
    // As an enemy nests the rig: a character root with its own kinematic body and capsule.
    const json enemy = {
        {"name", "Enemy"},
        {"transform", {{"p", {0, 0, 5}}}},
        {"components", json::array({{{"type", "Rigidbody"}, {"isKinematic", true}},
                                    {{"type", "CapsuleCollider"}, {"radius", 0.3f}, {"height", 1.8f}, {"center", {0, 0.9f, 0}}}})},
        {"children", json::array({{{"prefab", "characters/RagdollMan"}, {"name", "Model"}},
                                  {{"name", "Rifle"}, {"transform", {{"p", {0.1f, 1.3f, -0.5f}}}}}})}};
    // A rig told which node is its character, past a carrier in between.
    const json named = {
        {"name", "Named"},
        {"transform", {{"p", {4, 0, 5}}}},
        {"children", json::array({{{"name", "Carrier"},
                                   {"children", json::array({{{"prefab", "characters/RagdollMan"},
                                                              {"name", "Model"},
                                                              {"overrides", {{"components", {{"ActiveRagdoll", {{"root", "@"}}}}}}}}})}}})}};
    // Data is a reference, so the JSON values must outlive the cases; both are locals of the test.
    struct Case {
        const char* Name;
        const json& Data;
        const char* ModelPath;
    };
    for (const Case& c : {Case{"nested under a body", enemy, "Model"}, Case{"named root", named, "Carrier/Model"}}) {
        SCOPED_TRACE(c.Name);
        Node* character = scene.Build(c.Data);
        ASSERT_NE(character, nullptr);
        auto* ragdoll = character->Find(c.ModelPath)->GetComponent<ActiveRagdoll>();
        // In the first case the data gives no root and the rig must find the node with the
        // Rigidbody. In the second no body exists above, and the override must reach past the
        // carrier.
        ASSERT_EQ(ragdoll->CharacterRoot(), character);
        const std::vector<Vector3> bind = BindOf(*ragdoll);
        const Vector3 offset = character->Position() - ragdoll->RootBone()->GetNode().Position();
        ragdoll->SetState(RagdollState::Dead);
        scene.Step(600);
        EXPECT_LT(ragdoll->RootBone()->GetNode().Position().y, 0.4f) << "fell, not held up by its own capsule";
        const Vector3 off = character->Position() - ragdoll->RootBone()->GetNode().Position();
        EXPECT_LT(std::hypot(off.x - offset.x, off.z - offset.z), 1e-4f) << "under the pelvis";
        EXPECT_NEAR(character->Position().y, 0.0f, 0.02f) << "on the floor, not the pelvis's standing height under it";
        for (int i = 0; i < ragdoll->BoneCount(); ++i) EXPECT_TRUE(ragdoll->Bone(i)->IsSleeping());
        ExpectConnected(*ragdoll, bind, 0.03f);
        // Only the first case has a body on the character. It must stay kinematic, or it would
        // fall by itself and fight the pelvis for the root's position.
        if (Rigidbody* body = character->GetComponent<Rigidbody>()) {
            EXPECT_TRUE(body->IsKinematic());
        }
    }
    EXPECT_TRUE(Engine::Log::RecentDiagnostics(Engine::Log::RingCapacity).empty());
}

// With the hit volume on, the bones stop being simulated as bodies of their own and ride on the
// character, yet queries must still find each limb. Death has to undo this at once, inside
// SetState.
TEST_F(ActiveRagdollTest, StandingHitVolumeCarriesTheBonesUntilTheBodyGoesLimp) {
    using nlohmann::json;
    // As an enemy nests the rig: a character root with its own kinematic body and capsule.
    const json enemy = {
        {"name", "Enemy"},
        {"transform", {{"p", {0, 0, 5}}}},
        {"components",
         json::array({{{"type", "Rigidbody"}, {"isKinematic", true}},
                      {{"type", "CapsuleCollider"}, {"radius", 0.3f}, {"height", 1.8f}, {"center", {0, 0.9f, 0}}}})},
        {"children", json::array({{{"prefab", "characters/RagdollMan"}, {"name", "Model"}}})}};
    Node* character = scene.Build(enemy);
    ASSERT_NE(character, nullptr);
    auto* ragdoll = character->Find("Model")->GetComponent<ActiveRagdoll>();
    auto& physics = scene.world.GetSystem<Engine::PhysicsWorld>();
    // Counted before riding starts, so it includes the character's own body and the 11 bones.
    // Riding must lower it by exactly 11, and death must bring it back to this value.
    const int simulated = physics.SimulatedBodyCount();
    const std::vector<Vector3> bind = BindOf(*ragdoll);
    ragdoll->SetHitVolume(true);
    scene.Step(1);
    ASSERT_TRUE(ragdoll->BonesRide());
    EXPECT_EQ(physics.SimulatedBodyCount(), simulated - BoneCount) << "the character is one body in the world";

    // Each limb is met where the animation holds it, as that bone's own collider.
    Rigidbody* forearm = character->Find("Model/Skins/Pelvis/Chest/UpperArmL/LowerArmL")->GetComponent<Rigidbody>();
    Rigidbody* head = character->Find("Model/Skins/Pelvis/Chest/Head")->GetComponent<Rigidbody>();
    std::vector<Engine::Collider*> met;
    // Checks after 20, 40 and 60 steps, so that the limbs are met in several poses of the clip.
    // The printed frame is the count before the 20 steps, so it reads 0, 20 and 40.
    for (int frame = 0; frame < 60; frame += 20) {
        scene.Step(20);
        for (Rigidbody* bone : {forearm, head}) {
            // The sphere is just 2 cm wide in radius and centred on the bone's mass, so it touches
            // the limb's collider only if that collider moved with the animation. The character's
            // capsule may be in the list too, hence the search.
            physics.OverlapSphere(bone->WorldCenterOfMass(), 0.02f, met, Engine::Physics::AllLayers,
                                  Engine::QueryTriggers::Ignore);
            const Engine::Collider* own = bone->GetNode().GetComponent<Engine::Collider>();
            EXPECT_NE(std::find(met.begin(), met.end(), own), met.end())
                << bone->GetNode().Name() << " at frame " << frame;
            // Although the bone is not simulated separately, a hit must still be traced to that
            // bone's Rigidbody and not to the character's.
            EXPECT_EQ(own->AttachedRigidbody(), bone);
        }
    }

    // Dead, the bones are bodies of their own again and the body falls as it always did.
    ragdoll->SetState(RagdollState::Dead);
    // No step has run since SetState, so these two checks hold the switch to being immediate.
    EXPECT_FALSE(ragdoll->BonesRide());
    EXPECT_EQ(physics.SimulatedBodyCount(), simulated);
    scene.Step(600);
    EXPECT_LT(ragdoll->RootBone()->GetNode().Position().y, 0.4f);
    EXPECT_NEAR(character->Position().y, 0.0f, 0.02f);
    ExpectConnected(*ragdoll, bind, 0.03f);
    EXPECT_TRUE(Engine::Log::RecentDiagnostics(Engine::Log::RingCapacity).empty());
}

TEST_F(ActiveRagdollTest, ARidingRigCaughtMidWalkFliesOnAtTheWalksSpeedWhenItDies) {
    using nlohmann::json;
    const json walker = {
        {"name", "Walker"},
        {"transform", {{"p", {-6, 0.5f, 2}}}},
        {"components",
         json::array({{{"type", "Rigidbody"}, {"isKinematic", true}},
                      {{"type", "CapsuleCollider"}, {"radius", 0.3f}, {"height", 1.8f}, {"center", {0, 0.9f, 0}}}})},
        {"children", json::array({{{"prefab", "characters/RagdollMan"}, {"name", "Model"}}})}};
    Node* character = scene.Build(walker);
    ASSERT_NE(character, nullptr);
    auto* ragdoll = character->Find("Model")->GetComponent<ActiveRagdoll>();
    ragdoll->SetHitVolume(true);
    const Vector3 walk{3, 0, 1};  // m/s, as a path tween moves him
    for (int i = 0; i < 10; ++i) {
        // The walk is made of plain node moves, and no velocity is set anywhere. The rig has to
        // work out 3 m/s in x and 1 m/s in z from how far it was carried per step.
        character->Translate(walk * Frame);
        scene.Step();
    }
    ASSERT_TRUE(ragdoll->BonesRide());
    ragdoll->SetMode(RagdollMode::Active);
    ragdoll->SetState(RagdollState::Dead);
    // Read before another step runs: the velocity must be handed to the bones in the SetState call
    // itself, or the body would stop dead for a moment.
    for (int i = 0; i < ragdoll->BoneCount(); ++i)
        EXPECT_LT(Vector3::Distance(ragdoll->Bone(i)->Velocity(), walk), 0.05f) << ragdoll->Bone(i)->GetNode().Name();
}

TEST_F(ActiveRagdollTest, ThrownRigKeepsFlyingWhenItDies) {
    const Vector3 throwVelocity{1, 3, 8};
    // The speed at death can come from two sources, node movement or the root's own Rigidbody, and
    // the bones must inherit the same velocity from both.
    for (bool ownBody : {false, true}) {
        SCOPED_TRACE(ownBody ? "thrown by its own Rigidbody" : "moved along by game code");
        ActiveRagdoll* ragdoll = scene.Spawn({ownBody ? 4.0f : -4.0f, 0.5f, 2});
        Node& root = ragdoll->GetNode();
        Rigidbody* rootBody = nullptr;
        if (ownBody) {
            auto* capsule = root.AddComponent<Engine::CapsuleCollider>();
            capsule->SetRadius(0.3f);
            capsule->SetHeight(1.8f);
            capsule->SetCenter({0, 0.9f, 0});
            rootBody = root.AddComponent<Rigidbody>();
            rootBody->SetMass(60);
            // Without gravity the body still has exactly throwVelocity after the ten steps, so
            // both cases die at the same speed.
            rootBody->SetUseGravity(false);
            rootBody->SetVelocity(throwVelocity);
        }
        for (int i = 0; i < 10; ++i) {
            if (!ownBody) root.Translate(throwVelocity * Frame);
            scene.Step();
        }
        ragdoll->SetMode(RagdollMode::Active);
        ragdoll->SetState(RagdollState::Dead);
        const Vector3 start = ragdoll->RootBone()->GetNode().Position();
        for (int i = 0; i < ragdoll->BoneCount(); ++i)
            EXPECT_LT(Vector3::Distance(ragdoll->Bone(i)->Velocity(), throwVelocity), 0.05f) << ragdoll->Bone(i)->GetNode().Name();
        if (rootBody) {
            EXPECT_TRUE(rootBody->IsKinematic()) << "the root follows the pelvis, not its own body";
        }

        scene.Step(10);
        const float t = 10 * Frame;
        // Free flight: start + v t + ½ g t². The engine moves each step by the velocity that step
        // ends with, so ten steps drop 55 g Frame² where the formula gives 50, and the 0.05
        // tolerance has to cover that difference.
        const Vector3 expected = start + throwVelocity * t + Vector3{0, -9.81f, 0} * (0.5f * t * t);
        EXPECT_LT(Vector3::Distance(ragdoll->RootBone()->GetNode().Position(), expected), 0.05f);
        // In the air nothing limits the root, so it keeps its full standing distance of 1 below
        // the pelvis instead of being lifted as it is near the floor.
        EXPECT_LT(Vector3::Distance(root.Position() - ragdoll->RootBone()->GetNode().Position(),
                                    Vector3{0, -1, 0}),
                  0.01f);
    }
}

TEST_F(ActiveRagdollTest, FrozenHoldsThePose) {
    for (bool dead : {false, true}) {
        SCOPED_TRACE(dead ? "frozen mid-fall" : "frozen alive");
        ActiveRagdoll* ragdoll = scene.Spawn({dead ? 3.0f : -3.0f, 0, 5});
        if (dead) ragdoll->SetState(RagdollState::Dead);
        // Enough steps for the dead rig to be moving when it is frozen, and for the living one to
        // be in its clip. Freezing must stop both the fall and the animation.
        scene.Step(15);
        const std::vector<BonePose> before = PoseOf(*ragdoll);
        const Vector3 rootBefore = ragdoll->GetNode().Position();
        ragdoll->SetState(RagdollState::Frozen);
        EXPECT_EQ(ragdoll->Drive(), RagdollDrive::Held);
        scene.Step(60);
        const std::vector<BonePose> after = PoseOf(*ragdoll);
        for (size_t i = 0; i < before.size(); ++i) {
            EXPECT_TRUE(ragdoll->Bone(static_cast<int>(i))->IsKinematic());
            EXPECT_LT(Vector3::Distance(before[i].Position, after[i].Position), 1e-5f);
            EXPECT_LT(Quaternion::Angle(before[i].Rotation, after[i].Rotation), 1e-3f);
        }
        // Compared exactly, unlike the bones: freezing gives no reason to write the root's
        // position again, not even with a rounding error.
        EXPECT_EQ(ragdoll->GetNode().Position(), rootBefore);
    }
}

// One change made to a body that is already falling. Change is a plain function pointer, so the
// lambdas can't capture anything. StillFalling tells whether the bones stay simulated afterwards
// or must stop where they are.
struct AfterDeathCase {
    const char* Name;
    void (*Change)(ActiveRagdoll&);
    bool StillFalling;
};

TEST_F(ActiveRagdollTest, ChangesAfterDeathNeverMoveTheBody) {
    const AfterDeathCase cases[] = {
        {"frozen", [](ActiveRagdoll& r) { r.SetState(RagdollState::Frozen); }, false},
        {"disabled", [](ActiveRagdoll& r) { r.SetMode(RagdollMode::Disabled); }, false},
        {"mode active", [](ActiveRagdoll& r) { r.SetMode(RagdollMode::Active); }, true},
        {"frozen then dead again", [](ActiveRagdoll& r) {
             r.SetState(RagdollState::Frozen);
             r.SetState(RagdollState::Dead);
         }, true},
    };
    float x = -6;
    for (const AfterDeathCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // x grows by 3 before each use, giving -3, 0, 3 and 6, so the bodies in the shared scene
        // don't touch.
        ActiveRagdoll* ragdoll = scene.Spawn({x += 3, 0, 5});
        ragdoll->SetState(RagdollState::Dead);  // in Kinematic mode, as a blast kills
        scene.Step(15);
        std::vector<BonePose> previous = PoseOf(*ragdoll);
        c.Change(*ragdoll);
        EXPECT_EQ(LargestMove(previous, PoseOf(*ragdoll)), 0) << "nothing moves in the call";
        // Every move a bone makes is one its velocity explains (a step moves the centre of mass by the
        // velocity it ends with, less what an impact cuts short): a snap to another pose is not.
        float largest = 0;
        float unexplained = 0;
        for (int i = 0; i < 60; ++i) {
            std::vector<Vector3> centres;
            for (int b = 0; b < ragdoll->BoneCount(); ++b) centres.push_back(ragdoll->Bone(b)->WorldCenterOfMass());
            scene.Step();
            const std::vector<BonePose> now = PoseOf(*ragdoll);
            for (size_t b = 0; b < now.size(); ++b) {
                const Rigidbody* bone = ragdoll->Bone(static_cast<int>(b));
                // The centre of mass is used, not the node's origin, because a tumbling bone
                // swings its origin around without any change in velocity. A bone falling at 2 m/s
                // moves 2 × Frame and leaves nothing unexplained, while a 0.3 snap at that speed
                // leaves about 0.3.
                const Vector3 step = bone->WorldCenterOfMass() - centres[b];
                largest = std::max(largest, Vector3::Distance(previous[b].Position, now[b].Position));
                unexplained = std::max(unexplained, Vector3::Distance(step, bone->Velocity() * Frame));
            }
            previous = now;
        }
        if (c.StillFalling) {
            EXPECT_LT(unexplained, 0.05f);
        } else {
            EXPECT_EQ(largest, 0);
        }
    }
}

/// Every node back on the default layer, as a rig whose data never named a layer.
void ClearLayers(Node& node) {
    // Has the signature Spawn expects for `prepare`, so it runs before the rig starts and reads
    // its layers.
    node.SetLayer(0);
    for (size_t i = 0; i < node.ChildCount(); ++i) ClearLayers(*node.Child(i));
}

TEST_F(ActiveRagdollTest, RaysPassThroughLimbsAliveAndDead) {
    ActiveRagdoll* ragdoll = scene.Spawn({0, 0, 5}, &ClearLayers);
    Node& root = ragdoll->GetNode();
    const Vector3 chestHeight{0, 1.3f, 0};
    Engine::RaycastHit hit;
    // First proves that the ray meets the chest when all layers are asked for. Without this, the
    // miss with the default mask below could come from bad aim.
    ASSERT_TRUE(Engine::Physics::Raycast(chestHeight, {0, 0, 1}, hit, 20, Engine::Physics::AllLayers));
    EXPECT_EQ(hit.Collider->GetNode().Name(), "Chest") << "the ray does cross the chest";
    EXPECT_FALSE(Engine::Physics::Raycast(chestHeight, {0, 0, 1}, hit, 20)) << "but a tap ray skips it";

    auto* capsule = root.AddComponent<Engine::CapsuleCollider>();
    capsule->SetRadius(0.3f);
    capsule->SetHeight(1.8f);
    capsule->SetCenter({0, 0.9f, 0});
    ASSERT_TRUE(Engine::Physics::Raycast(chestHeight, {0, 0, 1}, hit, 20));
    EXPECT_EQ(hit.Collider, capsule) << "the tap finds the character's own capsule";

    // Turned off so that neither the falling limbs nor the downward rays meet the capsule.
    capsule->SetEnabled(false);
    ragdoll->SetState(RagdollState::Dead);
    scene.Step(200);
    for (int i = 0; i < ragdoll->BoneCount(); ++i) {
        const Vector3 limb = ragdoll->Bone(i)->WorldCenterOfMass();
        // Starts 3 above the limb and points straight down, so the limb lies between the ray's
        // start and the floor. Hitting the floor proves the ray went through it.
        ASSERT_TRUE(Engine::Physics::Raycast(limb + Vector3{0, 3, 0}, {0, -1, 0}, hit, 10));
        EXPECT_EQ(hit.Collider->GetNode().Name(), "Floor") << ragdoll->Bone(i)->GetNode().Name();
    }
}

TEST_F(ActiveRagdollTest, MuscledRigStandsAndRecoversFromAHit) {
    ActiveRagdoll* ragdoll = scene.Spawn({0, 0, 5});
    ragdoll->SetMode(RagdollMode::Active);
    EXPECT_EQ(ragdoll->Drive(), RagdollDrive::Muscled);
    Node& root = ragdoll->GetNode();
    Node* head = root.Find("Skins/Pelvis/Chest/Head");
    // Gives the muscles time to settle under gravity before the standing height and the head
    // position are taken as the reference.
    scene.Step(100);
    EXPECT_NEAR(ragdoll->RootBone()->GetNode().Position().y, 1.0f, 0.1f) << "standing";
    EXPECT_GT(head->Position().y, 1.45f);
    EXPECT_FALSE(ragdoll->RootBone()->IsKinematic());

    const Vector3 headBefore = head->Position();
    root.Find("Skins/Pelvis/Chest")->GetComponent<Rigidbody>()->AddForce({0, 0, 5}, ForceMode::VelocityChange);
    scene.Step(6);
    EXPECT_GT(Vector3::Distance(head->Position(), headBefore), 0.05f) << "the hit shows";
    scene.Step(150);
    EXPECT_LT(Vector3::Distance(head->Position(), headBefore), 0.1f) << "and the muscles bring it back";
}

// A single awake bone makes this false. A rig without bones counts as asleep.
bool AllBonesSleep(const ActiveRagdoll& ragdoll) {
    for (int i = 0; i < ragdoll.BoneCount(); ++i)
        if (!ragdoll.Bone(i)->IsSleeping()) return false;
    return true;
}

// A dead body on the floor leaves the solver long before the physics engine's own two seconds of rest
// would put it to sleep, and comes back when something pushes it.
TEST_F(ActiveRagdollTest, DeadBodySleepsSoonAfterItLandsAndAPushWakesIt) {
    ActiveRagdoll* ragdoll = scene.Spawn();
    ragdoll->SetState(RagdollState::Dead);
    // LateSettleAfter converted to steps, with the fraction cut off. The 25 extra steps in the
    // loop leave room for that rounding and for the sleep to take effect.
    const int lateSteps = static_cast<int>(Engine::RagdollRig::LateSettleAfter / Frame);
    int asleepAt = -1;
    for (int i = 0; i < lateSteps + 25 && asleepAt < 0; ++i) {
        scene.Step();
        if (AllBonesSleep(*ragdoll)) asleepAt = i;
    }
    ASSERT_GE(asleepAt, 0) << "still awake " << (lateSteps + 25) * Frame << " s after the death";
    EXPECT_LT(ragdoll->RootBone()->GetNode().Position().y, 0.4f) << "asleep on the floor, not in the air";
    const Vector3 lying = ragdoll->RootBone()->GetNode().Position();

    // Only the pelvis is pushed; the joints have to drag the other bones along.
    ragdoll->RootBone()->AddForce({0, 4, 0}, ForceMode::VelocityChange);
    scene.Step();
    EXPECT_FALSE(ragdoll->RootBone()->IsSleeping());
    scene.Step(5);
    EXPECT_GT(ragdoll->RootBone()->GetNode().Position().y, lying.y + 0.05f) << "the push moved the body";
}

// Sleeping is for bodies at rest: one that dies high up falls all the way down first, late rule or not.
TEST_F(ActiveRagdollTest, DeadBodyFallingFromHighUpLandsBeforeItSleeps) {
    // Falling 30 m takes about 2.5 s without drag, long enough to tell a rule based on time since
    // death from one that also asks whether the body is at rest.
    ActiveRagdoll* ragdoll = scene.Spawn({0, 30, 5});
    ragdoll->SetState(RagdollState::Dead);
    for (int i = 0; i < 200; ++i) {
        scene.Step();
        const float height = ragdoll->RootBone()->GetNode().Position().y;
        // Below 1 m the body may already be lying down, where sleeping is allowed, so sleep is
        // ruled out only above that height.
        if (height > 1.0f) {
            ASSERT_FALSE(AllBonesSleep(*ragdoll)) << "asleep at " << height << " m, step " << i;
        }
    }
    EXPECT_LT(ragdoll->RootBone()->GetNode().Position().y, 0.4f);
}

TEST_F(ActiveRagdollTest, StepsAllocateNothingOnceSettled) {
    if (!Testing::AllocationCountingWorks()) GTEST_SKIP() << "allocations are not counted in this build (ASan)";
    ActiveRagdoll* standing = scene.Spawn({-3, 0, 5});
    standing->SetMode(RagdollMode::Active);
    ActiveRagdoll* fallen = scene.Spawn({3, 0, 5});
    fallen->SetState(RagdollState::Dead);
    // Lets buffers grow to their working size and the fallen body come to rest. One rig stands on
    // muscles and one lies dead, so both paths are measured.
    scene.Step(300);
    // Nothing but the 60 steps may stand between the two reads of the counter, since it counts
    // allocations from anywhere.
    const long long before = Testing::AllocationCount.load();
    scene.Step(60);
    EXPECT_EQ(Testing::AllocationCount.load() - before, 0);
}

// Written without the fixture because each run needs a new world; one shared scene would start the
// second run with the first body in it. The log echo is therefore switched by hand.
TEST(ActiveRagdollDeterminism, TheSameDeathTwiceEndsTheSame) {
    Engine::Log::SetEcho(false);
    std::vector<BonePose> runs[2];
    for (std::vector<BonePose>& run : runs) {
        RigScene scene;
        ActiveRagdoll* ragdoll = scene.Spawn({0, 0.3f, 5});
        scene.Step(5);
        ragdoll->SetMode(RagdollMode::Active);
        ragdoll->SetState(RagdollState::Dead);
        ragdoll->AddForce({2, 1, 6}, ForceMode::VelocityChange);
        scene.Step(120);
        run = PoseOf(*ragdoll);
    }
    ASSERT_EQ(runs[0].size(), runs[1].size());
    for (size_t i = 0; i < runs[0].size(); ++i) {
        // No tolerance: the same inputs must give the same numbers. All four rotation components
        // are compared, so even q and -q, which turn a bone the same way, would count as
        // different.
        EXPECT_EQ(runs[0][i].Position, runs[1][i].Position);
        const Quaternion& a = runs[0][i].Rotation;
        const Quaternion& b = runs[1][i].Rotation;
        EXPECT_TRUE(a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w) << "bone " << i;
    }
    Engine::Log::SetEcho(true);
}

TEST_F(ActiveRagdollTest, RigWithoutBonesLeavesTheCharacterAlone) {
    Node* character = scene.world.ActiveScene().CreateNode("Character");
    character->SetPosition({0, 5, 0});
    character->AddComponent<Engine::CapsuleCollider>();
    Rigidbody* body = character->AddComponent<Rigidbody>();
    auto* animator = character->AddComponent<Engine::Animator>();
    Node* model = scene.world.ActiveScene().CreateNode("Model", character);
    // A rig on a node without bones has nothing to drive, though a character with a body and an
    // animator stands above it. It must not take those over when its state changes.
    auto* ragdoll = model->AddComponent<ActiveRagdoll>();
    scene.Step(1);
    ragdoll->SetState(RagdollState::Dead);
    ragdoll->SetState(RagdollState::Frozen);
    EXPECT_EQ(ragdoll->BoneCount(), 0);
    // With bones, death makes the character's body kinematic so that the pelvis can lead it. Here
    // no pelvis exists, and doing so would leave the character hanging in the air.
    EXPECT_FALSE(body->IsKinematic()) << "a thrown body stays the game's";
    EXPECT_TRUE(animator->Enabled());
    scene.Step(5);
    EXPECT_LT(character->Position().y, 4.95f) << "still falling under its own body";
}

TEST_F(ActiveRagdollTest, RigDestroyedMidFallLeavesNothingBehind) {
    ActiveRagdoll* ragdoll = scene.Spawn({0, 0, 5});
    ragdoll->SetState(RagdollState::Dead);
    scene.Step(10);
    auto& physics = scene.world.GetSystem<Engine::PhysicsWorld>();
    scene.world.Destroy(&ragdoll->GetNode());
    scene.Step(10);
    // Zero is right although the floor is still there: it has a collider but no Rigidbody, so the
    // bones were the only bodies.
    EXPECT_EQ(physics.BodyCount(), 0);
    EXPECT_EQ(physics.LinkedJointCount(), 0);
}

}  // namespace
