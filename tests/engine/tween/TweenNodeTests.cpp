// TweenNodeTests.cpp -- the node shortcuts: moves, axis moves, rotations, scale, look-at, start values.
#include "TweenTestSupport.h"
#include "engine/math/Quaternion.h"
#include "engine/scene/Node.h"

namespace {

using Engine::Ease;
using Engine::Node;
using Engine::Quaternion;
using Engine::Tween;
using Engine::Vector3;
using Testing::Near;
using Testing::TweenTest;

// Runs the node shortcuts, and the generic tweens beside them, for whole numbers of 1/60 s frames
// and compares the result with values worked out by hand. Most tests look twice, part of the way
// through and at the end, since the end value alone would not show which path was taken. Linear
// easing keeps the midpoints simple, and a tolerance of 0 in Near marks end values that must be
// hit exactly.
TEST_F(TweenTest, MoveGoesInWorldSpaceUnderAMovedParent) {
    Node* parent = MakeNode("Parent");
    parent->SetPosition({10, 0, 0});
    parent->SetEulerAngles({0, 90, 0});
    Node* child = MakeNode("Child", parent);
    Engine::DOMove(*child, {10, 0, 5}, 0.5f).SetEase(Ease::Linear);
    Run(15);
    EXPECT_TRUE(Near(child->Position(), {10, 0, 2.5f}));
    Run(15);
    EXPECT_TRUE(Near(child->Position(), {10, 0, 5}));
    // The child ends 5 along world z from its parent. Under a parent turned 90 degrees about y,
    // local x points along world -z, so that offset is -5 on local x.
    EXPECT_TRUE(Near(child->LocalPosition(), {-5, 0, 0}));
}

TEST_F(TweenTest, AxisMovesTouchOneAxisAndTwoRunTogether) {
    Node* node = MakeNode();
    node->SetPosition({1, 2, 3});
    Engine::DOMoveX(*node, 6, 1).SetEase(Ease::Linear);
    Engine::DOMoveZ(*node, -7, 1).SetEase(Ease::Linear);
    Run(30);
    // Half way, x has gone from 1 to 3.5 on its way to 6, and z from 3 to -2 on its way to -7. If
    // either tween wrote the whole position, it would undo the other's axis.
    EXPECT_TRUE(Near(node->Position(), {3.5f, 2, -2}));
    Run(30);
    EXPECT_TRUE(Near(node->Position(), {6, 2, -7}, 0));
}

TEST_F(TweenTest, AxisMoveKeepsOtherAxesThatSomethingElseMoves) {
    Node* node = MakeNode();
    Engine::DOLocalMoveY(*node, 10, 1).SetEase(Ease::Linear);
    Run(30);
    // Moves x from outside and leaves y as the tween set it. A tween that wrote back its whole
    // start vector would pull x to 0 again.
    node->SetLocalPosition({4, node->LocalPosition().y, 0});
    Run(30);
    EXPECT_TRUE(Near(node->LocalPosition(), {4, 10, 0}, 0));
}

TEST_F(TweenTest, ChainedMovesReadTheirStartWhenTheyStart) {
    Node* node = MakeNode();
    Engine::DOMove(*node, {2, 0, 0}, 0.5f).SetEase(Ease::Linear);
    // Starts after the first has finished, so it goes from (2, 0, 0), not from the origin.
    Engine::DOMove(*node, {2, 4, 0}, 0.5f).SetEase(Ease::Linear).SetDelay(0.5f);
    Run(30);
    EXPECT_TRUE(Near(node->Position(), {2, 0, 0}, 0));
    Run(15);
    // Half-way from (2, 0, 0) to (2, 4, 0). Had the start been read when the tween was made, at
    // the origin, x would be 1 here.
    EXPECT_TRUE(Near(node->Position(), {2, 2, 0}));
    Run(15);
    EXPECT_TRUE(Near(node->Position(), {2, 4, 0}, 0));
}

TEST_F(TweenTest, RotateTakesTheShortWayOnEachAxis) {
    Node* node = MakeNode();
    node->SetEulerAngles({0, 350, 0});
    Engine::DORotate(*node, {0, 10, 0}, 1).SetEase(Ease::Linear);
    Run(30);
    EXPECT_TRUE(Quaternion::Approximately(node->Rotation(), Quaternion::Euler(0, 0, 0), 1e-2f))
        << "half-way through 350 -> 370 is 0, not 180";
    Run(30);
    EXPECT_TRUE(Quaternion::Approximately(node->Rotation(), Quaternion::Euler(0, 10, 0), 1e-3f));
}

TEST_F(TweenTest, LocalRotateBeyond360TurnsAFullCircle) {
    Node* wheel = MakeNode();
    // FastBeyond360 keeps the full 360 degrees instead of reducing them to the shortest turn, so a
    // quarter of the time gives 90 degrees.
    Engine::DOLocalRotate(*wheel, {360, 0, 0}, 1, Engine::RotateMode::FastBeyond360).SetEase(Ease::Linear);
    Run(15);
    EXPECT_TRUE(Quaternion::Approximately(wheel->LocalRotation(), Quaternion::Euler(90, 0, 0), 1e-2f));
    Run(15);
    EXPECT_TRUE(Quaternion::Approximately(wheel->LocalRotation(), Quaternion::Euler(180, 0, 0), 1e-2f));
    Run(30);
    // A full circle ends where it began, so only the two checks before this one prove that the
    // wheel turned.
    EXPECT_TRUE(Quaternion::Approximately(wheel->LocalRotation(), Quaternion::Identity(), 1e-2f));

    Node* still = MakeNode();
    Engine::DOLocalRotate(*still, {360, 0, 0}, 1).SetEase(Ease::Linear);
    // Stops half-way on purpose: a full turn would stand at 180 degrees here, while at the end it
    // would look like no turn.
    Run(30);
    EXPECT_TRUE(Quaternion::Approximately(still->LocalRotation(), Quaternion::Identity(), 1e-3f))
        << "the fast way to 360 from 0 is no turn at all";
}

TEST_F(TweenTest, LidOpensToMinusNinetyWithOutBack) {
    Node* lid = MakeNode();
    Engine::DOLocalRotate(*lid, {-90, 0, 0}, 0.7f).SetEase(Ease::OutBack);
    // 42 frames are the whole 0.7 s. OutBack swings past its target on the way, but has to settle
    // on -90.
    Run(42);
    EXPECT_TRUE(Quaternion::Approximately(lid->LocalRotation(), Quaternion::Euler(-90, 0, 0), 1e-3f));
}

TEST_F(TweenTest, RotateQuaternionSlerps) {
    Node* node = MakeNode();
    Engine::DORotateQuaternion(*node, Quaternion::Euler(0, 120, 0), 1).SetEase(Ease::Linear);
    Run(30);
    // Half of the 120-degree turn about one axis is 60 degrees.
    EXPECT_TRUE(Quaternion::Approximately(node->Rotation(), Quaternion::Euler(0, 60, 0), 1e-2f));
    Run(30);
    EXPECT_TRUE(Quaternion::Approximately(node->Rotation(), Quaternion::Euler(0, 120, 0), 1e-4f));
}

TEST_F(TweenTest, LookAtTurnsTowardsThePointSeenAtTheStart) {
    Node* node = MakeNode();
    Engine::DOLookAt(*node, {10, 0, 0}, 0.5f);
    Run(30);
    // The node sits at the origin and the point lies on +x, so the direction to it is (1, 0, 0).
    EXPECT_TRUE(Near(node->Forward(), {1, 0, 0}));
}

TEST_F(TweenTest, ScaleUniformAndPerAxis) {
    Node* badge = MakeNode();
    badge->SetLocalScale({0, 0, 0});
    Engine::DOScale(*badge, 3, 0.2f).SetEase(Ease::OutBack);
    // Six of the twelve frames: by half time OutBack is already above the target of 3.
    Run(6);
    EXPECT_GT(badge->LocalScale().x, 3.0f) << "OutBack overshoots";
    Run(6);
    EXPECT_TRUE(Near(badge->LocalScale(), {3, 3, 3}, 0));

    Node* stairs = MakeNode();
    stairs->SetLocalScale({2, 1, 4});
    Engine::DOScaleY(*stairs, 1.5f, 0.3f);
    Run(18);
    // Only y moves; x and z keep the 2 and 4 set before.
    EXPECT_TRUE(Near(stairs->LocalScale(), {2, 1.5f, 4}, 0));
}

TEST_F(TweenTest, GenericTweensOfEveryValueType) {
    Engine::Vector2 anchored{-100, 0};
    Engine::Color tint{1, 1, 1, 0};
    Quaternion turn = Quaternion::Identity();
    Vector3 point{};
    // The getters and setters hold references to the locals above, which have to live until the
    // last frame has run.
    Engine::Tweens::To([&] { return anchored; }, [&](Engine::Vector2 v) { anchored = v; }, Engine::Vector2{100, 50}, 0.5f)
        .SetEase(Ease::Linear);
    Engine::Tweens::To([&] { return tint; }, [&](Engine::Color c) { tint = c; }, Engine::Color{0, 0, 0, 1}, 0.5f)
        .SetEase(Ease::Linear);
    Engine::Tweens::To([&] { return turn; }, [&](Quaternion q) { turn = q; }, Quaternion::Euler(0, 90, 0), 0.5f)
        .SetEase(Ease::Linear);
    Engine::Tweens::To([&] { return point; }, [&](Vector3 v) { point = v; }, Vector3{2, 4, 6}, 0.5f).SetEase(Ease::Linear);
    Run(15);
    // 15 of 30 frames: x from -100 to 100 is at 0, y from 0 to 50 at 25, the colour channels at
    // 0.5 and the turn at 45 degrees.
    EXPECT_NEAR(anchored.x, 0, 1e-4f);
    EXPECT_NEAR(anchored.y, 25, 1e-4f);
    EXPECT_NEAR(tint.r, 0.5f, 1e-5f);
    EXPECT_NEAR(tint.a, 0.5f, 1e-5f);
    EXPECT_TRUE(Quaternion::Approximately(turn, Quaternion::Euler(0, 45, 0), 1e-2f));
    EXPECT_TRUE(Near(point, {1, 2, 3}));
    Run(15);
    EXPECT_EQ(anchored, (Engine::Vector2{100, 50}));
    EXPECT_EQ(tint, (Engine::Color{0, 0, 0, 1}));
    EXPECT_EQ(point, (Vector3{2, 4, 6}));
}

TEST_F(TweenTest, CountToAmountWithAFloatTween) {
    // The coin counter: a float tween whose value is shown rounded; a new change restarts from the shown value.
    int shown = 0;
    Tween count = Engine::Tweens::Float(0, 100, 1.5f, [&](float v) { shown = static_cast<int>(std::nearbyint(v)); });
    Run(45);
    const int midway = shown;
    // 45 frames are half of 1.5 s, where OutQuad gives 1 - 0.5 * 0.5 = 0.75, so about 75 is shown.
    EXPECT_GT(midway, 50) << "OutQuad is past half way at half time";
    // The old tween would run for another 45 frames and write shown as well, so it is killed
    // before the new one starts.
    count.Kill();
    count = Engine::Tweens::Float(static_cast<float>(midway), 250, 1.5f,
                                  [&](float v) { shown = static_cast<int>(std::nearbyint(v)); });
    Run(90);
    EXPECT_EQ(shown, 250);
}

TEST_F(TweenTest, KillByTargetKillsEveryTweenOfTheNodeOnly) {
    Node* a = MakeNode("A");
    Node* b = MakeNode("B");
    int completes = 0;
    Tween moveA = Engine::DOMove(*a, {1, 0, 0}, 1).OnComplete([&] { ++completes; });
    Tween scaleA = Engine::DOScale(*a, 2, 1).OnComplete([&] { ++completes; });
    Tween custom = Engine::Tweens::Float(0, 1, 1, [](float) {}).SetTarget(a);
    Tween moveB = Engine::DOMove(*b, {1, 0, 0}, 1);
    EXPECT_TRUE(Engine::Tweens::IsTweening(a));
    Run(5);
    // Three: the move, the scale, and the float tween that belongs to the node only through
    // SetTarget.
    EXPECT_EQ(Engine::Tweens::Kill(a), 3);
    EXPECT_FALSE(moveA.IsActive());
    EXPECT_FALSE(scaleA.IsActive());
    EXPECT_FALSE(custom.IsActive());
    EXPECT_TRUE(moveB.IsActive());
    // A plain Kill ends the tweens without completing them.
    EXPECT_EQ(completes, 0);
    EXPECT_FALSE(Engine::Tweens::IsTweening(a));

    Tween again = Engine::DOMove(*a, {3, 0, 0}, 1).OnComplete([&] { ++completes; });
    Run(1);
    // With true, the kill completes the tween first: OnComplete runs once and the node jumps to
    // (3, 0, 0) after a single frame of a 60-frame move.
    EXPECT_EQ(Engine::DOKill(*a, true), 1);
    EXPECT_EQ(completes, 1);
    EXPECT_TRUE(Near(a->Position(), {3, 0, 0}, 0));
    EXPECT_EQ(again.Target(), nullptr) << "dead";
    EXPECT_EQ(moveB.Target(), b);
}

}  // namespace
