// Boss.h -- the armoured launcher man of a boss wave: walks in, fires homing missiles, dies of blasts.
#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Tween.h"
#include "obstacles/ArmedEnemy.h"

namespace Engine {
class ActiveRagdoll;
class Animator;
class Node;
class Rigidbody;
}  // namespace Engine
namespace Game::Models {
class SimplePath;
}
namespace Game::Controllers {
class PlayerController;
}
namespace Game::Weapons {
class RPGWeapon;
}

namespace Game::Enemy {

/// Hooking the boss only highlights him (the rope comes back). Every blast that reaches him costs one
/// point of health whatever its force; the last point kills him, pushes him away from the blast and
/// hides the bar. A direct Dead (a hard hit by a thrown body) kills him outright.
class Boss : public ArmedEnemy {
public:
    static constexpr float PathDuration = 2.0f;
    static constexpr float PathLookAhead = 0.2f;
    static constexpr float AimTime = 0.2f;
    /// From Fire to the missile, and from the missile to "move".
    static constexpr float LaunchDelay = 1.0f;
    static constexpr float MoveDelay = 0.6f;
    static constexpr float HealthBarTime = 0.7f;
    /// How far the last blast shoves him, over DeathSlideTime.
    static constexpr float DeathSlide = 5.0f;
    static constexpr float DeathSlideTime = 2.0f;

    bool AutoPullBack() const override;
    Game::Obstacles::ObstacleFamily Family() const override;
    void Initialize() override;
    /// Full health, then the walk along `_path`; "idle" at its end.
    void WaveStart() override;
    /// "riffle_shoot", a turn to the player, the missile 1 s later and "move" 0.6 s after it, each only
    /// while he lives.
    void Fire() override;
    /// One point of health; at zero, the death, the ragdoll and the slide along `force`.
    void ExplosionDead(Engine::Vector3 force) override;
    /// The enemy death with the bar hidden; once.
    void Dead() override;

    int CurrentHealth() const { return _currentHealth; }
    int MaxHealth() const { return _maxHealth; }
    /// The bar's fill as drawn now, 0 to 1.
    float HealthFill() const { return _healthFill; }

    /// Base fields, then "_rigidbody", "_ragdoll", "_animator", "_maxHealth", "_currentHealth", "_path",
    /// "_rpg", "_healthCanvas", "_healthBar".
    void VisitFields(Engine::FieldVisitor& visitor) override;

protected:
    /// Turns the bar's billboard to the main camera.
    void LateUpdate() override;

private:
    void SetFill(float fill);
    void Trigger(const char* name);

    Engine::Weak<Game::Controllers::PlayerController> _playerController;
    Engine::Rigidbody* _rigidbody = nullptr;
    Engine::ActiveRagdoll* _ragdoll = nullptr;
    Engine::Animator* _animator = nullptr;
    int _maxHealth = 3;
    int _currentHealth = 3;
    Game::Models::SimplePath* _path = nullptr;
    Game::Weapons::RPGWeapon* _rpg = nullptr;
    Engine::Tween _movementTween;
    Engine::Node* _healthCanvas = nullptr;
    /// Its local x scale is the fill.
    Engine::Node* _healthBar = nullptr;
    Engine::Tween _healthBarAnimation;
    float _healthFill = 1.0f;
    /// Where the camera and the bar were when the bar was last turned, and how it faced then.
    Engine::Vector3 _billboardFrom;
    Engine::Vector3 _billboardAt;
    Engine::Quaternion _billboardTurn;
};

}  // namespace Game::Enemy
