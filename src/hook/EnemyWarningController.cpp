// EnemyWarningController.cpp -- the idle-driven warning sign and its request to fire.
#include "hook/EnemyWarningController.h"

#include "engine/di/Container.h"
#include "engine/log/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Node.h"
#include "engine/tween/Tweens.h"
#include "hook/PlayerController.h"
#include "levels/LevelFireManager.h"
#include "levels/LevelManager.h"
#include "obstacles/ArmedEnemy.h"
#include "startup/GameInstaller.h"

namespace Game::UI::Models {

// Turns the player's idle time into a growing warning sign and then a request to shoot. Initialize
// looks up its collaborators and subscribes to the enemy's death and the stage start; until it has
// succeeded, Update does nothing. Update then compares the idle timer with the start time and
// calls StartWarning or ResetWarning, with _warningStarted keeping a running warning from starting
// again. The tween's completion leads to Fire, while a death, seen by the event or by Update, ends
// in StopForGood.
void EnemyWarningController::Initialize() {
    if (_isInitialized) return;
    if (Engine::Di::Container* container = Game::Installers::GameInstaller::MainContainer) {
        _playerController = container->TryResolve<Game::Controllers::PlayerController>();
        _levelManager = container->TryResolve<Game::Managers::LevelManager>();
        _levelFireManager = container->TryResolve<Game::Managers::LevelFireManager>();
        _camera = container->TryResolve<Engine::Camera>();
    }
    Game::Enemy::ArmedEnemy* enemy = GetNode().GetComponent<Game::Enemy::ArmedEnemy>();
    _obstacle = enemy;
    if (!enemy) {
        SetSignVisible(false);
        SetEnabled(false);
        return;
    }
    // The callbacks hold a weak reference, so an event raised after this component is gone finds
    // null and does nothing.
    const Engine::Weak<EnemyWarningController> self(this);
    _deathSubscription = enemy->OnObstacleDead.Subscribe(
        [self] {
            if (EnemyWarningController* warning = self.Get()) warning->StopForGood();
        },
        this);
    SetSignVisible(false);
    // A new stage clears the flag, so a player still idle past the start time gets a fresh warning
    // on the next Update.
    if (Game::Managers::LevelManager* levelManager = _levelManager.Get())
        _waveSubscription = levelManager->OnStageStarted.Subscribe(
            [self] {
                if (EnemyWarningController* warning = self.Get()) {
                    warning->_warningStarted = false;
                    warning->_warningAnim.Kill();
                }
            },
            this);
    // Set last, so the early return for a node without an ArmedEnemy leaves it false.
    _isInitialized = true;
}

void EnemyWarningController::Fire() {
    Game::Managers::LevelFireManager* fireManager = _levelFireManager.Get();
    Game::Enemy::ArmedEnemy* enemy = _obstacle.Get();
    if (fireManager && enemy) fireManager->Fire(enemy);
}

void EnemyWarningController::Awake() {
    // Hiding a sign that holds the enemy would hide the enemy too.
    for (const Engine::Node* node = &GetNode(); node && _warningSign; node = node->Parent())
        if (node == _warningSign) {
            Engine::Log::Error("EnemyWarningController on '" + GetNode().Path() +
                               "': _warningSign must lie below the enemy, not hold it; the sign is ignored");
            // Clearing the pointer also ends the loop, whose condition tests it; the walk starts
            // at this node, so a sign that is this very node is refused too.
            _warningSign = nullptr;
        }
    SetSignVisible(false);
}

void EnemyWarningController::Update() {
    if (!_isInitialized) return;
    const Game::Enemy::ArmedEnemy* enemy = _obstacle.Get();
    if (!enemy || enemy->IsDead) {
        StopForGood();
        return;
    }
    const Game::Controllers::PlayerController* player = _playerController.Get();
    // A missing player counts as no idle time, which with a positive start time keeps the sign
    // hidden.
    const float idle = player ? player->PlayerIdleTimer : 0;
    // With the defaults of 3 and 3, an idle timer of 3 starts the warning and the shot is
    // requested about 3 seconds later, while 2.9 resets it. Once started and still idle, neither
    // branch runs, so the warning does not repeat within a stage until the timer drops.
    if (idle >= WarningMessageStartTime && !_warningStarted) StartWarning();
    else if (idle < WarningMessageStartTime) ResetWarning();
    if (_warningStarted) FaceCamera();
}

void EnemyWarningController::FaceCamera() {
    const Engine::Camera* camera = _camera.Get();
    if (_warningSign && camera) _warningSign->LookAt(camera->GetNode().Position());
}

void EnemyWarningController::StartWarning() {
    _warningStarted = true;
    SetSignVisible(true);
    // Without a sign to grow the warning still takes its time before the enemy asks to fire.
    const Engine::Weak<Engine::MeshRenderer> sign(_warningRenderer);
    const Engine::Weak<EnemyWarningController> self(this);
    _warningAnim = Engine::Tweens::To(
        [sign] { return sign ? sign->GetMaterial().GetFloat(Engine::Material::Scale) : 0.0f; },
        [sign](float value) {
            if (sign) sign->GetMaterial().SetFloat(Engine::Material::Scale, value);
        },
        1.0f, WarningMessageDuration);
    _warningAnim.SetLink(*this).OnComplete([self] {
        EnemyWarningController* warning = self.Get();
        // The component may have been switched off or the enemy killed while the sign grew, so
        // both are checked again before firing.
        if (!warning || !warning->Enabled()) return;
        const Game::Enemy::ArmedEnemy* enemy = warning->_obstacle.Get();
        if (enemy && !enemy->IsDead) warning->Fire();
    });
}

void EnemyWarningController::ResetWarning() {
    _warningStarted = false;
    _warningAnim.Kill();
    SetSignVisible(false);
    // The tween takes its start value from the material, so zeroing it here makes the next warning
    // grow from empty.
    if (_warningRenderer) _warningRenderer->GetMaterial().SetFloat(Engine::Material::Scale, 0);
}

void EnemyWarningController::StopForGood() {
    _warningAnim.Kill();
    SetSignVisible(false);
    SetEnabled(false);
}

void EnemyWarningController::SetSignVisible(bool visible) {
    if (_warningRenderer) _warningRenderer->SetEnabled(visible);
    // Checked first: the hidden sign is asked to hide on every calm frame.
    if (_warningSign && _warningSign->ActiveSelf() != visible) _warningSign->SetActive(visible);
}

void EnemyWarningController::OnDestroy() {
    _warningAnim.Kill();
    // The level manager may outlive this enemy (a run-time bullet, a destroyed wave): leave no slot behind.
    if (Game::Managers::LevelManager* levelManager = _levelManager.Get(); levelManager && _waveSubscription)
        levelManager->OnStageStarted.Unsubscribe(_waveSubscription);
    // A destroyed enemy resolves to null and an id of 0 means nothing was subscribed; either way
    // the call is skipped.
    if (Game::Enemy::ArmedEnemy* enemy = _obstacle.Get(); enemy && _deathSubscription)
        enemy->OnObstacleDead.Unsubscribe(_deathSubscription);
}

void EnemyWarningController::VisitFields(Engine::FieldVisitor& visitor) {
    visitor.Visit("WarningMessageStartTime", WarningMessageStartTime);
    visitor.Visit("WarningMessageDuration", WarningMessageDuration);
    Engine::Fields::Reference(visitor, "_warningRenderer", _warningRenderer);
    Engine::Fields::Reference(visitor, "_warningSign", _warningSign);
}

}  // namespace Game::UI::Models
