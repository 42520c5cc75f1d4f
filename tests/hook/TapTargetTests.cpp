// TapTargetTests.cpp -- the larger tap target around an obstacle's body: what it catches, where the hook
// lands, and when it stops catching.
#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "hook/HookTestSupport.h"

namespace {

using Engine::Vector2;
using Engine::Vector3;
using Game::Hook::Hook;
using Game::Hook::HookPhase;
using Game::Obstacles::ObstacleBase;

constexpr float BodyRadius = 0.3f;
constexpr float TargetRadius = 1.0f;
constexpr float CentreHeight = 0.9f;

class TapTargetTest : public Testing::HookSceneTest {
protected:
    /// A man-sized obstacle standing at `feet`: a thin capsule body and, around it, the tap target.
    ObstacleBase* AddMan(const std::string& name, Vector3 feet) {
        Engine::Node* node = world.ActiveScene().CreateNode(name, &wave->GetNode());
        node->SetPosition(feet);
        auto* body = node->AddComponent<Engine::CapsuleCollider>();
        body->SetRadius(BodyRadius);
        body->SetHeight(1.8f);
        body->SetCenter({0, CentreHeight, 0});
        auto* target = node->AddComponent<Engine::CapsuleCollider>();
        target->SetIsTrigger(true);
        target->SetRadius(TargetRadius);
        target->SetHeight(2.4f);
        target->SetCenter({0, CentreHeight, 0});
        auto* obstacle = node->AddComponent<ObstacleBase>();
        obstacle->MustDead = true;
        wave->AllObstacles.emplace_back(obstacle);
        obstacle->Initialize();
        return obstacle;
    }
    Hook* Main() const { return HookAt(0); }
};

struct BesideCase {
    const char* Name;
    float Beside;  // world units from the body's axis, at its centre height
    bool Hooks;
};

class TapBesideTest : public TapTargetTest, public ::testing::WithParamInterface<BesideCase> {};

TEST_P(TapBesideTest, ATapBesideTheBodyWithinTheTargetHooksItAndTheHookLandsOnTheBody) {
    ObstacleBase* man = AddMan("Man", {0, 0, 10});
    StartWave();
    const BesideCase& tap = GetParam();
    Tap(ScreenOf({tap.Beside, CentreHeight, 10}));
    const Vector3 target = Main()->ThrowTarget();
    ASSERT_TRUE(Arrive(Main()));
    EXPECT_EQ(Main()->HookedObstacle == man, tap.Hooks);
    if (!tap.Hooks) return;
    // On the body's surface, on the side the finger was, not in the air beside it.
    const Vector3 fromAxis{target.x, 0, target.z - 10};
    EXPECT_NEAR(fromAxis.Magnitude(), BodyRadius, 0.02f) << target.x << ", " << target.z;
    EXPECT_NEAR(target.y, CentreHeight, 0.05f);
    if (tap.Beside != 0) {
        EXPECT_GT(target.x * tap.Beside, 0);
    }
    EXPECT_LT(target.z, 10) << "the side that faces the player";
}

INSTANTIATE_TEST_SUITE_P(Offsets, TapBesideTest,
                         ::testing::Values(BesideCase{"OnTheBody", 0, true}, BesideCase{"JustBesideLeft", -0.45f, true},
                                           BesideCase{"WellBesideRight", 0.9f, true},
                                           BesideCase{"OutsideTheTarget", 1.2f, false}),
                         [](const ::testing::TestParamInfo<BesideCase>& info) { return info.param.Name; });

struct FrontCase {
    const char* Name;
    void (*Change)(ObstacleBase& front);
    bool FrontCatches;
};

class FrontManTest : public TapTargetTest, public ::testing::WithParamInterface<FrontCase> {};

TEST_P(FrontManTest, OnlyAManWhoCanStillBeCaughtTakesATapMeantForHim) {
    // Beside both bodies, inside both targets, nearer the front man on screen.
    ObstacleBase* front = AddMan("Front", {0, 0, 8});
    ObstacleBase* behind = AddMan("Behind", {1.6f, 0, 12});
    StartWave();
    GetParam().Change(*front);
    Tap(ScreenOf({0.5f, CentreHeight, 8}));
    ASSERT_TRUE(Arrive(Main()));
    EXPECT_EQ(Main()->HookedObstacle, GetParam().FrontCatches ? front : behind);
}

INSTANTIATE_TEST_SUITE_P(
    FrontMan, FrontManTest,
    ::testing::Values(FrontCase{"Waiting", [](ObstacleBase&) {}, true},
                      FrontCase{"Dead", [](ObstacleBase& front) { front.Dead(); }, false},
                      FrontCase{"DraggedAlong", [](ObstacleBase& front) { front.ConnectToHook(nullptr); }, false},
                      FrontCase{"CaughtBefore", [](ObstacleBase& front) { front.Hooked(nullptr); }, false}),
    [](const ::testing::TestParamInfo<FrontCase>& info) { return info.param.Name; });

struct BetweenCase {
    const char* Name;
    Vector3 Behind;  // where the second man stands; the first stands at (0, 0, 8)
    Vector3 Through;  // a world point the tap's ray passes through
    bool FirstCatches;
};

class BetweenTest : public TapTargetTest, public ::testing::WithParamInterface<BetweenCase> {};

TEST_P(BetweenTest, ABodyUnderTheFingerWinsAndBetweenTwoTargetsTheNearerManOnScreen) {
    const BetweenCase& tap = GetParam();
    ObstacleBase* first = AddMan("First", {0, 0, 8});
    ObstacleBase* second = AddMan("Second", tap.Behind);
    StartWave();
    Tap(ScreenOf(tap.Through));
    ASSERT_TRUE(Arrive(Main()));
    EXPECT_EQ(Main()->HookedObstacle, tap.FirstCatches ? first : second);
}

INSTANTIATE_TEST_SUITE_P(
    Neighbours, BetweenTest,
    ::testing::Values(
        // Side by side at one depth: whoever the finger is nearer.
        BetweenCase{"SideBySideNearerTheFirst", {1.5f, 0, 8}, {0.6f, CentreHeight, 8}, true},
        BetweenCase{"SideBySideNearerTheSecond", {1.5f, 0, 8}, {0.9f, CentreHeight, 8}, false},
        // The front man's target is met first, but the man behind is nearer the finger on screen.
        BetweenCase{"BehindButNearerOnScreen", {1.6f, 0, 12}, {0.9f, CentreHeight, 12}, false},
        // On the body of the man behind, inside the front man's target.
        BetweenCase{"OnTheBodyBehind", {0.9f, 0, 12}, {0.72f, CentreHeight, 12}, false}),
    [](const ::testing::TestParamInfo<BetweenCase>& info) { return info.param.Name; });

TEST_F(TapTargetTest, ATriggerThatIsNoObstacleIsLookedThrough) {
    ObstacleBase* man = AddMan("Man", {0, 0, 10});
    Engine::Node* zone = AddWall("Zone", {0, 1.6f, 6}, {6, 6, 1});
    zone->GetComponent<Engine::BoxCollider>()->SetIsTrigger(true);
    StartWave();
    Tap(ScreenOf({0, CentreHeight, 10}));
    ASSERT_TRUE(Arrive(Main()));
    EXPECT_EQ(Main()->HookedObstacle, man);
}

}  // namespace
