// HookComponents.cpp -- data names of the hook folder's components: hooks, player and geometry helpers.
#include "hook/HookComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "hook/ArrowSkinController.h"
#include "hook/AutoRotate.h"
#include "hook/CollisionHelper.h"
#include "hook/GloveSkinController.h"
#include "hook/Hook.h"
#include "hook/HookBehaviour.h"
#include "hook/HookController.h"
#include "hook/ImpactFeedback.h"
#include "hook/PlayerCameraController.h"
#include "hook/PlayerController.h"
#include "hook/SimplePath.h"

namespace Game::Hook {

// Binds the names that authored data uses for components to the C++ classes that implement them,
// one call per class, so a renamed class must keep its old string here for existing data to load.
void RegisterHookComponents(Engine::ComponentRegistry& registry) {
    registry.Register<Helpers::AutoRotate>("AutoRotate");
    registry.Register<Helpers::Collision::CollisionHelper>("CollisionHelper");
    registry.Register<Game::Models::SimplePath>("SimplePath");
    // Inside this namespace the bare name Hook finds the class Game::Hook::Hook before the
    // enclosing namespace Game::Hook, so no qualifier is needed.
    registry.Register<Hook>("Hook");
    registry.Register<HookBehaviour>("HookBehaviour");
    registry.Register<HookController>("HookController");
    registry.Register<ImpactFeedback>("ImpactFeedback");
    // The data name drops the namespace, so classes from different namespaces share one flat set
    // of names.
    registry.Register<Game::Controllers::PlayerController>("PlayerController");
    registry.Register<Game::Controllers::PlayerCameraController>("PlayerCameraController");
    registry.Register<Game::Models::GloveSkinController>("GloveSkinController");
    registry.Register<Game::Models::ArrowSkinController>("ArrowSkinController");
}

}  // namespace Game::Hook
