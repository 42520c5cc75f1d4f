// TouchSimulatorTests.cpp -- one touch made from the pointer, its end-of-frame cancel and its swipes.
#include <gtest/gtest.h>

#include <vector>

#include "engine/input/PointerInput.h"
#include "engine/log/Log.h"
#include "engine/scene/World.h"
#include "hook/touch/TouchSimulator.h"

namespace {

using Engine::Touch;
using Engine::TouchPhase;
using Engine::Vector2;
using TouchSystem::SwipeDirection;
using TouchSystem::TouchSimulator;

constexpr float FrameTime = 1.0f / 60;

// Each test moves the pointer, runs one frame and checks the touch heard in it. Swipes, unlike
// heard touches, pile up over the whole test.
class TouchSimulatorTest : public ::testing::Test {
protected:
    TouchSimulatorTest() : pointer(world.GetSystem<Engine::PointerInput>()) {
        Engine::Log::SetEcho(false);
        simulator = world.ActiveScene().CreateNode("Mouse")->AddComponent<TouchSimulator>();
        auto note = [this](Touch touch) { heard.push_back(touch); };
        simulator->OnTouchBeginEvent.Subscribe(note);
        simulator->OnTouchMovedEvent.Subscribe(note);
        simulator->OnTouchStationaryEvent.Subscribe(note);
        simulator->OnTouchEndedEvent.Subscribe(note);
        simulator->OnTouchCanceledEvent.Subscribe(note);
        simulator->OnSwipeEvent.Subscribe([this](SwipeDirection direction) { swipes.push_back(direction); });
    }
    void Frame() {
        // Clearing first means heard holds the touches of this one frame, which ExpectHeard relies
        // on.
        heard.clear();
        world.Frame(FrameTime);
    }
    void ExpectHeard(TouchPhase phase, Vector2 position, Vector2 delta) {
        // The size check guards heard[0] below. A failed ASSERT returns from this helper only, so
        // the calling test carries on.
        ASSERT_EQ(heard.size(), 1u) << "exactly one touch a frame";
        EXPECT_EQ(heard[0].FingerId, 0);
        EXPECT_EQ(heard[0].Phase, phase);
        EXPECT_EQ(heard[0].Position, position);
        EXPECT_EQ(heard[0].DeltaPosition, delta);
    }

    // Declared before pointer, which is bound to a system of this world during construction.
    Engine::World world;
    Engine::PointerInput& pointer;
    TouchSimulator* simulator = nullptr;
    std::vector<Touch> heard;
    std::vector<SwipeDirection> swipes;
};

TEST_F(TouchSimulatorTest, IdlePointerCancelsOnceEveryFrame) {
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        Frame();
        ExpectHeard(TouchPhase::Canceled, {0, 0}, {0, 0});
    }
    EXPECT_TRUE(swipes.empty());
    // The simulated touch exists even while nothing is pressed; being idle shows in its Canceled
    // phase, not in the count.
    EXPECT_EQ(simulator->TouchCount(), 1);
}

TEST_F(TouchSimulatorTest, FollowsThePointerAndFallsBackToCancelled) {
    pointer.Press({100, 100});
    Frame();
    ExpectHeard(TouchPhase::Began, {100, 100}, {0, 0});
    // Listeners hear the real phase during the frame, but a query made between frames already sees
    // the cancelled record.
    EXPECT_EQ(simulator->GetTouch(0).Phase, TouchPhase::Canceled) << "after the frame's updates the touch is cancelled";

    Frame();
    ExpectHeard(TouchPhase::Stationary, {100, 100}, {0, 0});

    pointer.Move({104, 97});
    Frame();
    // The delta is the change since the previous frame: 104 - 100 = 4 and 97 - 100 = -3.
    ExpectHeard(TouchPhase::Moved, {104, 97}, {4, -3});

    pointer.Release({110, 90});
    Frame();
    // The release takes over the new position but reports no delta, although the pointer went from
    // (104, 97) to (110, 90).
    ExpectHeard(TouchPhase::Ended, {110, 90}, {0, 0});

    Frame();
    SCOPED_TRACE("released: the record keeps its last position");
    ExpectHeard(TouchPhase::Canceled, {110, 90}, {0, 0});
}

TEST_F(TouchSimulatorTest, ReportsItsOneTouchWhateverTheIndex) {
    pointer.Press({30, 40});
    world.Frame(FrameTime);
    pointer.Move({35, 45});  // not applied until the next frame
    // The indices 7, 5 and 1 used here all lead to the same single touch; none is rejected as out
    // of range.
    EXPECT_EQ(simulator->GetTouchPosition(7), (Vector2{30, 40})) << "the pointer's own position";
    ASSERT_EQ(simulator->Touches().size(), 1u);
    EXPECT_EQ(simulator->Touches()[0].Position, (Vector2{30, 40}));
    EXPECT_EQ(simulator->GetTouch(5).Position, (Vector2{30, 40}));
    EXPECT_EQ(simulator->GetTouchState(1), TouchPhase::Canceled);

    // The touch starts as Moved so that the change of phase shows; the reset must leave the
    // position alone.
    Touch touch{3, TouchPhase::Moved, {1, 2}, {3, 4}};
    TouchSimulator::ResetTouch(touch);
    EXPECT_EQ(touch.Phase, TouchPhase::Canceled);
    EXPECT_EQ(touch.Position, (Vector2{1, 2}));
}

TEST_F(TouchSimulatorTest, DraggedMouseSwipesOncePerStroke) {
    pointer.Press({100, 100});
    Frame();
    // Each step is 20 units. The frames at 120 and 140 make the swipe, and those at 160 and 180
    // add nothing.
    for (float x : {120.0f, 140.0f, 160.0f, 180.0f}) {
        pointer.Move({x, 100});
        Frame();
    }
    EXPECT_EQ(swipes, std::vector<SwipeDirection>{SwipeDirection::Right});

    pointer.Release({180, 100});
    Frame();
    // Pressing where the pointer was released keeps any jump out of the new stroke, so the two
    // downward steps, 100 to 80 to 60, alone decide its direction.
    pointer.Press({180, 100});
    Frame();
    for (float y : {80.0f, 60.0f}) {
        pointer.Move({180, y});
        Frame();
    }
    EXPECT_EQ(swipes, (std::vector<SwipeDirection>{SwipeDirection::Right, SwipeDirection::Down})) << "the release re-opened it";
}

}  // namespace
