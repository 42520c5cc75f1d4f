// WeaponBase.h -- what an armed enemy fires: the rifle and the launchers derive from it.
#pragma once

#include "engine/core/Object.h"
#include "engine/scene/Component.h"

namespace Game::Controllers {
class PlayerController;
}
namespace Game::Hook {
class HookBehaviour;
}

namespace Game::Weapons {

/// A weapon component on or under an armed enemy. Fire is called by the enemy when the level's fire
/// pacing lets it shoot; `damage` is what one hit takes from the player's health. The player and the
/// hook behaviour come from the play scene's container when the weapon is first enabled, and again
/// on demand while they are still missing (a weapon enabled before the scene's bindings exist).
class WeaponBase : public Engine::Component {
public:
    /// Sets the player's idle timer to 0, which restarts every enemy's fire warning. Overrides call it.
    virtual void Fire(float damage);

protected:
    void OnEnable() override;
    /// Fills whichever of _playerController and _hookBehaviour is still empty; absent bindings stay empty.
    void ResolveCollaborators();

    // Weak: a shot's callbacks may run after the play scene that owns the player has gone.
    Engine::Weak<Game::Controllers::PlayerController> _playerController;
    Engine::Weak<Game::Hook::HookBehaviour> _hookBehaviour;

private:
    bool _resolvedOnce = false;
};

}  // namespace Game::Weapons
