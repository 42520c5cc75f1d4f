// AutomationHazardState.cpp -- the state's "hazards": the current wave's stone balls, where they are and whether they roll.
#include <vector>

#include <nlohmann/json.hpp>

#include "app/Automation.h"
#include "app/Session.h"
#include "engine/render/Camera.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"
#include "levels/Level.h"
#include "levels/LevelManager.h"
#include "levels/LevelWave.h"
#include "obstacles/StoneBall.h"
#include "obstacles/StoneRoll.h"

namespace App {

void Automation::AddHazardState(nlohmann::ordered_json& state) const {
    using Json = nlohmann::ordered_json;
    Json hazards = Json::array();
    auto* levelManager = _levelManager.Get(_session.World());
    const Game::LevelSystem::LevelWave* wave =
        levelManager && levelManager->CurrentLevel ? levelManager->CurrentLevel->CurrentWave : nullptr;
    if (wave) {
        std::vector<Game::Obstacles::StoneBall*> balls;
        wave->GetNode().GetComponentsInChildren<Game::Obstacles::StoneBall>(balls);
        const Engine::Camera* camera = Engine::Camera::Main();
        for (const auto* ball : balls) {
            const Engine::Node& node = ball->GetNode();
            const Engine::Vector3 p = node.Position();
            const auto* roll = node.GetComponent<Game::Obstacles::StoneRoll>();
            Json entry{{"name", node.Name()},
                       {"type", "StoneBall"},
                       {"phase", Game::Obstacles::StoneRoll::PhaseName(
                                     roll ? roll->CurrentPhase() : Game::Obstacles::StoneRoll::Phase::Waiting)},
                       {"pos", {p.x, p.y, p.z}}};
            if (camera) {
                const Engine::Vector3 screen = camera->WorldToScreenPoint(p);
                entry["screen"] = {screen.x, screen.y};
            } else {
                entry["screen"] = nullptr;
            }
            hazards.push_back(std::move(entry));
        }
    }
    state["hazards"] = hazards;
}

}  // namespace App
