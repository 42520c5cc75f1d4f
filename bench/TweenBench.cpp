// TweenBench.cpp -- 1000 concurrent tweens stepped once per frame: median microseconds per step, and a
// check that a steady-state step allocates nothing (a counting global operator new).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>
#include <vector>

#include "../tests/support/AllocationCounter.h"
#include "engine/log/Log.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"
#include "engine/tween/NodeTweens.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"

namespace {

using Engine::Ease;
using Engine::LoopType;
using Engine::Node;
using Engine::Vector3;

constexpr int TweenCount = 1000;
// Also the fixed iteration count of the benchmarks below and the room reserved for their samples,
// so changing it alters run length and buffer together.
constexpr int Steps = 3000;  // 50 s of game time at 60 frames per second
constexpr float Frame = 1.0f / 60.0f;

enum class Scene { Moves, Paths, Mixed };

// Gives each of the TweenCount nodes its own tween or sequence, set to loop with a count of -1 so
// that the load outlasts the 2 s or 3 s of a single pass.
void Populate(Engine::World& world, Scene scene) {
    for (int i = 0; i < TweenCount; ++i) {
        Node* node = world.ActiveScene().CreateNode("N" + std::to_string(i));
        // Spreads the targets along x from 0 to 99 and repeats every 100 nodes: node 250 gets 50.
        const float f = static_cast<float>(i % 100);
        switch (scene) {
            case Scene::Moves:
                Engine::DOMove(*node, {f, 1, 2}, 2).SetLoops(-1, LoopType::Yoyo);
                break;
            case Scene::Paths:
                Engine::DOPath(*node, {{f, 0, 5}, {f + 3, 0, 5}, {f + 3, 2, 9}, {f, 0, 12}}, 3)
                    .SetEase(Ease::Linear)
                    .SetLookAt(0.2f)
                    .SetLoops(-1, LoopType::Restart);
                break;
            case Scene::Mixed:
                // Of 1000 nodes, 250 get a sequence, 250 a float tween that writes the scale
                // through a setter, and 500 a move with an update callback. The callbacks are
                // empty, so they add only the cost of being called.
                if (i % 4 == 0) {
                    Engine::Tweens::CreateSequence()
                        .Append(Engine::DOScale(*node, 2, 0.25f).SetEase(Ease::OutBack))
                        .Join(Engine::DOLocalRotate(*node, {0, 0, 25}, 0.4f))
                        .AppendCallback([] {})
                        .Append(Engine::DOScale(*node, 1, 0.25f).SetEase(Ease::InBack))
                        .SetLoops(-1, LoopType::Yoyo);
                } else if (i % 4 == 1) {
                    // The setter holds a raw node pointer, so a node must not be destroyed while
                    // its tween can still step.
                    Engine::Tweens::Float(0, 100, 1.5f, [node](float v) { node->SetLocalScale({v, v, v}); }).SetLoops(-1);
                } else {
                    Engine::DOMove(*node, {f, 1, 2}, 2).SetLoops(-1, LoopType::Yoyo).OnUpdate([] {});
                }
                break;
        }
    }
}

// Reorders the caller's samples in place, which is cheaper than a full sort. An even count gives
// the upper of the two middle values: 3000 samples give index 1500. No samples give 0.
double Median(std::vector<double>& values) {
    if (values.empty()) return 0;
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
}

// Each benchmark iteration is one manager step. The allocation count is read outside the two clock
// readings, so reading it is not part of the timed span.
void StepTweens(benchmark::State& state, Scene scene) {
    Engine::Log::SetEcho(false);
    Engine::World world;
    Populate(world, scene);
    Engine::TweenManager& tweens = world.GetSystem<Engine::TweenManager>();
    tweens.Step(Frame, Frame);  // every tween starts: start values read, paths locked
    // Both untimed steps run before the first count is taken, so what the tweens allocate on
    // starting cannot trip the check at the end.
    tweens.Step(Frame, Frame);

    std::vector<double> micros;
    micros.reserve(Steps);
    long long allocations = 0;
    for (auto _ : state) {
        const long long before = Testing::AllocationCount.load(std::memory_order_relaxed);
        const auto start = std::chrono::steady_clock::now();
        tweens.Step(Frame, Frame);
        const auto end = std::chrono::steady_clock::now();
        allocations += Testing::AllocationCount.load(std::memory_order_relaxed) - before;
        // Recorded after the allocation count is read, and never past the reserved capacity, so
        // the vector does not grow during the run; samples beyond it are dropped.
        if (micros.size() < micros.capacity()) micros.push_back(std::chrono::duration<double, std::micro>(end - start).count());
    }
    state.counters["median_us"] = Median(micros);
    state.counters["tweens"] = static_cast<double>(tweens.ActiveCount());
    // -1: not counted in this build.
    state.counters["allocs_per_step"] = Testing::AllocationCountingWorks()
                                            ? static_cast<double>(allocations) / static_cast<double>(state.iterations())
                                            : -1;
    // Tests the total and not the average, so one allocation in 3000 steps is enough to fail the
    // run.
    if (allocations != 0) state.SkipWithError("a steady-state tween step allocated");
}

// The same motion written by hand: what the tween manager costs on top of moving the nodes.
void BareMoves(benchmark::State& state) {
    Engine::Log::SetEcho(false);
    Engine::World world;
    std::vector<Node*> nodes;
    for (int i = 0; i < TweenCount; ++i) nodes.push_back(world.ActiveScene().CreateNode("N" + std::to_string(i)));
    std::vector<double> micros;
    micros.reserve(Steps);
    double time = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        time += Frame;
        // A 4 s cycle folded into 2 s out and 2 s back, like the yoyo move: at 3 s the phase is
        // 1.5, which folds to a p of 0.5.
        const float phase = static_cast<float>(std::fmod(time, 4.0) / 2.0);
        const float p = phase > 1 ? 2 - phase : phase;
        const float eased = Engine::Evaluate(Ease::OutQuad, p);
        // Scaling the target works as interpolation because the motion starts at the origin. With
        // p at 0.5 the ease gives 0.75, which puts node 10 at (7.5, 0.75, 1.5).
        for (int i = 0; i < TweenCount; ++i) nodes[i]->SetPosition(Vector3{static_cast<float>(i % 100), 1, 2} * eased);
        const auto end = std::chrono::steady_clock::now();
        if (micros.size() < micros.capacity()) micros.push_back(std::chrono::duration<double, std::micro>(end - start).count());
    }
    state.counters["median_us"] = Median(micros);
}

void MoveTweens1000(benchmark::State& state) { StepTweens(state, Scene::Moves); }
void PathTweens1000(benchmark::State& state) { StepTweens(state, Scene::Paths); }
void MixedTweens1000(benchmark::State& state) { StepTweens(state, Scene::Mixed); }
void BareMoves1000(benchmark::State& state) { BareMoves(state); }

BENCHMARK(MoveTweens1000)->Unit(benchmark::kMicrosecond)->Iterations(Steps);
BENCHMARK(PathTweens1000)->Unit(benchmark::kMicrosecond)->Iterations(Steps);
BENCHMARK(MixedTweens1000)->Unit(benchmark::kMicrosecond)->Iterations(Steps);
BENCHMARK(BareMoves1000)->Unit(benchmark::kMicrosecond)->Iterations(Steps);

}  // namespace
