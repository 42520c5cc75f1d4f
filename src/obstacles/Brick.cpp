// Brick.cpp -- a brick's fall and what it kills.
#include "obstacles/Brick.h"

#include "audio/AudioManager.h"
#include "engine/di/Container.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Node.h"
#include "levels/Level.h"
#include "levels/LevelManager.h"
#include "obstacles/ObstacleBase.h"
#include "obstacles/ObstacleLookup.h"
#include "startup/GameInstaller.h"

namespace Game::Obstacles {

void Brick::Initilize() {
    _rigidbody = GetNode().GetComponent<Engine::Rigidbody>();
    // While kinematic, the brick isn't moved by gravity or contacts, so it stays put on the
    // platform until Enable.
    if (_rigidbody) _rigidbody->SetIsKinematic(true);
}

void Brick::Enable() {
    Engine::Di::Container* container = Game::Installers::GameInstaller::MainContainer;
    auto* levelManager = container ? container->TryResolve<Game::Managers::LevelManager>() : nullptr;
    // Taken off the platform so that the tip, the swing and the later haul don't drag it along.
    // `true` keeps its world position, so it starts falling from where it lay.
    GetNode().SetParent(levelManager && levelManager->CurrentLevel ? &levelManager->CurrentLevel->GetNode() : nullptr,
                        true);
    if (_rigidbody) _rigidbody->SetIsKinematic(false);
    _audioManager = container ? container->TryResolve<Game::Audio::AudioManager>() : nullptr;
    _falling = true;
}

void Brick::OnCollisionEnter(const Engine::Collision& collision) {
    if (_falling) {
        // Cleared on the first contact even if the sound is skipped because another brick's is
        // still playing, so later bounces stay silent.
        _falling = false;
        Game::Audio::AudioManager* audio = _audioManager.Get();
        if (audio && !audio->IsAudioPlaying(Game::Audio::AudioType::BrickFall))
            audio->PlayAudio(Game::Audio::AudioType::BrickFall, false);
    }
    if (!collision.OtherCollider) return;
    ObstacleBase* owner = ObstacleLookup::OwnerOf(*collision.OtherCollider);
    // This check isn't tied to `_falling`: a brick that has already landed still kills a living
    // obstacle that touches it.
    if (owner && !owner->IsDead) owner->Dead();
}

}  // namespace Game::Obstacles
