// GameComponents.cpp -- each subsystem registers its own component types.
#include "app/GameComponents.h"

#include "audio/AudioComponents.h"
#include "engine/physics/Physics.h"
#include "engine/ui/UIComponents.h"
#include "startup/StartupComponents.h"

namespace App {

void RegisterGameComponents(Engine::ComponentRegistry& registry) {
    Engine::UI::RegisterUIComponents(registry);
    Engine::Physics::RegisterComponents(registry);
    Game::RegisterStartupComponents(registry);
    Game::RegisterAudioComponents(registry);
}

}  // namespace App
