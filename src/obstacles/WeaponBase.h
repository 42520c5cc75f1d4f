// WeaponBase.h -- what an armed enemy fires: the rifle and the launchers derive from it.
#pragma once

#include "engine/scene/Component.h"

namespace Game::Weapons {

/// A weapon component on or under an armed enemy. Fire is called by the enemy when the level's fire
/// pacing lets it shoot; `damage` is what one hit takes from the player's health.
class WeaponBase : public Engine::Component {
public:
    virtual void Fire(float damage) = 0;
};

}  // namespace Game::Weapons
