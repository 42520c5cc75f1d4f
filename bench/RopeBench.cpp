// RopeBench.cpp -- three hook ropes of 24 segments with moving ends: median microseconds per fixed step,
// and heap allocations per step once they are running.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

// The shared counting operator new (weak, so the tween benchmark's copy and this one are the same hook).
#include "../tests/support/AllocationCounter.h"
#include "engine/log/Log.h"
#include "engine/rope/Rope.h"
#include "engine/rope/RopeSystem.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"

namespace {

using Clock = std::chrono::steady_clock;
using Engine::Node;
using Engine::Vector3;

constexpr int RopeCount = 3;
constexpr int Segments = 24;
constexpr int Steps = 2000;
constexpr int WarmUpSteps = 50;
constexpr float FixedStep = 0.02f;

struct HookRope {
    Node* Hand;
    Node* Hook;
    Engine::Rope* Rope;
};

/// The hooks fly out and back on a 2 s cycle while paying out rope, the way thrown hooks do.
void MoveHooks(std::vector<HookRope>& ropes, int step) {
    const float t = static_cast<float>(step) * FixedStep;
    for (size_t i = 0; i < ropes.size(); ++i) {
        const float reach = 1 + 9 * (0.5f - 0.5f * std::cos(3.14159265f * t + static_cast<float>(i)));
        ropes[i].Hook->SetPosition({static_cast<float>(i) - 1, 1 + 0.2f * reach, reach});
        ropes[i].Rope->SetRestLength(reach + 0.3f);
        ropes[i].Rope->SetCompliance(step % 200 < 100 ? 0.0009f : 2.5f);
    }
}

void BM_RopeStep(benchmark::State& state) {
    Engine::Log::SetEcho(false);
    for (auto _ : state) {
        Engine::World world;
        std::vector<HookRope> ropes;
        for (int i = 0; i < RopeCount; ++i) {
            Node* hand = world.ActiveScene().CreateNode("Hand");
            hand->SetPosition({static_cast<float>(i) - 1, 1, 0});
            Node* hook = world.ActiveScene().CreateNode("Hook");
            Node* ropeNode = world.ActiveScene().CreateNode("Rope");
            ropeNode->SetActive(false);
            auto* rope = ropeNode->AddComponent<Engine::Rope>();
            rope->SetStartNode(hand);
            rope->SetEndNode(hook);
            rope->SetSegments(Segments);
            ropeNode->SetActive(true);
            ropes.push_back({hand, hook, rope});
        }
        auto& system = world.GetSystem<Engine::RopeSystem>();

        std::vector<double> samples;
        samples.reserve(Steps);
        long long allocations = 0;
        for (int step = 0; step < WarmUpSteps + Steps; ++step) {
            MoveHooks(ropes, step);
            const long long before = Testing::AllocationCount.load();
            const auto start = Clock::now();
            system.OnFixedStep(FixedStep);
            const auto end = Clock::now();
            if (step < WarmUpSteps) continue;
            allocations += Testing::AllocationCount.load() - before;
            samples.push_back(std::chrono::duration<double, std::micro>(end - start).count());
        }
        std::nth_element(samples.begin(), samples.begin() + Steps / 2, samples.end());
        state.counters["median_us"] = samples[Steps / 2];
        state.counters["allocs_per_step"] = Testing::AllocationCountingWorks()
                                                ? static_cast<double>(allocations) / Steps
                                                : -1;  // not counted in this build
    }
}

}  // namespace

BENCHMARK(BM_RopeStep)->Iterations(1)->Unit(benchmark::kMillisecond);
