// LevelBench.cpp -- building a level from its data file, and a whole scene change.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <vector>

#include "BenchTable.h"
#include "app/GameComponents.h"
#include "app/Session.h"
#include "engine/log/Log.h"
#include "engine/physics/Physics.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/World.h"

namespace {

namespace fs = std::filesystem;

// Five waves of ten obstacles, each a body with a collider and a mesh, plus a run path per wave.
nlohmann::json BusyLevel() {
    using nlohmann::json;
    json waves = json::array();
    for (int w = 0; w < 5; ++w) {
        json children = json::array();
        for (int i = 0; i < 10; ++i) {
            children.push_back({{"name", "Enemy_" + std::to_string(i)},
                                {"transform", {{"p", {-4.5 + i, 0.9, 10.0 + 20 * w}}}},
                                {"components",
                                 {{{"type", "MeshRenderer"}, {"shape", "capsule"}, {"size", {0.6, 1.8, 0.6}}},
                                  {{"type", "Rigidbody"}, {"mass", 70}, {"isKinematic", true}},
                                  {{"type", "CapsuleCollider"}, {"radius", 0.3}, {"height", 1.8}},
                                  {{"type", "ObstacleBase"}, {"MustDead", true}}}}});
        }
        children.push_back({{"name", "RunPath"},
                            {"components", {{{"type", "SimplePath"}}}},
                            {"children",
                             {{{"name", "P0"}, {"transform", {{"p", {0, 0, 20.0 * w}}}}},
                              {{"name", "P1"}, {"transform", {{"p", {0, 0, 20.0 * w + 20}}}}}}}});
        const std::string name = "Wave_" + std::to_string(w);
        waves.push_back({{"name", name},
                         {"components",
                          {{{"type", "LevelWave"}, {"WaveId", w}, {"RunToNextWave", w < 4}, {"RunPath", "@" + name + "/RunPath"}}}},
                         {"children", children}});
    }
    return {{"name", "Level_0"}, {"components", {{{"type", "Level"}}}}, {"children", waves}};
}

void LevelParseAndBuild(benchmark::State& state) {
    Engine::Log::SetEcho(false);
    const fs::path root = fs::temp_directory_path() / ("grapnel-level-bench-" + std::to_string(::getpid()));
    fs::create_directories(root / "levels");
    std::ofstream(root / "levels" / "Level_0.json") << BusyLevel().dump(1);

    Engine::ComponentRegistry registry;
    App::RegisterGameComponents(registry);
    Engine::Physics::RegisterLayers();
    Engine::Resources resources(root);
    Engine::SceneLoader loader(registry, resources);
    Engine::World world;
    for (auto _ : state) {
        resources.ClearCache();  // parse every time: a level is read once per attempt
        std::string error;
        std::unique_ptr<Engine::Node> level = loader.InstantiatePrefab("LevelPrefabs/Level_0", error);
        if (!level) {
            state.SkipWithError(error.c_str());
            break;
        }
        world.ActiveScene().CreateNode("LevelManager")->AddChild(std::move(level));
        state.PauseTiming();
        world.Frame(1.0f / 60.0f);  // tear the level down outside the timing
        world.Destroy(world.ActiveScene().Root(0));
        world.Frame(1.0f / 60.0f);
        state.ResumeTiming();
    }
    fs::remove_all(root);
}
BENCHMARK(LevelParseAndBuild)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(10)
    ->ComputeStatistics("min", Bench::Smallest)
    ->ComputeStatistics("max", Bench::Largest)
    ->ReportAggregatesOnly(true);

/// A session on the play scene of `levelId`, for the scene-change benches; nullptr (and the bench skipped) on
/// failure.
std::unique_ptr<App::Session> SceneBenchSession(benchmark::State& state, const fs::path& data, int levelId = 1) {
    Engine::Log::SetEcho(false);
    App::Options options;
    options.Headless = true;
    options.DataDir = data.string();
    options.AssetsDir = GRAPNEL_SOURCE_DATA_DIR;
    options.Seed = 1;
    options.Level = levelId;
    std::string error;
    auto session = App::Session::Start(options, error);
    if (!session) state.SkipWithError(error.c_str());
    else session->StepFrames(2);  // into the first play scene
    return session;
}

/// Times one change into `scene` per iteration, each after a second of untimed play when `afterPlay`.
void TimeSceneChanges(benchmark::State& state, App::Session& session, const std::string& scene, bool afterPlay) {
    for (auto _ : state) {
        if (afterPlay) {
            state.PauseTiming();
            session.StepFrames(60);
            state.ResumeTiming();
        }
        if (!session.World().LoadSceneNow(scene)) {
            state.SkipWithError((scene + " did not load").c_str());
            break;
        }
    }
}

/// A whole scene change into `scene` (unload the one in play, load, install, inject, awake, build its
/// level). In play: the scene left behind has run a second of frames, as a retry or a next level finds it.
/// Never ran: the scene left behind was loaded and replaced before its first frame, so every one of its
/// components still waits for Start when it is unloaded.
void SceneChange(benchmark::State& state, const std::string& scene, bool inPlay) {
    const fs::path data = fs::temp_directory_path() / ("grapnel-scene-bench-" + std::to_string(::getpid()));
    auto session = SceneBenchSession(state, data);
    if (!session) return;
    if (!session->World().LoadSceneNow(scene)) state.SkipWithError((scene + " did not load").c_str());
    TimeSceneChanges(state, *session, scene, inPlay);
    session.reset();
    fs::remove_all(data);
}

/// One pair of scene-change benches for every shipped scene but the boot scene.
const bool SceneChangesRegistered = [] {
    std::vector<std::string> scenes;
    for (const auto& entry : fs::directory_iterator(fs::path(GRAPNEL_SOURCE_DATA_DIR) / "scenes"))
        if (entry.path().extension() == ".json" && entry.path().stem() != "Boot") scenes.push_back(entry.path().stem());
    std::sort(scenes.begin(), scenes.end());
    for (bool inPlay : {true, false}) {
        for (const std::string& scene : scenes) {
            const std::string name = std::string(inPlay ? "SceneChangeInPlay/" : "SceneChangeNeverRan/") + scene;
            benchmark::RegisterBenchmark(
                name.c_str(), [scene, inPlay](benchmark::State& state) { SceneChange(state, scene, inPlay); })
                ->Unit(benchmark::kMillisecond)
                ->Repetitions(5)
                ->Iterations(4)
                ->ComputeStatistics("min", Bench::Smallest)
                ->ComputeStatistics("max", Bench::Largest)
                ->ReportAggregatesOnly(true);
        }
    }
    return true;
}();

/// A scene change into the play scene of a level, its level built, `state.range(0)` being the level id:
/// 1 is a small level, 12 an ordinary one of four full waves, 19 a market level of three waves and its shop,
/// 21 a boss level, 28 a ground level of hostages, walkers and armoured riflemen.
void SceneChangeIntoLevel(benchmark::State& state) {
    const fs::path data = fs::temp_directory_path() / ("grapnel-level-scene-bench-" + std::to_string(::getpid()));
    auto session = SceneBenchSession(state, data, static_cast<int>(state.range(0)));
    if (!session) return;
    const std::string scene = session->World().ActiveScene().Name();  // a copy: the change replaces the scene
    TimeSceneChanges(state, *session, scene, true);
    session.reset();
    fs::remove_all(data);
}
BENCHMARK(SceneChangeIntoLevel)
    ->Arg(1)
    ->Arg(12)
    ->Arg(19)
    ->Arg(21)
    ->Arg(28)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->Iterations(4)
    ->ComputeStatistics("min", Bench::Smallest)
    ->ComputeStatistics("max", Bench::Largest)
    ->ReportAggregatesOnly(true);

/// The build of a shipped level on its own, `state.range(0)` being the level id: its file instanced (parsed
/// once, as in play) and joined to the running play scene, which wakes every component of every wave. The
/// level is torn down outside the timing.
void ShippedLevelBuild(benchmark::State& state) {
    const int levelId = static_cast<int>(state.range(0));
    const fs::path data = fs::temp_directory_path() / ("grapnel-level-build-bench-" + std::to_string(::getpid()));
    auto session = SceneBenchSession(state, data, levelId);
    if (!session) return;
    Engine::World& world = session->World();
    auto* loader = world.ProjectContainer().TryResolve<Engine::SceneLoader>();
    if (!loader) {
        state.SkipWithError("no scene loader is bound");
        return;
    }
    const std::string resource = "LevelPrefabs/Level_" + std::to_string(levelId - 1);
    for (auto _ : state) {
        std::string error;
        std::unique_ptr<Engine::Node> level = loader->InstantiatePrefab(resource, error);
        if (!level) {
            state.SkipWithError(error.c_str());
            break;
        }
        Engine::Node* placed = world.ActiveScene().CreateNode("LevelBuildBench")->AddChild(std::move(level));
        state.PauseTiming();
        world.Destroy(placed->Parent());
        session->StepFrames(1);
        state.ResumeTiming();
    }
    session.reset();
    fs::remove_all(data);
}
BENCHMARK(ShippedLevelBuild)
    ->Arg(12)
    ->Arg(19)
    ->Arg(21)
    ->Arg(28)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->Iterations(4)
    ->ComputeStatistics("min", Bench::Smallest)
    ->ComputeStatistics("max", Bench::Largest)
    ->ReportAggregatesOnly(true);

}  // namespace
