// HookBehaviourTests.cpp -- how many ropes a level gets, which hook flies, and the forces of the swipe throw.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hook/HookTestSupport.h"

namespace {

using Engine::Vector2;
using Engine::Vector3;
using Game::Controllers::SwipeController;
using Game::Controllers::SwipeData;
using Game::Controllers::SwipeDirection;
using Game::Hook::Hook;
using Game::Hook::HookBehaviour;
using Game::Hook::HookPhase;

void ExpectNear(const Vector3& actual, const Vector3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

// --- the number of ropes ---------------------------------------------------------------------------

struct RopeCase {
    int LevelId;
    int Ropes;
};

class RopeCountTest : public Testing::HookSceneTest, public ::testing::WithParamInterface<RopeCase> {
protected:
    // gtest constructs the fixture before it calls SetUp, so the level number is already chosen
    // when any SetUp code runs.
    RopeCountTest() { levelId = GetParam().LevelId; }
};

TEST_P(RopeCountTest, TheStoredLevelNumberOpensOneTwoOrThreeRopes) {
    EXPECT_EQ(HookBehaviour::RopeCountForLevel(GetParam().LevelId), GetParam().Ropes);
    int open = 0;
    for (size_t i = 0; i < 3; ++i) {
        const Hook* hook = HookAt(i);
        // Open takes all three: the hook is free to throw, its node is switched on and its rope is
        // running. A hook with only some of them counts as closed.
        const bool isOpen = hook->IsAvailable && hook->GetNode().ActiveSelf() && hook->GetRope()->IsActiveAndEnabled();
        // Comparing by index also fixes which hooks open, from the front of the list. At level 10
        // indices 0 and 1 have to be open and index 2 closed.
        EXPECT_EQ(isOpen, static_cast<int>(i) < GetParam().Ropes) << "hook " << i + 1;
        open += isOpen;
    }
    EXPECT_EQ(open, GetParam().Ropes);
}

// The values sit on both sides of each step: 9 and 10 for the second rope, 14 and 15 for the
// third. Level 40 shows that the count stays at three.
INSTANTIATE_TEST_SUITE_P(Levels, RopeCountTest,
                         ::testing::Values(RopeCase{1, 1}, RopeCase{9, 1}, RopeCase{10, 2}, RopeCase{14, 2},
                                           RopeCase{15, 3}, RopeCase{40, 3}),
                         [](const ::testing::TestParamInfo<RopeCase>& info) {
                             return "Level" + std::to_string(info.param.LevelId);
                         });

// --- which hook flies --------------------------------------------------------------------------------

class HookBehaviourTest : public Testing::HookSceneTest {
protected:
    /// Throws through the behaviour; the handler records which hook arrived under `tag`.
    void Throw(Vector3 point, const std::string& tag) {
        // The tag is captured by value because the handler runs on arrival, long after this call
        // and its argument are gone.
        behaviour->Throw(point, [this, tag](Hook* hook) {
            arrivals.push_back(tag + "@" + hook->GetNode().Name());
        });
    }
    Vector3 Ahead(float depth) const { return HookAt(0)->GetNode().Position() + Vector3{0, 0, depth}; }

    std::vector<std::string> arrivals;
};

TEST_F(HookBehaviourTest, WithEveryOpenHookBusyAThrowDoesNothingAndNoHandlerEverRuns) {
    StartWave();
    Throw(Ahead(6), "first");
    Throw(Ahead(3), "second");
    // No frame has passed since the throws, so Ahead still measures from the same hook position. A
    // target taken over from the second throw would lie 3 units nearer.
    EXPECT_EQ(HookAt(0)->ThrowTarget().z, Ahead(6).z) << "the busy hook keeps its target";
    EXPECT_EQ(HookAt(1)->Phase(), HookPhase::Closed) << "a closed hook is never taken";
    Seconds(1);
    // A full second is enough for the first hook to land. One entry means the refused throw was
    // dropped, not queued for later.
    EXPECT_EQ(arrivals, (std::vector<std::string>{"first@Hook_1"}));
}

class ThreeRopeTest : public HookBehaviourTest {
protected:
    ThreeRopeTest() { levelId = 15; }
};

TEST_F(ThreeRopeTest, EachThrowTakesTheFirstFreeHookInListOrder) {
    StartWave();
    Throw(Ahead(6), "a");
    Throw(Ahead(6), "b");
    ASSERT_TRUE(Arrive(HookAt(1)));
    // Only the first hook is called home. The second has arrived but was never pulled, so it stays
    // busy: "c" goes back to Hook_1 and "d" has to skip to Hook_3.
    HookAt(0)->Pull();
    ASSERT_TRUE(Home(HookAt(0)));
    Throw(Ahead(6), "c");
    Throw(Ahead(6), "d");
    Seconds(1);
    EXPECT_EQ(arrivals, (std::vector<std::string>{"a@Hook_1", "b@Hook_2", "c@Hook_1", "d@Hook_3"}));
}

// --- the swipe throw ---------------------------------------------------------------------------------

TEST_F(HookBehaviourTest, ASwipeWithNothingHeldFlingsNothingStartsNoComboAndPlaysNoAnimation) {
    auto* idle = AddObstacle<Testing::ThrowRecorder>("Idle", {0, 1.6f, 10});
    StartWave();
    // The log may already hold combo lines, so the test compares counts before and after the swipe
    // instead of expecting zero.
    const int combos = CountLogLines("ComboUI => Combo Start!");
    SwipeController::swipeDir = {5, 0};
    behaviour->SwipeEvent(SwipeData{{}, {}, SwipeDirection::Right});
    EXPECT_TRUE(idle->Forces.empty());
    EXPECT_EQ(CountLogLines("ComboUI => Combo Start!"), combos);
    EXPECT_FALSE(animator->WasTriggered("pull"));
}

class TwoRopeTest : public HookBehaviourTest {
protected:
    TwoRopeTest() { levelId = 10; }
};

TEST_F(TwoRopeTest, OneSwipeFlingsEveryHeldObstacleInHookOrderEachByItsOwnDepthFactor) {
    std::vector<std::string> journal;
    auto* left = AddObstacle<Testing::ThrowRecorder>("Left", {-2, 1.6f, 10});
    auto* right = AddObstacle<Testing::ThrowRecorder>("Right", {2, 1.6f, 10});
    // Only the left obstacle gets its own depth factor. With an upward swipe the z force is twice
    // the factor, so -3 gives -6, while the right one's default gives -2.
    left->HookZ = -3;
    for (auto* obstacle : {left, right}) {
        // Both recorders write into one journal, which is how the order of the two flings can be
        // checked.
        obstacle->Journal = &journal;
        obstacle->Controller = controller;
    }
    StartWave();
    // The right one first: it goes on the main hook.
    Tap(ScreenOf({2, 1.6f, 9.5f}));
    // The first hook is still in flight here, so this tap has to take the second one.
    Tap(ScreenOf({-2, 1.6f, 9.5f}));
    ASSERT_TRUE(Arrive(HookAt(0)));
    ASSERT_TRUE(Arrive(HookAt(1)));
    ASSERT_EQ(HookAt(0)->HookedObstacle, right);
    ASSERT_EQ(HookAt(1)->HookedObstacle, left);
    // The two catches have already started combos of their own, so the counts are taken after them
    // and each fling has to add exactly one.
    const int combos = CountLogLines("ComboUI => Combo Start!");
    const int pulls = animator->TriggerCount("pull");

    SwipeController::swipeDir = {0, 4};
    // The event goes through the controller, which scales the swipe to length 5 before the
    // behaviour sees it. With x at 0 the sideways force stays 0 at any length.
    SwipeController::OnSwipe.Invoke(SwipeData{{}, {}, SwipeDirection::Up});
    EXPECT_EQ(journal, (std::vector<std::string>{"Right", "Left"}));
    ASSERT_EQ(right->Forces.size(), 1u);
    ASSERT_EQ(left->Forces.size(), 1u);
    ExpectNear(right->Forces[0], {0, 10, -2});
    ExpectNear(left->Forces[0], {0, 10, -6});
    EXPECT_EQ(CountLogLines("ComboUI => Combo Start!"), combos + 2);
    EXPECT_EQ(animator->TriggerCount("pull"), pulls + 2);
    EXPECT_EQ(HookAt(0)->Phase(), HookPhase::Returning) << "each obstacle let go of its hook";
    EXPECT_EQ(HookAt(1)->Phase(), HookPhase::Returning);
}

struct ForceCase {
    const char* Name;
    SwipeDirection Direction;
    Vector2 Swipe;  // as the controller leaves it, scaled to length 5
    float HookZ;
    Vector3 Force;
};

class SwipeForceTest : public HookBehaviourTest, public ::testing::WithParamInterface<ForceCase> {};

TEST_P(SwipeForceTest, TheForceFollowsTheSwipesDirectionItsXAndTheObstaclesDepthFactor) {
    const ForceCase& c = GetParam();
    auto* held = AddObstacle<Testing::ThrowRecorder>("Held", {0, 1.6f, 10});
    held->HookZ = c.HookZ;
    StartWave();
    // The catch is set up by hand, without a flight, so both ends of the link have to be written:
    // the hook's obstacle and the obstacle's hook.
    HookAt(0)->HookedObstacle = held;
    held->Hook = HookAt(0);
    SwipeController::swipeDir = c.Swipe;
    // This direct call bypasses the controller's scaling, so the table has to supply swipes that
    // are already about 5 long.
    behaviour->SwipeEvent(SwipeData{{}, {}, c.Direction});
    ASSERT_EQ(held->Forces.size(), 1u);
    ExpectNear(held->Forces[0], c.Force);
    EXPECT_FLOAT_EQ(HookAt(0)->GetRope()->Compliance(), 0.0f) << "the rope goes inextensible for the fling";
}

// In these rows the x force is ten times the swipe's x. Upward directions give y 10 and z twice
// HookZ, plain left and right give y -20 and z 0, downward ones give y -20 and z ten times HookZ.
// RightUpDeep: 4 * 10 = 40 and -2.5 * 2 = -5. The swipe's own y has no part in the force.
INSTANTIATE_TEST_SUITE_P(
    Forces, SwipeForceTest,
    ::testing::Values(ForceCase{"UpStraight", SwipeDirection::Up, {0, 5}, -1, {0, 10, -2}},
                      ForceCase{"LeftUp", SwipeDirection::LeftUp, {-3, 4}, -1, {-30, 10, -2}},
                      ForceCase{"RightUpDeep", SwipeDirection::RightUp, {4, 3}, -2.5f, {40, 10, -5}},
                      ForceCase{"Left", SwipeDirection::Left, {-5, 0}, -1, {-50, -20, 0}},
                      ForceCase{"Right", SwipeDirection::Right, {5, 0}, -4, {50, -20, 0}},
                      ForceCase{"Down", SwipeDirection::Down, {2, -4.58f}, -1, {20, -20, -10}},
                      ForceCase{"RightDown", SwipeDirection::RightDown, {4, -3}, -1, {40, -20, -10}},
                      ForceCase{"LeftDownShallow", SwipeDirection::LeftDown, {-4, -3}, -0.5f, {-40, -20, -5}}),
    [](const ::testing::TestParamInfo<ForceCase>& info) { return info.param.Name; });

}  // namespace
