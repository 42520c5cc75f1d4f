// TweenTestSupport.h -- a headless world stepped at 1/60 s with a frame counter, for the tween tests.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/log/Log.h"
#include "engine/math/Vector3.h"
#include "engine/scene/World.h"
#include "engine/tween/NodeTweens.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"

namespace Testing {

inline constexpr float Frame60 = 1.0f / 60.0f;

/// Frame numbers count world frames run by the test: the first Run() frame is 1. A tween made before
/// frame 1 runs (as if made in that frame's Update) first moves in frame 1.
class TweenTest : public ::testing::Test {
protected:
    void SetUp() override { Engine::Log::SetEcho(false); }

    /// Runs `count` frames of `seconds` each.
    void Run(int count, float seconds = Frame60) {
        for (int i = 0; i < count; ++i) {
            ++frame;
            world.Frame(seconds);
        }
    }
    /// Runs frames until frame number `last` has run.
    void RunTo(int last) { Run(last - frame); }

    Engine::Node* MakeNode(const std::string& name = "Node", Engine::Node* parent = nullptr) {
        return world.ActiveScene().CreateNode(name, parent);
    }

    Engine::World world;
    int frame = 0;
};

inline ::testing::AssertionResult Near(const Engine::Vector3& actual, const Engine::Vector3& expected,
                                       float tolerance = 1e-4f) {
    if (Engine::Vector3::Distance(actual, expected) <= tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ", " << actual.z
                                         << ") is not within " << tolerance << " of (" << expected.x << ", "
                                         << expected.y << ", " << expected.z << ")";
}

}  // namespace Testing
