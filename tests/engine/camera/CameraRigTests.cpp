// CameraRigTests.cpp -- shot choice by priority, blends between shots, fallbacks and the driven camera's rays.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/camera/CameraBrain.h"
#include "engine/camera/CameraComponents.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/log/Log.h"
#include "engine/math/MathAssertions.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderComponents.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/World.h"
#include "support/AllocationCounter.h"

namespace Engine {
namespace {

using MathTest::Near;
using MathTest::SameRotation;

// Steps a real World frame by frame and checks where a camera driven by a CameraBrain ends up. The
// fixture owns the world and puts one Camera and one CameraBrain on a node; each test adds
// VirtualCamera nodes, changes their priority, state or pose, steps, and then compares the real
// camera with a Shot. Changes are judged only after a Step, because the brain works during world
// frames. Blend progress is counted in frames, so the frame length, the default blend time and the
// frame constant below must stay in agreement.
constexpr float FrameSeconds = 1.0f / 60;
// An absolute limit used for positions and for the field of view; rotations get their own limit in
// ShowsShot.
constexpr float Tolerance = 1e-3f;
// Must match CameraBrain::DefaultBlendTime and stay even, since the tests stop at exactly half of
// it (15 frames).
constexpr int FramesPerDefaultBlend = 30;  // 0.5 s at 60 frames a second

// A full camera pose: Euler angles and field of view are in degrees. It serves both as the input
// of MakeShot and as the expected result of ShowsShot.
struct Shot {
    Vector3 Position;
    Vector3 Euler;
    float FieldOfView;
};

/// Where the player stands and where the shop is framed from: apart in position, heading and zoom.
const Shot PlayerShot{{0, 1.6f, 0}, {0, 0, 0}, 60};
// Halfway between the two shots lies position (4, 2.3, -2) with field of view 50, a value the
// screen ray test writes out by hand.
const Shot ShopShot{{8, 3, -4}, {20, 90, 0}, 40};

/// A real camera with a brain, and helpers to place virtual cameras and step whole frames.
class CameraRigTest : public ::testing::Test {
protected:
    // No virtual camera exists yet, so the first Step after a MakeShot is the first time the brain
    // has anything to show.
    void SetUp() override {
        Log::SetEcho(false);
        Node* node = world.ActiveScene().CreateNode("MainCamera");
        camera = node->AddComponent<Camera>();
        brain = node->AddComponent<CameraBrain>();
    }

    // Creation order matters to callers: among equal priorities the shot enabled later wins. The
    // scene owns the node, so the returned pointer must not be used once that node or a parent of
    // it is destroyed.
    VirtualCamera* MakeShot(const char* name, const Shot& shot, int priority, Node* parent = nullptr) {
        Node* node = world.ActiveScene().CreateNode(name, parent);
        node->SetPosition(shot.Position);
        node->SetEulerAngles(shot.Euler);
        auto* virtualCamera = node->AddComponent<VirtualCamera>();
        virtualCamera->SetPriority(priority);
        virtualCamera->SetFieldOfView(shot.FieldOfView);
        return virtualCamera;
    }

    // Each frame gets the same fixed time, so N steps advance a blend by exactly N/60 s whatever
    // the machine's speed.
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) world.Frame(FrameSeconds);
    }

    // Reads through `camera`, so neither this nor the Shows helpers may be called after the
    // MainCamera node is destroyed.
    Node& CameraNode() const { return camera->GetNode(); }

    /// The real camera sits exactly on `shot`.
    testing::AssertionResult ShowsShot(const Shot& shot) const {
        if (!Near(CameraNode().Position(), shot.Position, Tolerance)) return testing::AssertionFailure() << "position";
        // Rotations are compared as rotations and not as Euler angles, because different angle
        // triples can describe the same heading.
        if (!SameRotation(CameraNode().Rotation(), Quaternion::Euler(shot.Euler), 0.01f))
            return testing::AssertionFailure() << "rotation";
        if (std::abs(camera->FieldOfView() - shot.FieldOfView) > Tolerance)
            return testing::AssertionFailure() << "field of view " << camera->FieldOfView() << ", wanted " << shot.FieldOfView;
        return testing::AssertionSuccess();
    }

    /// The real camera sits at fraction `eased` of the way from `from` to `to`.
    testing::AssertionResult ShowsBetween(const Shot& from, const Shot& to, float eased) const {
        // `eased` is the fraction after easing, so a caller must apply SmoothStep to the time
        // fraction itself. Rotation takes the Slerp path and is turned back into Euler angles only
        // because a Shot stores them that way.
        const Shot expected{Vector3::Lerp(from.Position, to.Position, eased),
                            Quaternion::Slerp(Quaternion::Euler(from.Euler), Quaternion::Euler(to.Euler), eased).EulerAngles(),
                            Mathf::Lerp(from.FieldOfView, to.FieldOfView, eased)};
        return ShowsShot(expected);
    }

    World world;
    // Borrowed from the node that `world` owns; both pointers dangle if a test destroys that node.
    Camera* camera = nullptr;
    CameraBrain* brain = nullptr;
};

TEST_F(CameraRigTest, TheHighestPriorityIsShownAndTheFirstShotIsACut) {
    MakeShot("Low", PlayerShot, 5);
    // The winner is created between the other two, so picking the first or the last created shot
    // would fail here.
    VirtualCamera* high = MakeShot("High", ShopShot, 20);
    MakeShot("Middle", PlayerShot, 10);
    Step();
    EXPECT_EQ(brain->ActiveCamera(), high);
    EXPECT_FALSE(brain->IsBlending());
    EXPECT_TRUE(ShowsShot(ShopShot));
}

TEST_F(CameraRigTest, TiesGoToTheCameraEnabledOrReprioritisedLast) {
    VirtualCamera* first = MakeShot("First", PlayerShot, 10);
    VirtualCamera* second = MakeShot("Second", ShopShot, 10);
    brain->SetBlendTime(0);
    Step();
    EXPECT_EQ(brain->ActiveCamera(), second) << "enabled later";

    // Both calls fall between two frames, so being enabled again must count even though no frame
    // saw the camera disabled.
    first->SetEnabled(false);
    first->SetEnabled(true);
    Step();
    EXPECT_EQ(brain->ActiveCamera(), first) << "enabled again";

    // The priority ends where it began, at 10, yet the change itself makes this camera the most
    // recent of the tie.
    second->SetPriority(11);
    second->SetPriority(10);
    Step();
    EXPECT_EQ(brain->ActiveCamera(), second) << "its priority changed last";

    first->SetPriority(10);
    Step();
    EXPECT_EQ(brain->ActiveCamera(), second) << "setting the same priority is no change";
}

TEST_F(CameraRigTest, RaisingAShotToFifteenBlendsThereAndBackToZeroBlendsBack) {
    MakeShot("Player", PlayerShot, 10);
    VirtualCamera* shop = MakeShot("Shop", ShopShot, 0);
    Step();
    ASSERT_TRUE(ShowsShot(PlayerShot));

    struct Leg {
        const char* Name;
        int Priority;
        const Shot& From;
        const Shot& To;
    };
    // The second leg starts from the pose where the first one landed, so the order of the legs
    // matters.
    const Leg legs[] = {{"to the shop", 15, PlayerShot, ShopShot}, {"back to the player", 0, ShopShot, PlayerShot}};
    for (const Leg& leg : legs) {
        SCOPED_TRACE(leg.Name);
        shop->SetPriority(leg.Priority);
        Step(6);  // a fifth of the blend: ease-in keeps it behind a linear move
        EXPECT_TRUE(brain->IsBlending());
        // 6 of 30 frames is 0.2 in time, and SmoothStep turns that into 3 * 0.04 - 2 * 0.008 =
        // 0.104 of the way.
        EXPECT_TRUE(ShowsBetween(leg.From, leg.To, Mathf::SmoothStep(0, 1, 0.2f)));
        // Nine more frames make 15 of 30, where SmoothStep(0.5) is 0.5 again and easing no longer
        // shows.
        Step(FramesPerDefaultBlend / 2 - 6);
        EXPECT_TRUE(ShowsBetween(leg.From, leg.To, 0.5f)) << "halfway in time is halfway in pose";
        Step(FramesPerDefaultBlend / 2 - 1);
        EXPECT_TRUE(brain->IsBlending()) << "one frame short of the blend time";
        // At frame 29 the eased remainder is about 0.0033, which leaves x some 0.026 short of the
        // target over 8 units, well beyond Tolerance.
        EXPECT_FALSE(ShowsShot(leg.To));
        Step();
        EXPECT_FALSE(brain->IsBlending());
        EXPECT_TRUE(ShowsShot(leg.To));
    }
}

TEST_F(CameraRigTest, ABlendLandsWhereTheNewShotIsNowAndThenFollowsIt) {
    MakeShot("Player", PlayerShot, 10);
    VirtualCamera* shop = MakeShot("Shop", ShopShot, 0);
    Step();
    shop->SetPriority(15);
    Step(FramesPerDefaultBlend / 2);
    // Moved while the blend is half done: the blend must read its target every frame, since a
    // target stored at the start would land on ShopShot.
    const Shot moved{{-3, 5, 9}, {0, -30, 0}, 35};
    shop->GetNode().SetPosition(moved.Position);
    shop->GetNode().SetEulerAngles(moved.Euler);
    shop->SetFieldOfView(moved.FieldOfView);
    Step(FramesPerDefaultBlend / 2);
    EXPECT_TRUE(ShowsShot(moved));

    shop->GetNode().SetPosition({1, 2, 3});
    Step();
    EXPECT_TRUE(Near(CameraNode().Position(), {1, 2, 3}, Tolerance)) << "the live shot is followed every frame";
}

TEST_F(CameraRigTest, AChangeMidBlendStartsFromThePoseReachedSoFar) {
    MakeShot("Player", PlayerShot, 10);
    VirtualCamera* shop = MakeShot("Shop", ShopShot, 0);
    const Shot closeUpShot{{0, 1, 2}, {-40, 180, 0}, 30};
    VirtualCamera* closeUp = MakeShot("CloseUp", closeUpShot, 0);
    Step();
    shop->SetPriority(15);
    Step(FramesPerDefaultBlend / 2);
    // Captured from the real camera before the target changes; this is the pose the second blend
    // has to start from.
    const Shot reached{CameraNode().Position(), CameraNode().EulerAngles(), camera->FieldOfView()};

    closeUp->SetPriority(20);
    Step();
    EXPECT_EQ(brain->ActiveCamera(), closeUp);
    EXPECT_TRUE(brain->IsBlending());
    // The first frame of the new blend covers about 0.0033 of some 5.8 units, roughly 0.02, so the
    // limit of 0.05 leaves room for the motion but not for a jump.
    EXPECT_LT((CameraNode().Position() - reached.Position).Magnitude(), 0.05f) << "no jump when the target changes";
    // With the frame already taken this makes 15, half of a full new blend: the interrupted
    // blend's elapsed time is not carried over.
    Step(FramesPerDefaultBlend / 2 - 1);
    EXPECT_TRUE(ShowsBetween(reached, closeUpShot, 0.5f)) << "the new blend runs from the pose reached";
    Step(FramesPerDefaultBlend / 2);
    EXPECT_FALSE(brain->IsBlending());
    EXPECT_TRUE(ShowsShot(closeUpShot));
}

TEST_F(CameraRigTest, DisabledAndInactiveShotsAreSkippedUntilTheyComeBack) {
    // Plain function pointers are enough because none of the lambdas captures anything.
    struct Case {
        const char* Name;
        void (*Hide)(VirtualCamera&, Node& parent);
        void (*Show)(VirtualCamera&, Node& parent);
    };
    const Case cases[] = {
        {"component disabled", [](VirtualCamera& c, Node&) { c.SetEnabled(false); },
         [](VirtualCamera& c, Node&) { c.SetEnabled(true); }},
        {"node inactive", [](VirtualCamera& c, Node&) { c.GetNode().SetActive(false); },
         [](VirtualCamera& c, Node&) { c.GetNode().SetActive(true); }},
        {"parent inactive", [](VirtualCamera&, Node& p) { p.SetActive(false); }, [](VirtualCamera&, Node& p) { p.SetActive(true); }},
    };
    MakeShot("Player", PlayerShot, 10);
    // With no blend, a single Step is enough to compare the pose after each switch.
    brain->SetBlendTime(0);
    for (const Case& test : cases) {
        SCOPED_TRACE(test.Name);
        Node* parent = world.ActiveScene().CreateNode("ShopRig");
        VirtualCamera* shop = MakeShot("Shop", ShopShot, 15, parent);
        // Hidden before the first Step, so the brain meets the shot for the first time while it
        // cannot be chosen.
        test.Hide(*shop, *parent);
        Step();
        EXPECT_NE(brain->ActiveCamera(), shop);
        EXPECT_TRUE(ShowsShot(PlayerShot));
        test.Show(*shop, *parent);
        Step();
        EXPECT_EQ(brain->ActiveCamera(), shop);
        EXPECT_TRUE(ShowsShot(ShopShot));
        // Takes the child shot along with the parent, so the next case starts with Player as the
        // only candidate.
        world.Destroy(parent);
        Step();
    }
}

TEST_F(CameraRigTest, DestroyingTheLiveShotFallsBackAndLosingEveryShotHoldsThePose) {
    VirtualCamera* player = MakeShot("Player", PlayerShot, 10);
    VirtualCamera* shop = MakeShot("Shop", ShopShot, 15);
    Step();
    ASSERT_EQ(brain->ActiveCamera(), shop);

    world.Destroy(&shop->GetNode());
    // The blend back must already be running after these two frames but cannot be over, as it
    // needs 30.
    Step(2);
    EXPECT_EQ(brain->ActiveCamera(), player);
    EXPECT_TRUE(brain->IsBlending()) << "falling back is a change of shot like any other";
    // A full blend length on top of the two frames already taken, so the landing does not depend
    // on which of them started the blend.
    Step(FramesPerDefaultBlend);
    EXPECT_TRUE(ShowsShot(PlayerShot));

    world.Destroy(&player->GetNode());
    Step(2);
    EXPECT_EQ(brain->ActiveCamera(), nullptr);
    EXPECT_FALSE(brain->IsBlending());
    EXPECT_TRUE(ShowsShot(PlayerShot));

    // Priority 0 is enough, because no other shot is left to compete.
    MakeShot("Late", ShopShot, 0);
    Step();
    EXPECT_TRUE(brain->IsBlending()) << "after the first shot, a new one is blended to from the held pose";
    Step(FramesPerDefaultBlend);
    EXPECT_TRUE(ShowsShot(ShopShot));
}

TEST_F(CameraRigTest, ZeroBlendTimeCutsAndANegativeOneIsRefused) {
    MakeShot("Player", PlayerShot, 10);
    VirtualCamera* shop = MakeShot("Shop", ShopShot, 0);
    Step();
    brain->SetBlendTime(-1);
    // The refused value leaves the default in place and is not clamped to zero; this must be
    // checked before the valid zero is set below.
    EXPECT_FLOAT_EQ(brain->BlendTime(), CameraBrain::DefaultBlendTime);
    brain->SetBlendTime(0);
    shop->SetPriority(15);
    Step();
    EXPECT_FALSE(brain->IsBlending());
    EXPECT_TRUE(ShowsShot(ShopShot));
}

TEST_F(CameraRigTest, BlendsRunOnUnscaledTimeSoAPausedGameStillArrives) {
    MakeShot("Player", PlayerShot, 10);
    VirtualCamera* shop = MakeShot("Shop", ShopShot, 0);
    Step();
    // World::Frame still receives FrameSeconds; only scaled time stands still, so a blend counting
    // scaled time would never move.
    world.GetTime().SetTimeScale(0);
    shop->SetPriority(15);
    Step(FramesPerDefaultBlend / 2);
    EXPECT_TRUE(ShowsBetween(PlayerShot, ShopShot, 0.5f));
    Step(FramesPerDefaultBlend / 2);
    EXPECT_TRUE(ShowsShot(ShopShot));
}

TEST_F(CameraRigTest, ScreenRaysOfTheRealCameraFollowTheBlendedPose) {
    MakeShot("Player", PlayerShot, 10);
    VirtualCamera* shop = MakeShot("Shop", ShopShot, 0);
    Step();
    shop->SetPriority(15);
    Step(FramesPerDefaultBlend / 2);

    // A plain camera placed by hand at the halfway pose must see the same rays.
    Node* reference = world.ActiveScene().CreateNode("Reference");
    reference->SetPositionAndRotation(Vector3::Lerp(PlayerShot.Position, ShopShot.Position, 0.5f),
                                      Quaternion::Slerp(Quaternion::Euler(PlayerShot.Euler), Quaternion::Euler(ShopShot.Euler), 0.5f));
    auto* expected = reference->AddComponent<Camera>();
    // Halfway between 60 and 40.
    expected->SetFieldOfView(50);
    const Vector2 pixels[] = {{270, 480}, {0, 0}, {540, 960}, {100, 700}};
    for (const Vector2& pixel : pixels) {
        SCOPED_TRACE(testing::Message() << "pixel " << pixel.x << ", " << pixel.y);
        // Both rays go through the same Camera code, so a difference can come only from the pose
        // or field of view the brain has set.
        const Ray actualRay = camera->ScreenPointToRay(pixel);
        const Ray expectedRay = expected->ScreenPointToRay(pixel);
        EXPECT_TRUE(Near(actualRay.Origin, expectedRay.Origin, Tolerance));
        EXPECT_TRUE(Near(actualRay.Direction, expectedRay.Direction, Tolerance));
    }
    // Ten units along the shop shot's own Z axis; this checks the opposite mapping, from world to
    // screen.
    const Vector3 shopFront = ShopShot.Position + Quaternion::Euler(ShopShot.Euler) * Vector3{0, 0, 10};
    EXPECT_TRUE(Near(camera->WorldToScreenPoint(shopFront), expected->WorldToScreenPoint(shopFront), 0.01f));
}

TEST_F(CameraRigTest, FramesThatBlendAndSwitchShotsAllocateNothing) {
    if (!Testing::AllocationCountingWorks()) GTEST_SKIP() << "allocations are not counted in this build (ASan)";
    MakeShot("Player", PlayerShot, 10);
    VirtualCamera* shop = MakeShot("Shop", ShopShot, 0);
    // Lets the first choice of a shot and any one-time setup happen before the counter is read.
    Step(2);
    const long long before = Testing::AllocationCount.load();
    shop->SetPriority(15);
    Step(FramesPerDefaultBlend / 2);
    // Reverses the blend halfway, so the measured frames include an interrupted blend as well as a
    // completed one.
    shop->SetPriority(0);
    Step(FramesPerDefaultBlend);
    shop->SetEnabled(false);
    shop->SetEnabled(true);
    Step(3);
    EXPECT_EQ(Testing::AllocationCount.load() - before, 0);
}

TEST_F(CameraRigTest, OutOfRangeFieldsOfViewAreRefused) {
    VirtualCamera* shot = MakeShot("Player", PlayerShot, 10);
    // The limits 0 and 180 are refused themselves, and each refusal keeps the earlier value of 60.
    for (float degrees : {0.0f, -10.0f, 180.0f, 200.0f}) {
        shot->SetFieldOfView(degrees);
        EXPECT_FLOAT_EQ(shot->FieldOfView(), PlayerShot.FieldOfView) << degrees;
    }
}

TEST_F(CameraRigTest, ARigBuiltFromDataChoosesByItsAuthoredPriorities) {
    ComponentRegistry registry;
    RegisterRenderComponents(registry);
    // Both sets are registered before the load because the JSON names its components by type.
    RegisterCameraComponents(registry);
    Resources resources{"unused-data-root"};
    SceneLoader loader{registry, resources};
    std::string error;
    auto rig = loader.BuildNodeFromJson(nlohmann::json::parse(R"({ "name": "Rig", "children": [
        { "name": "Eye", "components": [ { "type": "Camera" }, { "type": "CameraBrain", "blendTime": 0.25 } ] },
        { "name": "Player", "transform": { "p": [0, 2, 0] },
          "components": [ { "type": "VirtualCamera", "priority": 10, "fieldOfView": 55 } ] },
        { "name": "Shop", "transform": { "p": [4, 2, 0] },
          "components": [ { "type": "VirtualCamera", "priority": 0, "fieldOfView": 45 } ] } ] })"),
                                        "rig fixture", error);
    ASSERT_TRUE(rig) << error;
    // Ownership moves to the scene here and `rig` is empty afterwards, so the rest goes through
    // `root`.
    Node* root = world.ActiveScene().AdoptRoot(std::move(rig));
    auto* eye = root->Find("Eye")->GetComponent<Camera>();
    auto* eyeBrain = root->Find("Eye")->GetComponent<CameraBrain>();
    EXPECT_FLOAT_EQ(eyeBrain->BlendTime(), 0.25f);

    world.Destroy(&CameraNode());  // the fixture's own brain would drive its camera the same way
    Step();
    EXPECT_TRUE(Near(eye->GetNode().Position(), {0, 2, 0}, Tolerance));
    EXPECT_FLOAT_EQ(eye->FieldOfView(), 55);

    root->Find("Shop")->GetComponent<VirtualCamera>()->SetPriority(15);
    // 15 frames at 60 a second are exactly the authored 0.25 s; with the default blend time the
    // eye would be only halfway.
    Step(15);  // 0.25 s
    EXPECT_TRUE(Near(eye->GetNode().Position(), {4, 2, 0}, Tolerance));
    EXPECT_FLOAT_EQ(eye->FieldOfView(), 45);
}

TEST_F(CameraRigTest, ABrainWithoutACameraReportsOnceAndMovesNothing) {
    Node* loose = world.ActiveScene().CreateNode("Loose");
    loose->AddComponent<CameraBrain>();
    MakeShot("Player", PlayerShot, 10);
    // Cleared after the setup, so only what the three frames report is counted.
    Log::Clear();
    Step(3);
    EXPECT_EQ(Log::RecentDiagnostics(10).size(), 1u);
    // The shot stands at height 1.6, so a brain that moved its node would show up here.
    EXPECT_TRUE(Near(loose->Position(), {0, 0, 0}, Tolerance));
}

}  // namespace
}  // namespace Engine
