// ArmedEnemy.cpp -- firing through the authored weapon.
#include "obstacles/ArmedEnemy.h"

#include "engine/scene/Fields.h"
#include "obstacles/WeaponBase.h"

namespace Game::Enemy {

// Passes the enemy's Damage to its weapon on each Fire, does nothing without a weapon, and exposes
// both fields after the base ones.
void ArmedEnemy::Fire() {
    if (_weapon) _weapon->Fire(Damage);
}

void ArmedEnemy::VisitFields(Engine::FieldVisitor& visitor) {
    EnemyBase::VisitFields(visitor);
    Engine::Fields::Reference(visitor, "_weapon", _weapon);
    visitor.Visit("Damage", Damage);
}

}  // namespace Game::Enemy
