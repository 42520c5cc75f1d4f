// GameComponents.h -- every component type of the game, for the data loader.
#pragma once

namespace Engine {
class ComponentRegistry;
}

namespace App {

void RegisterGameComponents(Engine::ComponentRegistry& registry);

}  // namespace App
