// PlayerController.cpp -- placeholder until the player lands.
#include "hook/PlayerController.h"

#include "engine/di/Container.h"
#include "hook/HookController.h"
#include "hook/PlayerCameraController.h"
#include "levels/LevelManager.h"

namespace Game::Controllers {
void PlayerController::Initialize(Game::Hook::HookController* hookController, Game::Managers::LevelManager* levelManager,
                                  PlayerCameraController* playerCameraController) {
    _hookController = hookController;
    _levelManager = levelManager;
    _playerCameraController = playerCameraController;
}
void PlayerController::Inject(Engine::Di::Container& container) { container.Inject(*this, &PlayerController::Initialize); }
void PlayerController::ThrowAnimation(bool) {}
void PlayerController::PullRopeAnimation(bool) {}
void PlayerController::HandIdleAnimation(bool) {}
void PlayerController::HoldAnimation(bool) {}
void PlayerController::MarketPoseAnim(bool) {}
void PlayerController::RunAnimation(bool) {}
void PlayerController::ResetAllTriggers() {}
void PlayerController::Kill(float) {}
void PlayerController::SetHealth(float value) { Health = value; }
void PlayerController::Revive() {}
void PlayerController::VisitFields(Engine::FieldVisitor&) {}
void PlayerController::Update() {}
void PlayerController::SetAnimation(const char*, bool) {}
}  // namespace Game::Controllers
