// PatrolEnemy.cpp -- the patroller's walk, hook, throw and deaths.
#include "obstacles/PatrolEnemy.h"

#include "engine/animation/ActiveRagdoll.h"
#include "engine/animation/Animator.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Node.h"
#include "hook/HookController.h"
#include "hook/SimplePath.h"
#include "levels/Level.h"
#include "levels/LevelManager.h"
#include "obstacles/ExplosionPush.h"
#include "obstacles/ImpactRule.h"
#include "obstacles/ObstacleLayers.h"
#include "obstacles/RagdollBody.h"
#include "obstacles/RagdollDeath.h"

namespace Game::Enemy {

using Game::Obstacles::ObstacleLayers;

// Runs an enemy that patrols a route from its own wave's start until it is hooked or killed.
// Initialize prepares the route and subscribes to the stage start, whose callback sets the walk
// going. Hooking, plain death and blast death all stop that walk first, then change the body,
// ragdoll and blink to suit. Status reads the outcome back from the same flags and the patrol.
Game::Obstacles::ObstacleFamily PatrolEnemy::Family() const { return Game::Obstacles::ObstacleFamily::Enemy; }

void PatrolEnemy::Initialize() {
    ObstacleBase::Initialize();
    _rigidbody = OwnRigidbody();
    _collider = GetNode().GetComponent<Engine::Collider>();
    if (_animator) _fresnelAnimRoutine.Collect(_animator->GetNode());
    // The route is set before the subscription below, so it is ready when the wave starts. A
    // length of 10 at the default speed of 2 gives legs of 5 seconds.
    if (_simplePath) _patrolAnimation.SetRoute(_simplePath->GetPoints(), _simplePath->GetLength(), _movementSpeed);
    Engine::Weak<PatrolEnemy> self(this);
    _waveStart.Watch(*this, _levelManager.Get(), [self] {
        PatrolEnemy* enemy = self.Get();
        // The enemy can be hooked or killed before its wave starts; walking then would fight the
        // hook or move a corpse.
        if (!enemy || enemy->IsDead || enemy->IsHooked) return;
        if (enemy->_animator) enemy->_animator->SetBool(WalkBool, true);
        enemy->_patrolAnimation.Start(enemy->GetNode());
    });
}

void PatrolEnemy::Hooked(Game::Hook::Hook* hook) {
    ObstacleBase::Hooked(hook);
    // The path tween writes the node's position, so it has to end before the hook takes over.
    _patrolAnimation.Stop();
    ObstacleLayers::MoveTo(GetNode(), ObstacleLayers::Hooked);
    if (_rigidbody) _rigidbody->SetIsKinematic(true);
    if (_animator) _animator->SetTrigger(HookedTrigger);
    _fresnelAnimRoutine.Start();
}

void PatrolEnemy::Throw(Engine::Vector3 force) {
    // Only a capsule is shortened; another collider shape, or none, is left alone.
    if (auto* capsule = dynamic_cast<Engine::CapsuleCollider*>(_collider)) capsule->SetHeight(ThrownColliderHeight);
    if (IsHooked)
        if (Game::Hook::HookController* hookController = _hookController.Get()) hookController->Pull(Hook, ThrowPullDelay);
    // Unlike the rifleman, the patroller takes the whole swipe.
    Game::Obstacles::RagdollBody::KeepBonesOff(_ragdoll, GetNode());
    ObstacleBase::Throw(force);
}

void PatrolEnemy::Dead() {
    // Keeps a second impact from replaying the particles and the ragdoll change.
    if (IsDead) return;
    _patrolAnimation.Stop();
    if (_collider) _collider->SetEnabled(false);
    ObstacleLayers::MoveTo(GetNode(), ObstacleLayers::Character);
    ObstacleBase::Dead();
    Game::Obstacles::RagdollDeath::Apply(_ragdoll, true);
    if (_rigidbody) _rigidbody->SetIsKinematic(true);
    if (_deadParticle) _deadParticle->Play();
    _fresnelAnimRoutine.Stop();
    // A body killed on the hook is moved under the level first, and only then is the flag cleared.
    if (IsHooked) {
        DropIntoLevel();
        IsHooked = false;
    }
}

void PatrolEnemy::ExplosionDead(Engine::Vector3 direction) {
    if (IsDead) return;
    _patrolAnimation.Stop();
    // Unlike Dead, this path leaves the collider enabled and the layer unchanged.
    ObstacleBase::Dead();
    Game::Obstacles::RagdollBody::KeepBonesOff(_ragdoll, GetNode());
    if (_rigidbody) {
        // A kinematic or constrained body would not fly freely, so both limits are lifted before
        // the push at the end.
        _rigidbody->SetIsKinematic(false);
        _rigidbody->SetConstraints(Engine::RigidbodyConstraints::None);
    }
    Game::Obstacles::RagdollDeath::Apply(_ragdoll, false);
    _fresnelAnimRoutine.Stop();
    Game::Obstacles::ExplosionPush::Push(_ragdoll, _rigidbody, direction, false);
}

void PatrolEnemy::OnCollisionEnter(const Engine::Collision& collision) {
    Game::Obstacles::ImpactRule::KillOnHardImpact(*this, collision);
}

void PatrolEnemy::DropIntoLevel() {
    Game::Managers::LevelManager* levelManager = _levelManager.Get();
    // Without a current level the node is left with no parent at all.
    if (levelManager && levelManager->CurrentLevel) GetNode().SetParent(&levelManager->CurrentLevel->GetNode(), true);
    else GetNode().SetParent(nullptr, true);
}

Game::Obstacles::ObstacleStatus PatrolEnemy::Status() const {
    // The order ranks the states: dead outranks hooked, and hooked outranks the walk.
    if (IsDead) return {.Phase = "dead"};
    if (IsHooked || Hook) return {.Phase = "hooked"};
    if (!_patrolAnimation.IsWalking()) return {.Phase = "still"};
    // The returning flag keeps its last value after a stop, so it is read only once the patrol is
    // known to be walking.
    return {.Phase = _patrolAnimation.IsReturning() ? "returning" : "patrolling"};
}

void PatrolEnemy::VisitFields(Engine::FieldVisitor& visitor) {
    ObstacleBase::VisitFields(visitor);
    Engine::Fields::Reference(visitor, "_ragdoll", _ragdoll);
    Engine::Fields::Reference(visitor, "_animator", _animator);
    Engine::Fields::Reference(visitor, "_deadParticle", _deadParticle);
    Engine::Fields::Reference(visitor, "_simplePath", _simplePath);
    visitor.Visit("_movementSpeed", _movementSpeed);
}

}  // namespace Game::Enemy
