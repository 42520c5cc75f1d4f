// WaveEventsBench.cpp -- heap allocations per frame while the shipped busiest level is played through
// with its events: deaths (sound, particle, hit-stop, combo), shots and warnings, wave ends, travel
// and wave starts (analytics, log lines).
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <filesystem>
#include <memory>
#include <string>

#include "MallocCounter.h"
#include "app/Session.h"
#include "engine/log/Log.h"
#include "engine/scene/World.h"
#include "levels/Level.h"
#include "levels/LevelManager.h"
#include "levels/LevelWave.h"
#include "obstacles/ObstacleBase.h"

namespace {

namespace fs = std::filesystem;

// The busiest shipped level and how the play is paced: a kill every KillEvery frames, so the riflemen
// left standing warn and shoot between the kills.
constexpr int BusiestLevelId = 12;
constexpr int KillEvery = 40;
constexpr int MaxFrames = 60 * 90;

/// The first living must-die obstacle of the current wave, or nullptr.
Game::Obstacles::ObstacleBase* NextVictim(Game::Managers::LevelManager& manager) {
    if (!manager.CurrentLevel || !manager.CurrentLevel->CurrentWave) return nullptr;
    for (const auto& entry : manager.CurrentLevel->CurrentWave->AllObstacles) {
        Game::Obstacles::ObstacleBase* obstacle = entry.Get();
        if (obstacle && obstacle->MustDead && !obstacle->IsDead && obstacle->GetNode().ActiveInHierarchy())
            return obstacle;
    }
    return nullptr;
}

/// Plays the level from its start to its end, killing one enemy at a time. Counts the allocations of
/// every frame from the second wave on: the first wave meets every kind of event once, so what is
/// built on first use (a sound voice, a particle buffer) is built there; the waves after it are steady
/// play, event frames included.
void WaveEventsAllocations(benchmark::State& state) {
    Engine::Log::SetEcho(false);
    const fs::path data = fs::temp_directory_path() / ("grapnel-events-bench-" + std::to_string(::getpid()));
    long allocations = 0, frames = 0, allocatingFrames = 0, eventFrames = 0;
    for (auto _ : state) {
        fs::remove_all(data);
        App::Options options;
        options.Headless = true;
        options.DataDir = data.string();
        options.AssetsDir = GRAPNEL_SOURCE_DATA_DIR;
        options.Seed = 1;
        options.Level = BusiestLevelId;
        std::string error;
        auto session = App::Session::Start(options, error);
        if (!session) {
            state.SkipWithError(error.c_str());
            break;
        }
        session->StepFrames(2);
        auto* manager = session->World().FindObjectOfType<Game::Managers::LevelManager>();
        if (!manager || !manager->CurrentLevel) {
            state.SkipWithError("the busiest level did not build");
            break;
        }
        manager->StartLevel();
        const Game::LevelSystem::LevelWave* firstWave = manager->CurrentLevel->CurrentWave;
        for (int frame = 0; frame < MaxFrames && !manager->IsLevelCompleted; ++frame) {
            bool killed = false;
            if (frame % KillEvery == 0)
                if (Game::Obstacles::ObstacleBase* victim = NextVictim(*manager)) {
                    victim->Dead();
                    killed = true;
                }
            const bool counted = manager->CurrentLevel->CurrentWave != firstWave;
            const long before = Bench::AllocationCount.load();
            Bench::CountingAllocations = counted;
            session->StepFrames(1);
            Bench::CountingAllocations = false;
            if (!counted) continue;
            const long made = Bench::AllocationCount.load() - before;
            allocations += made;
            allocatingFrames += made > 0;
            eventFrames += killed;
            ++frames;
        }
        if (!manager->IsLevelCompleted) state.SkipWithError("the level did not end");
        session.reset();
    }
    fs::remove_all(data);
    state.counters["frames"] = static_cast<double>(frames);
    state.counters["kill_frames"] = static_cast<double>(eventFrames);
    if (Bench::CountsAllocations() && frames) {
        state.counters["allocs_per_frame"] = static_cast<double>(allocations) / frames;
        state.counters["allocating_frames_pct"] = 100.0 * allocatingFrames / frames;
    }
}
BENCHMARK(WaveEventsAllocations)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
