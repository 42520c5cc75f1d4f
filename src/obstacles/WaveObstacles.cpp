// WaveObstacles.cpp -- the current wave's list through the level manager, and live snapshots of it.
#include "obstacles/WaveObstacles.h"

#include "levels/Level.h"
#include "levels/LevelManager.h"
#include "levels/LevelWave.h"
#include "obstacles/ObstacleBase.h"

namespace Game::Obstacles {

// Finds the current wave's obstacle list and copies its live handles, so a sweep walks a fixed set
// while the real list changes. The Snapshot that takes a level manager looks the list up through
// CurrentList and leaves the copying to the other one.
std::vector<Engine::Weak<ObstacleBase>>* WaveObstacles::CurrentList(Game::Managers::LevelManager* levelManager) {
    if (!levelManager || !levelManager->CurrentLevel) return nullptr;
    Game::LevelSystem::LevelWave* wave = levelManager->CurrentLevel->CurrentWave;
    return wave ? &wave->AllObstacles : nullptr;
}

void WaveObstacles::Snapshot(Game::Managers::LevelManager* levelManager,
                             std::vector<Engine::Weak<ObstacleBase>>& out) {
    // Cleared before the lookup, so without a current wave the caller gets an empty result, not an
    // earlier sweep's handles.
    out.clear();
    if (const auto* list = CurrentList(levelManager)) Snapshot(*list, out);
}

void WaveObstacles::Snapshot(const std::vector<Engine::Weak<ObstacleBase>>& list,
                             std::vector<Engine::Weak<ObstacleBase>>& out) {
    // `out` must not be the source list itself, or this would empty it before the copy.
    out.clear();
    out.reserve(list.size());
    for (const Engine::Weak<ObstacleBase>& handle : list)
        if (handle) out.push_back(handle);
}

}  // namespace Game::Obstacles
