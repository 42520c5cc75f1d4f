// TouchInputTests.cpp -- touch phases derived from the pointer, frame by frame.
#include <gtest/gtest.h>

#include "engine/input/PointerInput.h"
#include "engine/input/TouchInput.h"
#include "engine/log/Log.h"
#include "engine/scene/World.h"

namespace {

using Engine::TouchPhase;
using Engine::Vector2;

// Steps a World at 60 frames per second and checks the touch list that TouchInput derives from
// PointerInput. Each step issues pointer events, runs one frame and then reads the touches,
// because phases and deltas are worked out per frame. These strokes yield at most one touch, with
// finger id 0.
constexpr float FrameTime = 1.0f / 60;

class TouchInputTest : public ::testing::Test {
protected:
    TouchInputTest() : touches(world.GetSystem<Engine::TouchInput>()), pointer(world.GetSystem<Engine::PointerInput>()) {
        Engine::Log::SetEcho(false);
    }

    void ExpectOneTouch(TouchPhase phase, Vector2 position, Vector2 delta) {
        // A failed ASSERT leaves this helper before index 0 is read from an empty list, but the
        // calling test carries on.
        ASSERT_EQ(touches.TouchCount(), 1);
        const Engine::Touch& touch = touches.Touches()[0];
        EXPECT_EQ(touch.FingerId, 0);
        EXPECT_EQ(touch.Phase, phase);
        EXPECT_EQ(touch.Position, position);
        EXPECT_EQ(touch.DeltaPosition, delta);
    }

    // Must stay above the two references, which are initialised from it in declaration order.
    Engine::World world;
    // Created first on purpose: it must still sample after the pointer of the same frame.
    Engine::TouchInput& touches;
    Engine::PointerInput& pointer;
};

TEST_F(TouchInputTest, FollowsOneStrokeThroughEveryPhase) {
    world.Frame(FrameTime);
    EXPECT_EQ(touches.TouchCount(), 0) << "no finger while the pointer is up";
    EXPECT_TRUE(touches.Touches().empty());

    pointer.Press({100, 200});
    world.Frame(FrameTime);
    ExpectOneTouch(TouchPhase::Began, {100, 200}, {0, 0});

    world.Frame(FrameTime);
    ExpectOneTouch(TouchPhase::Stationary, {100, 200}, {0, 0});

    pointer.Move({130, 160});
    world.Frame(FrameTime);
    ExpectOneTouch(TouchPhase::Moved, {130, 160}, {30, -40});

    // Two moves in one frame merge: the delta runs from (130,160) to (140,170), and (131,161)
    // never shows.
    pointer.Move({131, 161});
    pointer.Move({140, 170});
    world.Frame(FrameTime);
    ExpectOneTouch(TouchPhase::Moved, {140, 170}, {10, 10});

    pointer.Release({150, 170});
    world.Frame(FrameTime);
    ExpectOneTouch(TouchPhase::Ended, {150, 170}, {10, 0});

    world.Frame(FrameTime);
    EXPECT_EQ(touches.TouchCount(), 0);
}

TEST_F(TouchInputTest, PressAndReleaseInOneFrameStillEnds) {
    pointer.Press({10, 20});
    pointer.Release({10, 20});
    world.Frame(FrameTime);
    ExpectOneTouch(TouchPhase::Began, {10, 20}, {0, 0});
    // No new event is needed: the release was held back a frame so that Began could be seen first.
    world.Frame(FrameTime);
    ExpectOneTouch(TouchPhase::Ended, {10, 20}, {0, 0});
    world.Frame(FrameTime);
    EXPECT_EQ(touches.TouchCount(), 0);
}

TEST_F(TouchInputTest, NewPressRightAfterAOneFrameTapBeginsAgain) {
    pointer.Press({10, 20});
    pointer.Release({10, 20});
    world.Frame(FrameTime);
    // This press replaces the pending Ended. A zero delta, not (40,40), shows that a new stroke
    // began.
    pointer.Press({50, 60});
    world.Frame(FrameTime);
    ExpectOneTouch(TouchPhase::Began, {50, 60}, {0, 0});
    world.Frame(FrameTime);
    ExpectOneTouch(TouchPhase::Stationary, {50, 60}, {0, 0});
}

}  // namespace
