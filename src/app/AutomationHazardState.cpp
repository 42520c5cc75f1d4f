// AutomationHazardState.cpp -- the state's "hazards": the current wave's trucks, kill zones and stone balls.
#include <vector>

#include <nlohmann/json.hpp>

#include "app/Automation.h"
#include "app/Session.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"
#include "levels/ActiveComponents.h"
#include "levels/Level.h"
#include "levels/LevelManager.h"
#include "levels/LevelWave.h"
#include "obstacles/AutoKillCollider.h"
#include "obstacles/StoneBall.h"
#include "obstacles/StoneRoll.h"
#include "obstacles/Truck.h"

namespace App {

namespace {

using Json = nlohmann::ordered_json;

// A vector as [x, y, z], the form of every position and size in the hazard entries.
Json Triple(const Engine::Vector3& v) { return Json::array({v.x, v.y, v.z}); }

}  // namespace

// Lists the hazards under the current wave's node in three passes: trucks, kill zones, then stone
// balls. Every entry has "name", "kind" and "pos"; the other members depend on the kind, so a
// client should read "kind" first.
void Automation::AddHazardState(Json& state) const {
    Json hazards = Json::array();
    auto* levelManager = _levelManager.Get(_session.World());
    // Null when there is no level manager, level or wave; "hazards" is then an empty array, not a
    // missing member.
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
        // A zone without a volume is left out, since both its position and its size come from the
        // box. "pos" is the box's centre taken through the node's transform, which differs from
        // the node's own position when the centre is offset.
        for (const auto* zone : zones)
            if (const Engine::BoxCollider* box = zone->Volume())
                hazards.push_back(Json{{"name", zone->GetNode().Name()},
                                       {"kind", "kill_zone"},
                                       {"pos", Triple(zone->GetNode().TransformPoint(box->Center()))},
                                       {"size", Triple(box->Size())}});
        std::vector<Game::Obstacles::StoneBall*> balls;
        wave->GetNode().GetComponentsInChildren<Game::Obstacles::StoneBall>(balls);
        // May be null, which is handled for each ball below.
        const Engine::Camera* camera = Engine::Camera::Main();
        for (const auto* ball : balls) {
            const Engine::Node& node = ball->GetNode();
            const Engine::Vector3 p = node.Position();
            // The roll is a separate component on the ball's node. A ball without one is reported
            // with the name of the Waiting phase.
            const auto* roll = node.GetComponent<Game::Obstacles::StoneRoll>();
            Json entry{{"name", node.Name()},
                       {"kind", "stone_ball"},
                       {"phase", Game::Obstacles::StoneRoll::PhaseName(
                                     roll ? roll->CurrentPhase() : Game::Obstacles::StoneRoll::Phase::Waiting)},
                       {"pos", Triple(p)}};
            // "screen" is written in both cases, so a client tests it for null and not for
            // presence. Only x and y are kept from the projected point.
            if (camera) {
                const Engine::Vector3 screen = camera->WorldToScreenPoint(p);
                entry["screen"] = Json::array({screen.x, screen.y});
            } else {
                entry["screen"] = nullptr;
            }
            // Moved to avoid a copy; entry is not used again and the next ball builds its own.
            hazards.push_back(std::move(entry));
        }
    }
    state["hazards"] = hazards;
}

}  // namespace App
