// HostageBase.h -- marks an obstacle as a hostage: one the player must not hurt.
#pragma once

#include "obstacles/ObstacleBase.h"

namespace Game::Hostage {

/// Adds nothing but the family: the wave hides a hostage before its start and after its end whatever
/// its MustDead, the bot never hooks one, and the roles say "hostage".
class HostageBase : public Game::Obstacles::ObstacleBase {
public:
    Game::Obstacles::ObstacleFamily Family() const override;
};

}  // namespace Game::Hostage
