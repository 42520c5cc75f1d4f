// BossWaveFrameBench.cpp -- a boss wave with the boss, two hovering helicopters, four missiles in flight and
// a third helicopter's parts falling, frame by frame, beside a bare Bullet world stepping the same bodies.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <nlohmann/json.hpp>
#include <vector>

#include "MallocCounter.h"
#include "app/Session.h"
#include "engine/log/Log.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "levels/LevelManager.h"
#include "obstacles/Helicopter.h"

#if __has_include(<btBulletDynamicsCommon.h>)
#include "StagedLevel.h"
#include "StagedWaveVersusBare.h"

namespace {

// A level id with no level file of its own, played in the third street scene.
constexpr int BenchLevelId = 40;
constexpr int FramesPerRound = 60;
// The crash's first frames start particles and sounds; steady state is after them.
constexpr int WarmFrames = 20;

/// The boss in the street, three helicopters hovering over it (no rise, so they stay put), two
/// escorts; a second wave keeps the level going.
nlohmann::json BossWave() {
    using nlohmann::json;
    json children = json::array();
    children.push_back({{"prefab", "enemies/Boss"}, {"name", "Boss"}, {"transform", {{"p", {0, 0, 16}}}}});
    for (int h = 0; h < 3; ++h)
        children.push_back({{"prefab", "enemies/Helicopter"},
                            {"name", "Helicopter_" + std::to_string(h)},
                            {"transform", {{"p", {-5.0 + 5 * h, 6, 18}}, {"r", {0, 180, 0}}}},
                            {"overrides", {{"components", {{"Helicopter", {{"_startAnimation", false}}}}}}}});
    for (int r = 0; r < 2; ++r)
        children.push_back({{"prefab", "enemies/EnemyMan"},
                            {"name", "Escort_" + std::to_string(r)},
                            {"transform", {{"p", {-1.5 + 3 * r, 0, 11}}}}});
    return Bench::StagedLevel("BossWave", std::move(children));
}

/// A fresh play scene with the level started, four missiles fired by two helicopters and the third
/// helicopter crashed in the street, its parts falling.
bool Arrange(App::Session& session, std::string& error) {
    if (!Bench::StartLevelIn(session, "NewLevels_3", error)) return false;
    Engine::World& world = session.World();
    std::vector<Game::Enemy::Helicopter*> helicopters;
    world.ActiveScene().FindComponents(helicopters);
    if (helicopters.size() != 3) {
        error = "the bench level did not build its helicopters";
        return false;
    }
    for (int shot = 0; shot < 2; ++shot) {
        helicopters[0]->Fire();
        helicopters[1]->Fire();
        session.StepFrames(3);
    }
    helicopters[2]->Dead();
    return true;
}

void BossWaveFrameVersusBarePhysics(benchmark::State& state) {
    // Each round, after its set-up, the parts leave the wreck under the game's own step first.
    Bench::StagedWaveVersusBare(state, "boss", BenchLevelId, BossWave(), Arrange, FramesPerRound, WarmFrames);
}
BENCHMARK(BossWaveFrameVersusBarePhysics)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

#endif
