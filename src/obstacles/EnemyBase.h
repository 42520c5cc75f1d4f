// EnemyBase.h -- an obstacle that is an enemy: the death sound and the fire-warning hook-up.
#pragma once

#include "engine/core/Object.h"
#include "obstacles/ObstacleBase.h"

namespace Game::Audio {
class AudioManager;
}

namespace Game::Enemy {

class EnemyBase : public Game::Obstacles::ObstacleBase {
public:
    /// An enemy, whether or not its wave waits for it.
    Game::Obstacles::ObstacleFamily Family() const override;
    /// The base WaveStart, then the fire-warning marker on the same node.
    void WaveStart() override;
    /// The base Initialize, then the audio manager.
    void Initialize() override;
    /// Nothing when already dead; else the death sound (for men) and the base Dead.
    void Dead() override;

    /// Base fields, then "_isMan".
    void VisitFields(Engine::FieldVisitor& visitor) override;

protected:
    Engine::Weak<Game::Audio::AudioManager> _audioManager;
    /// Plays the enemy death sound when it dies.
    bool _isMan = true;
};

}  // namespace Game::Enemy
