// WeaponBase.cpp -- the collaborators every weapon shares and the idle-timer reset of a shot.
#include "obstacles/WeaponBase.h"

#include "engine/di/Container.h"
#include "hook/HookBehaviour.h"
#include "hook/PlayerController.h"
#include "startup/GameInstaller.h"

namespace Game::Weapons {

// Finds the player and hook behaviour a weapon works with, and restarts the player's idle timer on
// a shot. OnEnable makes one attempt; Fire tries again while the player is missing.
void WeaponBase::Fire(float) {
    if (!_playerController) ResolveCollaborators();
    if (Game::Controllers::PlayerController* player = _playerController.Get()) player->PlayerIdleTimer = 0;
}

void WeaponBase::OnEnable() {
    if (_resolvedOnce) return;
    // Set whether or not the lookup succeeds, so later enables do not repeat it.
    _resolvedOnce = true;
    ResolveCollaborators();
}

void WeaponBase::ResolveCollaborators() {
    Engine::Di::Container* container = Game::Installers::GameInstaller::MainContainer;
    if (!container) return;
    if (!_playerController) _playerController = container->TryResolve<Game::Controllers::PlayerController>();
    if (!_hookBehaviour) _hookBehaviour = container->TryResolve<Game::Hook::HookBehaviour>();
}

}  // namespace Game::Weapons
