// GroundFixture.h -- the prop level with the shipped ground characters placed in its wave, and routes.
#pragma once

#include <string>
#include <vector>

#include "engine/animation/ActiveRagdoll.h"
#include "hook/SimplePath.h"
#include "levels/LevelWave.h"
#include "obstacles/PropFixture.h"

namespace Testing {

class GroundFixture : public PropFixture {
protected:
    /// The prefab `prefab` (e.g. "hostages/HostageWoman") at `position` under `parent` (the wave by
    /// default), listed in the wave and initialised as the wave does it at level build.
    template <class T>
    T* AddCharacter(const std::string& prefab, const std::string& name, const Engine::Vector3& position,
                    const nlohmann::json& overrides = nlohmann::json::object(),
                    Game::LevelSystem::LevelWave* in = nullptr) {
        nlohmann::json data = {{"prefab", prefab}, {"name", name}};
        if (!overrides.empty()) data["overrides"] = overrides;
        std::string error;
        std::unique_ptr<Engine::Node> built = loader.BuildNodeFromJson(data, name, error);
        EXPECT_TRUE(built) << error;
        if (!built) return nullptr;
        built->SetPosition(position);
        Game::LevelSystem::LevelWave* target = in ? in : wave;
        Engine::Node* node = target->GetNode().AddChild(std::move(built));
        auto* obstacle = node->GetComponent<T>();
        EXPECT_TRUE(obstacle) << prefab;
        if (!obstacle) return nullptr;
        target->AllObstacles.emplace_back(obstacle);
        obstacle->Initialize();
        return obstacle;
    }

    /// A SimplePath through `points` under `parent`.
    Game::Models::SimplePath* Route(const std::vector<Engine::Vector3>& points, Engine::Node* parent = nullptr) {
        Engine::Node* node = world.ActiveScene().CreateNode("Route", parent ? parent : &wave->GetNode());
        for (size_t i = 0; i < points.size(); ++i)
            world.ActiveScene().CreateNode("P" + std::to_string(i), node)->SetPosition(points[i]);
        return node->AddComponent<Game::Models::SimplePath>();
    }

    /// A second wave of the level, not current.
    Game::LevelSystem::LevelWave* SecondWave() {
        return world.ActiveScene()
            .CreateNode("Wave_1", &level->GetNode())
            ->AddComponent<Game::LevelSystem::LevelWave>();
    }

    /// The level manager announcing that `current` has started.
    void StartStage(Game::LevelSystem::LevelWave* current) {
        level->CurrentWave = current;
        levelManager->OnStageStarted.Invoke();
    }

    static Engine::ActiveRagdoll* RagdollOf(Game::Obstacles::ObstacleBase* obstacle) {
        Engine::Node* model = obstacle->GetNode().Find("Model");
        return model ? model->GetComponent<Engine::ActiveRagdoll>() : nullptr;
    }
};

}  // namespace Testing
