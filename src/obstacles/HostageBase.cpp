// HostageBase.cpp -- the hostage family.
#include "obstacles/HostageBase.h"

namespace Game::Hostage {

Game::Obstacles::ObstacleFamily HostageBase::Family() const { return Game::Obstacles::ObstacleFamily::Hostage; }

}  // namespace Game::Hostage
