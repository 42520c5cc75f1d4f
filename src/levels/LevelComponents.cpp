// LevelComponents.cpp -- registration of the level subsystem's components.
#include "levels/LevelComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "levels/Level.h"
#include "levels/Level1Tutorial.h"
#include "levels/LevelFireManager.h"
#include "levels/LevelGenerator.h"
#include "levels/LevelManager.h"
#include "levels/LevelWave.h"
#include "levels/TutorialController.h"
#include "levels/TutorialPointer.h"
#include "levels/BossLevel.h"

namespace Game {

// Ties the level subsystem's component classes to the strings that data uses to name them. The
// strings are a contract with that data: renaming a C++ class leaves it untouched, while changing
// a string here leaves existing data asking for a name that this function no longer registers. A
// further component type needs its own line.
void RegisterLevelComponents(Engine::ComponentRegistry& registry) {
    registry.Register<Managers::LevelManager>("LevelManager");
    registry.Register<LevelSystem::Level>("Level");
    registry.Register<LevelSystem::LevelWave>("LevelWave");
    registry.Register<LevelSystem::LevelGenerator>("LevelGenerator");
    registry.Register<Managers::LevelFireManager>("LevelFireManager");
    registry.Register<Tutorial::TutorialController>("TutorialController");
    registry.Register<Tutorial::TutorialPointer>("TutorialPointer");
    registry.Register<Tutorial::Level1Tutorial>("Level1Tutorial");
    registry.Register<LevelSystem::BossLevel>("BossLevel");
}

}  // namespace Game
