// Barrel.cpp -- the explosion: sound, report, particles, the chained sweep and the debris.
#include "obstacles/Barrel.h"

#include <vector>

#include "audio/AudioManager.h"
#include "audio/AudioType.h"
#include "engine/di/Container.h"
#include "engine/log/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Node.h"
#include "obstacles/ExplosionSweep.h"
#include "obstacles/ImpactRule.h"
#include "obstacles/LevelDrop.h"
#include "startup/GameInstaller.h"

namespace Game::Obstacles {

namespace {
// Makes a barrel explode once, whether it is hooked, hit hard or caught in another blast. All
// three paths lead to Dead, which plays the sound, frees the particles from the barrel, hides it,
// sweeps the blast over the level and then throws the debris. Awake makes sure the range is usable
// first, since both the blast and the debris depend on it.
constexpr float DefaultRange = 4.0f;
}

bool Barrel::AutoPullBack() const { return true; }

ObstacleFamily Barrel::Family() const { return ObstacleFamily::Prop; }

ObstacleRoles Barrel::Roles() const { return ObstacleBase::Roles().With(ObstacleRole::Explosive); }

void Barrel::Awake() {
    // Written as a negated comparison so that NaN is caught along with zero and negative values.
    if (!(_range > 0)) {
        Engine::Log::Error("Barrel on '" + GetNode().Path() + "': field \"_range\" must be > 0, got " +
                           std::to_string(_range) + "; using " + std::to_string(DefaultRange));
        _range = DefaultRange;
    }
}

void Barrel::Initialize() {
    ObstacleBase::Initialize();
    Engine::Di::Container* container = Game::Installers::GameInstaller::MainContainer;
    _audioManager = container ? container->TryResolve<Game::Audio::AudioManager>() : nullptr;
}

void Barrel::Hooked(Game::Hook::Hook* hook) {
    ObstacleBase::Hooked(hook);
    Dead();
}

void Barrel::ExplosionDead(Engine::Vector3) { Dead(); }

void Barrel::OnCollisionEnter(const Engine::Collision& collision) {
    if (!IsDead && ImpactRule::IsHardFor(*this, collision)) Dead();
}

void Barrel::Dead() {
    // Several triggers can reach the same barrel, such as a hook and another blast; only the first
    // one gets past here.
    if (IsDead) return;
    if (Game::Audio::AudioManager* audio = _audioManager.Get())
        audio->PlayAudio(Game::Audio::AudioType::Explosion, false);
    ObstacleBase::Dead();
    const Engine::Vector3 centre = GetNode().Position();
    // The barrel is hidden from now on; its blast plays on in the level.
    if (_explosionParticle) LevelDrop::IntoLevel(_levelManager.Get(), _explosionParticle->GetNode());
    GetNode().SetActive(false);
    if (_explosionParticle) {
        _explosionParticle->GetNode().SetActive(true);
        _explosionParticle->Play();
    }
    Blast blast;
    blast.Centre = centre;
    blast.Radius = _range;
    blast.Falloff = BlastFalloff::InverseDistance;
    blast.Source = this;
    ExplosionSweep::Sweep(_levelManager.Get(), blast);
    ThrowDebris(centre);
}

// Pushes loose bodies on the explosion layer away from the centre; hits without a rigidbody are
// skipped.
void Barrel::ThrowDebris(const Engine::Vector3& centre) const {
    // Kept between blasts: a chain of barrels sweeps its debris without allocating.
    static std::vector<Engine::RaycastHit> hits;
    // Each component is about 0.577, so with a range of 4 the sphere ends about 2.3 units along
    // each axis from the centre.
    const Engine::Vector3 direction = Engine::Vector3{1, 1, 1}.Normalized();
    Engine::Physics::SphereCastAll(centre, _range, direction, hits, _range, 1 << Engine::Physics::ExplosionLayer);
    for (const Engine::RaycastHit& hit : hits) {
        Engine::Rigidbody* body = hit.Rigidbody;
        if (!body) continue;
        // A kinematic body does not respond to forces, so this must come before the push.
        body->SetIsKinematic(false);
        body->AddExplosionForce(DebrisForce, centre, _range, DebrisUpwardsModifier, Engine::ForceMode::VelocityChange);
    }
    // Keeps the capacity for the next blast but drops the pointers, whose bodies may be gone by
    // then.
    hits.clear();
}

void Barrel::VisitFields(Engine::FieldVisitor& visitor) {
    ObstacleBase::VisitFields(visitor);
    visitor.Visit("_range", _range);
    Engine::Fields::Reference(visitor, "_explosionParticle", _explosionParticle);
}

}  // namespace Game::Obstacles
