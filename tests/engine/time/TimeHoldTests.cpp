// TimeHoldTests.cpp -- the hit-stop hold: how long scaled time stands still, how holds combine, what they
// leave alone (the time scale, unscaled time, the length of scaled timers in game time).
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/scene/World.h"
#include "engine/time/Time.h"

namespace Engine {
namespace {

// Checks Time::Hold by feeding frames of 1/60 s through BeginFrame and comparing the scaled delta
// of each with the expected share of a full frame. The first tests use a bare Time, where a hold
// is set and Deltas() then collects what the following frames report. The last one runs a whole
// World, to see how a hold shifts scaled timers against unscaled ones.
constexpr float Frame = 1.0f / 60;

/// The scaled deltas of `frames` frames of 1/60 s.
std::vector<float> Deltas(Time& time, int frames) {
    std::vector<float> deltas;
    for (int i = 0; i < frames; ++i) {
        // DeltaTime belongs to the frame begun last, so it is read after each BeginFrame.
        time.BeginFrame(Frame);
        deltas.push_back(time.DeltaTime());
    }
    return deltas;
}

TEST(TimeHoldTest, ScaledTimeRunsAtTheFactorForExactlyTheHeldUnscaledSeconds) {
    struct Case {
        const char* What;
        float Seconds;
        float Factor;
        float TimeScale;
        std::vector<float> Expected;  // in frames of 1/60 s
    };
    // A hold of 0.05 s covers three frames. One of 0.08 s covers 4.8, so the fifth frame is held
    // for 0.8 of its length and runs for the remaining 0.2. The factor multiplies the time scale
    // and is capped at 1, so a hold cannot speed time up.
    const Case cases[] = {
        {"a freeze of three frames", 0.05f, 0, 1, {0, 0, 0, 1, 1, 1}},
        {"a freeze that ends inside a frame", 0.08f, 0, 1, {0, 0, 0, 0, 0.2f, 1}},
        {"a slow-down", 0.05f, 0.25f, 1, {0.25f, 0.25f, 0.25f, 1, 1, 1}},
        {"on top of a time scale", 0.05f, 0, 0.5f, {0, 0, 0, 0.5f, 0.5f, 0.5f}},
        {"a factor above 1 is 1", 0.05f, 3, 1, {1, 1, 1, 1, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        Time time;
        time.SetTimeScale(c.TimeScale);
        time.Hold(c.Seconds, c.Factor);
        const std::vector<float> deltas = Deltas(time, static_cast<int>(c.Expected.size()));
        for (size_t i = 0; i < deltas.size(); ++i) EXPECT_NEAR(deltas[i], c.Expected[i] * Frame, 1e-6f) << "frame " << i;
        EXPECT_FLOAT_EQ(time.TimeScale(), c.TimeScale) << "the time scale is not the hold's to change";
        EXPECT_FLOAT_EQ(time.UnscaledDeltaTime(), Frame);
        // The 6 is the length of every Expected list above, so a case with another number of
        // frames would need this line changed too.
        EXPECT_NEAR(time.UnscaledTimeSinceStart(), 6 * Frame, 1e-6);
        EXPECT_EQ(time.HoldRemaining(), 0);
    }
}

TEST(TimeHoldTest, AHoldDuringAHoldKeepsTheLongerRemainderAndTheSmallerFactorWithoutStacking) {
    Time time;
    time.Hold(0.05f, 0.5f);
    time.BeginFrame(Frame);
    // One of the three held frames is used up, which leaves 0.033 s. The new 0.02 s is shorter, so
    // the remainder stays, but the factor drops from 0.5 to 0 for both frames left.
    time.Hold(0.02f, 0);  // shorter than the two frames left, and a harder stop
    EXPECT_NEAR(time.HoldRemaining(), 2 * Frame, 1e-6f);
    const std::vector<float> deltas = Deltas(time, 3);
    EXPECT_NEAR(deltas[0], 0, 1e-7f);
    EXPECT_NEAR(deltas[1], 0, 1e-7f);
    EXPECT_NEAR(deltas[2], Frame, 1e-7f);

    Time longer;
    longer.Hold(0.05f, 0);
    longer.BeginFrame(Frame);
    // Here the new hold is the longer one: 0.1 s replaces the remaining 0.033 s, where adding them
    // would give 0.133 s.
    longer.Hold(0.1f, 0);
    EXPECT_NEAR(longer.HoldRemaining(), 0.1f, 1e-6f) << "the longer one wins, the two do not add up";
}

TEST(TimeHoldTest, BadHoldsAreIgnored) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // Pairs of seconds and factor. One bad value is enough to drop the whole hold, and a length of
    // zero leaves nothing to hold.
    const float bad[][2] = {{-0.05f, 0}, {nan, 0}, {inf, 0}, {0.05f, -1}, {0.05f, nan}, {0, 0}};
    for (const auto& hold : bad) {
        SCOPED_TRACE(testing::Message() << hold[0] << " s at " << hold[1]);
        Time time;
        time.Hold(hold[0], hold[1]);
        EXPECT_EQ(time.HoldRemaining(), 0);
        time.BeginFrame(Frame);
        // The next frame runs at full length, so the rejected values have not reached the delta
        // either.
        EXPECT_FLOAT_EQ(time.DeltaTime(), Frame);
    }
}

TEST(TimeHoldTest, AScaledTimerKeepsItsLengthInGameTimeAndAnUnscaledOneInRealTime) {
    // The same half-second timers with and without a hold at the start.
    struct Fired {
        int64_t ScaledFrame = 0;
        double ScaledAtGameTime = 0;
        int64_t UnscaledFrame = 0;
    };
    auto run = [](bool hold) {
        World world;
        Fired fired;
        world.Scheduler().After(0.5, [&] {
            fired.ScaledFrame = world.GetTime().FrameCount();
            fired.ScaledAtGameTime = world.GetTime().TimeSinceStart();
        });
        world.Scheduler().After(0.5, [&] { fired.UnscaledFrame = world.GetTime().FrameCount(); }, nullptr, true);
        if (hold) world.GetTime().Hold(0.05f, 0);
        // 60 frames are 1 s, enough for the half-second timer even when three frames of standstill
        // delay it.
        for (int i = 0; i < 60; ++i) world.Frame(Frame);
        return fired;
    };
    const Fired plain = run(false);
    const Fired held = run(true);
    EXPECT_EQ(held.ScaledFrame, plain.ScaledFrame + 3) << "three frames of standstill";
    EXPECT_NEAR(held.ScaledAtGameTime, plain.ScaledAtGameTime, 1e-6) << "the same moment of game time";
    EXPECT_EQ(held.UnscaledFrame, plain.UnscaledFrame);
}

}  // namespace
}  // namespace Engine
