// TweenPathTests.cpp -- path tweens: constant speed by arc length, exact arrival, look-ahead facing, loops.
#include "TweenTestSupport.h"
#include "engine/math/Quaternion.h"
#include "engine/scene/Node.h"

namespace {

using Engine::Ease;
using Engine::LoopType;
using Engine::Node;
using Engine::Quaternion;
using Engine::Tween;
using Engine::Vector3;
using Testing::Near;
using Testing::TweenTest;

// The start point is not in the list: the node's own position is taken as the start of the first
// leg. If speed were set per leg instead of by distance, the 1-unit leg would take as long as the
// 3-unit one and the check at 0.5 s would fail.
TEST_F(TweenTest, PathKeepsOneSpeedOverUnevenSegmentsFromWhereTheNodeStands) {
    Node* node = MakeNode();
    // From the origin: a 1-unit leg then a 3-unit leg; 4 units in 4 s is 1 unit per second throughout.
    int completedOn = 0;
    Engine::DOPath(*node, {{1, 0, 0}, {1, 0, 3}}, 4, Engine::PathType::Linear, 10)
        .SetEase(Ease::Linear)
        .OnComplete([&] { completedOn = frame; });
    Run(30);
    EXPECT_TRUE(Near(node->Position(), {0.5f, 0, 0}));
    Run(30);
    EXPECT_TRUE(Near(node->Position(), {1, 0, 0}));
    Run(60);
    EXPECT_TRUE(Near(node->Position(), {1, 0, 1}));
    Run(60);
    EXPECT_TRUE(Near(node->Position(), {1, 0, 2}));
    // This stops on frame 239, one frame short of 4 s, so the next single frame pins completion to
    // frame 240 exactly.
    Run(59);
    EXPECT_EQ(completedOn, 0);
    Run(1);
    // Plain equality, unlike the Near checks above: the final frame must store the last point
    // itself, not a value interpolated close to it.
    EXPECT_EQ(node->Position(), (Vector3{1, 0, 3})) << "exactly on the last point";
    EXPECT_EQ(completedOn, 240);
}

TEST_F(TweenTest, PathSpeedIsTheSameOnEveryFrameOfAStraightStretch) {
    Node* node = MakeNode();
    Engine::DOPath(*node, {{0, 0, 1}, {0, 0, 4}, {0, 0, 10}}, 1).SetEase(Ease::Linear);
    Vector3 last = node->Position();
    // 10 units over 60 frames is 1/6 unit per frame. The points at z = 1 and z = 4 are passed on
    // frames 6 and 24, where a speed change between legs would show up.
    for (int i = 0; i < 60; ++i) {
        Run(1);
        EXPECT_NEAR(Vector3::Distance(node->Position(), last), 10.0f / 60, 1e-4f) << "frame " << frame;
        last = node->Position();
    }
}

TEST_F(TweenTest, PathDoesNotRepeatAStartThatIsTheFirstPoint) {
    Node* node = MakeNode();
    node->SetPosition({0, 0, 0});
    // The node already stands on the first point, so that leg has no length. It must add neither
    // distance nor time: half of the 1 s covers half of the 2 units.
    Engine::DOPath(*node, {{0, 0, 0}, {2, 0, 0}}, 1).SetEase(Ease::Linear);
    Run(30);
    EXPECT_TRUE(Near(node->Position(), {1, 0, 0}));
}

TEST_F(TweenTest, PathStartsFromWhereTheNodeIsAfterTheDelay) {
    Node* node = MakeNode();
    int startedOn = 0;
    Engine::DOPath(*node, {{10, 0, 0}}, 1).SetEase(Ease::Linear).SetDelay(0.4f).OnStart([&] { startedOn = frame; });
    Run(10);
    EXPECT_EQ(node->Position(), (Vector3{0, 0, 0}));
    // Moved while the 0.4 s delay (24 frames) is still running. The path must start from x = 6, so
    // 30 frames after the start it is half way to 10, at 8; a start read at creation would give 5.
    node->SetPosition({6, 0, 0});
    RunTo(24);
    EXPECT_EQ(startedOn, 24);
    RunTo(54);
    EXPECT_TRUE(Near(node->Position(), {8, 0, 0}));
}

TEST_F(TweenTest, PathLookAheadFacesAheadAndTurnsTowardTheNextSegment) {
    Node* node = MakeNode();
    // 20 units in 2 s: 10 units per second; a look-ahead of 0.2 is 4 units.
    Engine::DOPath(*node, {{0, 0, 10}, {10, 0, 10}}, 2).SetEase(Ease::Linear).SetLookAt(0.2f);
    Run(1);
    EXPECT_TRUE(Near(node->Forward(), {0, 0, 1}));
    RunTo(18);  // at (0, 0, 3) looking at (0, 0, 7)
    EXPECT_TRUE(Near(node->Forward(), {0, 0, 1}));
    RunTo(48);  // at (0, 0, 8) looking at (2, 0, 10), round the corner
    EXPECT_TRUE(Near(node->Position(), {0, 0, 8}));
    EXPECT_TRUE(Near(node->Forward(), Vector3{1, 0, 1}.Normalized()));
    // Frame 90 is 1.5 s, so 15 units along: the node is at (5, 0, 10) and the look-ahead point at
    // (9, 0, 10).
    RunTo(90);  // on the second segment, looking along it
    EXPECT_TRUE(Near(node->Forward(), {1, 0, 0}));
    RunTo(120);  // arrived: the look-ahead point is where it stands, so the last facing stays
    EXPECT_EQ(node->Position(), (Vector3{10, 0, 10}));
    EXPECT_TRUE(Near(node->Forward(), {1, 0, 0}));
    EXPECT_TRUE(Near(node->Up(), {0, 1, 0}));
}

TEST_F(TweenTest, PathWithoutLookAheadFacesAlongTheCurrentSegment) {
    Node* node = MakeNode();
    // With no look-ahead distance there is no point to aim at, so the facing comes from the
    // segment's own direction and snaps at the corner instead of turning early. The corner is
    // reached at 10 units, on frame 60.
    Engine::DOPath(*node, {{0, 0, 10}, {10, 0, 10}}, 2).SetEase(Ease::Linear).SetLookAt(0);
    RunTo(54);  // at (0, 0, 9): still on the first segment
    EXPECT_TRUE(Near(node->Forward(), {0, 0, 1}));
    RunTo(66);  // at (1, 0, 10)
    EXPECT_TRUE(Near(node->Forward(), {1, 0, 0}));
}

TEST_F(TweenTest, PathEndlessRestartLoopJumpsBackToItsStart) {
    // The key's zeppelin: round its path again and again from where it started.
    Node* key = MakeNode();
    key->SetPosition({0, 5, 0});
    int laps = 0;
    Tween flight = Engine::DOPath(*key, {{10, 5, 0}, {10, 5, 10}}, 2)
                       .SetEase(Ease::Linear)
                       .SetLookAt(0.02f)
                       .SetLoops(-1, LoopType::Restart)
                       .OnStepComplete([&] { ++laps; });
    Run(120);
    EXPECT_EQ(laps, 1);
    EXPECT_EQ(key->Position(), (Vector3{10, 5, 10})) << "the lap's last frame shows its end";
    // Lap two restarts at (0, 5, 0). 30 frames at 10 units per second is 5 units, so x = 5.
    Run(30);
    EXPECT_TRUE(Near(key->Position(), {5, 5, 0})) << "a quarter into the next lap";
    EXPECT_TRUE(Near(key->Forward(), {1, 0, 0}));
    // Four whole laps bring the node back to the same place in the lap, so the position matches
    // the earlier check while the lap count rises from 1 to 5.
    Run(120 * 4);
    EXPECT_EQ(laps, 5);
    EXPECT_TRUE(flight.IsActive());
    EXPECT_TRUE(Near(key->Position(), {5, 5, 0}));
}

TEST_F(TweenTest, LocalPathMovesInTheParentsSpaceAndFacesInTheWorld) {
    Node* parent = MakeNode("Parent");
    parent->SetPosition({100, 0, 0});
    parent->SetEulerAngles({0, 90, 0});  // local forward is world right
    Node* child = MakeNode("Child", parent);
    // The points are in the parent's space. Half way is local z = 4, which the parent's 90 degree
    // turn maps to world x, giving 100 + 4 = 104.
    Engine::DOLocalPath(*child, {{0, 0, 4}, {0, 0, 8}}, 1).SetEase(Ease::Linear).SetLookAt(0.1f);
    Run(30);
    EXPECT_TRUE(Near(child->LocalPosition(), {0, 0, 4}));
    EXPECT_TRUE(Near(child->Position(), {104, 0, 0}));
    EXPECT_TRUE(Near(child->Forward(), {1, 0, 0}));
    Run(30);
    EXPECT_EQ(child->LocalPosition(), (Vector3{0, 0, 8}));
}

TEST_F(TweenTest, PatrolWalksForthAndBackByChainingLegs) {
    Node* walker = MakeNode();
    const std::vector<Vector3> route{{0, 0, 0}, {4, 0, 0}};
    // The function refers to itself through a reference, so the local variable must outlive each
    // leg that may still complete.
    std::function<void(bool)> leg = [&](bool forth) {
        std::vector<Vector3> points = route;
        if (!forth) std::reverse(points.begin(), points.end());
        // `forth` is captured by value because the parameter is gone by the time the leg
        // completes.
        Engine::DOPath(*walker, points, 1).SetEase(Ease::Linear).SetLookAt(0.2f).OnComplete([&leg, forth] { leg(!forth); });
    };
    leg(true);
    Run(60);
    EXPECT_EQ(walker->Position(), (Vector3{4, 0, 0}));
    Run(30);  // the return leg first moves on the step after the first one ends
    EXPECT_TRUE(Near(walker->Position(), {2, 0, 0}));
    EXPECT_TRUE(Near(walker->Forward(), {-1, 0, 0}));
    // The chain never ends by itself, and its callback refers to a local of this test, so the
    // running leg is killed before the test returns.
    Engine::Tweens::Kill(walker);
}

TEST_F(TweenTest, PathWithoutPointsMakesNoTween) {
    Node* node = MakeNode();
    Tween none = Engine::DOPath(*node, {}, 1);
    EXPECT_FALSE(none.IsActive());
    // Nothing is asserted after this: the test passes if setters and Kill can be chained on an
    // inactive handle without harm.
    none.SetLookAt(0.2f).SetEase(Ease::Linear).Kill();
}

}  // namespace
