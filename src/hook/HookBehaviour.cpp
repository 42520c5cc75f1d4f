// HookBehaviour.cpp -- placeholder until the hooks' set lands.
#include "hook/HookBehaviour.h"

#include "engine/di/Container.h"
#include "hook/ComboUI.h"
#include "hook/HookController.h"
#include "hook/PlayerController.h"
#include "levels/LevelManager.h"
#include "startup/UserDataManager.h"

namespace Game::Hook {
void HookBehaviour::Installer(HookController*, Game::Managers::LevelManager*, Game::Controllers::PlayerController* player,
                              Game::User::UserDataManager*, Game::UI::Models::ComboUI* comboUi) {
    _playerController = player;
    _comboUi = comboUi;
}
void HookBehaviour::Inject(Engine::Di::Container& container) { container.Inject(*this, &HookBehaviour::Installer); }
void HookBehaviour::Initialize() {}
void HookBehaviour::EnableDoubleRope() {}
void HookBehaviour::EnableTripleRope() {}
void HookBehaviour::EnableMagnetHook() {}
void HookBehaviour::DisableMagnetHook() {}
void HookBehaviour::ChangeArrowHead() {}
void HookBehaviour::Throw(Engine::Vector3, std::function<void(Hook*)>) {}
void HookBehaviour::Pull(Hook*) {}
void HookBehaviour::ThrowObstacle(Hook*) {}
void HookBehaviour::SwipeEvent(const Game::Controllers::SwipeData&) {}
void HookBehaviour::GoCrashPoint(float, float, float, Game::Obstacles::ObstacleBase*) {}
int HookBehaviour::RopeCountForLevel(int) { return 1; }
void HookBehaviour::VisitFields(Engine::FieldVisitor&) {}
void HookBehaviour::Start() {}
}  // namespace Game::Hook
