// SwipeControllerTests.cpp -- the eight-way throwing swipe, measured through the main camera from real pointer strokes.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/input/PointerInput.h"
#include "engine/log/Log.h"
#include "engine/render/Camera.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/JsonFieldReader.h"
#include "engine/scene/World.h"
#include "hook/InputComponents.h"
#include "hook/SwipeController.h"

namespace {

using Engine::Vector2;
using Engine::Vector3;
using Game::Controllers::SwipeController;
using Game::Controllers::SwipeData;
using Game::Controllers::SwipeDirection;

// Each call of world.Frame in these tests advances the world by one sixtieth of a second.
constexpr float FrameTime = 1.0f / 60;
// The middle of the 540 by 960 screen set up by the fixture. It leaves 270 pixels to either side
// and 480 up and down, so the strokes in the tables stay on the screen.
constexpr Vector2 Centre{270, 480};
/// About 50 pixels of finger travel with the fixture's camera (a pixel is ~0.0036 units three units out).
constexpr float Threshold = 0.18f;
// A marker for "no swipe stored". At about 0.0036 units per pixel, 7 units would take a stroke of
// more than 1900 pixels, which the 540 by 960 screen cannot hold, so no real stroke produces this
// value.
const Vector2 Unset{7, 7};

/// Counts the swipes it hears for as long as it lives.
class SwipeListener : public Engine::Component {
public:
    std::vector<SwipeData> Heard;

protected:
    void Awake() override {
        // The second argument ties the subscription to this component. The test that destroys a
        // listener depends on it: the event must drop the handler together with its owner, because
        // the lambda holds a bare `this`.
        SwipeController::OnSwipe.Subscribe([this](SwipeData data) { Heard.push_back(data); }, this);
    }
};

// Runs a real world with a camera, a detector and a listener, and feeds it pointer events. The
// event and the last swipe are static members of SwipeController and outlive each world, so they
// are reset here before every test.
class SwipeControllerTest : public ::testing::Test {
protected:
    SwipeControllerTest() : pointer(world.GetSystem<Engine::PointerInput>()) {
        Engine::Log::SetEcho(false);
        // A handler left over from an earlier test would point into a world that no longer exists,
        // so the event is emptied before anything subscribes.
        SwipeController::OnSwipe.Clear();
        SwipeController::swipeDir = Unset;
        // The screen size is shared state too. It must be set before the first stroke, because the
        // conversion from pixels to world units depends on it.
        Engine::Camera::SetScreenSize(540, 960);
        camera = world.ActiveScene().CreateNode("Camera")->AddComponent<Engine::Camera>();
        camera->SetMain(true);
        controller = world.ActiveScene().CreateNode("Input")->AddComponent<SwipeController>();
        // Replaces the default of 20 units, which is out of reach with this camera: even the full
        // 960 pixels of height come to only about 3.5 units.
        controller->minDistanceForSwipe = Threshold;
        // A freshly created detector is inactive and ignores the pointer until it is enabled.
        controller->Enable();
        listener = world.ActiveScene().CreateNode("Listener")->AddComponent<SwipeListener>();
        world.Frame(FrameTime);
    }
    // The destructor body runs before the members are destroyed, so the handlers are gone by the
    // time the world and its listeners are taken down.
    ~SwipeControllerTest() override { SwipeController::OnSwipe.Clear(); }

    void Stroke(Vector2 from, Vector2 to) {
        // Press and release are put in different frames, so the detector sees them as two separate
        // events. The second frame is the one in which a swipe is reported, so callers can check
        // the result straight after this returns.
        pointer.Press(from);
        world.Frame(FrameTime);
        pointer.Release(to);
        world.Frame(FrameTime);
    }
    /// The point the controller measures under a screen position.
    Vector3 WorldPoint(Vector2 screen) const { return camera->ScreenToWorldPoint(screen.x, screen.y, SwipeController::ScreenDepth); }
    /// The stroke as the controller sees it: press minus release.
    Vector2 WorldDelta(Vector2 from, Vector2 to) const {
        // Press minus release gives a positive x for a finger moving right, which means the world
        // x under the finger falls as the finger moves right at this depth. Swapping the operands
        // would reverse all the directions.
        const Vector3 down = WorldPoint(from);
        const Vector3 up = WorldPoint(to);
        return {down.x - up.x, down.y - up.y};
    }

    // Must stay declared before `pointer`: members are initialised in the order of declaration,
    // and that reference is taken from the world's input system.
    Engine::World world;
    Engine::PointerInput& pointer;
    Engine::Camera* camera = nullptr;
    SwipeController* controller = nullptr;
    SwipeListener* listener = nullptr;
};

// One stroke from the centre and the direction it should give, or no value where the stroke is too
// short to count.
struct DirectionCase {
    const char* Name;
    Vector2 Offset;  // finger travel in pixels, right and up positive
    std::optional<SwipeDirection> Expected;
};

// At roughly 0.0036 units per pixel, 100 pixels are about 0.36 and pass the threshold of 0.18,
// while 30 pixels are about 0.11 and 45 about 0.16 and do not. So {100, 30} counts on x alone and
// is Right, {100, 100} counts on both and is RightUp, and {30, 30} counts on neither, although its
// diagonal is longer than either side.
const DirectionCase DirectionCases[] = {
    {"Right", {100, 0}, SwipeDirection::Right},
    {"Left", {-100, 0}, SwipeDirection::Left},
    {"Up", {0, 100}, SwipeDirection::Up},
    {"Down", {0, -100}, SwipeDirection::Down},
    {"RightUp", {100, 100}, SwipeDirection::RightUp},
    {"LeftUp", {-100, 100}, SwipeDirection::LeftUp},
    {"RightDown", {100, -100}, SwipeDirection::RightDown},
    {"LeftDown", {-100, -100}, SwipeDirection::LeftDown},
    {"MostlyRight", {100, 30}, SwipeDirection::Right},
    {"MostlyLeftSlightlyDown", {-100, -30}, SwipeDirection::Left},
    {"MostlyUp", {30, 100}, SwipeDirection::Up},
    {"MostlyDown", {-30, -100}, SwipeDirection::Down},
    {"ShortDiagonal", {30, 30}, std::nullopt},
    {"ShortLeft", {-45, 0}, std::nullopt},
    {"NoMovement", {0, 0}, std::nullopt},
};

TEST_F(SwipeControllerTest, ClassifiesStrokesInEightDirections) {
    for (const DirectionCase& c : DirectionCases) {
        SCOPED_TRACE(c.Name);
        // One fixture serves all the cases, so the list and the stored swipe are reset for each.
        // Otherwise a short stroke would be judged by what the case before it left behind.
        listener->Heard.clear();
        SwipeController::swipeDir = Unset;
        const Vector2 to = Centre + c.Offset;
        Stroke(Centre, to);
        if (!c.Expected) {
            EXPECT_TRUE(listener->Heard.empty());
            EXPECT_EQ(SwipeController::swipeDir, Unset) << "a short stroke leaves the last swipe alone";
            continue;
        }
        // Exactly one report per stroke, and an assertion because the next line reads the first
        // element.
        ASSERT_EQ(listener->Heard.size(), 1u);
        const SwipeData& heard = listener->Heard[0];
        EXPECT_EQ(heard.Direction, *c.Expected);
        // The positions are reported in world units, not pixels. They are compared with the same
        // camera conversion the detector uses, so no tolerance is needed.
        EXPECT_EQ(heard.StartPosition, (Vector2{WorldPoint(Centre).x, WorldPoint(Centre).y}));
        EXPECT_EQ(heard.EndPosition, (Vector2{WorldPoint(to).x, WorldPoint(to).y}));
        const Vector2 delta = WorldDelta(Centre, to);
        EXPECT_EQ(SwipeController::swipeDir, delta);
        // The stored stroke points the way the finger went, scaled to world units.
        EXPECT_EQ(std::signbit(SwipeController::swipeDir.x), std::signbit(c.Offset.x)) << "x follows the finger";
        if (c.Offset.y != 0) {
            EXPECT_EQ(SwipeController::swipeDir.y > 0, c.Offset.y > 0) << "y follows the finger";
        }
        // After a swipe both stored points coincide, so the distance left over is zero and a
        // second classification finds nothing.
        EXPECT_EQ(controller->fingerUpPosition, controller->fingerDownPosition) << "the stroke is used up";
    }
}

// Names the axis of the stroke from which a boundary case takes its threshold.
enum class ThresholdFrom { Dx, Dy };

// A stroke that is classified twice, once with the threshold equal to its length on one axis and
// once with the threshold a hair below that length. The two expected results are the two sides of
// the boundary.
struct BoundaryCase {
    const char* Name;
    Vector2 Offset;
    ThresholdFrom Axis;  // the axis whose exact length becomes the threshold
    std::optional<SwipeDirection> AtThreshold;
    SwipeDirection JustBeyond;
};

// Every comparison with the threshold is strict: a length equal to it does not count as beyond it.
const BoundaryCase BoundaryCases[] = {
    {"RightAlone", {60, 0}, ThresholdFrom::Dx, std::nullopt, SwipeDirection::Right},
    {"LeftAlone", {-60, 0}, ThresholdFrom::Dx, std::nullopt, SwipeDirection::Left},
    {"UpAlone", {0, 60}, ThresholdFrom::Dy, std::nullopt, SwipeDirection::Up},
    {"DownAlone", {0, -60}, ThresholdFrom::Dy, std::nullopt, SwipeDirection::Down},
    {"UpOrRightUp", {60, 100}, ThresholdFrom::Dx, SwipeDirection::Up, SwipeDirection::RightUp},
    {"UpOrLeftUp", {-60, 100}, ThresholdFrom::Dx, SwipeDirection::Up, SwipeDirection::LeftUp},
    {"DownOrRightDown", {60, -100}, ThresholdFrom::Dx, SwipeDirection::Down, SwipeDirection::RightDown},
    {"DownOrLeftDown", {-60, -100}, ThresholdFrom::Dx, SwipeDirection::Down, SwipeDirection::LeftDown},
    {"RightOrRightUp", {100, 60}, ThresholdFrom::Dy, SwipeDirection::Right, SwipeDirection::RightUp},
    {"RightOrRightDown", {100, -60}, ThresholdFrom::Dy, SwipeDirection::Right, SwipeDirection::RightDown},
    {"LeftOrLeftUp", {-100, 60}, ThresholdFrom::Dy, SwipeDirection::Left, SwipeDirection::LeftUp},
    {"LeftOrLeftDown", {-100, -60}, ThresholdFrom::Dy, SwipeDirection::Left, SwipeDirection::LeftDown},
};

// Takes UpOrRightUp as the model: {60, 100} pixels are about 0.22 by 0.36 units. With the
// threshold at exactly the x length only y exceeds it and the result is Up; one float step lower
// both exceed it and the result is RightUp.
TEST_F(SwipeControllerTest, ThresholdIsExclusiveOnEveryBoundary) {
    for (const BoundaryCase& c : BoundaryCases) {
        SCOPED_TRACE(c.Name);
        const Vector2 to = Centre + c.Offset;
        const Vector2 delta = WorldDelta(Centre, to);
        // The length is computed by the same conversion and subtraction the detector works from. A
        // rounded constant would land on one side or the other of the boundary instead of on it.
        const float exact = std::fabs(c.Axis == ThresholdFrom::Dx ? delta.x : delta.y);

        listener->Heard.clear();
        controller->minDistanceForSwipe = exact;
        Stroke(Centre, to);
        if (c.AtThreshold) {
            ASSERT_EQ(listener->Heard.size(), 1u);
            EXPECT_EQ(listener->Heard[0].Direction, *c.AtThreshold);
        } else {
            EXPECT_TRUE(listener->Heard.empty());
        }

        listener->Heard.clear();
        // nextafter gives the closest float below the length, the smallest change that can turn
        // "equal" into "greater". A stroke that still fails here would reveal a hidden margin in
        // the comparison.
        controller->minDistanceForSwipe = std::nextafter(exact, 0.0f);
        Stroke(Centre, to);
        ASSERT_EQ(listener->Heard.size(), 1u);
        EXPECT_EQ(listener->Heard[0].Direction, c.JustBeyond);
    }
}

// The single-axis cases leave the corner open where both lengths reach the threshold together.
// Here too, equal is not enough, and the last swipe stays as it was.
TEST_F(SwipeControllerTest, StrokeExactlyAtThresholdOnBothAxesIsNoSwipe) {
    const Vector2 to = Centre + Vector2{-60, -60};
    const Vector2 delta = WorldDelta(Centre, to);
    EXPECT_FLOAT_EQ(std::fabs(delta.x), std::fabs(delta.y)) << "a square stroke";
    // The two lengths may differ by a rounding step although the stroke is square in pixels.
    // Taking the larger makes sure neither axis exceeds the threshold; the smaller could let the
    // other one through.
    controller->minDistanceForSwipe = std::fmax(std::fabs(delta.x), std::fabs(delta.y));
    Stroke(Centre, to);
    EXPECT_TRUE(listener->Heard.empty());
    EXPECT_EQ(SwipeController::swipeDir, Unset);
}

// The finger passes through a point 200 pixels away on both axes but is released 10 pixels from
// its press, about 0.04 units against a threshold of 0.18. A detector that measured the farthest
// point, or reported during the move, would fail.
TEST_F(SwipeControllerTest, OnlyPressAndReleasePointsCount) {
    pointer.Press(Centre);
    world.Frame(FrameTime);
    pointer.Move(Centre + Vector2{200, 200});
    world.Frame(FrameTime);
    EXPECT_TRUE(listener->Heard.empty()) << "nothing before the release";
    pointer.Release(Centre + Vector2{10, 0});
    world.Frame(FrameTime);
    EXPECT_TRUE(listener->Heard.empty()) << "the finger came back: no swipe";
}

// A swipe must be reported once, neither repeated in later frames nor on a direct call of
// DetectSwipe. The second stroke then shows that using up the first does not block the next.
TEST_F(SwipeControllerTest, EachStrokeFiresOnce) {
    Stroke(Centre, Centre + Vector2{120, 0});
    ASSERT_EQ(listener->Heard.size(), 1u);
    for (int i = 0; i < 10; ++i) world.Frame(FrameTime);
    controller->DetectSwipe();
    EXPECT_EQ(listener->Heard.size(), 1u) << "classifying again without a new stroke finds nothing";

    Stroke(Centre, Centre + Vector2{0, 120});
    ASSERT_EQ(listener->Heard.size(), 2u);
    EXPECT_EQ(listener->Heard[1].Direction, SwipeDirection::Up);
}

// While the detector is off, a full stroke must leave no trace: no event, no stored swipe and no
// changed press point.
TEST_F(SwipeControllerTest, InactiveControllerRecordsNothing) {
    controller->Disable();
    const Vector3 before = controller->fingerDownPosition;
    Stroke(Centre, Centre + Vector2{150, 0});
    EXPECT_TRUE(listener->Heard.empty());
    EXPECT_EQ(controller->fingerDownPosition, before) << "the press is not recorded either";
    EXPECT_EQ(SwipeController::swipeDir, Unset);
}

// The detector is switched off between press and release. The release must be dropped for good,
// not kept and reported in the first frame after switching on again.
TEST_F(SwipeControllerTest, ReleaseAfterSwitchingOffIsIgnored) {
    pointer.Press(Centre);
    world.Frame(FrameTime);
    controller->Disable();
    pointer.Release(Centre + Vector2{150, 0});
    world.Frame(FrameTime);
    EXPECT_TRUE(listener->Heard.empty());

    controller->Enable();
    world.Frame(FrameTime);
    EXPECT_TRUE(listener->Heard.empty()) << "the missed release is not picked up later";
}

// A stroke that begins while the detector is off and ends while it is on, with the direction it
// has when measured from its real press.
struct LateArmCase {
    const char* Name;
    Vector2 Offset;  // finger travel of the stroke pressed before the detector was switched on
    SwipeDirection Expected;
};

// The stroke before leaves its press high on the screen: measured from there, each of these would read
// as a stroke downwards.
const LateArmCase LateArmCases[] = {
    {"Up", {0, 150}, SwipeDirection::Up},
    {"RightUp", {150, 150}, SwipeDirection::RightUp},
    {"Left", {-150, 0}, SwipeDirection::Left},
};

// Each round leaves an old press behind, switches the detector off, starts a new stroke and
// switches it on halfway. The detector must take the start from the stroke under way, not from
// what it last recorded.
TEST_F(SwipeControllerTest, AStrokePressedBeforeSwitchingOnIsMeasuredFromItsOwnStart) {
    for (const LateArmCase& c : LateArmCases) {
        SCOPED_TRACE(c.Name);
        controller->Enable();
        // Runs from y = 880 to y = 940, 60 pixels or about 0.22 units, just enough to count. The
        // Up case is later released at y = 630, so measured from up there it would go at least 250
        // pixels down.
        Stroke(Centre + Vector2{0, 400}, Centre + Vector2{0, 460});
        ASSERT_EQ(listener->Heard.size(), 1u) << "the earlier stroke, which leaves its press behind";
        listener->Heard.clear();
        controller->Disable();

        // Pressed while the hook still flies; the hook arrives and switches the detector on mid-stroke.
        pointer.Press(Centre);
        world.Frame(FrameTime);
        // Halfway is where the finger is when the detector is switched on. Starting from this
        // point would halve the stroke, and the start position checked below would not match the
        // centre.
        pointer.Move(Centre + c.Offset * 0.5f);
        world.Frame(FrameTime);
        controller->Enable();
        world.Frame(FrameTime);
        EXPECT_TRUE(listener->Heard.empty()) << "nothing before the release";
        pointer.Release(Centre + c.Offset);
        world.Frame(FrameTime);

        ASSERT_EQ(listener->Heard.size(), 1u);
        EXPECT_EQ(listener->Heard[0].Direction, c.Expected);
        EXPECT_EQ(listener->Heard[0].StartPosition, (Vector2{WorldPoint(Centre).x, WorldPoint(Centre).y}));
        EXPECT_EQ(SwipeController::swipeDir, WorldDelta(Centre, Centre + c.Offset));
        // Emptied again because the next round asserts that exactly one swipe was heard after its
        // opening stroke.
        listener->Heard.clear();
    }
}

// The opposite of the case above: the stroke is already over when the detector is switched on, so
// there is nothing under way to pick up and the following frames must stay silent.
TEST_F(SwipeControllerTest, AStrokeThatEndedBeforeSwitchingOnLeavesNothingForTheNext) {
    controller->Disable();
    Stroke(Centre, Centre + Vector2{0, 150});  // the tap or swipe of the throw itself
    controller->Enable();
    for (int i = 0; i < 3; ++i) world.Frame(FrameTime);
    EXPECT_TRUE(listener->Heard.empty());

    // From y = 680 down to y = 580. Measured from the old press at y = 480 the same release would
    // lie 100 pixels higher and read as Up, so the direction reveals which press was used.
    Stroke(Centre + Vector2{0, 200}, Centre + Vector2{0, 100});
    ASSERT_EQ(listener->Heard.size(), 1u);
    EXPECT_EQ(listener->Heard[0].Direction, SwipeDirection::Down) << "measured from its own press";
}

// A second listener stays alive to show that the event still works after the first is destroyed,
// and that dropping one subscription leaves the other in place.
TEST_F(SwipeControllerTest, DestroyedListenerIsNeverCalled) {
    SwipeListener* survivor = world.ActiveScene().CreateNode("Survivor")->AddComponent<SwipeListener>();
    world.Destroy(&listener->GetNode());
    world.Frame(FrameTime);
    // The fixture's pointer refers to a destroyed component from here on, so it is cleared to keep
    // it from being used by mistake.
    listener = nullptr;

    // A dead listener here would be a call into freed memory, which the sanitizer build reports.
    Stroke(Centre, Centre + Vector2{-150, 0});
    ASSERT_EQ(survivor->Heard.size(), 1u);
    EXPECT_EQ(survivor->Heard[0].Direction, SwipeDirection::Left);
    EXPECT_EQ(SwipeController::OnSwipe.Count(), 1u) << "the dead one is dropped";
}

TEST_F(SwipeControllerTest, UnsubscribedHandlerIsNotCalled) {
    int calls = 0;
    // The handler writes to a local variable through a reference, so it must be removed before the
    // test function returns. The returned id is what Unsubscribe needs to find it.
    const auto id = SwipeController::OnSwipe.Subscribe([&calls](SwipeData) { ++calls; }, controller);
    Stroke(Centre, Centre + Vector2{150, 0});
    EXPECT_EQ(calls, 1);
    SwipeController::OnSwipe.Unsubscribe(id);
    Stroke(Centre, Centre + Vector2{150, 0});
    EXPECT_EQ(calls, 1);
    // The fixture's listener hears both strokes, so removing one handler does not touch the
    // others.
    EXPECT_EQ(listener->Heard.size(), 2u);
}

// Without a main camera a screen point cannot be turned into a world point. The detector must then
// skip the stroke and write to the log instead of failing. WorldPoint may not be called after
// this, as it uses the destroyed camera.
TEST_F(SwipeControllerTest, NoCameraMeansNoStrokeAndALogLine) {
    world.Destroy(&camera->GetNode());
    world.Frame(FrameTime);
    // Clearing the log just before the stroke ensures that a matching line comes from it and not
    // from the setup.
    Engine::Log::Clear();
    Stroke(Centre, Centre + Vector2{150, 0});
    EXPECT_TRUE(listener->Heard.empty());
    bool logged = false;
    for (const std::string& line : Engine::Log::Recent(10))
        if (line.find("SwipeController => ") != std::string::npos) logged = true;
    EXPECT_TRUE(logged);
}

// Sets the two points directly, without pointer or camera, to check the distance queries by hand:
// dx = 1.0 - 0.5 = 0.5 and dy = 2.0 - 2.25 = -0.25. The distances are returned as absolute values.
TEST_F(SwipeControllerTest, DistanceQueriesReadThePressAndRelease) {
    controller->fingerDownPosition = {1.0f, 2.0f, 0};
    controller->fingerUpPosition = {0.5f, 2.25f, 0};
    controller->minDistanceForSwipe = 0.4f;
    EXPECT_FLOAT_EQ(controller->HorizontalMovementDistance(), 0.5f);
    EXPECT_FLOAT_EQ(controller->VerticalMovementDistance(), 0.25f);
    // At a threshold of 0.4 the 0.5 on x is enough for a swipe, while the 0.25 on y is not, so the
    // stroke counts but is not vertical.
    EXPECT_TRUE(controller->SwipeDistanceCheckMet());
    EXPECT_FALSE(controller->IsVerticalSwipe());
    // Lowering the threshold to 0.2 puts both lengths beyond it, which makes the same points a
    // diagonal.
    controller->minDistanceForSwipe = 0.2f;
    EXPECT_TRUE(controller->IsVerticalSwipe());
    EXPECT_TRUE(controller->IsCrossDownSwipe()) << "dy is -0.25: downward, both beyond";
    // Now dy = 2.0 - 1.75 = 0.25, the same length with the opposite sign, so only the sign can
    // change the answer.
    controller->fingerUpPosition = {0.5f, 1.75f, 0};
    EXPECT_FALSE(controller->IsCrossDownSwipe()) << "dy > 0 is an upward cross";
}

// Creates the component by its registered name, as scene data refers to it, then checks the
// default threshold, the inactive start and the reading of a value from JSON. It needs neither a
// world nor a camera.
TEST(SwipeControllerData, RegisteredWithItsAuthoredThreshold) {
    Engine::Log::SetEcho(false);
    Engine::ComponentRegistry registry;
    Game::Hook::RegisterInputComponents(registry);
    ASSERT_TRUE(registry.Has("TouchInteractor"));
    ASSERT_TRUE(registry.Has("TouchSimulator"));
    auto component = registry.Create("SwipeController");
    auto* controller = dynamic_cast<SwipeController*>(component.get());
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(controller->minDistanceForSwipe, 20.0f);
    EXPECT_FALSE(controller->IsActive());

    const nlohmann::json data = {{"minDistanceForSwipe", 0.25}};
    std::vector<Engine::JsonFieldReader::PendingReference> pending;
    Engine::JsonFieldReader reader(data, "/components/0", pending);
    controller->VisitFields(reader);
    // Runs after the fields were visited, since only then is it known which members were read. A
    // name in the data that matches no field would count as unknown.
    reader.CheckUnknownMembers("SwipeController");
    EXPECT_FALSE(reader.Failed()) << reader.FirstError().Message;
    // An exact comparison is fine here because 0.25 is a power of two and survives the way from
    // JSON to float without rounding.
    EXPECT_EQ(controller->minDistanceForSwipe, 0.25f);
}

}  // namespace
