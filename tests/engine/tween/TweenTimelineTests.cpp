// TweenTimelineTests.cpp -- the core timeline of a tween: delay, duration, easing, loops and callbacks,
// frame by frame at 1/60 s, as a table; then kill, completion, time scale and creation timing.
#include <algorithm>
#include <cmath>
#include <map>
#include <optional>

#include "TweenTestSupport.h"
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"

namespace {

using Engine::Ease;
using Engine::LoopType;
using Engine::Tween;
using Engine::Tweens::Float;
using Testing::TweenTest;

// --- the table ------------------------------------------------------------------------------------

struct TimelineCase {
    // Also becomes the test's name in gtest, so it must be unique and hold only letters, digits
    // and underscores.
    const char* Name;
    // Seconds for a single loop; the delay and further loops come on top.
    float Duration;
    float Delay;
    std::optional<Ease> EaseType;  // nullopt: the default
    // -1 means endless. Such a case expects an empty CompleteFrames and ActiveAfter set to true.
    int Loops;
    LoopType Loop;
    int Frames;  // frames run
    // The callback frames are lists even where one entry is expected, so a callback that fires
    // twice or not at all fails the comparison.
    std::vector<int> StartFrames;
    std::vector<int> StepCompleteFrames;
    std::vector<int> CompleteFrames;
    std::vector<std::pair<int, float>> Values;  // value written during that frame
    bool ActiveAfter;
    int FirstValueFrame;  // no value is written before this frame
};

// Builds evenly spaced frame numbers, with `last` included when a step lands on it: (15, 15, 150)
// gives 15, 30 and so on up to 150. The step must be positive or the loop would not end.
std::vector<int> Every(int first, int step, int last) {
    std::vector<int> frames;
    for (int f = first; f <= last; f += step) frames.push_back(f);
    return frames;
}

// Frames are seconds times 60. With a 0.25 s delay and two 0.25 s loops, the start is on frame 15
// and the loops end on 30 and 45. After a delay the start frame writes exactly 0, as no time of
// the loop has passed yet; without a delay frame 1 is already one frame in.
const TimelineCase TimelineCases[] = {
    {"HalfSecondLinearEndsOnFrame30ExactlyAtTheEnd", 0.5f, 0, Ease::Linear, 1, LoopType::Restart, 40,
     {1}, {30}, {30}, {{1, 1.0f / 30}, {15, 0.5f}, {29, 29.0f / 30}, {30, 1.0f}}, false, 1},
    {"DefaultEaseIsOutQuad", 0.5f, 0, std::nullopt, 1, LoopType::Restart, 30,
     {1}, {30}, {30}, {{15, 0.75f}, {30, 1.0f}}, false, 1},
    {"DelayPassesBeforeTheStart", 0.5f, 0.5f, Ease::Linear, 1, LoopType::Restart, 70,
     {30}, {60}, {60}, {{30, 0.0f}, {45, 0.5f}, {60, 1.0f}}, false, 30},
    {"RestartLoopsShowTheEndThenCarryOn", 0.25f, 0, Ease::Linear, 3, LoopType::Restart, 60,
     {1}, {15, 30, 45}, {45}, {{15, 1.0f}, {16, 1.0f / 15}, {30, 1.0f}, {31, 1.0f / 15}, {45, 1.0f}}, false, 1},
    {"YoyoLoopsComeBack", 0.25f, 0, Ease::Linear, 2, LoopType::Yoyo, 40,
     {1}, {15, 30}, {30}, {{15, 1.0f}, {20, 2.0f / 3}, {30, 0.0f}}, false, 1},
    {"OddYoyoLoopsEndAtTheEnd", 0.25f, 0, Ease::Linear, 3, LoopType::Yoyo, 50,
     {1}, {15, 30, 45}, {45}, {{30, 0.0f}, {40, 2.0f / 3}, {45, 1.0f}}, false, 1},
    {"EndlessRestartStillRunsAfterTenLoops", 0.25f, 0, Ease::Linear, -1, LoopType::Restart, 150,
     {1}, Every(15, 15, 150), {}, {{150, 1.0f}}, true, 1},
    {"EndlessYoyoStillRunsAfterFourLegs", 0.25f, 0, Ease::Linear, -1, LoopType::Yoyo, 61,
     {1}, {15, 30, 45, 60}, {}, {{15, 1.0f}, {30, 0.0f}, {45, 1.0f}, {60, 0.0f}, {61, 1.0f / 15}}, true, 1},
    {"DelayCountsBeforeTheFirstLoopOnly", 0.25f, 0.25f, Ease::Linear, 2, LoopType::Restart, 60,
     {15}, {30, 45}, {45}, {{15, 0.0f}, {30, 1.0f}, {31, 1.0f / 15}, {45, 1.0f}}, false, 15},
    {"ZeroDurationCompletesOnTheFirstStep", 0.0f, 0, std::nullopt, 1, LoopType::Restart, 5,
     {1}, {1}, {1}, {{1, 1.0f}}, false, 1},
    {"OutBackOvershootsHalfWay", 0.5f, 0, Ease::OutBack, 1, LoopType::Restart, 30,
     {1}, {30}, {30}, {{15, 1.0876975f}, {30, 1.0f}}, false, 1},
    {"InBackDipsHalfWay", 0.5f, 0, Ease::InBack, 1, LoopType::Restart, 30,
     {1}, {30}, {30}, {{15, -0.0876975f}, {30, 1.0f}}, false, 1},
    {"InSineHalfWay", 0.5f, 0, Ease::InSine, 1, LoopType::Restart, 30,
     {1}, {30}, {30}, {{15, 0.29289322f}, {30, 1.0f}}, false, 1},
    {"IncrementalLoopsCarryOn", 0.25f, 0, Ease::Linear, 3, LoopType::Incremental, 45,
     {1}, {15, 30, 45}, {45}, {{15, 1.0f}, {16, 1.0f + 1.0f / 15}, {30, 2.0f}, {45, 3.0f}}, false, 1},
};

// Joins the world-and-frame fixture with gtest's parameter access, so each table row runs in a
// fresh world with the frame counter at 0.
class TimelineTable : public TweenTest, public ::testing::WithParamInterface<TimelineCase> {};

TEST_P(TimelineTable, CallbacksAndValuesLandOnTheirFrames) {
    const TimelineCase& c = GetParam();
    std::vector<int> starts, steps, completes;
    // The map is ordered by frame, so its first and last entries are the first and last writes,
    // which the checks below rely on.
    std::map<int, float> values;
    Tween tween = Float(0, 1, c.Duration, [&](float v) { values[frame] = v; })
                      .SetDelay(c.Delay)
                      .SetLoops(c.Loops, c.Loop)
                      .OnStart([&] { starts.push_back(frame); })
                      .OnStepComplete([&] { steps.push_back(frame); })
                      .OnComplete([&] { completes.push_back(frame); });
    // SetEase is called only when the row names an ease; otherwise the tween must use its default.
    // Setting it this late still counts because no frame has run.
    if (c.EaseType) tween.SetEase(*c.EaseType);

    Run(c.Frames);

    EXPECT_EQ(starts, c.StartFrames);
    EXPECT_EQ(steps, c.StepCompleteFrames);
    EXPECT_EQ(completes, c.CompleteFrames);
    // An assertion that stops the test, because the first and last entries of the map are read
    // below and an empty map has none.
    ASSERT_FALSE(values.empty());
    EXPECT_EQ(values.begin()->first, c.FirstValueFrame) << "no value before the tween starts";
    for (const auto& [at, expected] : c.Values) {
        // Checked before indexing: operator[] would insert a 0 for a missing frame, which could
        // pass as a value and change which entry is last.
        ASSERT_TRUE(values.count(at)) << "no value written on frame " << at;
        EXPECT_NEAR(values[at], expected, 1e-5f) << "frame " << at;
    }
    EXPECT_EQ(tween.IsActive(), c.ActiveAfter);
    if (!c.CompleteFrames.empty()) {
        EXPECT_EQ(values.rbegin()->first, c.CompleteFrames.back()) << "nothing is written after completion";
        // An even number of yoyo legs finishes back at the start: two legs end at 0, three at 1.
        const bool endsAtStart = c.Loop == LoopType::Yoyo && c.Loops % 2 == 0;
        // Incremental loops add the whole range each time, so three loops of 0 to 1 end at 3.
        const float end = c.Loop == LoopType::Incremental ? static_cast<float>(c.Loops) : (endsAtStart ? 0.0f : 1.0f);
        EXPECT_EQ(values.rbegin()->second, end) << "the last value is exactly the end value";
    }
}

// The generator replaces gtest's numeric suffixes with the row's name, so a failure points at its
// case.
INSTANTIATE_TEST_SUITE_P(Tween, TimelineTable, ::testing::ValuesIn(TimelineCases),
                         [](const ::testing::TestParamInfo<TimelineCase>& info) { return info.param.Name; });

// --- easing at known points -----------------------------------------------------------------------

struct EaseCase {
    Ease Curve;
    float At;
    float Expected;
};

// The values follow from the curve formulas. OutQuad at 0.25 is 1 - 0.75 * 0.75 = 0.4375. InBack
// at 0.5 with the usual overshoot of 1.70158 is 0.25 * (2.70158 * 0.5 - 1.70158) = -0.0876975, and
// OutBack mirrors it to 1.0876975.
const EaseCase EaseCases[] = {
    {Ease::Linear, 0.25f, 0.25f},       {Ease::InSine, 0.5f, 0.29289322f},   {Ease::OutSine, 0.5f, 0.70710678f},
    {Ease::InOutSine, 0.25f, 0.14644661f}, {Ease::InQuad, 0.5f, 0.25f},    {Ease::OutQuad, 0.5f, 0.75f},
    {Ease::OutQuad, 0.25f, 0.4375f},    {Ease::InOutQuad, 0.25f, 0.125f},    {Ease::InOutQuad, 0.75f, 0.875f},
    {Ease::InCubic, 0.5f, 0.125f},      {Ease::OutCubic, 0.5f, 0.875f},      {Ease::InOutCubic, 0.25f, 0.0625f},
    {Ease::InQuart, 0.5f, 0.0625f},     {Ease::OutQuart, 0.5f, 0.9375f},     {Ease::InQuint, 0.5f, 0.03125f},
    {Ease::OutQuint, 0.5f, 0.96875f},   {Ease::InExpo, 0.5f, 0.03125f},      {Ease::OutExpo, 0.5f, 0.96875f},
    {Ease::InCirc, 0.5f, 0.13397460f},  {Ease::OutCirc, 0.5f, 0.86602540f},  {Ease::InBack, 0.5f, -0.0876975f},
    {Ease::OutBack, 0.5f, 1.0876975f},  {Ease::InOutBack, 0.5f, 0.5f},       {Ease::InOutBack, 0.25f, -0.0996818f},
    {Ease::OutBounce, 0.5f, 0.765625f}, {Ease::InBounce, 0.5f, 0.234375f},   {Ease::InOutBounce, 0.5f, 0.5f},
    {Ease::OutBounce, 0.2f, 0.3025f},
};

TEST(TweenEase, CurvesHaveTheirKnownValues) {
    for (const EaseCase& c : EaseCases)
        EXPECT_NEAR(Engine::Evaluate(c.Curve, c.At), c.Expected, 1e-6f) << Engine::EaseName(c.Curve) << " at " << c.At;
}

TEST(TweenEase, EveryCurveStartsAtExactlyZeroAndEndsAtExactlyOne) {
    // Walks the enum by number, so it relies on the values running from 0 without gaps. A curve
    // numbered after InOutBounce would not be covered.
    for (int i = 0; i <= static_cast<int>(Ease::InOutBounce); ++i) {
        const Ease ease = static_cast<Ease>(i);
        // Exactness matters at the ends: the plain InExpo formula, for one, gives 2^-10 at time 0
        // instead of 0.
        EXPECT_EQ(Engine::Evaluate(ease, 0), 0.0f) << Engine::EaseName(ease);
        EXPECT_EQ(Engine::Evaluate(ease, 1), 1.0f) << Engine::EaseName(ease);
        EXPECT_EQ(Engine::Evaluate(ease, 1.5f), 1.0f) << "clamped: " << Engine::EaseName(ease);
        Ease parsed;
        // Stops the test if parsing fails, since `parsed` has no value until the parser sets it.
        ASSERT_TRUE(Engine::TryParseEase(Engine::EaseName(ease), parsed));
        EXPECT_EQ(parsed, ease);
    }
}

TEST(TweenEase, ElasticOvershootsAndBackTakesItsOvershoot) {
    EXPECT_GT(Engine::Evaluate(Ease::OutElastic, 0.1f), 1.0f);
    float lowest = 1;
    // Samples only the inside of the curve, 0.01 to 0.99, because both ends are fixed at 0 and 1
    // and would say nothing about the dip.
    for (int i = 1; i < 100; ++i) lowest = std::min(lowest, Engine::Evaluate(Ease::InElastic, i / 100.0f));
    EXPECT_LT(lowest, 0.0f);
    // A larger overshoot dips further.
    EXPECT_LT(Engine::Evaluate(Ease::InBack, 0.5f, 3.0f, 0), Engine::Evaluate(Ease::InBack, 0.5f));
}

// --- order and edges of the timeline ----------------------------------------------------------------

TEST_F(TweenTest, CallbacksOfOneStepRunInTheLibrarysOrder) {
    // A zero-length tween goes through its whole life in one step, so a single frame records the
    // order of the callbacks, with the setter's write between start and update.
    std::vector<std::string> journal;
    Float(0, 1, 0, [&](float) { journal.push_back("value"); })
        .OnStart([&] { journal.push_back("start"); })
        .OnUpdate([&] { journal.push_back("update"); })
        .OnStepComplete([&] { journal.push_back("step"); })
        .OnComplete([&] { journal.push_back("complete"); })
        .OnKill([&] { journal.push_back("kill"); });
    Run(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"start", "value", "update", "step", "complete", "kill"}));
}

TEST_F(TweenTest, OneLongFramePastTheEndLandsOnTheEndAndCompletesInThatStep) {
    float value = -1;
    int completedOn = 0;
    Float(0, 10, 0.3f, [&](float v) { value = v; }).SetEase(Ease::Linear).OnComplete([&] { completedOn = frame; });
    Run(1, 0.25f);
    EXPECT_NEAR(value, 10 * 0.25f / 0.3f, 1e-4f);
    // The total is now 0.5 s for a 0.3 s tween. The value must stop at exactly 10 instead of
    // running on, and completion belongs to this same frame.
    Run(1, 0.25f);
    EXPECT_EQ(value, 10.0f);
    EXPECT_EQ(completedOn, 2);
}

TEST_F(TweenTest, LoopsCarryTheLeftoverTimeIntoTheNextLoop) {
    float value = -1;
    int steps = 0;
    Float(0, 1, 0.2f, [&](float v) { value = v; }).SetEase(Ease::Linear).SetLoops(-1).OnStepComplete([&] { ++steps; });
    // The 0.25 s frame uses up one 0.2 s loop and leaves 0.05 s, and 0.05 / 0.2 = 0.25. Dropping
    // the remainder would make loops drift at uneven frame rates.
    Run(1, 0.25f);  // 0.05 s into the second loop
    EXPECT_EQ(steps, 1);
    EXPECT_NEAR(value, 0.25f, 1e-4f);
    Run(1, 0.3f);  // 0.35 s more: through the end of loop 2 into loop 3 at 0.2 - 0.05 ... 0.15 s
    EXPECT_EQ(steps, 2);
    // 0.05 s carried over plus this 0.3 s frame is 0.35 s: one whole loop and 0.15 s of the next,
    // so 0.15 / 0.2 = 0.75.
    EXPECT_NEAR(value, 0.75f, 1e-4f);
}

TEST_F(TweenTest, KillStopsWithoutCompletion) {
    float value = -1;
    int completes = 0, kills = 0;
    Tween tween = Float(0, 1, 1, [&](float v) { value = v; })
                      .OnComplete([&] { ++completes; })
                      .OnKill([&] { ++kills; });
    Run(10);
    // Remembers the value at the kill, so the 60 frames after it can show that nothing more is
    // written.
    const float seen = value;
    tween.Kill();
    EXPECT_FALSE(tween.IsActive());
    Run(60);
    EXPECT_EQ(value, seen);
    EXPECT_EQ(completes, 0);
    EXPECT_EQ(kills, 1);
}

TEST_F(TweenTest, KillWithCompleteJumpsToTheEndAndFiresOnComplete) {
    float value = -1;
    int completes = 0, kills = 0;
    Tween tween = Float(0, 1, 1, [&](float v) { value = v; })
                      .OnComplete([&] { ++completes; })
                      .OnKill([&] { ++kills; });
    Run(10);
    // With `true` the end value is written and OnComplete fires during this call, without another
    // frame, and OnKill still fires once.
    tween.Kill(true);
    EXPECT_EQ(value, 1.0f);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(kills, 1);
    EXPECT_FALSE(tween.IsActive());
}

TEST_F(TweenTest, KillWithCompleteOfAnEndlessLoopJustKills) {
    int completes = 0, kills = 0;
    Tween tween = Float(0, 1, 1, [](float) {}).SetLoops(-1).OnComplete([&] { ++completes; }).OnKill([&] { ++kills; });
    Run(10);
    tween.Complete();
    EXPECT_TRUE(tween.IsActive()) << "Complete ignores endless loops";
    // An endless loop has no end to jump to, so the flag is ignored: OnKill fires and OnComplete
    // does not.
    tween.Kill(true);
    EXPECT_EQ(completes, 0);
    EXPECT_EQ(kills, 1);
    EXPECT_FALSE(tween.IsActive());
}

TEST_F(TweenTest, KillWithCompleteBeforeTheStartReadsTheStartAndLandsOnTheEnd) {
    Engine::Node* node = MakeNode();
    node->SetPosition({1, 0, 0});
    int starts = 0, completes = 0;
    Tween tween = Engine::DOMove(*node, {5, 0, 0}, 1).SetDelay(2).OnStart([&] { ++starts; }).OnComplete([&] { ++completes; });
    Run(3);
    // Only three frames of the 2 s delay have passed, so the tween has not read its start yet. The
    // kill must skip the rest of the delay and still land exactly on the target.
    tween.Kill(true);
    EXPECT_TRUE(Testing::Near(node->Position(), {5, 0, 0}, 0));
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(starts, 0) << "a jump is not a start";
}

TEST_F(TweenTest, TimeScaleZeroFreezesScaledTweensButNotUnscaledOnes) {
    float scaled = -1, unscaled = -1;
    int scaledStarts = 0;
    Float(0, 1, 0.5f, [&](float v) { scaled = v; }).SetEase(Ease::Linear).OnStart([&] { ++scaledStarts; });
    int unscaledDoneOn = 0;
    Float(0, 1, 0.5f, [&](float v) { unscaled = v; })
        .SetEase(Ease::Linear)
        .SetUpdate(true)
        .OnComplete([&] { unscaledDoneOn = frame; });
    // Set before the first frame, so the scaled tween gets no time at all and must stay unstarted,
    // while the one with SetUpdate(true) runs on unscaled time.
    world.GetTime().SetTimeScale(0);
    Run(40);
    EXPECT_EQ(scaled, -1.0f) << "not even started";
    EXPECT_EQ(scaledStarts, 0);
    EXPECT_EQ(unscaled, 1.0f);
    EXPECT_EQ(unscaledDoneOn, 30);

    world.GetTime().SetTimeScale(0.5f);
    // 30 frames at half speed give 0.25 s of scaled time, half of the 0.5 s duration.
    Run(30);
    EXPECT_NEAR(scaled, 0.5f, 1e-5f) << "half speed";
}

TEST_F(TweenTest, PauseHoldsAndPlayResumes) {
    float value = -1;
    Tween tween = Float(0, 1, 0.5f, [&](float v) { value = v; }).SetEase(Ease::Linear);
    Run(15);
    tween.Pause();
    EXPECT_FALSE(tween.IsPlaying());
    // The paused 30 frames must not count, so the tween needs the other 15 frames after Play to
    // finish.
    Run(30);
    EXPECT_NEAR(value, 0.5f, 1e-5f);
    tween.Play();
    Run(15);
    EXPECT_EQ(value, 1.0f);
    EXPECT_FALSE(tween.IsActive());
}

TEST_F(TweenTest, GotoJumpsAndPausesRestartReplaysWithTheDelay) {
    float value = -1;
    int starts = 0, completes = 0;
    Tween tween = Float(0, 1, 1, [&](float v) { value = v; })
                      .SetEase(Ease::Linear)
                      .SetDelay(0.5f)
                      .SetAutoKill(false)
                      .OnStart([&] { ++starts; })
                      .OnComplete([&] { ++completes; });
    // The position is measured from the end of the delay, so the jump skips the delay. After Play
    // the remaining 0.75 s takes 45 frames.
    tween.Goto(0.25f);
    EXPECT_NEAR(value, 0.25f, 1e-6f);
    EXPECT_FALSE(tween.IsPlaying());
    EXPECT_NEAR(tween.Elapsed(), 0.25f, 1e-6f);
    tween.Play();
    Run(45);  // 0.75 s more
    EXPECT_EQ(value, 1.0f);
    EXPECT_EQ(completes, 1);
    EXPECT_TRUE(tween.IsActive()) << "auto-kill is off";
    EXPECT_TRUE(tween.IsComplete());

    // Restart writes the start value at once and brings the delay back: 30 frames of waiting, then
    // 30 more to reach half way.
    tween.Restart();
    EXPECT_EQ(value, 0.0f);
    EXPECT_TRUE(tween.IsPlaying());
    Run(30);  // the delay again
    EXPECT_EQ(value, 0.0f);
    Run(30);
    EXPECT_NEAR(value, 0.5f, 1e-5f);
    Run(30);
    EXPECT_EQ(completes, 2);
    EXPECT_EQ(starts, 1) << "OnStart fires once";
    tween.Kill();
}

TEST_F(TweenTest, ElapsedAndDurationCountLoops) {
    Tween tween = Float(0, 1, 0.5f, [](float) {}).SetLoops(3).SetDelay(1);
    EXPECT_FLOAT_EQ(tween.Duration(), 1.5f);
    EXPECT_FLOAT_EQ(tween.Duration(false), 0.5f);
    // 60 frames go to the 1 s delay, which Elapsed leaves out. The other 45 are 0.75 s: one whole
    // 0.5 s loop and 0.25 s of the second.
    Run(60 + 45);
    EXPECT_NEAR(tween.Elapsed(), 0.75f, 1e-5f);
    EXPECT_NEAR(tween.Elapsed(false), 0.25f, 1e-5f);
    EXPECT_EQ(tween.CompletedLoops(), 1);
    // An endless tween reports an infinite length, so code that adds up or compares durations must
    // allow for it.
    EXPECT_TRUE(std::isinf(Float(0, 1, 1, [](float) {}).SetLoops(-1).Duration()));
}

TEST_F(TweenTest, SetupIsFixedOnceTheTweenHasBeenStepped) {
    int completes = 0;
    Tween tween = Float(0, 1, 0.25f, [](float) {}).OnComplete([&] { ++completes; });
    Run(1);
    // Both setters must be ignored after the first step. If the delay were accepted, completion
    // could not come on frame 15.
    tween.SetDelay(10).SetLoops(5);
    EXPECT_EQ(tween.Loops(), 1);
    EXPECT_EQ(tween.Delay(), 0.0f);
    Run(14);
    EXPECT_EQ(completes, 1);
}

// --- when a new tween first moves ---------------------------------------------------------------------

class Hooks : public Engine::Component {
public:
    // Set by the test after the component is made; either may stay empty.
    std::function<void()> OnUpdateFn, OnLateUpdateFn;

protected:
    void Update() override {
        // Calling an empty std::function throws, so a hook that is not set is skipped.
        if (OnUpdateFn) OnUpdateFn();
    }
    void LateUpdate() override {
        if (OnLateUpdateFn) OnLateUpdateFn();
    }
};

TEST_F(TweenTest, MadeInUpdateMovesThatFrameMadeInLateUpdateTheNext) {
    auto* hooks = MakeNode("Hooks")->AddComponent<Hooks>();
    int madeOn = 0, updateMovedOn = 0, lateMovedOn = 0;
    hooks->OnUpdateFn = [&] {
        // The hook runs each frame, so this limits it to a single tween, made on frame 3.
        if (frame != 3) return;
        madeOn = frame;
        Float(0, 1, 1, [&](float) {
            // Keeps only the first write, since 0 means not moved yet and the tween goes on
            // writing on later frames.
            if (!updateMovedOn) updateMovedOn = frame;
        });
    };
    hooks->OnLateUpdateFn = [&] {
        if (frame != 3) return;
        Float(0, 1, 1, [&](float) {
            if (!lateMovedOn) lateMovedOn = frame;
        });
    };
    Run(5);
    EXPECT_EQ(madeOn, 3);
    // Tweens are stepped after Update and before LateUpdate: one made in Update still moves in
    // frame 3, while one made in LateUpdate has missed that step and waits for frame 4.
    EXPECT_EQ(updateMovedOn, 3);
    EXPECT_EQ(lateMovedOn, 4);
}

TEST_F(TweenTest, TweenMadeInACallbackMovesOnTheNextStep) {
    int secondStartedOn = 0;
    float second = -1;
    Float(0, 1, 0.25f, [](float) {}).OnComplete([&] {
        // Made while tweens are being stepped on frame 15. It must not be stepped in that same
        // pass, so it starts on frame 16 and shows one frame of progress, 1/15.
        Float(0, 1, 0.25f, [&](float v) { second = v; }).SetEase(Ease::Linear).OnStart([&] { secondStartedOn = frame; });
    });
    Run(15);
    EXPECT_EQ(second, -1.0f);
    Run(1);
    EXPECT_EQ(secondStartedOn, 16);
    EXPECT_NEAR(second, 1.0f / 15, 1e-5f);
}

TEST_F(TweenTest, RelativeEndCountsFromTheStart) {
    Engine::Node* node = MakeNode();
    node->SetLocalPosition({1, 2, 3});
    // The given vector is an offset: (1, 2, 3) plus (0, -10, 0) ends at (1, -8, 3). SetRelative
    // comes after the tween is made but before its first step, so it still takes effect.
    Engine::DOLocalMove(*node, {0, -10, 0}, 0.5f).SetRelative();
    Run(30);
    EXPECT_TRUE(Testing::Near(node->LocalPosition(), {1, -8, 3}, 0));
}

}  // namespace
