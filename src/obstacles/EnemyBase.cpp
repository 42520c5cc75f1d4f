// EnemyBase.cpp -- the enemy's additions to the obstacle contract.
#include "obstacles/EnemyBase.h"

#include "audio/AudioManager.h"
#include "audio/AudioType.h"
#include "engine/di/Container.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/scene/Node.h"
#include "hook/EnemyWarningController.h"
#include "startup/GameInstaller.h"

namespace Game::Enemy {

// Adds to the plain obstacle what enemies share: their family, a fire warning started with the
// wave, and a death sound. Initialize resolves the audio manager that Dead uses later.
Game::Obstacles::ObstacleFamily EnemyBase::Family() const { return Game::Obstacles::ObstacleFamily::Enemy; }

void EnemyBase::WaveStart() {
    ObstacleBase::WaveStart();
    // Armed enemies carry their fire-warning marker on their own node; unarmed ones have none.
    if (auto* warning = GetNode().GetComponent<Game::UI::Models::EnemyWarningController>()) warning->Initialize();
}

void EnemyBase::Initialize() {
    ObstacleBase::Initialize();
    Engine::Di::Container* container = Game::Installers::GameInstaller::MainContainer;
    // Without a container the handle is empty, and Dead then simply skips the sound.
    _audioManager = container ? container->TryResolve<Game::Audio::AudioManager>() : nullptr;
}

void EnemyBase::Dead() {
    // Checked before the sound, so a second call does not play it again; the base Dead comes last,
    // while IsDead is still false.
    if (IsDead) return;
    if (_isMan)
        if (Game::Audio::AudioManager* audio = _audioManager.Get())
            audio->PlayRandomAudio(Game::Audio::AudioType::EnemyDamageTaken, false);
    ObstacleBase::Dead();
}

void EnemyBase::VisitFields(Engine::FieldVisitor& visitor) {
    ObstacleBase::VisitFields(visitor);
    visitor.Visit("_isMan", _isMan);
}

}  // namespace Game::Enemy
