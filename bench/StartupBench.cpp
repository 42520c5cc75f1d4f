// StartupBench.cpp -- wall time from launching the game to the answer for its first play-scene frame.
#include <benchmark/benchmark.h>

#include <chrono>

#include "BenchTable.h"

#include "../tests/acceptance/GameProcess.h"
#include "../tests/acceptance/TempFolder.h"

namespace {

// One launch per repetition, so the median is over separate cold-ish starts rather than an average that
// one slow start can drag.
void StartupToFirstPlayFrame(benchmark::State& state) {
    for (auto _ : state) {
        Testing::TempFolder data("grapnel-bench");
        const auto start = std::chrono::steady_clock::now();
        Testing::GameProcess game({"--headless", "--automation", "--data-dir", data.String(), "--seed", "1"});
        const std::string answer = game.Send(R"({"cmd":"step","frames":2})");
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());

        if (answer != R"({"ok":true})") state.SkipWithError(("step answered " + answer).c_str());
        game.Send(R"({"cmd":"quit"})");
        if (game.Wait() != 0) state.SkipWithError("the game did not exit cleanly");
    }
}

BENCHMARK(StartupToFirstPlayFrame)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(20)
    ->ComputeStatistics("min", Bench::Smallest)
    ->ComputeStatistics("max", Bench::Largest)
    ->ReportAggregatesOnly(true);

}  // namespace
