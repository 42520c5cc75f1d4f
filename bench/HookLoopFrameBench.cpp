// HookLoopFrameBench.cpp -- one game frame of a busy wave (10, 20 or 40 riflemen, three hooks out, three
// ragdolls falling; and the shipped busiest level staged the same way with its two ropes) beside a bare
// Bullet world stepping the same bodies, and heap allocations per game frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <unistd.h>
#include <vector>

#include "BareMirror.h"
#include "FrameVersusBare.h"
#include "StagedLevel.h"
#include "MallocCounter.h"
#include "app/Session.h"
#include "engine/log/Log.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "hook/Hook.h"
#include "hook/HookBehaviour.h"
#include "hook/HookController.h"
#include "levels/LevelManager.h"
#include "obstacles/EnemyMan.h"
#include "startup/BNUtils.h"

#if __has_include(<btBulletDynamicsCommon.h>)
#include <btBulletDynamicsCommon.h>

namespace {

namespace fs = std::filesystem;

constexpr int HooksOut = 3;
constexpr int RagdollsFalling = 3;
// The third rope opens at this level id.
constexpr int BenchLevelId = 15;
// The busiest shipped level.
constexpr int BusiestLevelId = 12;
constexpr int FramesPerRound = 60;  // the falling second after the deaths

/// One wave of `riflemen` in ranks of ten (alternate ones a step back), and a second wave so the level
/// cannot end during the run.
nlohmann::json BusyWave(int riflemenCount) {
    using nlohmann::json;
    auto rifleman = [](const std::string& name, double x, double z) {
        return json{{"prefab", "enemies/EnemyMan"}, {"name", name}, {"transform", {{"p", {x, 0, z}}}}};
    };
    json riflemen = json::array();
    for (int i = 0; i < riflemenCount; ++i)
        riflemen.push_back(rifleman("Rifleman_" + std::to_string(i), -4.5 + i % 10, 10.0 + 2 * (i % 2) + 4 * (i / 10)));
    return Bench::StagedLevel("BusyWave", std::move(riflemen));
}

Engine::Vector3 AimPoint(const Engine::Node& node) {
    if (const auto* collider = node.GetComponent<Engine::Collider>()) return node.TransformPoint(collider->Center());
    return node.Position();
}

/// Loads the play scene afresh and brings it to the measured moment: level started, a rifleman on every
/// hook (three, or what the level has), three others just killed. False with a message when the scene
/// is not what the bench needs.
bool StageTheWave(App::Session& session, const std::string& scene, std::string& error) {
    if (!Bench::StartLevelIn(session, scene, error)) return false;
    Engine::World& world = session.World();
    auto* hooks = world.FindObjectOfType<Game::Hook::HookController>();
    const Engine::Camera* camera = Engine::Camera::Main();
    if (!hooks || !camera) {
        error = "the play scene lacks its hook controller or camera";
        return false;
    }
    std::vector<Game::Enemy::EnemyMan*> riflemen;
    world.ActiveScene().FindComponents(riflemen);
    const int hooksOut =
        std::min(HooksOut, Game::Hook::HookBehaviour::RopeCountForLevel(Helpers::BNUtils::GetLevelId()));
    // A small first wave (the shipped ones have four or five) gives what it has left to the falling.
    const int falling = std::min<int>(RagdollsFalling, static_cast<int>(riflemen.size()) - hooksOut);
    if (falling < 1) {
        error = "the level's first wave has too few riflemen";
        return false;
    }
    for (int i = 0; i < hooksOut; ++i) {
        const Engine::Vector3 screen = camera->WorldToScreenPoint(AimPoint(riflemen[i]->GetNode()));
        hooks->HandleTap(screen, screen);
        session.StepFrames(1);
    }
    session.StepFrames(30);  // the hooks arrive and take hold
    int holding = 0;
    for (const Game::Hook::Hook* hook : hooks->GetHookBehaviour()->Hooks()) holding += hook->HookedObstacle != nullptr;
    if (holding != hooksOut) {
        error = "only " + std::to_string(holding) + " hooks took hold";
        return false;
    }
    for (int i = hooksOut; i < hooksOut + falling; ++i) riflemen[i]->Dead();
    session.StepFrames(1);
    return true;
}

/// Rounds of the staged wave, game and bare world interleaved so both see the same machine load.
/// `riflemen` > 0: the synthetic wave of that many; 0: the shipped busiest level.
void HookLoopFrameVersusBarePhysics(benchmark::State& state, int riflemen) {
    Engine::Log::SetEcho(false);
    const fs::path root = fs::temp_directory_path() / ("grapnel-frame-bench-" + std::to_string(::getpid()));
    App::Options options;
    options.Headless = true;
    options.DataDir = (root / "save").string();
    options.AssetsDir = riflemen > 0 ? Bench::DataWithLevel(root, BenchLevelId, BusyWave(riflemen)).string()
                                     : std::string(GRAPNEL_SOURCE_DATA_DIR);
    options.Seed = 1;
    options.Level = riflemen > 0 ? BenchLevelId : BusiestLevelId;
    std::string error;
    auto session = App::Session::Start(options, error);
    if (!session) {
        state.SkipWithError(error.c_str());
        fs::remove_all(root);
        return;
    }
    session->StepFrames(2);
    const std::string scene = session->World().ActiveScene().Name();

    Bench::FrameVersusBare frames;
    for (auto _ : state) {
        if (!StageTheWave(*session, scene, error)) {
            state.SkipWithError(error.c_str());
            break;
        }
        Bench::BareMirror bare(session->World().ActiveScene());
        // The first frames after the deaths start particles and sounds and end the hooks' combo count;
        // steady state is after them.
        frames.Round(*session, bare, FramesPerRound, 20);
    }
    frames.Report(state);
    session.reset();
    fs::remove_all(root);
}
BENCHMARK_CAPTURE(HookLoopFrameVersusBarePhysics, riflemen10, 10)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK_CAPTURE(HookLoopFrameVersusBarePhysics, riflemen20, 20)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK_CAPTURE(HookLoopFrameVersusBarePhysics, riflemen40, 40)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK_CAPTURE(HookLoopFrameVersusBarePhysics, shippedLevel12, 0)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

#endif
