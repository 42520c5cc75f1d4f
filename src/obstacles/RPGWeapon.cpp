// RPGWeapon.cpp -- one launcher shot: the idle timer reset and a missile copy sent off.
#include "obstacles/RPGWeapon.h"

#include "engine/di/Container.h"
#include "engine/log/Log.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Node.h"
#include "levels/LevelManager.h"
#include "obstacles/HelicopterMissile.h"
#include "startup/GameInstaller.h"

namespace Game::Weapons {

using Game::Obstacles::HelicopterMissile;

// Runs the base weapon's shot, then has HelicopterMissile launch a copy of the template and
// remembers the result through a weak handle, which does not own it. The damage value goes no
// further than the base call. Without a template the base part has still run, and LastMissile
// keeps its earlier value.
void RPGWeapon::Fire(float damage) {
    WeaponBase::Fire(damage);
    if (!_missileTemplate) {
        Engine::Log::Error("RPGWeapon on '" + GetNode().Path() + "': no _missileTemplate to fire");
        return;
    }
    _lastMissile = HelicopterMissile::Launch(*_missileTemplate, "RPGWeapon on '" + GetNode().Path() + "'");
}

void RPGWeapon::VisitFields(Engine::FieldVisitor& visitor) {
    Engine::Fields::Reference(visitor, "_missileTemplate", _missileTemplate);
}

}  // namespace Game::Weapons
