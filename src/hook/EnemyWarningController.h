// EnemyWarningController.h -- the sign over an armed enemy that grows while the player idles, then fires.
#pragma once

#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"

namespace Engine {
class MeshRenderer;
}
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
/// WarningMessageDuration; then the enemy asks the level's fire pacing to fire.
class EnemyWarningController : public Engine::Component {
public:
    float WarningMessageStartTime = 3;
    float WarningMessageDuration = 3;

    void Initialize();
    /// Asks LevelFireManager.Fire for this enemy.
    void Fire();

    bool WarningStarted() const { return _warningStarted; }

    /// "WarningMessageStartTime", "WarningMessageDuration", "_warningRenderer".
    void VisitFields(Engine::FieldVisitor& visitor) override;

protected:
    void Start() override;
    void Update() override;

private:
    Game::Controllers::PlayerController* _playerController = nullptr;
    Game::Managers::LevelManager* _levelManager = nullptr;
    Game::Managers::LevelFireManager* _levelFireManager = nullptr;
    Engine::MeshRenderer* _warningRenderer = nullptr;
    Game::Enemy::ArmedEnemy* _obstacle = nullptr;
    Engine::Tween _warningAnim;
    bool _warningStarted = false;
    bool _isInitialized = false;
};

}  // namespace Game::UI::Models
