// RopeFixture.h -- a headless world with rope helpers: two end nodes, a rope between them, fixed steps.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <span>
#include <string>
#include <vector>

#include "engine/log/Log.h"
#include "engine/math/Vector3.h"
#include "engine/rope/Rope.h"
#include "engine/rope/RopeSystem.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"

namespace Testing {

struct RopeSetup {
    int Segments = 12;
    float Compliance = 0;
    float RestLength = 4;
    float Mass = 0.2f;
    float Damping = 1;
};

/// Step(n) runs n frames of exactly one fixed step each (0.02 s).
class RopeFixture : public ::testing::Test {
protected:
    static constexpr float FixedStep = Engine::Time::DefaultFixedDeltaTime;

    RopeFixture() { Engine::Log::SetEcho(false); }

    Engine::Node* CreateNode(const std::string& name, const Engine::Vector3& position) {
        Engine::Node* node = world.ActiveScene().CreateNode(name);
        node->SetPosition(position);
        return node;
    }

    /// A rope from `start` to `end`, configured before it is enabled, so it is laid out with these values.
    Engine::Rope* CreateRope(Engine::Node* start, Engine::Node* end, const RopeSetup& setup = {}) {
        Engine::Node* node = world.ActiveScene().CreateNode("Rope");
        node->SetActive(false);
        Engine::Rope* rope = node->AddComponent<Engine::Rope>();
        rope->SetStartNode(start);
        rope->SetEndNode(end);
        rope->SetSegments(setup.Segments);
        rope->SetCompliance(setup.Compliance);
        rope->SetRestLength(setup.RestLength);
        rope->SetMass(setup.Mass);
        rope->SetDamping(setup.Damping);
        node->SetActive(true);
        return rope;
    }

    void Step(int count = 1) {
        for (int i = 0; i < count; ++i) world.Frame(FixedStep);
    }

    static std::vector<Engine::Vector3> Copy(std::span<const Engine::Vector3> points) {
        return {points.begin(), points.end()};
    }

    /// The largest distance any point moved between two snapshots.
    static float MaxMove(const std::vector<Engine::Vector3>& a, std::span<const Engine::Vector3> b) {
        float move = 0;
        for (size_t i = 0; i < a.size() && i < b.size(); ++i) move = std::max(move, Engine::Vector3::Distance(a[i], b[i]));
        return move;
    }

    Engine::World world;
};

}  // namespace Testing
