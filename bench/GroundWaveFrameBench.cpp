// GroundWaveFrameBench.cpp -- a wave of eight mixed ground enemies while a brick elevator drops its twelve
// bricks and a stone ball rolls across, frame by frame, beside a bare Bullet world stepping the same bodies.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>
#include <vector>

#include "app/Session.h"
#include "engine/log/Log.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "hook/PlayerController.h"
#include "obstacles/BrickElevator.h"
#include "obstacles/StoneRoll.h"

#if __has_include(<btBulletDynamicsCommon.h>)
#include "StagedLevel.h"
#include "StagedWaveVersusBare.h"

namespace {

// A level id with no level file of its own; the bench plays it in the city street.
constexpr int BenchLevelId = 42;
constexpr int FramesPerRound = 90;
// The platform comes down for 2 s before it is hooked.
constexpr int DescentFrames = 125;
// The bricks land and kill in the first half second: sounds, hit bursts and ragdolls start then; the
// steady state is the bricks tumbling and lying while the ball rolls on.
constexpr int WarmFrames = 50;

/// Eight ground enemies (a patroller, a walker, a shielded rifleman and five riflemen), a brick elevator
/// over two of the riflemen and a stone ball whose track crosses the street in front of them.
nlohmann::json GroundWave() {
    using nlohmann::json;
    json children = json::array();
    auto add = [&](const char* prefab, const std::string& name, double x, double z) {
        children.push_back({{"prefab", prefab}, {"name", name}, {"transform", {{"p", {x, 0, z}}}}});
    };
    add("enemies/PatrolEnemy", "Patroller", -3, 9);
    add("enemies/WalkingEnemy", "Walker", 3, 15);
    add("enemies/ShieldedEnemy", "Shielded", 0, 15);
    add("enemies/EnemyMan", "Rifleman_0", -1.1, 13);
    add("enemies/EnemyMan", "Rifleman_1", 1.1, 13);
    add("enemies/EnemyMan", "Rifleman_2", -3.5, 11);
    add("enemies/EnemyMan", "Rifleman_3", 3.5, 11);
    add("enemies/EnemyMan", "Rifleman_4", -2.5, 15);
    children.push_back({{"prefab", "hazards/BrickElevator"}, {"name", "Bricks"}, {"transform", {{"p", {0, 3.3, 13}}}}});
    children.push_back({{"prefab", "hazards/StoneBall"},
                        {"name", "Stone"},
                        {"transform", {{"p", {-7, 0.7, 10}}}},
                        {"overrides", {{"components", {{"StoneRoll", {{"_roll", {14, 0, 0}}}}}}}}});
    return Bench::StagedLevel("GroundWave", std::move(children));
}

/// A fresh play scene with the level started, the platform come down and hooked: its bricks fall while
/// the ball rolls.
bool Arrange(App::Session& session, std::string& error) {
    if (!Bench::StartLevelIn(session, "NewLevels_3", error)) return false;
    session.StepFrames(DescentFrames);
    Engine::World& world = session.World();
    std::vector<Game::Obstacles::BrickElevator*> platforms;
    world.ActiveScene().FindComponents(platforms);
    std::vector<Game::Obstacles::StoneRoll*> balls;
    world.ActiveScene().FindComponents(balls);
    if (platforms.size() != 1 || platforms.front()->Bricks().size() != 12 || balls.size() != 1) {
        error = "the bench level did not build its brick elevator with twelve bricks and its stone ball";
        return false;
    }
    platforms.front()->Hooked(nullptr);
    // As a throw of the hook would: the riflemen's warnings start their count again.
    if (auto* player = world.FindObjectOfType<Game::Controllers::PlayerController>()) player->PlayerIdleTimer = 0;
    if (balls.front()->CurrentPhase() != Game::Obstacles::StoneRoll::Phase::Rolling) {
        error = "the stone ball is not rolling";
        return false;
    }
    return true;
}

void GroundWaveFrameVersusBarePhysics(benchmark::State& state) {
    // Each round, after its set-up, the bricks leave the platform under the game's own step first.
    Bench::StagedWaveVersusBare(state, "ground", BenchLevelId, GroundWave(), Arrange, FramesPerRound, WarmFrames);
}
BENCHMARK(GroundWaveFrameVersusBarePhysics)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

#endif
