// RiffleBullet.h -- the rifle's slow, visible bullet: an obstacle the player can catch and send back.
#pragma once

#include "engine/tween/Tween.h"
#include "obstacles/ObstacleBase.h"

namespace Engine {
class Collider;
}

namespace Game::Obstacles {

/// Cloned by RiffleWeapon for every shot, listed in the current wave with MustDead (a bullet in the
/// air keeps the wave open) and flown at the player by MovementTween. Hooked, it dies at once and
/// flies on to a random other living must-die obstacle of the wave, killing it on arrival. A bullet
/// is never destroyed: it ends dead and hidden in the wave's list.
class RiffleBullet : public ObstacleBase {
public:
    /// Units per second of a caught bullet on its way to its new target.
    static constexpr float RedirectSpeed = 30.0f;
    /// A caught bullet aims this far above its target's origin.
    static constexpr float RedirectHeight = 0.5f;

    /// Its flight: at the player first, at the new target once caught.
    Engine::Tween MovementTween;

    /// The rope comes straight back.
    bool AutoPullBack() const override;
    /// A projectile: caught in flight, it is sent back.
    ObstacleFamily Family() const override;
    /// The base Initialize, then the bullet's own collider.
    void Initialize() override;
    /// Dead at once, the rope pulled back, then redirected; hidden at once when nothing is left to hit.
    void Hooked(Game::Hook::Hook* hook) override;

private:
    /// A uniformly random obstacle of the current wave that is alive, not dead, must die and is not
    /// this bullet; null when there is none.
    ObstacleBase* PickTarget() const;

    Engine::Collider* _collider = nullptr;
};

}  // namespace Game::Obstacles
