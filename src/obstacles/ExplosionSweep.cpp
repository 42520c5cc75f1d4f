// ExplosionSweep.cpp -- the radius test, the force per falloff and the queue that resolves a chain.
#include "obstacles/ExplosionSweep.h"

#include <algorithm>
#include <string>

#include "engine/di/Container.h"
#include "engine/log/Log.h"
#include "engine/scene/Node.h"
#include "hook/ImpactFeedback.h"
#include "obstacles/ObstacleBase.h"
#include "obstacles/WaveObstacles.h"
#include "startup/GameInstaller.h"

namespace Game::Obstacles {

namespace {

struct PendingBlast {
    const std::vector<Engine::Weak<ObstacleBase>>* Obstacles = nullptr;
    Blast Shape;
};

/// The blasts waiting behind the one being swept, and the snapshot each walks. Kept between drains, so
/// a warm chain allocates nothing.
struct BlastQueue {
    std::vector<PendingBlast> Pending;
    std::vector<Engine::Weak<ObstacleBase>> Snapshot;
    bool Draining = false;
};

BlastQueue& Queue() {
    static BlastQueue queue;
    return queue;
}

int SweepOne(const std::vector<Engine::Weak<ObstacleBase>>& obstacles, const Blast& blast,
             std::vector<Engine::Weak<ObstacleBase>>& snapshot) {
    // A copy: a blast's victims may append to the list while it is walked.
    WaveObstacles::Snapshot(obstacles, snapshot);
    int hits = 0;
    for (const Engine::Weak<ObstacleBase>& handle : snapshot) {
        ObstacleBase* obstacle = handle.Get();
        if (!obstacle || obstacle == blast.Source || obstacle->IsDead) continue;
        const Engine::Vector3 position = obstacle->GetNode().Position();
        if (Engine::Vector3::Distance(position, blast.Centre) > blast.Radius) continue;
        obstacle->ExplosionDead(ExplosionSweep::ForceAt(blast, position));
        ++hits;
    }
    return hits;
}

}  // namespace

int ExplosionSweep::Sweep(Game::Managers::LevelManager* levelManager, const Blast& blast) {
    // The player feels every blast of the level, whatever it reaches.
    if (Engine::Di::Container* container = Game::Installers::GameInstaller::MainContainer)
        if (auto* feedback = container->TryResolve<Game::Hook::ImpactFeedback>())
            feedback->Blast(blast.Centre, blast.Radius);
    const std::vector<Engine::Weak<ObstacleBase>>* list = WaveObstacles::CurrentList(levelManager);
    return list ? Sweep(*list, blast) : 0;
}

int ExplosionSweep::Sweep(const std::vector<Engine::Weak<ObstacleBase>>& obstacles, const Blast& blast) {
    BlastQueue& queue = Queue();
    queue.Pending.push_back({&obstacles, blast});
    if (queue.Draining) return 0;
    queue.Draining = true;
    int hits = 0;
    int swept = 0;
    // By index: a blast swept here may queue more behind it.
    for (size_t i = 0; i < queue.Pending.size(); ++i) {
        if (swept == MaxChainedBlasts) {
            Engine::Log::Error("ExplosionSweep: a chain went past " + std::to_string(MaxChainedBlasts) +
                               " blasts; the rest are dropped");
            break;
        }
        const PendingBlast pending = queue.Pending[i];
        hits += SweepOne(*pending.Obstacles, pending.Shape, queue.Snapshot);
        ++swept;
    }
    queue.Pending.clear();
    queue.Snapshot.clear();
    queue.Draining = false;
    return hits;
}

bool ExplosionSweep::IsDraining() { return Queue().Draining; }

Engine::Vector3 ExplosionSweep::ForceAt(const Blast& blast, const Engine::Vector3& position) {
    const Engine::Vector3 offset = position - blast.Centre;
    if (blast.Falloff == BlastFalloff::RawOffset) return offset;
    const float distance = offset.Magnitude();
    const Engine::Vector3 direction = distance > 0 ? offset / distance : Engine::Vector3::Up();
    if (blast.Falloff == BlastFalloff::Constant) return direction * blast.Strength;
    return direction * (blast.Radius / std::max(distance, MinDistance));
}

}  // namespace Game::Obstacles
