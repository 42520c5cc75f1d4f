// HelicopterMissile.cpp -- launch, the straight stretch, homing, the hit and the hooked missile.
#include "obstacles/HelicopterMissile.h"

#include "audio/AudioManager.h"
#include "audio/AudioType.h"
#include "engine/di/Container.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"
#include "hook/HookController.h"
#include "hook/PlayerController.h"
#include "levels/Level.h"
#include "levels/LevelManager.h"
#include "levels/LevelWave.h"
#include "obstacles/LevelCopy.h"
#include "obstacles/LevelDrop.h"
#include "obstacles/PropParts.h"
#include "startup/BNCoroutine.h"
#include "startup/GameInstaller.h"

namespace Game::Obstacles {

namespace {
// Flies a missile from launch to explosion. Launch copies the mounted template, then initialises
// and fires the copy; Fire starts the flight and a timer, and Arm switches on the collider and
// homing when it runs out. Update moves the missile by hand while _isActive holds, and a hook, a
// hit or death clears that flag, after which physics or nothing moves it. Dead is the common end
// and takes effect once. The scene's services may be missing, so each use of them is checked for
// null.
Game::Managers::LevelManager* SceneLevelManager() {
    Engine::Di::Container* container = Game::Installers::GameInstaller::MainContainer;
    return container ? container->TryResolve<Game::Managers::LevelManager>() : nullptr;
}
}  // namespace

HelicopterMissile* HelicopterMissile::Launch(HelicopterMissile& missileTemplate, const std::string& who) {
    Game::Managers::LevelManager* levelManager = SceneLevelManager();
    Engine::Node* node = LevelCopy::Make(missileTemplate.GetNode(), levelManager, who);
    if (!node) return nullptr;
    LevelCopy::NameInWave(*node, levelManager);
    node->SetActive(true);
    auto* missile = node->GetComponent<HelicopterMissile>();
    // Initialize comes before Fire because it turns the particles off and Fire turns them on; the
    // other way round the missile would fly without its trail.
    missile->Initialize();
    missile->Fire();
    return missile;
}

ObstacleFamily HelicopterMissile::Family() const { return ObstacleFamily::Projectile; }

void HelicopterMissile::Initialize() {
    ObstacleBase::Initialize();
    if (Engine::Di::Container* container = Game::Installers::GameInstaller::MainContainer) {
        _playerController = container->TryResolve<Game::Controllers::PlayerController>();
        _audioManager = container->TryResolve<Game::Audio::AudioManager>();
    }
    _rigidbody = OwnRigidbody();
    _collider = PropParts::SolidCollider(GetNode());
    if (_explosionParticle) _explosionParticle->GetNode().SetActive(false);
    // Off until Arm, so the missile does not collide with the helicopter it is leaving.
    if (_collider) _collider->SetEnabled(false);
}

void HelicopterMissile::Fire() {
    if (Game::Audio::AudioManager* audio = _audioManager.Get())
        audio->PlayAudio(Game::Audio::AudioType::RocketLaunch, false);
    MustDead = true;
    Game::Managers::LevelManager* levelManager = _levelManager.Get();
    Game::LevelSystem::Level* level = levelManager ? levelManager->CurrentLevel : nullptr;
    if (level && level->CurrentWave) {
        // The copy may already be in the wave's list, and a second entry would make a blast
        // consider it twice.
        bool listed = false;
        for (const auto& handle : level->CurrentWave->AllObstacles) listed = listed || handle.Get() == this;
        if (!listed) level->CurrentWave->AllObstacles.emplace_back(this);
    }
    LevelDrop::IntoLevel(levelManager, GetNode());
    if (_explosionParticle) {
        _explosionParticle->GetNode().SetActive(true);
        _explosionParticle->Play();
    }
    _fired = true;
    _isActive = true;
    // The timer can outlast the missile, so it holds a weak handle and does nothing once the
    // missile is gone.
    Engine::Weak<HelicopterMissile> self(this);
    Helpers::CoroutineUtils::BNCoroutine::Instance().Timer(ArmTime, [self] {
        if (HelicopterMissile* missile = self.Get()) missile->Arm();
    });
}

void HelicopterMissile::Arm() {
    // The missile can die before the timer ends, for instance by reaching the player, and must not
    // get its collider back.
    if (IsDead) return;
    if (_collider) _collider->SetEnabled(true);
    _canRotate = true;
}

void HelicopterMissile::Update() {
    if (!_isActive) return;
    const float deltaTime = GetWorld().GetTime().DeltaTime();
    Engine::Node& node = GetNode();
    Engine::Quaternion rotation = node.Rotation();
    // The step follows the facing from before this frame's turn, so a turn shows in the path one
    // frame later. At speed 6 and a frame of 0.02 s it is 0.12 units.
    const Engine::Vector3 position = node.Position() + rotation * Engine::Vector3{0, 0, _missileSpeed * deltaTime};
    Game::Controllers::PlayerController* player = _playerController.Get();
    // Without a player there is nothing to home on or hit, so it keeps flying straight.
    if (!player) {
        node.SetPosition(position);
        return;
    }
    const Engine::Vector3 target = player->GetNode().Position();
    const Engine::Vector3 toPlayer = target - position;
    // On top of the player the direction has no usable length for LookRotation, so the old facing
    // is kept.
    if (_canRotate && toPlayer.SqrMagnitude() > 1e-8f)
        rotation = Engine::Quaternion::Lerp(rotation, Engine::Quaternion::LookRotation(toPlayer),
                                            _missileRotateSpeed * deltaTime);
    // One write of the pose a frame: the trail, the flame and the body under it are refreshed once.
    node.SetPositionAndRotation(position, rotation);
    // Distance decides the hit, not the collider, so it counts during the straight stretch too.
    // Squares save a root: an offset of (1.5, 1, 0) gives 3.25, within 4.
    if (toPlayer.SqrMagnitude() <= HitRadius * HitRadius) {
        _isActive = false;
        Dead();
        node.SetActive(false);
        // The damage comes last, when the missile is already dead and inactive, so whatever it
        // sets off cannot make this one hit again.
        player->Kill(Damage);
    }
}

void HelicopterMissile::Hooked(Game::Hook::Hook* hook) {
    ObstacleBase::Hooked(hook);
    // Stops Update from writing the pose, which would otherwise fight the physics that now moves
    // the body.
    _isActive = false;
    if (_rigidbody) {
        _rigidbody->SetIsKinematic(false);
        _rigidbody->SetUseGravity(false);
        _rigidbody->AddTorque({20, 20, 20}, Engine::ForceMode::VelocityChange);
    }
}

void HelicopterMissile::Throw(Engine::Vector3 force) {
    _thrown = true;
    ObstacleBase::Throw(force);
    if (Game::Hook::HookController* hookController = _hookController.Get()) hookController->Pull(Hook, ThrowPullDelay);
}

void HelicopterMissile::OnCollisionEnter(const Engine::Collision&) {
    // An unhooked missile ignores contacts; in free flight only the distance test in Update ends
    // it.
    if (IsHooked) Dead();
}

void HelicopterMissile::Dead() {
    if (IsDead) return;
    _isActive = false;
    ObstacleBase::Dead();
    if (_explosionParticle) {
        // The particles leave the missile before it is hidden below, as a child would vanish with
        // its parent and the explosion would not be seen.
        LevelDrop::IntoLevel(_levelManager.Get(), _explosionParticle->GetNode());
        _explosionParticle->GetNode().SetActive(true);
        _explosionParticle->Play();
    }
    GetNode().SetActive(false);
}

MissilePhase HelicopterMissile::Phase() const {
    // Later states win, because the earlier flags stay set: a thrown missile has still been fired,
    // and a dead one may have been thrown.
    if (IsDead) return MissilePhase::Dead;
    if (!_fired) return MissilePhase::Mounted;
    if (_thrown) return MissilePhase::Thrown;
    if (IsHooked) return MissilePhase::Hooked;
    return _canRotate ? MissilePhase::Homing : MissilePhase::Launch;
}

void HelicopterMissile::VisitFields(Engine::FieldVisitor& visitor) {
    ObstacleBase::VisitFields(visitor);
    visitor.Visit("Damage", Damage);
    visitor.Visit("_missileSpeed", _missileSpeed);
    visitor.Visit("_missileRotateSpeed", _missileRotateSpeed);
    Engine::Fields::Reference(visitor, "_explosionParticle", _explosionParticle);
}

}  // namespace Game::Obstacles
