// WalkingEnemy.cpp -- the walker's approach, strike, hook, throw and deaths.
#include "obstacles/WalkingEnemy.h"

#include "audio/AudioManager.h"
#include "engine/animation/ActiveRagdoll.h"
#include "engine/animation/Animator.h"
#include "engine/di/Container.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"
#include "hook/HookController.h"
#include "hook/PlayerController.h"
#include "obstacles/ExplosionPush.h"
#include "obstacles/ImpactRule.h"
#include "obstacles/RagdollBody.h"
#include "obstacles/RagdollDeath.h"
#include "startup/BNCoroutine.h"
#include "startup/GameInstaller.h"

namespace Game::Enemy {

using Helpers::CoroutineUtils::BNCoroutine;

// Drives a melee walker from its wave's start to one strike on the player, and handles being
// hooked, thrown, killed or blasted on the way. The wave callback set up here raises
// `_waveStarted` and `_canMove`; Update then moves the walker and checks its reach, and the
// strike, a hook or a death lowers `_canMove` again. The callback ignores a walker that is dead,
// hooked or has already struck. The strike's damage lands through a timer that no longer depends
// on the walker, and Phase derives the state from the flags.
void WalkingEnemy::Initialize() {
    EnemyBase::Initialize();
    if (_animator) _fresnelAnimRoutine.Collect(_animator->GetNode());
    Engine::Di::Container* container = Game::Installers::GameInstaller::MainContainer;
    _playerController = container ? container->TryResolve<Game::Controllers::PlayerController>() : nullptr;
    _rigidbody = OwnRigidbody();
    _collider = GetNode().GetComponent<Engine::Collider>();
    Engine::Weak<WalkingEnemy> self(this);
    _waveStart.Watch(*this, _levelManager.Get(), [self] {
        WalkingEnemy* enemy = self.Get();
        if (!enemy || enemy->IsDead || enemy->IsHooked || enemy->_struck) return;
        enemy->_waveStarted = true;
        enemy->_canMove = true;
    });
}

namespace {
Engine::Vector3 Flat(Engine::Vector3 v) { return {v.x, 0, v.z}; }
}  // namespace

void WalkingEnemy::Update() {
    if (_struck) _sinceStrike += GetWorld().GetTime().DeltaTime();
    if (IsDead) return;
    // Moving comes first, so the reach is tested against this frame's position and the strike
    // starts without a frame's lag.
    Move(GetWorld().GetTime().DeltaTime());
    CheckDistance();
}

void WalkingEnemy::Move(float deltaTime) {
    if (!_waveStarted || !_canMove) return;
    // The delay counts only after the wave's start, and a frame that adds to it does not move:
    // with a delay of 0.5 and frames of 0.2, three frames wait and the fourth walks.
    if (_delayCounter < _movementDelay) {
        _delayCounter += deltaTime;
        return;
    }
    const Game::Controllers::PlayerController* player = _playerController.Get();
    if (!player) return;
    if (_animator) _animator->SetBool(WalkBool, true);
    _walking = true;
    Engine::Node& node = GetNode();
    const Engine::Vector3 position = node.Position();
    const Engine::Vector3 toPlayer = Flat(player->GetNode().Position() - position);
    // The last step is cut to what remains, so the walker does not overshoot: with a step of 0.04
    // and 0.03 to go, it moves 0.03. A distance of zero takes the same branch and is never divided
    // by.
    const float step = _movementSpeed * deltaTime;
    const float distance = toPlayer.Magnitude();
    // Straight at the player along the street (the eye height is not walked up to), its authored
    // facing kept.
    node.SetPosition(position + (distance <= step ? toPlayer : toPlayer * (step / distance)));
}

void WalkingEnemy::CheckDistance() {
    Game::Controllers::PlayerController* player = _playerController.Get();
    // `_movementDelay` is not consulted here, so a player already within reach is struck while the
    // walker is still waiting to set off.
    if (!_canMove || !player || player->IsDead) return;
    if (Flat(player->GetNode().Position() - GetNode().Position()).Magnitude() > StrikeReach) return;
    _canMove = false;
    // Not cleared in this code, so a walker strikes once. It also starts the `_sinceStrike` clock
    // in Update.
    _struck = true;
    if (_animator) _animator->SetTrigger(StrikeTrigger);
    Engine::Weak<Game::Controllers::PlayerController> target = _playerController;
    const float damage = Damage;
    // The swing has left: it lands whatever happens to the walker in between.
    Engine::Weak<Game::Audio::AudioManager> audio = _audioManager;
    // The callback holds a copy of the damage and weak handles, not the walker. If the player is
    // gone by then, nothing happens; if only the audio is gone, the blow still lands in silence.
    BNCoroutine::Instance().Timer(StrikeDelay, [target, damage, audio] {
        Game::Controllers::PlayerController* victim = target.Get();
        if (!victim) return;
        if (Game::Audio::AudioManager* sounds = audio.Get()) sounds->PlayAudio(Game::Audio::AudioType::MeleeStrike, false);
        victim->Kill(damage);
    });
}

void WalkingEnemy::Hooked(Game::Hook::Hook* hook) {
    ObstacleBase::Hooked(hook);
    // Throw does not raise these flags again, so letting go of the walker does not by itself set
    // it walking.
    _waveStarted = false;
    _canMove = false;
    if (_animator) _animator->SetTrigger(HookedTrigger);
    _fresnelAnimRoutine.Start();
}

void WalkingEnemy::Throw(Engine::Vector3 force) {
    // The cast gives null for a missing collider or another shape, and the height is then left
    // alone.
    if (auto* capsule = dynamic_cast<Engine::CapsuleCollider*>(_collider)) capsule->SetHeight(ThrownColliderHeight);
    // A throw without a hook skips the pull but still gets the base throw below.
    if (IsHooked) {
        IsHooked = false;
        if (Game::Hook::HookController* hookController = _hookController.Get()) hookController->Pull(Hook, ThrowPullDelay);
    }
    Game::Obstacles::RagdollBody::KeepBonesOff(_ragdoll, GetNode());
    ObstacleBase::Throw(force);
}

void WalkingEnemy::Dead() {
    // Makes repeated kills harmless: effects, ragdoll and base death run once.
    if (IsDead) return;
    _fresnelAnimRoutine.Stop();
    if (_collider) _collider->SetEnabled(false);
    Game::Obstacles::RagdollDeath::Apply(_ragdoll, true);
    if (_deadParticle) _deadParticle->Play();
    if (_rigidbody) _rigidbody->SetIsKinematic(true);
    _waveStarted = false;
    _canMove = false;
    EnemyBase::Dead();
}

void WalkingEnemy::ExplosionDead(Engine::Vector3 force) {
    if (IsDead) return;
    Game::Obstacles::RagdollBody::KeepBonesOff(_ragdoll, GetNode());
    if (_rigidbody) {
        _rigidbody->SetIsKinematic(false);
        _rigidbody->SetConstraints(Engine::RigidbodyConstraints::None);
    }
    _waveStarted = false;
    _canMove = false;
    // The base death is called directly, because this class's own Dead would switch the collider
    // off and make the body kinematic, and the push below could not move it.
    EnemyBase::Dead();
    Game::Obstacles::RagdollDeath::Apply(_ragdoll, false);
    _fresnelAnimRoutine.Stop();
    if (_deadParticle) _deadParticle->Play();
    // Comes last, once the body is dynamic and its constraints are cleared.
    Game::Obstacles::ExplosionPush::Push(_ragdoll, _rigidbody, force, true);
}

void WalkingEnemy::OnCollisionEnter(const Engine::Collision& collision) {
    // Only itself: a walker flung into a neighbour does not take him down.
    if (!IsDead && Game::Obstacles::ImpactRule::IsHardFor(*this, collision)) Dead();
}

WalkerPhase WalkingEnemy::Phase() const {
    // The order decides when several flags hold: death hides a hook, and a hook hides a strike.
    // Throw clears IsHooked but not Hook, so a thrown walker reads as hooked for as long as Hook
    // is set.
    if (IsDead) return WalkerPhase::Dead;
    if (IsHooked || Hook) return WalkerPhase::Hooked;
    if (_struck) return _sinceStrike < StrikeDelay ? WalkerPhase::Striking : WalkerPhase::Standing;
    return _walking ? WalkerPhase::Walking : WalkerPhase::Waiting;
}

Game::Obstacles::ObstacleStatus WalkingEnemy::Status() const {
    // Indexed by the WalkerPhase value, so the names must stay in the enum's order.
    static constexpr const char* Names[] = {"waiting", "walking", "striking", "standing", "hooked", "dead"};
    return {.Phase = Names[static_cast<int>(Phase())]};
}

void WalkingEnemy::VisitFields(Engine::FieldVisitor& visitor) {
    EnemyBase::VisitFields(visitor);
    visitor.Visit("Damage", Damage);
    Engine::Fields::Reference(visitor, "_deadParticle", _deadParticle);
    Engine::Fields::Reference(visitor, "_animator", _animator);
    Engine::Fields::Reference(visitor, "_ragdoll", _ragdoll);
    visitor.Visit("_movementDelay", _movementDelay);
    visitor.Visit("_movementSpeed", _movementSpeed);
}

}  // namespace Game::Enemy
