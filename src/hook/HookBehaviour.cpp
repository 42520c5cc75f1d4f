// HookBehaviour.cpp -- the rope count by level, the choice of a free hook and the swipe throw.
#include "hook/HookBehaviour.h"

#include "engine/di/Container.h"
#include "engine/scene/Fields.h"
#include "hook/ComboUI.h"
#include "hook/Hook.h"
#include "hook/HookController.h"
#include "hook/PlayerController.h"
#include "hook/SwipeController.h"
#include "levels/LevelManager.h"
#include "obstacles/ObstacleBase.h"
#include "startup/BNUtils.h"
#include "startup/ConstValues.h"
#include "startup/UserDataManager.h"

namespace Game::Hook {

using Game::Controllers::SwipeDirection;

namespace {
// The second and third rope's hooks in _hooks.
constexpr size_t DoubleRopeHook = 1;
constexpr size_t TripleRopeHook = 2;
}  // namespace

void HookBehaviour::Installer(HookController*, Game::Managers::LevelManager* levelManager,
                              Game::Controllers::PlayerController* playerController, Game::User::UserDataManager*,
                              Game::UI::Models::ComboUI* comboUi) {
    _playerController = playerController;
    _comboUi = comboUi;
    // A hook whose return ended after its wave completed stays unavailable through the run; without
    // this it would stay so for the rest of the level, and with one rope the next wave could not be played.
    if (levelManager)
        levelManager->OnStageStarted.Subscribe(
            [this] {
                for (Hook* hook : _hooks)
                    if (hook) hook->Reopen();
            },
            this);
}

void HookBehaviour::Inject(Engine::Di::Container& container) {
    // The hooks still fly in a scene without a combo badge or a player; each use checks.
    container.InjectAllowingMissing(*this, &HookBehaviour::Installer);
}

void HookBehaviour::Initialize() {
    for (Hook* hook : _hooks)
        if (hook) hook->Initialize();
}

void HookBehaviour::EnableDoubleRope() {
    if (DoubleRopeHook < _hooks.size() && _hooks[DoubleRopeHook]) _hooks[DoubleRopeHook]->Open();
}

void HookBehaviour::EnableTripleRope() {
    if (TripleRopeHook < _hooks.size() && _hooks[TripleRopeHook]) _hooks[TripleRopeHook]->Open();
}

void HookBehaviour::EnableMagnetHook() {
    for (Hook* hook : _hooks)
        if (hook) hook->EnableMagnetHook();
}

void HookBehaviour::DisableMagnetHook() {
    for (Hook* hook : _hooks)
        if (hook) hook->DisableMagnetHook();
}

void HookBehaviour::ChangeArrowHead() {
    for (Hook* hook : _hooks)
        if (hook) hook->ChangeArrowHead();
}

void HookBehaviour::Throw(Engine::Vector3 hitPoint, std::function<void(Hook*)> onHookComplete) {
    for (Hook* hook : _hooks)
        if (hook && hook->IsAvailable) {
            hook->Throw(hitPoint, std::move(onHookComplete));
            return;
        }
}

void HookBehaviour::Pull(Hook* hook) {
    if (hook) hook->Pull();
}

void HookBehaviour::ThrowObstacle(Hook* hook) {
    if (hook) hook->ThrowObstacle();
}

void HookBehaviour::SwipeEvent(const Game::Controllers::SwipeData& swipeData) {
    // By index and re-read: a flung obstacle lets go of its hook (Pull) inside GoCrashPoint.
    for (size_t i = 0; i < _hooks.size(); ++i) {
        Hook* hook = _hooks[i];
        Game::Obstacles::ObstacleBase* obstacle = hook ? hook->HookedObstacle : nullptr;
        if (!obstacle) continue;
        switch (swipeData.Direction) {
            case SwipeDirection::Up:
            case SwipeDirection::LeftUp:
            case SwipeDirection::RightUp:
                GoCrashPoint(obstacle->HookZ, 1, obstacle->HookZ * 0.2f, obstacle);
                break;
            case SwipeDirection::Down:
            case SwipeDirection::RightDown:
            case SwipeDirection::LeftDown:
                GoCrashPoint(0, -2, obstacle->HookZ, obstacle);
                break;
            case SwipeDirection::Left:
            case SwipeDirection::Right:
                GoCrashPoint(0, -2, 0, obstacle);
                break;
        }
    }
}

void HookBehaviour::GoCrashPoint(float, float y, float plusZ, Game::Obstacles::ObstacleBase* obstacleBase) {
    if (!obstacleBase) return;
    const Engine::Vector3 force{Game::Controllers::SwipeController::swipeDir.x * 10, y * 10, plusZ * 10};
    obstacleBase->Throw(force);
    if (_comboUi) _comboUi->StartCombo();
    if (obstacleBase->Hook) obstacleBase->Hook->ThrowObstacle();
    if (_playerController) _playerController->PullRopeAnimation(false);
}

int HookBehaviour::RopeCountForLevel(int levelId) {
    if (levelId >= ConstValues::TripleRopeLevel) return 3;
    if (levelId >= ConstValues::DoubleRopeLevel) return 2;
    return 1;
}

void HookBehaviour::VisitFields(Engine::FieldVisitor& visitor) { Engine::Fields::ReferenceList(visitor, "_hooks", _hooks); }

void HookBehaviour::Awake() {
    // The main hook is never closed; the others open with the level number.
    if (DoubleRopeHook < _hooks.size() && _hooks[DoubleRopeHook]) _hooks[DoubleRopeHook]->Close();
    if (TripleRopeHook < _hooks.size() && _hooks[TripleRopeHook]) _hooks[TripleRopeHook]->Close();
    const int ropes = RopeCountForLevel(Helpers::BNUtils::GetLevelId());
    if (ropes >= 2) EnableDoubleRope();
    if (ropes >= 3) EnableTripleRope();
}

}  // namespace Game::Hook
