// HookComponents.cpp -- data names of the hook folder's helper components.
#include "hook/HookComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "hook/AutoRotate.h"
#include "hook/CollisionHelper.h"
#include "hook/SimplePath.h"

namespace Game::Hook {

void RegisterHookComponents(Engine::ComponentRegistry& registry) {
    registry.Register<Helpers::AutoRotate>("AutoRotate");
    registry.Register<Helpers::Collision::CollisionHelper>("CollisionHelper");
    registry.Register<Game::Models::SimplePath>("SimplePath");
}

}  // namespace Game::Hook
