// PropBlastFrameBench.cpp -- the second after a five-barrel chain goes off among 40 loose debris bodies,
// frame by frame, beside a bare Bullet world stepping the same bodies, and heap allocations per frame.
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
#include "obstacles/Barrel.h"

#if __has_include(<btBulletDynamicsCommon.h>)
#include "StagedLevel.h"
#include "StagedWaveVersusBare.h"

namespace {

constexpr int Barrels = 5;
constexpr double BarrelSpacing = 3.0;  // within each other's range of 4: one chain
constexpr int DebrisPerBarrel = 8;     // 40 in all
constexpr int Riflemen = 6;
// A level id with no level file of its own; the bench plays it in the second street scene.
constexpr int BenchLevelId = 43;
constexpr int FramesPerRound = 60;
// The blast's first frames start particles and sounds; steady state is after them.
constexpr int WarmFrames = 20;

/// The barrels in a row across the street, riflemen behind them, each barrel with a pile of loose
/// crate boards on the debris layer beside it; a second wave keeps the level going.
nlohmann::json BlastWave() {
    using nlohmann::json;
    json children = json::array();
    for (int b = 0; b < Barrels; ++b) {
        const double x = (b - (Barrels - 1) / 2.0) * BarrelSpacing;
        children.push_back(
            {{"prefab", "props/Barrel"}, {"name", "Barrel_" + std::to_string(b)}, {"transform", {{"p", {x, 0, 12}}}}});
        for (int d = 0; d < DebrisPerBarrel; ++d) {
            const double dx = x + 0.9 + 0.45 * (d % 2), dy = 0.2 + 0.42 * (d / 4), dz = 12 - 0.5 + 0.45 * ((d / 2) % 2);
            children.push_back(
                {{"name", "Debris_" + std::to_string(b) + "_" + std::to_string(d)},
                 {"layer", "Explosion"},
                 {"transform", {{"p", {dx, dy, dz}}}},
                 {"components",
                  json::array({{{"type", "Rigidbody"}, {"isKinematic", true}, {"mass", 0.5}},
                               {{"type", "BoxCollider"}, {"size", {0.4, 0.4, 0.4}}},
                               {{"type", "MeshRenderer"}, {"size", {0.4, 0.4, 0.4}}, {"color", "#C98B4B"}}})}});
        }
    }
    for (int r = 0; r < Riflemen; ++r)
        children.push_back({{"prefab", "enemies/EnemyMan"},
                            {"name", "Rifleman_" + std::to_string(r)},
                            {"transform", {{"p", {-5.0 + 2 * r, 0, 14}}}}});
    return Bench::StagedLevel("BlastWave", std::move(children));
}

/// A fresh play scene with the level started and the first barrel set off: the chain has gone through.
bool Detonate(App::Session& session, std::string& error) {
    if (!Bench::StartLevelIn(session, "NewLevels_2", error)) return false;
    Engine::World& world = session.World();
    std::vector<Game::Obstacles::Barrel*> barrels;
    world.ActiveScene().FindComponents(barrels);
    if (barrels.size() != Barrels) {
        error = "the bench level did not build its barrels";
        return false;
    }
    barrels.front()->Hooked(nullptr);
    for (const Game::Obstacles::Barrel* barrel : barrels)
        if (!barrel->IsDead) {
            error = "the chain stopped short";
            return false;
        }
    return true;
}

void BarrelChainFrameVersusBarePhysics(benchmark::State& state) {
    // Each round, after its set-up, the debris leaves the ground under the game's own step first.
    Bench::StagedWaveVersusBare(state, "blast", BenchLevelId, BlastWave(), Detonate, FramesPerRound, WarmFrames);
}
BENCHMARK(BarrelChainFrameVersusBarePhysics)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

#endif
