// RiffleWeapon.h -- the rifleman's gun: opens the fire gate and sends a slow bullet at the player.
#pragma once

#include "engine/core/Object.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "obstacles/WeaponBase.h"

namespace Engine {
class Node;
class ParticleSystem;
}  // namespace Engine
namespace Game::Audio {
class AudioManager;
}
namespace Game::Managers {
class LevelFireManager;
class LevelManager;
}  // namespace Game::Managers
namespace Game::Obstacles {
class RiffleBullet;
}

namespace Game::Weapons {

/// `_bullet` is an inactive template under the weapon whose position is the muzzle; every shot flies a
/// copy of it, placed under the current level's node and listed in the current wave.
/// Look: `_muzzleFlash` (optional) is a bright shape at the muzzle shown for MuzzleFlashTime on each
/// shot, beside the `_muzzleEffect` sparks. `_grip` (optional) is the bone that holds the rifle, a
/// forearm of the rig: the rifle keeps the pose it had relative to that bone on its first frame (the
/// authored hold), so it rises with the rifleman's aim, kicks with his recoil, swings while he hangs
/// and falls with his body.
class RiffleWeapon : public WeaponBase {
public:
    /// Seconds a bullet takes to reach where the player stood when it was fired.
    static constexpr float BulletFlightTime = 5.0f;
    /// The muzzle flash's local scale for a shot.
    static constexpr float MuzzleEffectScale = 3.0f;
    /// Seconds the muzzle flash shape stays lit after a shot.
    static constexpr float MuzzleFlashTime = 0.07f;

    /// GunShot, the fire gate opened, the idle timer reset, then a bullet flown at the player's
    /// position of this moment; on arrival it dies, hides, takes `damage` from the player and plays
    /// Bullet. Logs "Weapon Fired!". Without a template or a player nothing flies.
    void Fire(float damage) override;

    /// "_muzzleEffect", "_bullet", "_muzzleFlash", "_grip".
    void VisitFields(Engine::FieldVisitor& visitor) override;

protected:
    /// Hides the flash.
    void Start() override;
    /// Takes the rifle's pose relative to its grip on the first call, then puts the rifle back in its
    /// grip on every later one (after the animation and the tweens of the frame).
    void LateUpdate() override;

private:
    void ShowMuzzleFlash();

    /// A copy of the template under the level, placed at the muzzle, listed and initialised; null
    /// (logged) when it cannot be made.
    Game::Obstacles::RiffleBullet* SpawnBullet();

    // Weak: the flight's callback and late shots may run after the play scene has gone.
    Engine::Weak<Game::Managers::LevelFireManager> _levelFireManager;
    Engine::Weak<Game::Managers::LevelManager> _levelManager;
    Engine::Weak<Game::Audio::AudioManager> _audioManager;
    Engine::ParticleSystem* _muzzleEffect = nullptr;
    Game::Obstacles::RiffleBullet* _bullet = nullptr;
    Engine::Node* _muzzleFlash = nullptr;
    Engine::Node* _grip = nullptr;
    Engine::Weak<Engine::Node> _heldBy;
    Engine::Vector3 _gripPosition;
    Engine::Quaternion _gripRotation;
};

}  // namespace Game::Weapons
