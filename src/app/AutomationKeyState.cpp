// AutomationKeyState.cpp -- the state's "keys" and "chests": what the key counter shows and the chests of the room.
#include <vector>

#include <nlohmann/json.hpp>

#include "app/Automation.h"
#include "app/Session.h"
#include "engine/render/Camera.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "obstacles/ChestModel.h"
#include "obstacles/ObstacleRole.h"
#include "startup/UserDataManager.h"
#include "ui/GameView.h"
#include "ui/KeyView.h"

namespace App {

namespace {

using Json = nlohmann::ordered_json;

// Walks the fixed name table instead of the role set, so the names come out in the table's order.
// An obstacle with no roles gives an empty array, not null.
Json RoleList(Game::Obstacles::ObstacleRoles roles) {
    Json names = Json::array();
    for (const auto& role : Game::Obstacles::ObstacleRoleNames)
        if (roles.Has(role.Role)) names.push_back(role.Name);
    return names;
}

Json ScreenPoint(const Engine::Camera* camera, const Engine::Vector3& world) {
    // The null pointer becomes JSON null, so a scene with no main camera still reports its chests,
    // with null "screen" and "aim".
    if (!camera) return nullptr;
    const Engine::Vector3 screen = camera->WorldToScreenPoint(world);
    return {screen.x, screen.y};
}

}  // namespace

// Each flag adds its own member and leaves the rest of `state` alone.
void Automation::AddKeyState(Json& state, bool keys, bool chests) const {
    Engine::World& world = _session.World();
    if (keys) {
        auto* userData = world.ProjectContainer().TryResolve<Game::User::UserDataManager>();
        // Stays an empty array when there is no game view or it holds no KeyView.
        Json lit = Json::array();
        // The counter the layout shows: the one of the active variant that the view list kept.
        if (auto* gameView = _gameView.Get(world)) {
            for (size_t i = 0; i < gameView->ViewCount(); ++i) {
                // The cast gives null for other kinds of view and for a null entry, so both are
                // passed over.
                const auto* counter = dynamic_cast<const Game::UI::Views::KeyView*>(gameView->ViewAt(i));
                if (!counter) continue;
                for (int slot = 0; slot < Game::UI::Views::KeyView::SlotCount; ++slot)
                    lit.push_back(counter->IsSlotLit(slot));
                // Stops at the first counter: a second one would append its slots to the same
                // array.
                break;
            }
        }
        state["keys"] = Json{{"count", userData ? userData->UserData().KeyCount : 0}, {"slots_lit", lit}};
    }
    if (chests) {
        Json list = Json::array();
        const Engine::Camera* camera = Engine::Camera::Main();
        // Left empty when the count below is zero, so "chests" is then [] and not absent.
        std::vector<Game::Obstacles::ChestModel*> found;
        // Only the chest room has chests: elsewhere the walk over the whole scene finds nothing.
        if (Game::Obstacles::ChestModel::InstanceCount() > 0) world.ActiveScene().FindComponents(found);
        for (const auto* chest : found) {
            const Engine::Node& node = chest->GetNode();
            const Engine::Vector3 p = node.Position();
            // AimPoint may move up or down the collider's height when its centre is hidden;
            // without an enabled collider it returns the node's position, and "aim" equals
            // "screen".
            const Engine::Vector3 aim = AimPoint(node);
            list.push_back(Json{{"name", node.Name()},
                                {"type", chest->TypeName()},
                                {"family", Game::Obstacles::ObstacleFamilyName(chest->Family())},
                                {"roles", RoleList(chest->Roles())},
                                {"opened", chest->IsOpened},
                                {"pos", {p.x, p.y, p.z}},
                                {"screen", ScreenPoint(camera, p)},
                                {"aim", ScreenPoint(camera, aim)}});
        }
        state["chests"] = list;
    }
}

}  // namespace App
