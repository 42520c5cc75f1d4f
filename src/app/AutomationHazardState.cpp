// AutomationHazardState.cpp -- the state's "hazards": the current wave's trucks and kill zones.
#include <vector>

#include <nlohmann/json.hpp>

#include "app/Automation.h"
#include "app/Session.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"
#include "levels/ActiveComponents.h"
#include "levels/Level.h"
#include "levels/LevelManager.h"
#include "levels/LevelWave.h"
#include "obstacles/AutoKillCollider.h"
#include "obstacles/Truck.h"

namespace App {

namespace {

using Json = nlohmann::ordered_json;

Json Triple(const Engine::Vector3& v) { return Json::array({v.x, v.y, v.z}); }

}  // namespace

void Automation::AddHazardState(Json& state) const {
    Json hazards = Json::array();
    auto* levelManager = _levelManager.Get(_session.World());
    const Game::LevelSystem::LevelWave* wave =
        levelManager && levelManager->CurrentLevel ? levelManager->CurrentLevel->CurrentWave : nullptr;
    if (wave) {
        std::vector<Game::Obstacles::Truck*> trucks;
        Game::LevelSystem::CollectActiveComponents(wave->GetNode(), trucks);
        for (const auto* truck : trucks)
            hazards.push_back(Json{{"name", truck->GetNode().Name()},
                                   {"kind", "truck"},
                                   {"phase", truck->Phase()},
                                   {"pos", Triple(truck->GetNode().Position())},
                                   {"stairs_foot", Triple(truck->StairsFoot())}});
        std::vector<Game::Obstacles::AutoKillCollider*> zones;
        Game::LevelSystem::CollectActiveComponents(wave->GetNode(), zones);
        std::vector<Engine::BoxCollider*> boxes;
        for (const auto* zone : zones) {
            boxes.clear();
            zone->GetNode().GetComponents(boxes);
            for (const auto* box : boxes) {
                if (!box->IsTrigger()) continue;
                hazards.push_back(Json{{"name", zone->GetNode().Name()},
                                       {"kind", "kill_zone"},
                                       {"pos", Triple(zone->GetNode().TransformPoint(box->Center()))},
                                       {"size", Triple(box->Size())}});
                break;
            }
        }
    }
    state["hazards"] = hazards;
}

}  // namespace App
