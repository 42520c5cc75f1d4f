// LevelWave.cpp -- a wave's obstacles, its start and completion, and the travel to the next position.
#include "levels/LevelWave.h"

#include <string>

#include "engine/di/Container.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/tween/NodeTweens.h"
#include "hook/EnemyWarningController.h"
#include "hook/HookBehaviour.h"
#include "hook/PlayerCameraController.h"
#include "hook/PlayerController.h"
#include "hook/SimplePath.h"
#include "levels/ActiveComponents.h"
#include "levels/Level.h"
#include "levels/LevelManager.h"
#include "market/MarketController.h"
#include "startup/BNCoroutine.h"
#include "startup/BNUtils.h"
#include "startup/GameInstaller.h"

namespace Game::LevelSystem {

using Game::Obstacles::ObstacleBase;

void LevelWave::Initialize() {
    Engine::Di::Container* container = Installers::GameInstaller::MainContainer;
    _levelManager = container ? container->TryResolve<Managers::LevelManager>() : nullptr;
    // The level is always built under its manager, which finds it even before the scene binds it.
    if (!_levelManager) _levelManager = GetNode().GetComponentInParent<Managers::LevelManager>(true);
    if (container) {
        _playerCameraController = container->TryResolve<Controllers::PlayerCameraController>();
        _playerController = container->TryResolve<Controllers::PlayerController>();
        _hookBehaviour = container->TryResolve<Hook::HookBehaviour>();
    }

    std::vector<ObstacleBase*> found;
    CollectActiveComponents(GetNode(), found);
    AllObstacles.clear();
    AllObstacles.reserve(found.size());
    for (ObstacleBase* obstacle : found) AllObstacles.emplace_back(obstacle);
    for (ObstacleBase* obstacle : found) obstacle->Initialize();
    // An armed enemy's warning is set up with the level rather than when its wave starts (which only finds
    // it ready), so a wave's start subscribes and allocates nothing for it. Only where the warning can
    // find the manager already: it subscribes to the manager's wave starts.
    if (container && container->TryResolve<Managers::LevelManager>())
        for (ObstacleBase* obstacle : found)
            if (auto* warning = obstacle->GetNode().GetComponent<UI::Models::EnemyWarningController>())
                warning->Initialize();
    if (WaveId != FirstWaveId) HideUntilStart();
    std::vector<Game::Obstacles::Building*> buildings;
    CollectActiveComponents(GetNode(), buildings);
    Buildings.clear();
    for (Game::Obstacles::Building* building : buildings) Buildings.emplace_back(building);
}

void LevelWave::HideUntilStart() {
    // What Disable hides after the wave is hidden before it too: nobody the player cannot hook yet
    // stands in the street to catch a tap. Scenery-like props stay; WaveStart shows the rest.
    for (const Engine::Weak<ObstacleBase>& entry : AllObstacles) {
        ObstacleBase* obstacle = entry.Get();
        if (obstacle && (obstacle->MustDead || obstacle->Family() == Game::Obstacles::ObstacleFamily::Hostage))
            obstacle->GetNode().SetActive(false);
    }
}

void LevelWave::PrepareWave() {
    if (IsWaveStarted) return;
    // By index: an obstacle waking up may append to the list.
    for (size_t i = 0; i < AllObstacles.size(); ++i)
        if (ObstacleBase* obstacle = AllObstacles[i].Get()) obstacle->WaveStart();
}

void LevelWave::StartWave() {
    if (IsWaveStarted) return;
    Helpers::BNUtils::Log(*this, "Stage Started!", this);
    IsWaveStarted = true;
    if (_levelManager) _levelManager->StageStartEvent();
    if (Hook::HookBehaviour* hooks = _hookBehaviour.Get()) hooks->IsAvailable = true;
    if (_levelManager) _levelManager->OnStageStarted.Invoke();
    // Its must-die obstacles may all be dead already (a body flung in the wave before crashed into them):
    // no death would ever be reported again, so the wave is counted now and completes as usual.
    if (_levelManager && HasMustDeadObstacles() && !HasActiveObstacles()) _levelManager->ObstacleDead();
}

bool LevelWave::HasMustDeadObstacles() const {
    for (const Engine::Weak<ObstacleBase>& entry : AllObstacles)
        if (ObstacleBase* obstacle = entry.Get(); obstacle && obstacle->MustDead) return true;
    return false;
}

void LevelWave::Complete() {
    if (WaveCompleted) return;
    Helpers::BNUtils::Log(*this, "Stage Completed!", this);
    if (_levelManager) _levelManager->StageCompleteEvent();
    WaveCompleted = true;
    if (Hook::HookBehaviour* hooks = _hookBehaviour.Get()) hooks->IsAvailable = false;
    if (_levelManager) _levelManager->OnStageCompleted.Invoke();

    // The host outlives the scene: the wave may be gone when this runs.
    Engine::Weak<LevelWave> self(this);
    Helpers::CoroutineUtils::BNCoroutine::Instance().Timer(LeaveDelay, [self] {
        if (LevelWave* wave = self.Get()) wave->Leave();
    });
}

std::vector<ObstacleBase*> LevelWave::GetActiveObstacles() const {
    std::vector<ObstacleBase*> active;
    for (const Engine::Weak<ObstacleBase>& entry : AllObstacles)
        if (ObstacleBase* obstacle = entry.Get(); obstacle && !obstacle->IsDead && obstacle->MustDead)
            active.push_back(obstacle);
    return active;
}

bool LevelWave::HasActiveObstacles() const {
    for (const Engine::Weak<ObstacleBase>& entry : AllObstacles)
        if (ObstacleBase* obstacle = entry.Get(); obstacle && !obstacle->IsDead && obstacle->MustDead) return true;
    return false;
}

void LevelWave::VisitFields(Engine::FieldVisitor& visitor) {
    visitor.Visit("WaveId", WaveId);
    visitor.Visit("RunToNextWave", RunToNextWave);
    Engine::Fields::Reference(visitor, "RunPath", RunPath);
    visitor.Visit("GoToMarket", GoToMarket);
    Engine::Fields::Reference(visitor, "MarketPath", MarketPath);
    Engine::Fields::Reference(visitor, "JumpPoint", JumpPoint);
    Engine::Fields::Reference(visitor, "JumpEndPoint", JumpEndPoint);
}

void LevelWave::Leave() {
    for (size_t i = 0; i < AllObstacles.size(); ++i)
        if (ObstacleBase* obstacle = AllObstacles[i].Get()) obstacle->Disable();

    Game::Models::SimplePath* path = nullptr;
    float speed = 0;
    const bool toMarket = !RunToNextWave && GoToMarket;
    if (RunToNextWave) {
        path = RunPath;
        speed = RunSpeed;
    } else if (GoToMarket) {
        path = MarketPath;
        speed = MarketSpeed;
    } else {
        if (_levelManager) _levelManager->NextStage();
        return;
    }

    // A route without points could never arrive: say so and go on as if it had been walked.
    if (!path || path->GetNode().ChildCount() == 0) {
        const char* field = toMarket ? "MarketPath" : "RunPath";
        Helpers::BNUtils::Log(*this, GetNode().Name() + ": " + field + " has no points; skipping the walk", this);
        Arrive(toMarket);
        return;
    }

    Engine::Node* traveller = Traveller(*path);
    if (!traveller) {
        Arrive(toMarket);
        return;
    }
    if (Controllers::PlayerCameraController* camera = _playerCameraController.Get()) camera->StopLook(0);
    Engine::Weak<LevelWave> self(this);
    Engine::DOPath(*traveller, path->GetPoints(), path->GetLength() / speed, Engine::PathType::Linear, 10)
        .SetEase(Engine::Ease::Linear)
        .SetDelay(TravelStartDelay)
        .SetLookAt(TravelLookAhead)
        .SetLink(*this)
        .OnStart([self] {
            LevelWave* wave = self.Get();
            if (Controllers::PlayerController* player = wave ? wave->_playerController.Get() : nullptr)
                player->RunAnimation(true);
        })
        .OnComplete([self, toMarket] {
            if (LevelWave* wave = self.Get()) wave->Arrive(toMarket);
        });
}

Engine::Node* LevelWave::Traveller(const Game::Models::SimplePath& path) {
    if (Controllers::PlayerCameraController* camera = _playerCameraController.Get()) return &camera->GetNode();
    // A scene without the player rig (tests, tools) still plays through: a stand-in walks the same route
    // with the same timing. It starts where the first route begins and stays with the level.
    Level* level = GetNode().GetComponentInParent<Level>(true);
    Engine::Node& home = level ? level->GetNode() : GetNode();
    if (Engine::Node* existing = home.Find(StandInName)) return existing;
    Engine::Node* standIn = GetScene() ? GetScene()->CreateNode(StandInName, &home) : nullptr;
    if (standIn) standIn->SetPosition(path.GetNode().Child(0)->Position());
    return standIn;
}

void LevelWave::Arrive(bool atMarket) {
    if (Controllers::PlayerController* player = _playerController.Get()) player->HandIdleAnimation(true);
    if (atMarket) {
        Engine::Di::Container* container = Installers::GameInstaller::MainContainer;
        if (auto* market = container ? container->TryResolve<Controllers::MarketController>() : nullptr)
            market->OpenMarket();
        return;
    }
    if (Controllers::PlayerCameraController* camera = _playerCameraController.Get()) camera->StopLook(0);
    if (_levelManager) _levelManager->NextStage();
}

}  // namespace Game::LevelSystem
