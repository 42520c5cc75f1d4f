// RPGWeapon.h -- the boss's shoulder launcher: each shot is a homing missile copied from its template.
#pragma once

#include "engine/core/Object.h"
#include "obstacles/WeaponBase.h"

namespace Game::Managers {
class LevelManager;
}
namespace Game::Obstacles {
class HelicopterMissile;
}

namespace Game::Weapons {

/// `_missileTemplate` is an inactive missile at the launcher's mouth. A shot resets the idle timer and
/// launches a copy; the missile hurts with its own Damage. It does not open the fire gate.
class RPGWeapon : public WeaponBase {
public:
    void Fire(float damage) override;
    /// The last missile launched; null before the first.
    Game::Obstacles::HelicopterMissile* LastMissile() const { return _lastMissile.Get(); }

    /// "_missileTemplate".
    void VisitFields(Engine::FieldVisitor& visitor) override;

private:
    Game::Obstacles::HelicopterMissile* _missileTemplate = nullptr;
    Engine::Weak<Game::Obstacles::HelicopterMissile> _lastMissile;
};

}  // namespace Game::Weapons
