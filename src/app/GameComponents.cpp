// GameComponents.cpp -- each subsystem registers its own component types.
#include "app/GameComponents.h"

#include "audio/AudioComponents.h"
#include "engine/animation/AnimationComponents.h"
#include "engine/camera/CameraComponents.h"
#include "engine/physics/Physics.h"
#include "engine/render/RenderComponents.h"
#include "engine/rope/RopeComponents.h"
#include "engine/ui/UIComponents.h"
#include "hook/HookComponents.h"
#include "hook/InGameDisplayComponents.h"
#include "hook/InputComponents.h"
#include "levels/LevelComponents.h"
#include "market/MarketComponents.h"
#include "obstacles/ObstacleComponents.h"
#include "startup/StartupComponents.h"
#include "ui/UIViewComponents.h"

namespace App {

// Fills one component registry by passing the same reference to each subsystem's own register
// function, first the engine's and then the game's. No component type is named here, so a new type
// in a listed subsystem needs no change in this function, while a new subsystem needs its header
// included and a call added. Nothing is returned or checked between the calls.
void RegisterGameComponents(Engine::ComponentRegistry& registry) {
    // Engine components that scenes and levels are built from.
    Engine::UI::RegisterUIComponents(registry);
    Engine::Physics::RegisterComponents(registry);
    Engine::RegisterRenderComponents(registry);
    Engine::RegisterAnimationComponents(registry);
    Engine::RegisterCameraComponents(registry);
    Engine::RegisterRopeComponents(registry);
    // The game, subsystem by subsystem.
    Game::RegisterStartupComponents(registry);
    Game::RegisterAudioComponents(registry);
    Game::UI::RegisterUIViewComponents(registry);
    Game::RegisterLevelComponents(registry);
    Game::Obstacles::RegisterObstacleComponents(registry);
    Game::Hook::RegisterHookComponents(registry);
    Game::Hook::RegisterInputComponents(registry);
    Game::Hook::RegisterInGameDisplayComponents(registry);
    // The market's function sits in Game::Controllers, unlike its header's folder name; the hook
    // folder supplies three separate calls, for hooks, input and the in-game display.
    Game::Controllers::RegisterMarketComponents(registry);
}

}  // namespace App
