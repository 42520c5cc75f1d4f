// PlayerController.h -- the player's health, death and revival, the hand's animations and the idle timer.
#pragma once

#include "engine/core/Event.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"

namespace Engine {
class Animator;
}
namespace Game::Hook {
class HookController;
}
namespace Game::Managers {
class LevelManager;
}

namespace Game::Controllers {

class PlayerCameraController;

/// On the player's rig node, beside PlayerCameraController. Injected through Initialize (the container
/// calls it like an Installer). The idle timer runs while a wave is in play and no obstacle is held;
/// the enemies' fire warnings read it.
class PlayerController : public Engine::Component {
public:
    static constexpr float ReviveHealth = 100;

    static constexpr const char* ShootAnim = "shoot";
    static constexpr const char* PullAnim = "pull";
    static constexpr const char* IdleAnim = "idle";
    static constexpr const char* HoldAnim = "hold";
    static constexpr const char* MarketPose = "market_pose";
    static constexpr const char* RunAnim = "run";
    static constexpr const char* DeadAnim = "dead";

    /// Raised with the new health by every change.
    Engine::BasicEvent<float> OnPlayerHealthChanged;
    /// Raised with the damage after a hit that lowered the health of a living player (the lethal one
    /// too, after IsDead is set), so the display can flash; heals and ignored hits raise nothing.
    Engine::BasicEvent<float> OnPlayerHit;
    /// Authored starting value; never below 0.
    float Health = 100;
    bool IsDead = false;
    float PlayerIdleTimer = 0;
    bool _trackPlayerIdleTime = false;

    void Initialize(Game::Hook::HookController* hookController, Game::Managers::LevelManager* levelManager,
                    PlayerCameraController* playerCameraController);
    void Inject(Engine::Di::Container& container) override;

    /// Each takes `reset`: true clears all six triggers first.
    void ThrowAnimation(bool reset);
    void PullRopeAnimation(bool reset);
    void HandIdleAnimation(bool reset);
    void HoldAnimation(bool reset);
    void MarketPoseAnim(bool reset);
    void RunAnimation(bool reset);
    /// Clears "run", "market_pose", "hold", "idle", "pull", "shoot", in that order.
    void ResetAllTriggers();

    /// A hit by an enemy weapon; at zero health the player dies and the level fails. Ignored while dead.
    /// A hit that hurts is felt: a medium haptic pulse (heavy for the lethal one), a camera kick while
    /// alive, then OnPlayerHit.
    void Kill(float damage);
    void SetHealth(float value);
    /// Full health and alive again.
    void Revive();
    /// What a full health bar stands for: the authored starting health, or the revive health when that
    /// is more, so a bar never shows more than full.
    float FullHealth() const;

    /// "Health", "_animator".
    void VisitFields(Engine::FieldVisitor& visitor) override;

protected:
    void Awake() override;
    void Update() override;

private:
    void SetAnimation(const char* trigger, bool reset);
    void StopIdleTimer();
    void FeelHit(float damage);
    /// The level has ended (completed or failed, until a revive or a new start).
    bool IsLevelOver() const;

    Game::Hook::HookController* _hookController = nullptr;
    Game::Managers::LevelManager* _levelManager = nullptr;
    PlayerCameraController* _playerCameraController = nullptr;
    Engine::Animator* _animator = nullptr;
    Engine::Vector3 _startPosition;
    float _startHealth = ReviveHealth;
};

}  // namespace Game::Controllers
