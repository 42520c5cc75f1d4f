// ObstacleFixture.h -- a headless level of one wave with a level manager bound in the play container.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/di/Container.h"
#include "engine/log/Log.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"
#include "levels/Level.h"
#include "levels/LevelManager.h"
#include "levels/LevelWave.h"
#include "obstacles/ObstacleBase.h"
#include "startup/GameInstaller.h"

namespace Testing {

/// Counts the deaths the level manager passes on (it does so while the level is not over).
class RecordingLevel : public Game::LevelSystem::Level {
public:
    int ObstacleDeaths = 0;
    void ObstacleDead() override { ++ObstacleDeaths; }
};

/// LevelManager -> Level -> Wave, the manager bound as the play scene's container would bind it.
/// Obstacles added with AddObstacle sit under the wave, are listed in its AllObstacles and are
/// initialised. Frames are 1/60 s. A living must-die `anchor` far away holds the wave open, so no
/// wave completion (and its Disable) runs behind a test's back.
class ObstacleFixture : public ::testing::Test {
protected:
    static constexpr float FrameTime = 1.0f / 60;

    ObstacleFixture() {
        Engine::Log::SetEcho(false);
        Engine::Node* managerNode = world.ActiveScene().CreateNode("LevelManager");
        levelManager = managerNode->AddComponent<Game::Managers::LevelManager>();
        level = world.ActiveScene().CreateNode("Level", managerNode)->AddComponent<RecordingLevel>();
        wave = world.ActiveScene().CreateNode("Wave", &level->GetNode())->AddComponent<Game::LevelSystem::LevelWave>();
        level->CurrentWave = wave;
        levelManager->CurrentLevel = level;
        container.BindInstance<Game::Managers::LevelManager>(levelManager);
        Game::Installers::GameInstaller::MainContainer = &container;
        anchor = AddObstacle("Anchor", {1000, 0, 0});
    }
    ~ObstacleFixture() override { Game::Installers::GameInstaller::MainContainer = nullptr; }

    template <class T = Game::Obstacles::ObstacleBase>
    T* AddObstacle(const std::string& name, const Engine::Vector3& position = {}, bool mustDead = true) {
        Engine::Node* node = world.ActiveScene().CreateNode(name, &wave->GetNode());
        node->SetPosition(position);
        T* obstacle = node->AddComponent<T>();
        obstacle->MustDead = mustDead;
        wave->AllObstacles.emplace_back(obstacle);
        obstacle->Initialize();
        return obstacle;
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) world.Frame(FrameTime);
    }
    /// Whole frames covering `seconds` (one more when they do not divide evenly).
    void Seconds(float seconds) { Frames(static_cast<int>(std::ceil(seconds / FrameTime - 1e-3f))); }

    Engine::World world;
    Engine::Di::Container container;
    Game::Managers::LevelManager* levelManager = nullptr;
    RecordingLevel* level = nullptr;
    Game::LevelSystem::LevelWave* wave = nullptr;
    Game::Obstacles::ObstacleBase* anchor = nullptr;
};

}  // namespace Testing
