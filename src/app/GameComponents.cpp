// GameComponents.cpp -- each subsystem registers its own component types.
#include "app/GameComponents.h"

#include "startup/StartupComponents.h"

namespace App {

void RegisterGameComponents(Engine::ComponentRegistry& registry) { Game::RegisterStartupComponents(registry); }

}  // namespace App
