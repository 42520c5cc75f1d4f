// Hook.cpp -- placeholder until the hook's flight lands.
#include "hook/Hook.h"

#include "engine/di/Container.h"
#include "audio/AudioManager.h"
#include "hook/HookController.h"
#include "levels/LevelManager.h"
#include "startup/UserDataManager.h"

namespace Game::Hook {
void Hook::Installer(HookController* hookController, Game::Managers::LevelManager* levelManager,
                     Game::User::UserDataManager* userDataManager, Game::Audio::AudioManager* audioManager) {
    _hookController = hookController;
    _levelManager = levelManager;
    _userDataManager = userDataManager;
    _audioManager = audioManager;
}
void Hook::Inject(Engine::Di::Container& container) { container.Inject(*this, &Hook::Installer); }
void Hook::Initialize() {}
void Hook::ChangeArrowHead() {}
void Hook::EnableMagnetHook() {}
void Hook::DisableMagnetHook() {}
void Hook::Throw(Engine::Vector3, std::function<void(Hook*)>) {}
void Hook::Hooked() {}
void Hook::Pull() {}
void Hook::ThrowObstacle() {}
void Hook::Close() { IsAvailable = false; }
void Hook::Open() { IsAvailable = true; }
void Hook::VisitFields(Engine::FieldVisitor&) {}
void Hook::Update() {}
void Hook::Arrive() {}
}  // namespace Game::Hook
