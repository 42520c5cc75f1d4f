// FrameSchedulerTests.cpp -- timers in scaled game time versus waits counted in frame ends.
#include <gtest/gtest.h>

#include "engine/scene/World.h"
#include "support/Recorder.h"

namespace {

using Engine::World;

// Steps a World in fixed frames of 1/60 s and records in which frame the scheduler's callbacks
// run. After() measures seconds, in scaled time unless its last argument is true, while
// AfterFrames() counts frame ends. The fixture's Count() makes a callback that writes fired and
// firedAtFrame, and the tests read these after Frames() has moved the world on.
constexpr float Frame = 1.0f / 60.0f;

class FrameSchedulerTest : public ::testing::Test {
protected:
    World world;
    // Bound to the world above, so world has to stay declared first: members are initialised in
    // declaration order.
    Engine::FrameScheduler& scheduler = world.Scheduler();
    int fired = 0;
    int64_t firedAtFrame = -1;
    std::function<void()> Count() {
        return [this] {
            ++fired;
            firedAtFrame = world.GetTime().FrameCount();
        };
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Frame(Frame);
    }
};

TEST(FrameSchedulerTimers, FireOnTheFirstFrameTheirTimeHasPassedAndNeverInside) {
    struct Case {
        double Seconds;
        int64_t ExpectedFrame;  // counted from the frame the timer was made in (frame 1)
    };
    // The timer is made after frame 1 has run. 0.5 s is 30 frames, so it fires in frame 31, and a
    // timer of 0 s still waits for frame 2.
    for (const Case c : {Case{0.0, 2}, Case{1.0 / 60.0, 2}, Case{0.5, 31}, Case{1.0, 61}}) {
        World local;
        int64_t at = -1;
        local.Frame(Frame);
        local.Scheduler().After(c.Seconds, [&] { at = local.GetTime().FrameCount(); });
        EXPECT_EQ(at, -1) << "never inside the call";
        // The limit of 120 frames ends the loop if a timer never fires; the longest case needs 60.
        for (int i = 0; i < 120 && at < 0; ++i) local.Frame(Frame);
        EXPECT_EQ(at, c.ExpectedFrame) << c.Seconds << " s";
    }
}

TEST_F(FrameSchedulerTest, TimeScaleZeroHoldsScaledTimersButNotUnscaledOnes) {
    int unscaled = 0;
    scheduler.After(0.1, Count());
    scheduler.After(0.1, [&] { ++unscaled; }, nullptr, true);
    world.GetTime().SetTimeScale(0);
    Frames(30);
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(unscaled, 1);
    world.GetTime().SetTimeScale(1);
    // 0.1 s is six frames of 1/60 s, and the seventh leaves room for rounding. None of the 30
    // frames at scale 0 may count towards it.
    Frames(7);
    EXPECT_EQ(fired, 1);
}

TEST_F(FrameSchedulerTest, FrameWaitsCountFrameEnds) {
    EXPECT_EQ(scheduler.AfterFrames(0, Count()), Engine::FrameScheduler::NoHandle);
    EXPECT_EQ(fired, 1) << "zero frames runs inside the call";

    // Made during Update: one frame end is the end of this very frame.
    auto* recorder = world.ActiveScene().CreateNode("A")->AddComponent<Testing::Recorder>();
    int64_t oneAt = -1, twoAt = -1;
    recorder->OnUpdate = [&](Testing::Recorder& self) {
        if (self.Updates != 1) return;
        scheduler.AfterFrames(1, [&] { oneAt = world.GetTime().FrameCount(); });
        scheduler.AfterFrames(2, [&] { twoAt = world.GetTime().FrameCount(); });
    };
    Frames(3);
    EXPECT_EQ(oneAt, 1);
    EXPECT_EQ(twoAt, 2);
}

TEST_F(FrameSchedulerTest, EntriesMadeByCallbacksWaitForALaterStep) {
    // The inner entry is made while frame 1 is ending. Were it run or counted in that same pass,
    // fired would already be 1 after the first frame.
    scheduler.AfterFrames(1, [&] { scheduler.AfterFrames(1, Count()); });
    Frames(1);
    EXPECT_EQ(fired, 0);
    Frames(1);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(firedAtFrame, 2);
}

TEST_F(FrameSchedulerTest, CancelledAndOrphanedEntriesNeverRun) {
    auto handle = scheduler.After(0.1, Count());
    scheduler.Cancel(handle);
    // Cancelling a handle twice, or cancelling NoHandle, has to do nothing.
    scheduler.Cancel(handle);
    scheduler.Cancel(Engine::FrameScheduler::NoHandle);

    Engine::Node* owner = world.ActiveScene().CreateNode("Owner");
    scheduler.After(0.1, Count(), owner);
    scheduler.AfterFrames(3, Count(), owner);
    world.Destroy(owner);
    // 30 frames outlast both the six frames of the timer and the three frame ends, so only the
    // owner's death can have kept them from running.
    Frames(30);
    EXPECT_EQ(fired, 0);
    // Zero pending shows that the entries were removed and not just skipped.
    EXPECT_EQ(scheduler.PendingCount(), 0u);
}

}  // namespace
