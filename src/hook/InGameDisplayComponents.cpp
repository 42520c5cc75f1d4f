// InGameDisplayComponents.cpp -- data names of the in-game display's components.
#include "hook/InGameDisplayComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "hook/ComboUI.h"
#include "hook/EnemyWarningController.h"

namespace Game::Hook {

void RegisterInGameDisplayComponents(Engine::ComponentRegistry& registry) {
    registry.Register<Game::UI::Models::ComboUI>("ComboUI");
    registry.Register<Game::UI::Models::EnemyWarningController>("EnemyWarningController");
}

}  // namespace Game::Hook
