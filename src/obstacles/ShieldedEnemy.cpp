// ShieldedEnemy.cpp -- the armour that takes the first blow, then the rifleman underneath.
#include "obstacles/ShieldedEnemy.h"

#include "audio/AudioManager.h"
#include "engine/animation/Animator.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Node.h"
#include "hook/HookController.h"
#include "obstacles/WeaponBase.h"

namespace Game::Enemy {

void ShieldedEnemy::Initialize() {
    // The armour is its strength: its damage is authored, not grown with the level.
    const float authored = Damage;
    EnemyMan::Initialize();
    Damage = authored;
    _armorActive = true;
}

void ShieldedEnemy::Throw(Engine::Vector3 force) {
    if (!_armorActive) {
        EnemyMan::Throw(force);
        return;
    }
    StopBlink();
    DestroyArmor(force);
    IsHooked = false;
    // Free for a second hook: the bare rifleman is caught like any other.
    Hook = nullptr;
    if (EnemyRb) EnemyRb->SetIsKinematic(false);
}

void ShieldedEnemy::Dead() {
    if (IsDead) return;
    if (_armorActive) {
        DestroyArmor(Engine::Vector3::Zero());
        return;
    }
    EnemyMan::Dead();
}

void ShieldedEnemy::ExplosionDead(Engine::Vector3 direction) {
    if (IsDead) return;
    if (_armorActive) {
        DestroyArmor(direction);
        return;
    }
    EnemyMan::ExplosionDead(direction);
}

void ShieldedEnemy::Fire() { ArmedEnemy::Fire(); }

void ShieldedEnemy::DestroyArmor(Engine::Vector3 force) {
    if (!_armorActive) return;
    _armorActive = false;
    if (_enemySkin) _enemySkin->SetActive(true);
    if (_shieldSkin) _shieldSkin->SetActive(false);
    for (Engine::Rigidbody* part : _armorParts) {
        if (!part) continue;
        Engine::Node& node = part->GetNode();
        // Flung out of the enemy, never into it: a plate must not strike its wearer dead.
        part->SetIgnoreCollisionsWithin(&GetNode());
        node.SetParent(nullptr, true);
        node.SetActive(true);
        part->SetIsKinematic(false);
        part->AddForce(force, Engine::ForceMode::VelocityChange);
    }
    if (Engine::Animator* animator = AnimatorComponent()) animator->SetTrigger(IdleTrigger);
    if (Game::Audio::AudioManager* audio = _audioManager.Get()) audio->PlayAudio(Game::Audio::AudioType::ArmorBreak, false);
    if (IsHooked)
        if (Game::Hook::HookController* hookController = _hookController.Get()) hookController->Pull(Hook, ThrowPullDelay);
    RecollectBlink();
}

Game::Obstacles::ObstacleStatus ShieldedEnemy::Status() const { return {.Armor = _armorActive ? 1 : 0}; }

void ShieldedEnemy::VisitFields(Engine::FieldVisitor& visitor) {
    EnemyMan::VisitFields(visitor);
    Engine::Fields::Reference(visitor, "_shieldSkin", _shieldSkin);
    Engine::Fields::Reference(visitor, "_enemySkin", _enemySkin);
    Engine::Fields::ReferenceList(visitor, "_armorParts", _armorParts);
}

}  // namespace Game::Enemy
