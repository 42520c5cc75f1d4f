// TouchInteractorTests.cpp -- phase events and the two-fast-frames swipe over the pointer's touches.
#include <gtest/gtest.h>

#include <vector>

#include "engine/input/PointerInput.h"
#include "engine/log/Log.h"
#include "engine/scene/World.h"
#include "hook/touch/TouchInteractor.h"

namespace {

using Engine::TouchPhase;
using Engine::Vector2;
using TouchSystem::SwipeDirection;
using TouchSystem::TouchInteractor;

constexpr float FrameTime = 1.0f / 60;
constexpr Vector2 Start{200, 400};

// Tests drive a real world in three steps: call the pointer, run a frame so the interactor picks
// the change up, then read the phases and swipes that the listeners collected.
class TouchInteractorTest : public ::testing::Test {
protected:
    TouchInteractorTest() : pointer(world.GetSystem<Engine::PointerInput>()) {
        Engine::Log::SetEcho(false);
        interactor = world.ActiveScene().CreateNode("Touch")->AddComponent<TouchInteractor>();
        // One listener serves all five phase events, so phases keeps their order across events. It
        // stores the phase carried by the touch, not which event delivered it.
        auto note = [this](Engine::Touch touch) { phases.push_back(touch.Phase); };
        interactor->OnTouchBeginEvent.Subscribe(note);
        interactor->OnTouchMovedEvent.Subscribe(note);
        interactor->OnTouchStationaryEvent.Subscribe(note);
        interactor->OnTouchEndedEvent.Subscribe(note);
        interactor->OnTouchCanceledEvent.Subscribe(note);
        interactor->OnSwipeEvent.Subscribe([this](SwipeDirection direction) { swipes.push_back(direction); });
    }

    /// Presses at Start, then moves by each step in its own frame.
    void Drag(std::initializer_list<Vector2> steps) {
        // The press gets a frame of its own, so the first step already counts as movement of a
        // touch that has begun.
        pointer.Press(Start);
        world.Frame(FrameTime);
        Vector2 at = Start;
        for (Vector2 step : steps) {
            at += step;
            pointer.Move(at);
            world.Frame(FrameTime);
        }
        // Lift and MoveBy carry on from this point; without it they would jump away from the end
        // of the drag.
        _at = at;
    }
    void Hold(int frames = 1) {
        for (int i = 0; i < frames; ++i) world.Frame(FrameTime);
    }
    void Lift() {
        pointer.Release(_at);
        world.Frame(FrameTime);
    }
    void MoveBy(Vector2 step) {
        _at += step;
        pointer.Move(_at);
        world.Frame(FrameTime);
    }

    // The world must be declared before pointer, because members are initialised in declaration
    // order and pointer refers to a system inside the world.
    Engine::World world;
    Engine::PointerInput& pointer;
    TouchInteractor* interactor = nullptr;
    std::vector<TouchPhase> phases;
    std::vector<SwipeDirection> swipes;

private:
    Vector2 _at;
};

TEST_F(TouchInteractorTest, RaisesTheEventOfEachPhase) {
    Hold(3);
    EXPECT_TRUE(phases.empty()) << "no touch, no events";
    // The press gives Began, the zero step Stationary and the step of 3 Moved; Hold then gives
    // Stationary and Lift gives Ended. The two idle frames after that add nothing.
    Drag({{0, 0}, {3, 0}});
    Hold();
    Lift();
    Hold(2);
    const std::vector<TouchPhase> expected{TouchPhase::Began, TouchPhase::Stationary, TouchPhase::Moved,
                                           TouchPhase::Stationary, TouchPhase::Ended};
    EXPECT_EQ(phases, expected);
    EXPECT_TRUE(swipes.empty()) << "slow fingers never swipe";
}

// No idle frame runs first, so the component's first update and the press fall into the same
// frame.
TEST_F(TouchInteractorTest, PressInTheVeryFirstFrameBegins) {
    pointer.Press(Start);
    world.Frame(FrameTime);
    EXPECT_EQ(phases, std::vector<TouchPhase>{TouchPhase::Began});
}

TEST_F(TouchInteractorTest, TouchQueriesOutsideTheTouchesAreCancelledAndZero) {
    EXPECT_EQ(interactor->GetTouch(0).Phase, TouchPhase::Canceled) << "no touch at all";
    EXPECT_EQ(interactor->GetTouchState(0), TouchPhase::Canceled);

    Drag({{5, 6}});
    ASSERT_EQ(interactor->TouchCount(), 1);
    EXPECT_EQ(interactor->GetTouchState(0), TouchPhase::Moved);
    EXPECT_EQ(interactor->GetTouchPosition(0), (Start + Vector2{5, 6}));
    // GetTouch falls back to the existing touch for an index past the end, while the state and
    // position queries below reject such an index.
    EXPECT_EQ(interactor->GetTouch(3).Position, (Start + Vector2{5, 6})) << "only touch 0 exists";
    EXPECT_EQ(interactor->GetTouchState(1), TouchPhase::Canceled);
    EXPECT_EQ(interactor->GetTouchPosition(1), Vector2::Zero());
    EXPECT_EQ(interactor->GetTouchState(-1), TouchPhase::Canceled) << "a negative index is no touch either";
    EXPECT_EQ(interactor->GetTouchPosition(-1), Vector2::Zero());
}

struct SwipeCase {
    const char* Name;
    Vector2 First;   // movement in the first fast frame
    Vector2 Second;  // movement in the next frame
    std::vector<SwipeDirection> Expected;
};

// A frame is fast when the squared length of its movement is at least 80: (8, 4) gives 64 + 16 =
// 80 and passes, (8, 3) gives 73 and does not. The larger axis decides the direction, and a tie
// such as (-15, 15) goes to the vertical one.
const SwipeCase SwipeCases[] = {
    {"Right", {20, 0}, {20, 0}, {SwipeDirection::Right}},
    {"Left", {-20, 0}, {-20, 0}, {SwipeDirection::Left}},
    {"Up", {0, 20}, {0, 20}, {SwipeDirection::Up}},
    {"Down", {0, -20}, {0, -20}, {SwipeDirection::Down}},
    {"MostlyRight", {20, 19}, {20, 19}, {SwipeDirection::Right}},
    {"EvenUpwardDiagonalIsUp", {-15, 15}, {-15, 15}, {SwipeDirection::Up}},
    {"EvenDownwardDiagonalIsDown", {15, -15}, {15, -15}, {SwipeDirection::Down}},
    {"DirectionFromTheSecondFrameOnly", {0, 30}, {-20, 0}, {SwipeDirection::Left}},
    {"ExactlyEightyIsFast", {8, 4}, {8, 4}, {SwipeDirection::Right}},
    {"JustUnderEightyIsSlow", {8, 3}, {8, 3}, {}},
    {"FastThenSlow", {20, 0}, {8, 3}, {}},
    {"SlowThenFast", {8, 3}, {20, 0}, {}},
};

TEST_F(TouchInteractorTest, SwipeNeedsTwoConsecutiveFastFrames) {
    for (const SwipeCase& c : SwipeCases) {
        SCOPED_TRACE(c.Name);
        swipes.clear();
        Drag({c.First, c.Second});
        // The same interactor runs through all rows, so each stroke has to end here before the
        // next row presses again.
        Lift();
        EXPECT_EQ(swipes, c.Expected);
    }
}

TEST_F(TouchInteractorTest, OneSwipePerStrokeUntilAPauseReopensIt) {
    // The second fast frame raises the swipe; the third and fourth belong to the same stroke and
    // stay silent.
    Drag({{20, 0}, {20, 0}, {20, 0}, {20, 0}});
    EXPECT_EQ(swipes, std::vector<SwipeDirection>{SwipeDirection::Right}) << "moving on fast adds nothing";

    Hold();  // a stationary frame re-opens the test and, being slow, resets it
    MoveBy({0, 20});
    EXPECT_EQ(swipes.size(), 1u) << "one fast frame is not yet a swipe";
    MoveBy({0, 20});
    EXPECT_EQ(swipes, (std::vector<SwipeDirection>{SwipeDirection::Right, SwipeDirection::Up}));
}

TEST_F(TouchInteractorTest, FastFrameFollowedBySlowFrameResetsTheTest) {
    // The slow step of 1 throws away the fast frame before it, so the step to the left is the
    // first of a new pair and cannot swipe yet.
    Drag({{20, 0}, {1, 0}, {-20, 0}});
    EXPECT_TRUE(swipes.empty());
    MoveBy({-20, 0});
    EXPECT_EQ(swipes, std::vector<SwipeDirection>{SwipeDirection::Left}) << "counted afresh after the slow frame";
}

TEST_F(TouchInteractorTest, WithoutASwipeListenerTheTestStaysOpen) {
    interactor->OnSwipeEvent.Clear();
    Drag({{20, 0}, {20, 0}});
    interactor->OnSwipeEvent.Subscribe([this](SwipeDirection direction) { swipes.push_back(direction); });
    // A single downward frame is enough here: the fast frames before it still count, and the
    // direction comes from the latest frame.
    MoveBy({0, -20});
    EXPECT_EQ(swipes, std::vector<SwipeDirection>{SwipeDirection::Down}) << "nothing was used up while nobody listened";
}

}  // namespace
