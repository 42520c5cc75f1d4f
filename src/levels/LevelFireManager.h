// LevelFireManager.h -- the level's single firing permission, passed from armed enemy to armed enemy.
#pragma once

#include "engine/scene/Component.h"

namespace Game::Enemy {
class ArmedEnemy;
}

namespace Game::Managers {

class LevelManager;

/// At most one armed enemy is in its firing sequence at a time: Fire gives the permission to the
/// first asker and drops the others. The permission is freed at the first frame, at every wave start,
/// when a rifle shot leaves the barrel and when the player hooks an obstacle that is held.
class LevelFireManager : public Engine::Component {
public:
    bool CanFire = false;
    /// While true the level manager does not move on to the next wave. Authored; nothing sets it.
    bool BulletFired = false;

    void Installer(LevelManager* levelManager);
    void Inject(Engine::Di::Container& container) override;

    /// Logs "Fire!", takes the permission and starts the enemy's firing sequence; nothing when taken.
    void Fire(Game::Enemy::ArmedEnemy* firedEnemy);

    /// "BulletFired".
    void VisitFields(Engine::FieldVisitor& visitor) override;

protected:
    void Start() override;

private:
    LevelManager* _levelManager = nullptr;
};

}  // namespace Game::Managers
