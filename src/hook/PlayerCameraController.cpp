// PlayerCameraController.cpp -- placeholder until the camera rig lands.
#include "hook/PlayerCameraController.h"

namespace Game::Controllers {
void PlayerCameraController::LookAtTarget(Engine::Node* target) { _lookAtTarget = target; }
void PlayerCameraController::StopLook(float) {}
void PlayerCameraController::Kill() {}
void PlayerCameraController::VisitFields(Engine::FieldVisitor&) {}
void PlayerCameraController::Awake() {}
void PlayerCameraController::Start() {}
void PlayerCameraController::Update() {}
void PlayerCameraController::OnDestroy() {}
}  // namespace Game::Controllers
