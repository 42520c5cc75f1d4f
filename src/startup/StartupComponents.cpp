// StartupComponents.cpp -- registration of the start-up subsystem's components.
#include "startup/StartupComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "startup/BNCoroutine.h"
#include "startup/GameInstaller.h"
#include "startup/GameManager.h"
#include "startup/SceneController.h"

namespace Game {

// Binds each component class to a text name. The strings are independent of the C++ names, so a
// renamed class must keep its string or data that uses it stops matching.
void RegisterStartupComponents(Engine::ComponentRegistry& registry) {
    registry.Register<Helpers::CoroutineUtils::BNCoroutine>("BNCoroutine");
    registry.Register<Installers::GameInstaller>("GameInstaller");
    registry.Register<Managers::GameManager>("GameManager");
    registry.Register<Controllers::SceneController>("SceneController");
}

}  // namespace Game
