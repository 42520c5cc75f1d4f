// MotocrossCharacter.cpp -- the rider's hook, throw and deaths, each passed on to his bike.
#include "obstacles/MotocrossCharacter.h"

#include "engine/animation/ActiveRagdoll.h"
#include "engine/animation/Animator.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Node.h"
#include "hook/HookController.h"
#include "levels/Level.h"
#include "levels/LevelManager.h"
#include "levels/LevelWave.h"
#include "obstacles/Motocross.h"
#include "obstacles/ObstacleLayers.h"
#include "obstacles/RagdollBody.h"
#include "obstacles/RagdollDeath.h"
#include "obstacles/RagdollTumble.h"

namespace Game::Enemy {

using Game::Obstacles::ObstacleLayers;

void MotocrossCharacter::Initialize() {
    EnemyBase::Initialize();
    _collider = GetNode().GetComponent<Engine::Collider>();
    _rigidbody = OwnRigidbody();
    if (_animator) _fresnelAnimRoutine.Collect(_animator->GetNode());
    // The seat and the frame hold him; once flung he must not bounce off the bike he left.
    if (_rigidbody && _motocross) _rigidbody->SetIgnoreCollisionsWithin(&_motocross->GetNode());
}

void MotocrossCharacter::Hooked(Game::Hook::Hook* hook) {
    ObstacleBase::Hooked(hook);
    ObstacleLayers::MoveTo(GetNode(), ObstacleLayers::Hooked);
    if (_animator) _animator->SetTrigger(HookedTrigger);
    _fresnelAnimRoutine.Start();
}

void MotocrossCharacter::Throw(Engine::Vector3 force) {
    _thrown = true;
    DropIntoWave();
    if (IsHooked)
        if (Game::Hook::HookController* hookController = _hookController.Get())
            hookController->Pull(Hook, ThrowPullDelay);
    if (_motocross) _motocross->KnockLoose(-force);
    Game::Obstacles::RagdollBody::KeepBonesOff(_ragdoll, GetNode());
    ObstacleBase::Throw(force);
    // Limp in the air, as a flung rifleman is.
    Game::Obstacles::RagdollTumble::Apply(_ragdoll, force);
}

void MotocrossCharacter::Dead() {
    if (IsDead) return;
    // The bike's death calls back here before he is marked dead; that second pass does the same.
    if (_motocross) _motocross->Dead();
    ObstacleLayers::MoveTo(GetNode(), ObstacleLayers::Character);
    DropIntoWave();
    // An empty seat blocks nothing: a rider who was not flung leaves no body standing in the air.
    if (_collider && _rigidbody && _rigidbody->IsKinematic()) _collider->SetEnabled(false);
    Game::Obstacles::RagdollDeath::Apply(_ragdoll, true);
    _fresnelAnimRoutine.Stop();
    EnemyBase::Dead();
}

void MotocrossCharacter::ExplosionDead(Engine::Vector3 force) {
    if (IsDead) return;
    Dead();
    ObstacleBase::ExplosionDead(force);
}

void MotocrossCharacter::DropIntoWave() {
    Engine::Node* into = nullptr;
    if (Game::Managers::LevelManager* levelManager = _levelManager.Get())
        if (levelManager->CurrentLevel && levelManager->CurrentLevel->CurrentWave)
            into = &levelManager->CurrentLevel->CurrentWave->GetNode();
    if (!into)
        if (auto* wave = GetNode().GetComponentInParent<Game::LevelSystem::LevelWave>(true)) into = &wave->GetNode();
    if (GetNode().Parent() != into) GetNode().SetParent(into, true);
}

RiderPhase MotocrossCharacter::Phase() const {
    if (IsDead) return RiderPhase::Dead;
    if (IsHooked) return RiderPhase::Hooked;
    return _thrown ? RiderPhase::Off : RiderPhase::On;
}

Game::Obstacles::ObstacleStatus MotocrossCharacter::Status() const {
    static constexpr const char* Names[] = {"on", "hooked", "off", "dead"};
    return {.Phase = Names[static_cast<int>(Phase())]};
}

void MotocrossCharacter::VisitFields(Engine::FieldVisitor& visitor) {
    ArmedEnemy::VisitFields(visitor);
    Engine::Fields::Reference(visitor, "_animator", _animator);
    Engine::Fields::Reference(visitor, "_ragdoll", _ragdoll);
    Engine::Fields::Reference(visitor, "_motocross", _motocross);
}

}  // namespace Game::Enemy
