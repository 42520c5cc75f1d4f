// InputComponents.cpp -- data names of the touch and swipe input components.
#include "hook/InputComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "hook/SwipeController.h"
#include "hook/touch/TouchInteractor.h"
#include "hook/touch/TouchSimulator.h"

namespace Game::Hook {

void RegisterInputComponents(Engine::ComponentRegistry& registry) {
    registry.Register<Game::Controllers::SwipeController>("SwipeController");
    registry.Register<TouchSystem::TouchInteractor>("TouchInteractor");
    registry.Register<TouchSystem::TouchSimulator>("TouchSimulator");
}

}  // namespace Game::Hook
