// BossLevel.h -- a level whose boss wave keeps sending helicopters while the boss lives.
#pragma once

#include <vector>

#include "levels/Level.h"

namespace Engine {
class Node;
}
namespace Game::Enemy {
class Boss;
class Helicopter;
}  // namespace Game::Enemy

namespace Game::LevelSystem {

/// After every death in a wave that holds a living boss, SpawnDelay later, a helicopter comes in when
/// nothing but the boss and missiles is left alive. Spawn points are used once each per cycle, in a
/// random order; a cycle refills when it runs out.
class BossLevel : public Level {
public:
    /// Seconds from the death that leaves the boss alone to the next helicopter.
    static constexpr float SpawnDelay = 0.5f;
    /// Depth factor of a spawned helicopter's throw.
    static constexpr float HelicopterHookZ = -5.0f;

    void ObstacleDead() override;
    /// Copies the template at the next spawn point, lists it in the current wave, initialises and
    /// starts it; the copy, or null without a template, a wave or a point.
    Game::Enemy::Helicopter* SpawnHeli();
    /// The first obstacle of the current wave whose class is exactly Boss; null when none.
    Game::Enemy::Boss* FindBoss() const;
    /// Whether the current wave holds a living obstacle that is neither the boss nor a missile.
    bool HasCompanyAlive() const;

    const std::vector<Engine::Node*>& SpawnPoints() const { return _heliSpawnPoints; }
    const Game::Enemy::Helicopter* HelicopterTemplate() const { return _helicopterTemplate; }

    /// "_heliSpawnPoints", "_helicopterTemplate".
    void VisitFields(Engine::FieldVisitor& visitor) override;

private:
    std::vector<Engine::Node*> _heliSpawnPoints;
    Game::Enemy::Helicopter* _helicopterTemplate = nullptr;
    std::vector<Engine::Node*> _tempSpawnPoints;
};

}  // namespace Game::LevelSystem
