// ArmedEnemy.h -- an enemy with a weapon and a damage value; the level's fire pacing calls Fire.
#pragma once

#include "obstacles/EnemyBase.h"

namespace Game::Weapons {
class WeaponBase;
}

namespace Game::Enemy {

class ArmedEnemy : public EnemyBase {
public:
    /// What one hit of this enemy takes from the player's health.
    float Damage = 0;

    /// The twelfth slot: fires the weapon with Damage; nothing without a weapon. Enemies with a wind-up
    /// animation override it and fire the weapon later.
    virtual void Fire();

    /// Base fields, then "_weapon", "Damage".
    void VisitFields(Engine::FieldVisitor& visitor) override;

protected:
    Game::Weapons::WeaponBase* _weapon = nullptr;
};

}  // namespace Game::Enemy
