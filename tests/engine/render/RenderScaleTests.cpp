// RenderScaleTests.cpp -- the scene's resolution scale: steps down on slow frames, up on fast ones, never flickers, stays pinned.
#include <gtest/gtest.h>

#include <vector>

#include "engine/render/RenderScale.h"

namespace Engine {
namespace {

/// Feeds `windows` whole windows of frames of `milliseconds` each and returns the scale after each window.
std::vector<float> Feed(RenderScale& scale, float milliseconds, int windows) {
    std::vector<float> after;
    for (int w = 0; w < windows; ++w) {
        for (size_t f = 0; f < RenderScale::WindowFrames; ++f) scale.Observe(milliseconds);
        after.push_back(scale.Current());
    }
    return after;
}

TEST(RenderScaleTest, SlowFramesTakeTheScaleDownOneStepAWindowAndNeverBelowTheMinimum) {
    RenderScale scale;
    EXPECT_EQ(scale.Current(), 1.0f);
    EXPECT_EQ(Feed(scale, 12, 4), (std::vector<float>{0.875f, 0.75f, 0.75f, 0.75f}));
    EXPECT_GE(scale.Current(), RenderScale::Minimum);

    // A window is judged by its median: a few slow frames (a scene change, a compile) change nothing.
    RenderScale spiky;
    for (int w = 0; w < 3; ++w)
        for (size_t f = 0; f < RenderScale::WindowFrames; ++f) spiky.Observe(f < 10 ? 40.0f : 4.0f);
    EXPECT_EQ(spiky.Current(), 1.0f);

    // Frames measured before a change never judge the new scale: the window starts again.
    RenderScale fresh;
    for (size_t f = 0; f < RenderScale::WindowFrames; ++f) fresh.Observe(12);
    for (size_t f = 0; f + 1 < RenderScale::WindowFrames; ++f) fresh.Observe(12);
    EXPECT_EQ(fresh.Current(), 0.875f) << "one frame short of a window at the new scale";
}

TEST(RenderScaleTest, AStepUpIsTakenOnlyWhenTheFramesWouldStillBeFastAtTheLargerScale) {
    struct Case {
        float Milliseconds;
        float Expected;  // from 0.75, after ten windows
    };
    // At 0.75 a frame of t ms is about t * (0.875 / 0.75)^2 = 1.36 t at 0.875, and t * 1.31 more at 1.
    const Case cases[] = {
        {7.0f, 0.75f},   // fast enough to stay, too slow to grow: 9.5 ms at 0.875
        {4.0f, 0.875f},  // 5.4 ms at 0.875 is fine; that is 7.1 ms at 1, over the margin
        {2.0f, 1.0f},
    };
    for (const Case& c : cases) {
        RenderScale scale;
        Feed(scale, 12, 2);
        ASSERT_EQ(scale.Current(), 0.75f);
        float milliseconds = c.Milliseconds;
        for (int w = 0; w < 10; ++w) {
            Feed(scale, milliseconds, 1);
            // Frames get cheaper or dearer with the pixels, as they would.
            milliseconds = c.Milliseconds * (scale.Current() / 0.75f) * (scale.Current() / 0.75f);
        }
        EXPECT_EQ(scale.Current(), c.Expected) << c.Milliseconds << " ms";
    }
}

TEST(RenderScaleTest, AStepUpThatHasToBeTakenBackWaitsLongerEachTime) {
    // Frames that are fast at 0.75 and too slow at 0.875: a machine whose load comes and goes.
    RenderScale scale;
    Feed(scale, 12, 2);
    std::vector<int> windowsBetweenRaises;
    int windows = 0;
    for (int w = 0; w < 200 && windowsBetweenRaises.size() < 4; ++w) {
        const float milliseconds = scale.Current() > 0.8f ? 9.0f : 3.0f;
        const float before = scale.Current();
        Feed(scale, milliseconds, 1);
        ++windows;
        if (scale.Current() > before) {
            windowsBetweenRaises.push_back(windows);
            windows = 0;
        }
    }
    ASSERT_EQ(windowsBetweenRaises.size(), 4u);
    for (size_t i = 1; i < windowsBetweenRaises.size(); ++i)
        EXPECT_GT(windowsBetweenRaises[i], windowsBetweenRaises[i - 1]) << "try " << i;
    EXPECT_LE(windowsBetweenRaises.back(), RenderScale::MaxRaiseWait + 2);
}

TEST(RenderScaleTest, AScaleStartedLowRisesWithFastFramesFromTheFirstWindow) {
    RenderScale slow;
    slow.StartLow();
    EXPECT_EQ(slow.Current(), RenderScale::Minimum);
    EXPECT_EQ(Feed(slow, 9, 3), (std::vector<float>{0.75f, 0.75f, 0.75f})) << "slow frames keep it there";

    RenderScale fast;
    fast.StartLow();
    EXPECT_EQ(Feed(fast, 2, 3), (std::vector<float>{0.875f, 1.0f, 1.0f}));
}

TEST(RenderScaleTest, APinnedScaleIgnoresFrameTimesAndIsClamped) {
    const std::pair<float, float> pins[] = {{0.5f, 0.5f}, {1.0f, 1.0f}, {0.1f, RenderScale::PinMinimum}, {3.0f, 1.0f}};
    for (const auto& [pin, expected] : pins) {
        RenderScale scale;
        scale.Pin(pin);
        EXPECT_TRUE(scale.Pinned());
        Feed(scale, 50, 3);
        Feed(scale, 1, 3);
        EXPECT_EQ(scale.Current(), expected) << pin;
    }
}

}  // namespace
}  // namespace Engine
