// HookController.cpp -- placeholder until the tap-to-throw procedure lands.
#include "hook/HookController.h"

#include "engine/di/Container.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/render/Camera.h"
#include "hook/ComboUI.h"
#include "hook/PlayerCameraController.h"
#include "hook/PlayerController.h"
#include "hook/SwipeController.h"
#include "levels/LevelFireManager.h"
#include "levels/LevelManager.h"

namespace Game::Hook {
void HookController::Installer(Engine::Camera* mainCamera, Game::Controllers::SwipeController* swipeController,
                               Game::Controllers::PlayerCameraController* playerCameraController,
                               Game::Controllers::PlayerController* playerController,
                               Game::Managers::LevelManager* levelManager,
                               Game::Managers::LevelFireManager* levelFireManager, Engine::VirtualCamera*,
                               Game::UI::Models::ComboUI* comboUi) {
    _mainCamera = mainCamera;
    _swipeController = swipeController;
    _playerCameraController = playerCameraController;
    _playerController = playerController;
    _levelManager = levelManager;
    _levelFireManager = levelFireManager;
    _comboUi = comboUi;
}
void HookController::Inject(Engine::Di::Container& container) { container.Inject(*this, &HookController::Installer); }
void HookController::Initialize() {}
void HookController::Pull(Hook*, float) {}
void HookController::SwipeControllerOnOnSwipe(Game::Controllers::SwipeData) {}
void HookController::HandleTap(Engine::Vector3, Engine::Vector3) {}
void HookController::VisitFields(Engine::FieldVisitor&) {}
void HookController::Update() {}
void HookController::OnDestroy() {}
void HookController::EmptyArrival(Hook*) {}
void HookController::StrayArrival(Hook*) {}
void HookController::ChestArrival(Hook*, Game::Obstacles::ObstacleBase*) {}
void HookController::TargetArrival(Hook*, Game::Obstacles::ObstacleBase*, Engine::Vector3) {}
void HookController::PullNeighbours(Hook*, Game::Obstacles::ObstacleBase*, Engine::Vector3) {}
}  // namespace Game::Hook
