// FrameVersusBare.h -- game frames timed against bare Bullet steps of the same bodies, with allocations counted.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "BareMirror.h"
#include "MallocCounter.h"
#include "app/Session.h"

namespace Bench {

inline double Median(std::vector<double> samples) {
    if (samples.empty()) return 0;
    std::nth_element(samples.begin(), samples.begin() + samples.size() / 2, samples.end());
    return samples[samples.size() / 2];
}

/// Rounds of game frames, each followed by one step of a bare world mirroring the same bodies, so that
/// the ratio holds under whatever load the machine has. Frames before `warmFrames` of a round (the first
/// frames after a staged event start particles and sounds) are timed but their allocations not counted.
class FrameVersusBare {
public:
    void Round(App::Session& session, BareMirror& bare, int frames, int warmFrames) {
        using Clock = std::chrono::steady_clock;
        _bodies = bare.BodyCount();
        std::vector<double> roundGame, roundBare;
        roundGame.reserve(static_cast<size_t>(frames));
        roundBare.reserve(static_cast<size_t>(frames));
        for (int frame = 0; frame < frames; ++frame) {
            const bool counted = frame >= warmFrames;
            const long before = AllocationCount.load();
            CountingAllocations = counted;
            const auto start = Clock::now();
            session.StepFrames(1);
            const auto end = Clock::now();
            CountingAllocations = false;
            if (counted) {
                _allocations += AllocationCount.load() - before;
                ++_countedFrames;
            }
            roundGame.push_back(std::chrono::duration<double, std::micro>(end - start).count());
            const auto bareStart = Clock::now();
            bare.Step();
            roundBare.push_back(std::chrono::duration<double, std::micro>(Clock::now() - bareStart).count());
        }
        const double roundBareMedian = Median(roundBare);
        if (roundBareMedian > 0) _roundRatios.push_back(Median(roundGame) / roundBareMedian);
        _game.insert(_game.end(), roundGame.begin(), roundGame.end());
        _bare.insert(_bare.end(), roundBare.begin(), roundBare.end());
    }

    /// game_frame_us, bare_step_us, ratio with its spread over the rounds (ratio_min, ratio_max), bodies
    /// and, where the allocator is counted, allocs_per_frame.
    void Report(benchmark::State& state) const {
        const double game = Median(_game);
        const double bare = Median(_bare);
        state.counters["game_frame_us"] = game;
        state.counters["bare_step_us"] = bare;
        state.counters["ratio"] = bare > 0 ? game / bare : 0;
        if (!_roundRatios.empty()) {
            state.counters["ratio_min"] = *std::min_element(_roundRatios.begin(), _roundRatios.end());
            state.counters["ratio_max"] = *std::max_element(_roundRatios.begin(), _roundRatios.end());
        }
        state.counters["bodies"] = static_cast<double>(_bodies);
        if (CountsAllocations() && _countedFrames)
            state.counters["allocs_per_frame"] = static_cast<double>(_allocations) / _countedFrames;
    }

private:
    std::vector<double> _game, _bare, _roundRatios;
    long _allocations = 0, _countedFrames = 0;
    size_t _bodies = 0;
};

}  // namespace Bench
