// BossLevel.cpp -- the helicopter spawn cycle of a boss wave.
#include "levels/BossLevel.h"

#include <typeinfo>

#include "engine/di/Container.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Node.h"
#include "levels/LevelManager.h"
#include "levels/LevelWave.h"
#include "obstacles/Boss.h"
#include "obstacles/Helicopter.h"
#include "obstacles/HelicopterMissile.h"
#include "obstacles/LevelCopy.h"
#include "startup/BNCoroutine.h"
#include "startup/BNUtils.h"
#include "startup/GameInstaller.h"

namespace Game::LevelSystem {

using Game::Enemy::Boss;
using Game::Enemy::Helicopter;

// Keeps a boss wave supplied with helicopters. A death arrives in ObstacleDead, which looks for a
// living boss and starts a timer; when that runs out, its callback checks the state afresh and
// SpawnHeli copies the template, places the copy and adds it to the current wave's AllObstacles.
// FindBoss and HasCompanyAlive scan that same list, so a spawned helicopter counts as company and
// holds back the next one while it lives.
Boss* BossLevel::FindBoss() const {
    if (!CurrentWave) return nullptr;
    for (const auto& handle : CurrentWave->AllObstacles) {
        Game::Obstacles::ObstacleBase* obstacle = handle.Get();
        // typeid on the dereferenced pointer compares the run-time class, so an obstacle of a
        // class derived from Boss is passed over; the exact match is also what makes the
        // static_cast valid.
        if (obstacle && typeid(*obstacle) == typeid(Boss)) return static_cast<Boss*>(obstacle);
    }
    return nullptr;
}

bool BossLevel::HasCompanyAlive() const {
    if (!CurrentWave) return false;
    for (const auto& handle : CurrentWave->AllObstacles) {
        Game::Obstacles::ObstacleBase* obstacle = handle.Get();
        if (!obstacle || obstacle->IsDead) continue;
        const std::type_info& type = typeid(*obstacle);
        if (type == typeid(Boss) || type == typeid(Game::Obstacles::HelicopterMissile)) continue;
        return true;
    }
    return false;
}

void BossLevel::ObstacleDead() {
    Level::ObstacleDead();
    Boss* boss = FindBoss();
    if (!boss || boss->IsDead) return;
    Engine::Weak<BossLevel> self(this);
    Engine::Weak<Boss> watched(boss);
    // Deaths in quick succession each start their own timer. The first callback to spawn puts a
    // living helicopter in the wave, and the later ones then find company and stop.
    Helpers::CoroutineUtils::BNCoroutine::Instance().Timer(SpawnDelay, [self, watched] {
        BossLevel* level = self.Get();
        Boss* living = watched.Get();
        if (!level || !living || living->IsDead || level->HasCompanyAlive()) return;
        level->SpawnHeli();
    });
}

Helicopter* BossLevel::SpawnHeli() {
    if (!_helicopterTemplate || !CurrentWave || _heliSpawnPoints.empty()) return nullptr;
    // With three spawn points, three draws use each once and the fourth starts from a full copy
    // again.
    if (_tempSpawnPoints.empty()) _tempSpawnPoints = _heliSpawnPoints;
    const std::optional<Engine::Node*> point = Helpers::BNUtils::RandomRemoveElement(_tempSpawnPoints);
    if (!point || !*point) return nullptr;
    Game::Managers::LevelManager* levelManager = nullptr;
    if (Engine::Di::Container* container = Game::Installers::GameInstaller::MainContainer)
        levelManager = container->TryResolve<Game::Managers::LevelManager>();
    Engine::Node* node = Game::Obstacles::LevelCopy::Make(_helicopterTemplate->GetNode(), levelManager,
                                                          "BossLevel on '" + GetNode().Path() + "'");
    if (!node) return nullptr;
    // The copy belongs to this level even where another level is current in the manager.
    if (node->Parent() != &GetNode()) node->SetParent(&GetNode(), true);
    node->SetPosition((*point)->Position());
    node->SetRotation((*point)->Rotation());
    node->SetLocalScale((*point)->LocalScale());
    // The number is the list's size before the copy is added: with four obstacles listed, the name
    // is "Helicopter_4".
    node->SetName("Helicopter_" + std::to_string(CurrentWave->AllObstacles.size()));
    auto* helicopter = node->GetComponent<Helicopter>();
    helicopter->HookZ = HelicopterHookZ;
    CurrentWave->AllObstacles.emplace_back(helicopter);
    helicopter->Initialize();
    helicopter->WaveStart();
    return helicopter;
}

void BossLevel::VisitFields(Engine::FieldVisitor& visitor) {
    Level::VisitFields(visitor);
    Engine::Fields::ReferenceList(visitor, "_heliSpawnPoints", _heliSpawnPoints);
    Engine::Fields::Reference(visitor, "_helicopterTemplate", _helicopterTemplate);
}

}  // namespace Game::LevelSystem
