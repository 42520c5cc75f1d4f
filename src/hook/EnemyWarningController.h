// EnemyWarningController.h -- the sign over an armed enemy that grows while the player idles, then fires.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"

namespace Engine {
class Camera;
class MeshRenderer;
class Node;
}  // namespace Engine
namespace Game::Controllers {
class PlayerController;
}
namespace Game::Enemy {
class ArmedEnemy;
}
namespace Game::Managers {
class LevelFireManager;
class LevelManager;
}  // namespace Game::Managers

namespace Game::UI::Models {

/// On an armed enemy's node. Initialize is called by the enemy when its wave starts. Once the player's
/// idle timer reaches WarningMessageStartTime the sign shows and its "_Scale" grows to 1 over
/// WarningMessageDuration; then the enemy asks the level's fire pacing to fire. The sign hides (and
/// its "_Scale" drops to 0) on the first frame the idle timer is below the start time again. When the
/// enemy dies the sign hides and this component switches itself off for good. The sign is shown and
/// hidden by enabling its renderer, so it may sit on this node or below it; `_warningSign`, when
/// authored, is the whole sign around that renderer (a badge with its "!"), shown and hidden with it and
/// turned to face the main camera while shown, so the "!" reads from any angle. The renderer's "_Scale"
/// is how full the sign is: a fill growing from the badge's centre until the shot.
class EnemyWarningController : public Engine::Component {
public:
    float WarningMessageStartTime = 3;
    float WarningMessageDuration = 3;

    /// Resolves the player, the level manager and the fire pacing from the play scene's container and
    /// takes the ArmedEnemy on this node; without one the sign hides and the component switches off.
    /// A second call (a later wave start) changes nothing.
    void Initialize();
    /// Asks LevelFireManager.Fire for this enemy.
    void Fire();

    bool WarningStarted() const { return _warningStarted; }
    bool IsInitialized() const { return _isInitialized; }

    /// "WarningMessageStartTime", "WarningMessageDuration", "_warningRenderer", "_warningSign".
    void VisitFields(Engine::FieldVisitor& visitor) override;

protected:
    /// Hides the sign as the enemy is built, so no frame shows it before the player has idled.
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void SetSignVisible(bool visible);
    void FaceCamera();
    /// Sign hidden, animation killed, component off: the enemy is gone.
    void StopForGood();
    void StartWarning();
    void ResetWarning();

    Engine::Weak<Game::Controllers::PlayerController> _playerController;
    Engine::Weak<Game::Managers::LevelManager> _levelManager;
    Engine::Weak<Game::Managers::LevelFireManager> _levelFireManager;
    Engine::Weak<Engine::Camera> _camera;
    Engine::MeshRenderer* _warningRenderer = nullptr;
    Engine::Node* _warningSign = nullptr;
    Engine::Weak<Game::Enemy::ArmedEnemy> _obstacle;
    Engine::Tween _warningAnim;
    Engine::Event::Id _deathSubscription = 0;
    Engine::Event::Id _waveSubscription = 0;
    bool _warningStarted = false;
    bool _isInitialized = false;
};

}  // namespace Game::UI::Models
