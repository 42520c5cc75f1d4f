// ExplosionSweep.cpp -- the radius test, the force per falloff and the chain-safe walk.
#include "obstacles/ExplosionSweep.h"

#include <algorithm>

#include "engine/di/Container.h"
#include "engine/scene/Node.h"
#include "hook/ImpactFeedback.h"
#include "obstacles/ObstacleBase.h"
#include "obstacles/WaveObstacles.h"
#include "startup/GameInstaller.h"

namespace Game::Obstacles {

int ExplosionSweep::Sweep(Game::Managers::LevelManager* levelManager, const Blast& blast) {
    // The player feels every blast of the level, whatever it reaches.
    if (Engine::Di::Container* container = Game::Installers::GameInstaller::MainContainer)
        if (auto* feedback = container->TryResolve<Game::Hook::ImpactFeedback>()) feedback->Blast(blast.Centre, blast.Radius);
    const std::vector<Engine::Weak<ObstacleBase>>* list = WaveObstacles::CurrentList(levelManager);
    return list ? Sweep(*list, blast) : 0;
}

int ExplosionSweep::Sweep(const std::vector<Engine::Weak<ObstacleBase>>& obstacles, const Blast& blast) {
    // A local copy: a chained blast sweeps the same list while this one is half-way through it.
    std::vector<Engine::Weak<ObstacleBase>> snapshot;
    WaveObstacles::Snapshot(obstacles, snapshot);
    int hits = 0;
    for (const Engine::Weak<ObstacleBase>& handle : snapshot) {
        ObstacleBase* obstacle = handle.Get();
        if (!obstacle || obstacle == blast.Source || obstacle->IsDead) continue;
        const Engine::Vector3 position = obstacle->GetNode().Position();
        if (Engine::Vector3::Distance(position, blast.Centre) > blast.Radius) continue;
        obstacle->ExplosionDead(ForceAt(blast, position));
        ++hits;
    }
    return hits;
}

Engine::Vector3 ExplosionSweep::ForceAt(const Blast& blast, const Engine::Vector3& position) {
    const Engine::Vector3 offset = position - blast.Centre;
    if (blast.Falloff == BlastFalloff::RawOffset) return offset;
    const float distance = offset.Magnitude();
    const Engine::Vector3 direction = distance > 0 ? offset / distance : Engine::Vector3::Up();
    if (blast.Falloff == BlastFalloff::Constant) return direction * blast.Strength;
    return direction * (blast.Radius / std::max(distance, MinDistance));
}

}  // namespace Game::Obstacles
