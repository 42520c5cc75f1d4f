// Zeplin.cpp -- release, first-collision burst and the blast it sends through the wave.
#include "obstacles/Zeplin.h"

#include "audio/AudioManager.h"
#include "audio/AudioType.h"
#include "engine/di/Container.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Haptics.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Node.h"
#include "levels/Level.h"
#include "levels/LevelManager.h"
#include "obstacles/ExplosionSweep.h"
#include "startup/GameInstaller.h"

namespace Game::Obstacles {

// Lets an airship fall and turns its first collision into a single explosion. Initialize has to
// run first: Release does nothing without the body found here, and the blast is given the level
// manager resolved here. OnCollisionEnter leads to Explode, which replays the effect, pulses the
// haptics, plays the sound and then sweeps the wave.
void Zeplin::Initialize() {
    _collider = GetNode().GetComponent<Engine::Collider>();
    _rigidbody = GetNode().GetComponent<Engine::Rigidbody>();
    Engine::Di::Container* container = Game::Installers::GameInstaller::MainContainer;
    _levelManager = container ? container->TryResolve<Game::Managers::LevelManager>() : nullptr;
}

void Zeplin::Release(Engine::Vector3 force) {
    if (!_rigidbody) return;
    // A kinematic body does not respond to forces, so it is freed before the push.
    _rigidbody->SetIsKinematic(false);
    _rigidbody->SetConstraints(Engine::RigidbodyConstraints::None);
    _rigidbody->AddForce(force, Engine::ForceMode::Force);
}

void Zeplin::OnCollisionEnter(const Engine::Collision&) {
    if (IsDead) return;
    // Set before the burst, so another collision during or after it cannot start a second one.
    IsDead = true;
    Explode();
}

void Zeplin::Explode() {
    Game::Managers::LevelManager* levelManager = _levelManager.Get();
    // Read once, so the effect and the blast share the same centre.
    const Engine::Vector3 centre = GetNode().Position();
    if (_explosionEffect) {
        Engine::Node* levelNode =
            levelManager && levelManager->CurrentLevel ? &levelManager->CurrentLevel->GetNode() : nullptr;
        // Without a current level the effect keeps its present parent and still plays.
        if (levelNode) _explosionEffect->SetParent(levelNode, true);
        _explosionEffect->SetPosition(centre);
        // Off and on again replays the effect.
        _explosionEffect->SetActive(false);
        _explosionEffect->SetActive(true);
    }
    Engine::Haptics::Play(Engine::HapticPulse::Heavy);
    if (Engine::Di::Container* container = Game::Installers::GameInstaller::MainContainer)
        if (auto* audio = container->TryResolve<Game::Audio::AudioManager>())
            audio->PlayAudio(Game::Audio::AudioType::Explosion, false);
    Blast blast;
    blast.Centre = centre;
    blast.Radius = BlastRadius;
    blast.Falloff = BlastFalloff::InverseDistance;
    ExplosionSweep::Sweep(levelManager, blast);
}

void Zeplin::VisitFields(Engine::FieldVisitor& visitor) {
    Engine::Fields::Reference(visitor, "_explosionEffect", _explosionEffect);
}

}  // namespace Game::Obstacles
