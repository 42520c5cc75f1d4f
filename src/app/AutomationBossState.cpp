// AutomationBossState.cpp -- the state's "boss": the boss's health, and the helicopters and missiles with their phase.
#include <nlohmann/json.hpp>

#include "app/Automation.h"
#include "app/Session.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"
#include "levels/Level.h"
#include "levels/LevelManager.h"
#include "levels/LevelWave.h"
#include "obstacles/Boss.h"
#include "obstacles/Helicopter.h"
#include "obstacles/HelicopterMissile.h"

namespace App {

namespace {

using Json = nlohmann::ordered_json;

// These strings go into the JSON answer, so a client compares against them and renaming one
// changes the protocol. The switch has no default label, which lets a compiler with switch
// warnings point at a phase added later.
const char* PhaseName(Game::Enemy::HelicopterPhase phase) {
    switch (phase) {
        case Game::Enemy::HelicopterPhase::Rising: return "rising";
        case Game::Enemy::HelicopterPhase::Hovering: return "hovering";
        case Game::Enemy::HelicopterPhase::Hooked: return "hooked";
        case Game::Enemy::HelicopterPhase::Thrown: return "thrown";
        case Game::Enemy::HelicopterPhase::Wreck: return "wreck";
    }
    // Reached only by a value that matches none of the cases above.
    return "unknown";
}

// Overload for missiles. AddBossState picks between the two by the type Phase() returns, so both
// kinds of entry are built the same way.
const char* PhaseName(Game::Obstacles::MissilePhase phase) {
    switch (phase) {
        case Game::Obstacles::MissilePhase::Mounted: return "mounted";
        case Game::Obstacles::MissilePhase::Launch: return "launch";
        case Game::Obstacles::MissilePhase::Homing: return "homing";
        case Game::Obstacles::MissilePhase::Hooked: return "hooked";
        case Game::Obstacles::MissilePhase::Thrown: return "thrown";
        case Game::Obstacles::MissilePhase::Dead: return "dead";
    }
    return "unknown";
}

}  // namespace

// Walks the current wave's obstacles once and sorts them by dynamic type into one boss and two
// lists.
void Automation::AddBossState(Json& state) const {
    Json boss = nullptr;
    Json helicopters = Json::array();
    Json missiles = Json::array();
    auto* levelManager = _levelManager.Get(_session.World());
    // Null without a level manager, a current level or a current wave. The loop is then skipped
    // and the answer still has its full shape: a null boss and two empty arrays.
    const Game::LevelSystem::LevelWave* wave =
        levelManager && levelManager->CurrentLevel ? levelManager->CurrentLevel->CurrentWave : nullptr;
    if (wave)
        for (const auto& handle : wave->AllObstacles) {
            // A null pointer here needs no test, because dynamic_cast of null gives null and every
            // branch is passed over.
            const Game::Obstacles::ObstacleBase* obstacle = handle.Get();
            // The is_null test keeps the first Boss in the list, so later ones do not overwrite
            // it.
            if (const auto* found = dynamic_cast<const Game::Enemy::Boss*>(obstacle); found && boss.is_null())
                boss = Json{{"name", found->GetNode().Name()},
                            {"health", found->CurrentHealth()},
                            {"max_health", found->MaxHealth()},
                            {"bar", found->HealthFill()},
                            {"alive", !found->IsDead}};
            else if (const auto* helicopter = dynamic_cast<const Game::Enemy::Helicopter*>(obstacle))
                helicopters.push_back(
                    Json{{"name", helicopter->GetNode().Name()}, {"phase", PhaseName(helicopter->Phase())}});
            else if (const auto* missile = dynamic_cast<const Game::Obstacles::HelicopterMissile*>(obstacle))
                missiles.push_back(Json{{"name", missile->GetNode().Name()}, {"phase", PhaseName(missile->Phase())}});
        }
    // The key occurs at two levels, so the health is read as state.boss.boss.health.
    state["boss"] = Json{{"boss", boss}, {"helicopters", helicopters}, {"missiles", missiles}};
}

}  // namespace App
