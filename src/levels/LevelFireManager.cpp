// LevelFireManager.cpp -- the firing permission.
#include "levels/LevelFireManager.h"

#include "engine/di/Container.h"
#include "engine/scene/FieldVisitor.h"
#include "levels/LevelManager.h"
#include "obstacles/ArmedEnemy.h"
#include "startup/BNUtils.h"

namespace Game::Managers {

// Rations firing through the CanFire flag. Injection hands over the level manager, Start opens the
// flag and reopens it whenever a stage starts, and Fire closes it before passing control to the
// enemy.
void LevelFireManager::Installer(LevelManager* levelManager) { _levelManager = levelManager; }

void LevelFireManager::Inject(Engine::Di::Container& container) {
    container.Inject(*this, &LevelFireManager::Installer);
}

void LevelFireManager::VisitFields(Engine::FieldVisitor& visitor) { visitor.Visit("BulletFired", BulletFired); }

void LevelFireManager::Start() {
    CanFire = true;
    // Without a level manager the permission is still granted above, but no stage start renews it.
    if (!_levelManager) return;
    Engine::Weak<LevelFireManager> self(this);
    _levelManager->OnStageStarted.Subscribe(
        [self] {
            if (LevelFireManager* manager = self.Get()) manager->CanFire = true;
        },
        this);
}

void LevelFireManager::Fire(Game::Enemy::ArmedEnemy* firedEnemy) {
    if (!CanFire || !firedEnemy) return;
    Helpers::BNUtils::Log(*this, "Fire!", &firedEnemy->GetNode());
    // Cleared before the enemy's sequence begins, so a request made during that call is already
    // turned away.
    CanFire = false;
    firedEnemy->Fire();
}

}  // namespace Game::Managers
