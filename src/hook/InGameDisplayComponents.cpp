// InGameDisplayComponents.cpp -- data names of the in-game display's components.
#include "hook/InGameDisplayComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "hook/ComboUI.h"
#include "hook/EnemyWarningController.h"
#include "hook/LevelProgressItem.h"
#include "hook/LevelProgressPanel.h"
#include "hook/LevelWaveUI.h"

namespace Game::Hook {

// Ties five display component types to the names that scene data uses for them; each string has to
// stay equal to the name in the authored data, even if its C++ class is renamed, or the loader can
// no longer match it.
void RegisterInGameDisplayComponents(Engine::ComponentRegistry& registry) {
    registry.Register<Game::UI::Models::ComboUI>("ComboUI");
    registry.Register<Game::UI::Models::EnemyWarningController>("EnemyWarningController");
    registry.Register<Game::UI::Models::LevelWaveUI>("LevelWaveUI");
    registry.Register<Game::UI::Models::LevelProgressItem>("LevelProgressItem");
    registry.Register<Game::UI::Models::LevelProgressPanel>("LevelProgressPanel");
}

}  // namespace Game::Hook
