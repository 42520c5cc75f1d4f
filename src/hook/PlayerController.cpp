// PlayerController.cpp -- health and death, the hand's triggers, and the idle timer's switches.
#include "hook/PlayerController.h"

#include <algorithm>

#include "engine/animation/Animator.h"
#include "engine/di/Container.h"
#include "engine/platform/Haptics.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"
#include "hook/HookController.h"
#include "hook/PlayerCameraController.h"
#include "levels/LevelManager.h"

namespace Game::Controllers {

// Ties the rig's health, hand animation triggers and idle timer to level and hook events.
// Initialize stores the injected collaborators, each of which may be null, and subscribes the
// handlers that switch the timer; Update only adds to it. Damage enters through Kill, which lowers
// Health by way of SetHealth and, on the lethal hit, sets IsDead, fails the level and starts the
// dead pose. Until Revive clears IsDead, further hits do nothing.
void PlayerController::Initialize(Game::Hook::HookController* hookController, Game::Managers::LevelManager* levelManager,
                                  PlayerCameraController* playerCameraController) {
    _hookController = hookController;
    _levelManager = levelManager;
    _playerCameraController = playerCameraController;
    _startPosition = GetNode().Position();

    // Every handler is owned by this component: the lists belong to objects that may outlive it.
    if (_levelManager) {
        // _startPosition is where the rig stood at injection, so this undoes later moves of the
        // rig.
        _levelManager->OnLevelInitialized.Subscribe([this] { GetNode().SetPosition(_startPosition); }, this);
        _levelManager->OnLevelFailed.Subscribe([this] { StopIdleTimer(); }, this);
        _levelManager->OnStageStarted.Subscribe(
            [this] {
                _trackPlayerIdleTime = true;
                PlayerIdleTimer = 0;
            },
            this);
        _levelManager->OnStageCompleted.Subscribe([this] { StopIdleTimer(); }, this);
    }
    if (_hookController) {
        _hookController->OnObstacleHooked.Subscribe(
            [this] {
                if (IsLevelOver()) return;
                // Zeroed at the hook, so the release below resumes from 0: 4 s idle, 3 s holding
                // and 2 s more read as 2.
                PlayerIdleTimer = 0;
                _trackPlayerIdleTime = false;
            },
            this);
        _hookController->OnHookReleased.Subscribe(
            [this] {
                // Without the check, an obstacle let go after the end would restart the timer that
                // StopIdleTimer stopped. With no level manager the level never counts as over.
                if (!IsLevelOver()) _trackPlayerIdleTime = true;
            },
            this);
    }
}

void PlayerController::Inject(Engine::Di::Container& container) {
    // The rig also stands in scenes without a level or hooks (the market preview); each use checks.
    container.InjectAllowingMissing(*this, &PlayerController::Initialize);
}

void PlayerController::ThrowAnimation(bool reset) { SetAnimation(ShootAnim, reset); }
void PlayerController::PullRopeAnimation(bool reset) { SetAnimation(PullAnim, reset); }
void PlayerController::HandIdleAnimation(bool reset) { SetAnimation(IdleAnim, reset); }
void PlayerController::HoldAnimation(bool reset) { SetAnimation(HoldAnim, reset); }
void PlayerController::MarketPoseAnim(bool reset) { SetAnimation(MarketPose, reset); }
void PlayerController::RunAnimation(bool reset) { SetAnimation(RunAnim, reset); }

void PlayerController::ResetAllTriggers() {
    if (!_animator) return;
    for (const char* trigger : {RunAnim, MarketPose, HoldAnim, IdleAnim, PullAnim, ShootAnim})
        _animator->ResetTrigger(trigger);
}

void PlayerController::Kill(float damage) {
    if (IsDead) return;
    // Kept so that zero or negative damage, which does not lower Health, is not felt as a hit.
    const float before = Health;
    SetHealth(Health - damage);
    if (Health > 0) {
        if (Health < before) FeelHit(damage);
        return;
    }
    // Set before LevelFailed and FeelHit, so a Kill made from inside either returns at once and
    // FeelHit picks the heavy pulse without a kick. SetHealth has already raised its event by now,
    // with IsDead still false.
    IsDead = true;
    ResetAllTriggers();
    if (_levelManager) _levelManager->LevelFailed();
    if (_animator) _animator->SetTrigger(DeadAnim);
    if (_playerCameraController) _playerCameraController->Kill();
    if (Health < before) FeelHit(damage);
}

void PlayerController::FeelHit(float damage) {
    Engine::Haptics::Play(IsDead ? Engine::HapticPulse::Heavy : Engine::HapticPulse::Medium);
    // The dead pose takes the camera over, so only a hit the player survives kicks it.
    if (!IsDead && _playerCameraController) _playerCameraController->Kick();
    // Passes on the damage as dealt, not the health lost: a hit of 50 at health 30 reports 50.
    OnPlayerHit.Invoke(damage);
}

// Leaves IsDead alone: setting 0 here does not kill, and raising health does not revive.
void PlayerController::SetHealth(float value) {
    Health = std::max(value, 0.0f);
    OnPlayerHealthChanged.Invoke(Health);
}

void PlayerController::Revive() {
    SetHealth(ReviveHealth);
    IsDead = false;
}

// An authored 60 gives 100, an authored 150 gives 150.
float PlayerController::FullHealth() const { return std::max(_startHealth, ReviveHealth); }

void PlayerController::VisitFields(Engine::FieldVisitor& visitor) {
    visitor.Visit("Health", Health);
    Engine::Fields::Reference(visitor, "_animator", _animator);
}

void PlayerController::Awake() { _startHealth = Health; }

void PlayerController::Update() {
    if (_trackPlayerIdleTime) PlayerIdleTimer += GetWorld().GetTime().DeltaTime();
}

void PlayerController::SetAnimation(const char* trigger, bool reset) {
    // Must precede SetTrigger, or it would clear the trigger just set.
    if (reset) ResetAllTriggers();
    if (_animator) _animator->SetTrigger(trigger);
}

void PlayerController::StopIdleTimer() {
    _trackPlayerIdleTime = false;
    PlayerIdleTimer = 0;
}

bool PlayerController::IsLevelOver() const { return _levelManager && _levelManager->IsLevelCompleted; }

}  // namespace Game::Controllers
