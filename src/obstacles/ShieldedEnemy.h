// ShieldedEnemy.h -- the rifleman in armour: the first blow only knocks the armour off.
#pragma once

#include <vector>

#include "obstacles/EnemyMan.h"

namespace Engine {
class Node;
class Rigidbody;
}  // namespace Engine

namespace Game::Enemy {

/// A rifleman whose first throw, hard hit, blast or kill breaks its armour instead: the pieces fly
/// off as bodies of their own and a bare rifleman stands there, hookable once more after a throw. The
/// second blow is the rifleman's. Unlike the rifleman it shoots at once when the fire pacing picks it,
/// and its damage does not grow with the level.
class ShieldedEnemy : public EnemyMan {
public:
    static constexpr const char* IdleTrigger = "riffle_idle";

    /// The rifleman's set-up with the authored damage kept; the armour is on.
    void Initialize() override;
    /// Armour on: the armour flies off with `force`, the rope lets go and the enemy may be hooked
    /// again; it takes no velocity and no death timer. Armour off: the rifleman's throw.
    void Throw(Engine::Vector3 force) override;
    /// Armour on: the armour drops off and the enemy lives. Armour off: the rifleman's death.
    void Dead() override;
    /// Armour on: the armour flies along the blast and the enemy lives. Armour off: the rifleman's.
    void ExplosionDead(Engine::Vector3 direction) override;
    /// The weapon at once, no wind-up.
    void Fire() override;

    /// Shows the bare look, sends every armour piece off as a body of its own with `force`, lets go
    /// of the rope if it hangs on one, and blinks the bare look's meshes from now on.
    void DestroyArmor(Engine::Vector3 force);
    bool ArmorActive() const { return _armorActive; }
    /// Armor 1 while it is on, 0 once broken.
    Game::Obstacles::ObstacleStatus Status() const override;

    /// The rifleman's fields, then "_shieldSkin", "_enemySkin", "_armorParts".
    void VisitFields(Engine::FieldVisitor& visitor) override;

private:
    Engine::Node* _shieldSkin = nullptr;
    Engine::Node* _enemySkin = nullptr;
    std::vector<Engine::Rigidbody*> _armorParts;
    bool _armorActive = true;
};

}  // namespace Game::Enemy
