// EnemyWarningController.cpp -- placeholder until the fire warning lands.
#include "hook/EnemyWarningController.h"

namespace Game::UI::Models {
void EnemyWarningController::Initialize() {}
void EnemyWarningController::Fire() {}
void EnemyWarningController::VisitFields(Engine::FieldVisitor&) {}
void EnemyWarningController::Start() {}
void EnemyWarningController::Update() {}
}  // namespace Game::UI::Models
