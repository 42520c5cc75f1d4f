// TweenSequenceTests.cpp -- sequences: timeline placement, callbacks, late start values, delay, loops, kill.
#include <map>

#include "TweenTestSupport.h"
#include "engine/math/Quaternion.h"
#include "engine/scene/Node.h"

namespace {

using Engine::Ease;
using Engine::LoopType;
using Engine::Node;
using Engine::Quaternion;
using Engine::Sequence;
using Engine::Tween;
using Engine::Vector3;
using Engine::Tweens::CreateSequence;
using Engine::Tweens::Float;
using Testing::Near;
using Testing::TweenTest;

// Records what one tracked tween did. Frames count from 1, so a frame field still at 0 means the
// callback has not fired, and the counters reveal a callback that fires twice.
struct Span {
    int StartedOn = 0;
    int CompletedOn = 0;
    int Starts = 0;
    int Completes = 0;
    // Lies outside the 0 to 1 range that the tween writes, so an untouched value can be told from
    // a written 0.
    float Value = -1;
};

// Both references are captured by reference, so the callbacks read the frame counter as it is when
// they fire, not when the tween is made. The span and the counter must outlive the tween.
Tween Tracked(Span& span, const int& frame, float duration) {
    return Float(0, 1, duration, [&span](float v) { span.Value = v; })
        .SetEase(Ease::Linear)
        .OnStart([&span, &frame] {
            span.StartedOn = frame;
            ++span.Starts;
        })
        .OnComplete([&span, &frame] {
            span.CompletedOn = frame;
            ++span.Completes;
        });
}

// Join places its tween at the start of the last appended one, so c begins with b at 0.5 s. Insert
// uses an absolute time and leaves the place of later appends alone.
TEST_F(TweenTest, SequencePlacesAppendInsertJoinIntervalAndCallbacks) {
    Span a, b, c, d;
    int callbackAtHalf = 0, callbackAt03 = 0, doneOn = 0;
    Sequence seq = CreateSequence();
    seq.Append(Tracked(a, frame, 0.25f))        // 0    .. 0.25
        .AppendInterval(0.25f)                  //         .. 0.5
        .AppendCallback([&] { callbackAtHalf = frame; })  // 0.5
        .Append(Tracked(b, frame, 0.25f))       // 0.5  .. 0.75
        .Join(Tracked(c, frame, 0.5f))          // 0.5  .. 1.0
        .Insert(0.1f, Tracked(d, frame, 0.1f))  // 0.1  .. 0.2
        .InsertCallback(0.3f, [&] { callbackAt03 = frame; })
        .OnComplete([&] { doneOn = frame; });
    // The end is set by c, which runs to 0.5 + 0.5 = 1.0 s, past the end of b at 0.75 s.
    EXPECT_FLOAT_EQ(seq.Duration(), 1.0f);
    Run(70);
    EXPECT_EQ(a.StartedOn, 1);
    EXPECT_EQ(a.CompletedOn, 15);
    // Timeline seconds times 60 give the frame: d runs from 0.1 s to 0.2 s, so frames 6 to 12. A
    // tween at time 0 starts on frame 1, the first step.
    EXPECT_EQ(d.StartedOn, 6);
    EXPECT_EQ(d.CompletedOn, 12);
    EXPECT_EQ(callbackAt03, 18);
    EXPECT_EQ(callbackAtHalf, 30);
    // The callback at 0.5 s and both tweens placed there fire on the same frame, 30.
    EXPECT_EQ(b.StartedOn, 30);
    EXPECT_EQ(b.CompletedOn, 45);
    EXPECT_EQ(c.StartedOn, 30);
    EXPECT_EQ(c.CompletedOn, 60);
    EXPECT_EQ(doneOn, 60);
    for (const Span* span : {&a, &b, &c, &d}) {
        EXPECT_EQ(span->Starts, 1);
        EXPECT_EQ(span->Completes, 1);
        // Exact equality: a nested tween must be put on its end value even when the step runs past
        // its end.
        EXPECT_EQ(span->Value, 1.0f);
    }
    EXPECT_FALSE(seq.IsActive());
}

TEST_F(TweenTest, SequenceNestedTweensReadTheirStartWhenReached) {
    Node* node = MakeNode();
    Sequence seq = CreateSequence();
    // The second move is relative, so its end depends on the x it finds when reached: 2 + 1 = 3.
    // Had it read its start at creation, it would have ended at 0 + 1 = 1.
    seq.Append(Engine::DOMoveX(*node, 2, 0.5f).SetEase(Ease::Linear))
        .Append(Engine::DOMoveX(*node, 1, 0.5f).SetEase(Ease::Linear).SetRelative())
        .AppendInterval(0.5f)
        .Append(Engine::DOMove(*node, {0, 0, 10}, 0.5f).SetEase(Ease::Linear));
    // Frame 45 is 0.75 s, half way through the second move, so x = 2 + 0.5.
    Run(45);
    EXPECT_TRUE(Near(node->Position(), {2.5f, 0, 0}));
    Run(15);
    EXPECT_TRUE(Near(node->Position(), {3, 0, 0}, 0));
    Run(10);
    // Frame 70 falls within the interval that runs from frame 60 to 90, when no nested tween is
    // writing the position.
    node->SetPosition({5, 0, 0});  // moved by something else before the last move starts
    // Frame 105 is half way through the last move, which must run from the new position: the
    // middle of (5, 0, 0) and (0, 0, 10) is (2.5, 0, 5).
    Run(35);
    EXPECT_TRUE(Near(node->Position(), {2.5f, 0, 5}));
    Run(15);
    EXPECT_TRUE(Near(node->Position(), {0, 0, 10}, 0));
}

TEST_F(TweenTest, SequenceDelayWaitsBeforeEverything) {
    // The main menu's opening: four pop-ins with their own delays, the whole sequence waiting 0.5 s.
    Node* customize = MakeNode("Customize");
    Node* tapArea = MakeNode("TapArea");
    Node* settings = MakeNode("Settings");
    Node* magnet = MakeNode("Magnet");
    for (Node* n : {customize, tapArea, settings, magnet}) n->SetLocalScale({0, 0, 0});
    int startedOn = 0, doneOn = 0;
    Sequence seq = CreateSequence();
    seq.Insert(0, Engine::DOScale(*customize, 1, 0.2f).SetEase(Ease::OutBack).SetDelay(0.1f))
        .Insert(0, Engine::DOScale(*tapArea, 1, 0.2f).SetEase(Ease::OutBack).SetDelay(0.25f))
        .Insert(0, Engine::DOScale(*settings, 1, 0.2f).SetEase(Ease::OutBack))
        .Insert(0, Engine::DOScale(*magnet, 1, 0.2f).SetEase(Ease::OutBack).SetDelay(0.15f))
        .SetDelay(0.5f)
        .OnStart([&] { startedOn = frame; })
        .OnComplete([&] { doneOn = frame; });
    // Nested delays count toward the length, the sequence's own does not. The latest end is the
    // tap area's 0.25 + 0.2 = 0.45 s, without the 0.5 s.
    EXPECT_FLOAT_EQ(seq.Duration(), 0.45f);
    Run(29);
    EXPECT_EQ(settings->LocalScale(), (Vector3{0, 0, 0})) << "nothing moves during the delay";
    EXPECT_EQ(startedOn, 0);
    // Frame 30 is 0.5 s, the end of the delay, so OnStart fires here and not when the sequence is
    // made.
    Run(1);
    EXPECT_EQ(startedOn, 30);
    // Frame 35 is about 0.083 s into the timeline, still short of the customize tween's 0.1 s
    // delay.
    RunTo(35);
    EXPECT_EQ(customize->LocalScale().x, 0.0f) << "its own delay puts it at 0.1 s into the timeline";
    RunTo(42);  // 0.5 + 0.2
    EXPECT_EQ(settings->LocalScale(), (Vector3{1, 1, 1}));
    RunTo(56);
    EXPECT_EQ(doneOn, 0);
    RunTo(57);  // 0.5 + 0.25 + 0.2
    EXPECT_EQ(doneOn, 57);
    for (Node* n : {customize, tapArea, settings, magnet}) EXPECT_EQ(n->LocalScale(), (Vector3{1, 1, 1}));
}

// Checks only the timing, with default easing and one nested delay: (0.5 + 0.45) * 60 = 57.
TEST_F(TweenTest, SequenceOfTheMenuCompletesAfterDelayPlusLength) {
    Node* settings = MakeNode("Settings");
    Node* tapArea = MakeNode("TapArea");
    int doneOn = 0;
    CreateSequence()
        .Insert(0, Engine::DOScale(*settings, 1, 0.2f))
        .Insert(0, Engine::DOScale(*tapArea, 1, 0.2f).SetDelay(0.25f))
        .SetDelay(0.5f)
        .OnComplete([&] { doneOn = frame; });
    Run(80);
    EXPECT_EQ(doneOn, 57) << "0.5 s delay + 0.45 s timeline";
}

TEST_F(TweenTest, SequenceBadgePopsThenShrinksAfterItsOwnDelay) {
    Node* badge = MakeNode();
    badge->SetLocalScale({0, 0, 0});
    int doneOn = 0;
    // Two tweens drive the same scale. The second starts at 0.2 + 0.4 = 0.6 s and must read its
    // start of 3 then; its creation-time scale of 0 would leave nothing to shrink.
    CreateSequence()
        .Insert(0, Engine::DOScale(*badge, 3, 0.2f).SetEase(Ease::OutBack))
        .Insert(0.2f, Engine::DOScale(*badge, 0, 0.2f).SetEase(Ease::InBack).SetDelay(0.4f))
        .OnComplete([&] { doneOn = frame; });
    Run(12);
    EXPECT_EQ(badge->LocalScale(), (Vector3{3, 3, 3}));
    // From frame 12 to 36 neither tween is running, and the waiting one must not write its start
    // or end early.
    RunTo(36);
    EXPECT_EQ(badge->LocalScale(), (Vector3{3, 3, 3})) << "held until 0.6 s";
    RunTo(48);
    EXPECT_EQ(badge->LocalScale(), (Vector3{0, 0, 0}));
    EXPECT_EQ(doneOn, 48);
}

TEST_F(TweenTest, SequenceWithZeroLengthTweensEndsWithTheLongestOne) {
    // A screen closing at time scale 0: everything instantaneous except a 0.2 s shrink.
    Node* title = MakeNode("Title");
    Node* noThanks = MakeNode("NoThanks");
    int doneOn = 0;
    CreateSequence()
        .Insert(0, Engine::DOScale(*title, 0, 0))
        .Insert(0, Engine::DOScale(*noThanks, 0, 0.2f).SetEase(Ease::InBack))
        .OnComplete([&] { doneOn = frame; });
    // A tween of zero length lands on its end in the first step and must not cause a division by
    // its duration.
    Run(1);
    EXPECT_EQ(title->LocalScale(), (Vector3{0, 0, 0}));
    Run(20);
    // The 0.2 s shrink alone decides the length: 0.2 * 60 = 12 frames.
    EXPECT_EQ(doneOn, 12);
    EXPECT_EQ(noThanks->LocalScale(), (Vector3{0, 0, 0}));
}

TEST_F(TweenTest, SequenceRestartLoopRewindsItsTweensEachLoop) {
    // The bike's wheels: two full turns from the start of the sequence, looping for ever.
    Node* front = MakeNode("Front");
    Node* back = MakeNode("Back");
    int steps = 0;
    Sequence wheels = CreateSequence();
    // 360 degrees is the same orientation as 0, so a shortest-way rotation would not turn at all.
    // This mode travels the whole angle, and the end of a loop meets its start without a visible
    // jump.
    wheels.Insert(0, Engine::DOLocalRotate(*front, {360, 0, 0}, 1, Engine::RotateMode::FastBeyond360).SetEase(Ease::Linear))
        .Insert(0, Engine::DOLocalRotate(*back, {360, 0, 0}, 1, Engine::RotateMode::FastBeyond360).SetEase(Ease::Linear))
        .SetLoops(-1, LoopType::Restart)
        .OnStepComplete([&] { ++steps; });
    // Three 1 s loops plus 15 frames: a quarter of the fourth turn, which is 90 degrees.
    Run(60 * 3 + 15);
    EXPECT_EQ(steps, 3);
    EXPECT_TRUE(wheels.IsActive());
    EXPECT_TRUE(Quaternion::Approximately(front->LocalRotation(), Quaternion::Euler(90, 0, 0), 1e-2f));
    EXPECT_TRUE(Quaternion::Approximately(back->LocalRotation(), Quaternion::Euler(90, 0, 0), 1e-2f));
    wheels.Kill();
    // Killing leaves the wheels where they are; ten more frames would otherwise add 60 degrees.
    Run(10);
    EXPECT_TRUE(Quaternion::Approximately(front->LocalRotation(), Quaternion::Euler(90, 0, 0), 1e-2f));
}

TEST_F(TweenTest, SequenceYoyoPlaysItsTimelineBackwards) {
    float value = -1;
    int doneOn = 0;
    CreateSequence()
        .Append(Float(0, 1, 0.25f, [&](float v) { value = v; }).SetEase(Ease::Linear))
        .SetLoops(2, LoopType::Yoyo)
        .OnComplete([&] { doneOn = frame; });
    Run(15);
    EXPECT_EQ(value, 1.0f);
    // Five frames into the way back, out of 15: 1 - 5/15 = 2/3.
    Run(5);
    EXPECT_NEAR(value, 2.0f / 3, 1e-5f);
    Run(10);
    // An even number of yoyo loops ends at the start value, and must do so exactly.
    EXPECT_EQ(value, 0.0f);
    EXPECT_EQ(doneOn, 30);
}

TEST_F(TweenTest, SequenceLoopsRunTheirCallbacksAndTweensOncePerLoop) {
    std::vector<int> atStart, atEnd, nestedDone;
    std::map<int, float> values;
    Sequence seq = CreateSequence();
    // Keyed by frame, so a frame that wrote twice keeps its last value, the one that would be
    // seen.
    seq.Append(Float(0, 1, 0.25f, [&](float v) { values[frame] = v; })
                   .SetEase(Ease::Linear)
                   .OnComplete([&] { nestedDone.push_back(frame); }))
        .PrependCallback([&] { atStart.push_back(frame); })
        .AppendCallback([&] { atEnd.push_back(frame); })
        .SetLoops(3, LoopType::Restart);
    Run(60);
    // The boundary at 0.25 s belongs to the loop that is ending. Frame 15 therefore fires the end
    // callback, and the start callback of the next loop waits for frame 16. The prepended callback
    // has no length, so it shifts nothing.
    EXPECT_EQ(atStart, (std::vector<int>{1, 16, 31}));
    EXPECT_EQ(atEnd, (std::vector<int>{15, 30, 45}));
    EXPECT_EQ(nestedDone, (std::vector<int>{15, 30, 45}));
    EXPECT_EQ(values[15], 1.0f) << "a loop's last frame shows its end";
    EXPECT_NEAR(values[16], 1.0f / 15, 1e-5f) << "and the next frame is into the next loop";
    EXPECT_EQ(values[45], 1.0f);
    EXPECT_FALSE(seq.IsActive());
}

// Turning must not spend an extra frame on the end value: frame 15 shows 1, and frame 16 is
// already one frame back at 14/15.
TEST_F(TweenTest, SequenceYoyoLoopsTurnAtTheEndsOnce) {
    std::map<int, float> values;
    int steps = 0, doneOn = 0;
    CreateSequence()
        .Append(Float(0, 1, 0.25f, [&](float v) { values[frame] = v; }).SetEase(Ease::Linear))
        .SetLoops(3, LoopType::Yoyo)
        .OnStepComplete([&] { ++steps; })
        .OnComplete([&] { doneOn = frame; });
    Run(60);
    EXPECT_EQ(values[15], 1.0f);
    EXPECT_NEAR(values[16], 14.0f / 15, 1e-5f);
    EXPECT_EQ(values[30], 0.0f);
    EXPECT_NEAR(values[31], 1.0f / 15, 1e-5f);
    EXPECT_EQ(values[45], 1.0f);
    // Each leg counts as one loop, so three legs give three step callbacks but only one
    // completion.
    EXPECT_EQ(steps, 3);
    EXPECT_EQ(doneOn, 45);
}

TEST_F(TweenTest, SequencesNestInSequences) {
    Span a, b, c;
    int innerDoneOn = 0, outerDoneOn = 0;
    Sequence inner = CreateSequence();
    inner.Append(Tracked(a, frame, 0.25f)).Append(Tracked(b, frame, 0.25f)).OnComplete([&] { innerDoneOn = frame; });
    Sequence outer = CreateSequence();
    // The inner sequence is placed like a tween of 0.5 s: it covers 0.25 to 0.75 s of the outer
    // timeline, and c follows up to 1.0 s.
    outer.AppendInterval(0.25f).Append(inner).Append(Tracked(c, frame, 0.25f)).OnComplete([&] { outerDoneOn = frame; });
    EXPECT_FLOAT_EQ(outer.Duration(), 1.0f);
    Run(70);
    EXPECT_EQ(a.StartedOn, 15);
    EXPECT_EQ(a.CompletedOn, 30);
    EXPECT_EQ(b.StartedOn, 30);
    EXPECT_EQ(b.CompletedOn, 45);
    // The inner sequence still fires its own OnComplete at its place in the outer timeline, 0.75
    // s, which is frame 45.
    EXPECT_EQ(innerDoneOn, 45);
    EXPECT_EQ(c.CompletedOn, 60);
    EXPECT_EQ(outerDoneOn, 60);
    EXPECT_FALSE(inner.IsActive());
}

TEST_F(TweenTest, SequenceGotoJumpsItsTweensToTheMatchingTime) {
    Node* node = MakeNode();
    Sequence seq = CreateSequence();
    seq.Append(Engine::DOMoveX(*node, 4, 1).SetEase(Ease::Linear)).Append(Engine::DOMoveY(*node, 2, 1).SetEase(Ease::Linear));
    // Called before a frame has run, so the jump applies at once without a step. It finishes the
    // first move at x = 4, leaves the second half way at y = 1, and pauses.
    seq.Goto(1.5f);
    EXPECT_TRUE(Near(node->Position(), {4, 1, 0}));
    EXPECT_FALSE(seq.IsPlaying());
    // Jumping back must also undo the second move, so y returns to 0. The second argument keeps
    // the sequence playing after the jump.
    seq.Goto(0.5f, true);
    EXPECT_TRUE(Near(node->Position(), {2, 0, 0}));
    // From 0.5 s, 90 frames add 1.5 s and reach the 2 s end.
    Run(90);
    EXPECT_TRUE(Near(node->Position(), {4, 2, 0}, 0));
    EXPECT_FALSE(seq.IsActive());
}

TEST_F(TweenTest, SequenceEaseBendsItsTimeline) {
    float value = -1;
    // The ease is applied to the sequence's time: half way, InQuad gives 0.5 * 0.5 = 0.25, so the
    // linear tween inside is shown at 0.25 s.
    CreateSequence().Append(Float(0, 1, 1, [&](float v) { value = v; }).SetEase(Ease::Linear)).SetEase(Ease::InQuad);
    Run(30);
    EXPECT_NEAR(value, 0.25f, 1e-5f);
}

TEST_F(TweenTest, SequencePrependMovesEverythingLater) {
    Span a, b;
    Sequence seq = CreateSequence();
    // Each prepend pushes the earlier content back. a moves to 0.25 s for the interval, then to
    // 0.5 s for b, leaving b at 0 to 0.25 s, a gap, and a at 0.5 to 0.75 s.
    seq.Append(Tracked(a, frame, 0.25f)).PrependInterval(0.25f).Prepend(Tracked(b, frame, 0.25f));
    EXPECT_FLOAT_EQ(seq.Duration(), 0.75f);
    Run(50);
    EXPECT_EQ(b.StartedOn, 1);
    EXPECT_EQ(b.CompletedOn, 15);
    EXPECT_EQ(a.StartedOn, 30);
    EXPECT_EQ(a.CompletedOn, 45);
}

// A kill reaches the nested tween that is running and also the one not yet reached, so three
// OnKill callbacks fire: two nested and the sequence's own. None of them counts as completed.
TEST_F(TweenTest, KillingASequenceKillsItsTweens) {
    Node* node = MakeNode();
    int kills = 0, completes = 0;
    Tween move = Engine::DOMove(*node, {10, 0, 0}, 1).SetEase(Ease::Linear).OnKill([&] { ++kills; }).OnComplete([&] { ++completes; });
    Tween later = Float(0, 1, 1, [](float) {}).OnKill([&] { ++kills; });
    Sequence seq = CreateSequence();
    seq.Append(move).Append(later).OnKill([&] { ++kills; }).OnComplete([&] { ++completes; });
    Run(30);
    const Vector3 at = node->Position();
    EXPECT_TRUE(Near(at, {5, 0, 0}));
    seq.Kill();
    EXPECT_FALSE(seq.IsActive());
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(later.IsActive());
    EXPECT_EQ(kills, 3);
    Run(60);
    EXPECT_EQ(node->Position(), at);
    EXPECT_EQ(completes, 0);
}

// At frame 10 the second move has not begun, yet completing must run both to their ends in
// timeline order. The result (1, 4, 0) needs the y move applied after the full-position move,
// which ends at y = 0.
TEST_F(TweenTest, KillWithCompleteFinishesTheSequenceAndItsTweens) {
    Node* node = MakeNode();
    int nestedCompletes = 0, completes = 0;
    Sequence seq = CreateSequence();
    seq.Append(Engine::DOMove(*node, {1, 0, 0}, 1).OnComplete([&] { ++nestedCompletes; }))
        .Append(Engine::DOMoveY(*node, 4, 1).OnComplete([&] { ++nestedCompletes; }))
        .OnComplete([&] { ++completes; });
    Run(10);
    seq.Kill(true);
    EXPECT_TRUE(Near(node->Position(), {1, 4, 0}, 0));
    EXPECT_EQ(nestedCompletes, 2);
    EXPECT_EQ(completes, 1);
}

TEST_F(TweenTest, NestedTweensBelongToTheirSequence) {
    float value = -1;
    Tween nested = Float(0, 1, 0.5f, [&](float v) { value = v; }).SetEase(Ease::Linear).SetLoops(-1);
    Sequence seq = CreateSequence();
    seq.Append(nested);
    EXPECT_EQ(nested.Loops(), 1) << "endless loops become one inside a sequence";
    // Kill and Pause on the nested handle are ignored. If they worked, the sequence would be left
    // holding a dead or stalled tween.
    nested.Kill();
    nested.Pause();
    EXPECT_TRUE(nested.IsActive()) << "only the sequence controls it";
    Run(15);
    EXPECT_NEAR(value, 0.5f, 1e-5f);
    EXPECT_EQ(Engine::Tweens::ActiveCount(), 1) << "the nested tween does not play on its own";
    Sequence other = CreateSequence();
    // After the refusal the first sequence still drives the tween at normal speed: 30 frames are
    // its full 0.5 s.
    other.Append(nested);  // refused: already nested
    Run(15);
    EXPECT_EQ(value, 1.0f);
    EXPECT_FALSE(nested.IsActive()) << "it died with its sequence";
}

TEST_F(TweenTest, SequenceCannotChangeOnceStepped) {
    float value = -1;
    int doneOn = 0;
    Sequence seq = CreateSequence();
    seq.AppendInterval(0.25f).OnComplete([&] { doneOn = frame; });
    // One step is enough to fix the timeline, so the Append below must leave the duration at 0.25
    // s and completion on frame 15.
    Run(1);
    seq.Append(Float(0, 1, 0.25f, [&](float v) { value = v; }));
    EXPECT_FLOAT_EQ(seq.Duration(), 0.25f);
    Run(30);
    EXPECT_EQ(doneOn, 15);
    EXPECT_EQ(value, 1.0f) << "refused, the tween plays on its own";
    EXPECT_FALSE(seq.IsActive());
}

TEST_F(TweenTest, EmptySequenceDiesOnItsFirstStep) {
    Sequence seq = CreateSequence();
    // An empty sequence stays alive until it is stepped, which leaves time to fill it after
    // CreateSequence.
    EXPECT_TRUE(seq.IsActive());
    Run(1);
    EXPECT_FALSE(seq.IsActive());
}

TEST_F(TweenTest, NestedStartCallbackFiresWhenTheSequenceReachesIt) {
    Node* title = MakeNode();
    int shownOn = 0;
    CreateSequence()
        .AppendInterval(0.2f)
        .Append(Engine::DOScale(*title, 1, 0.2f).OnStart([&] { shownOn = frame; }))
        .SetDelay(0.1f);
    Run(30);
    // The sequence's delay plus the interval: (0.1 + 0.2) * 60 = 18.
    EXPECT_EQ(shownOn, 18);
}

}  // namespace
