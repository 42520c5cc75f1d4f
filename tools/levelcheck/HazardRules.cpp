// HazardRules.cpp -- elevators, brick elevators, sky weights and stone balls checked where they hang and roll.
#include "levelcheck/HazardRules.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "common/StreetRules.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/Node.h"
#include "hook/CollisionHelper.h"
#include "levels/ActiveComponents.h"
#include "obstacles/BrickElevator.h"
#include "obstacles/Elevator.h"
#include "obstacles/EnemyMan.h"
#include "obstacles/ObstacleBase.h"
#include "obstacles/SkyWeight.h"
#include "obstacles/StoneBall.h"
#include "obstacles/StoneRoll.h"

namespace Tools::LevelCheck {

namespace {

using Engine::Vector3;

std::string Number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", value);
    std::string out = text;
    out.erase(out.find_last_not_of('0') + 1);
    if (out.back() == '.') out.pop_back();
    return out == "-0" ? "0" : out;
}

std::string Text(const Vector3& v) { return "(" + Number(v.x) + ", " + Number(v.y) + ", " + Number(v.z) + ")"; }

/// Distance in the street's plane from `point` to the segment from `a` to `b`.
double FlatDistanceToSegment(const Vector3& point, const Vector3& a, const Vector3& b) {
    const double dx = b.x - a.x, dz = b.z - a.z;
    const double length = dx * dx + dz * dz;
    double t = length > 0 ? ((point.x - a.x) * dx + (point.z - a.z) * dz) / length : 0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(point.x - (a.x + t * dx), point.z - (a.z + t * dz));
}

class Checks {
public:
    Checks(const Engine::Node& wave, const Vector3& stand) : _wave(wave), _stand(stand) {
        Game::LevelSystem::CollectActiveComponents(wave, _obstacles);
        for (const auto* obstacle : _obstacles)
            if (obstacle->Family() == Game::Obstacles::ObstacleFamily::Hostage) _hostages.push_back(obstacle);
    }

    std::vector<HazardProblem> Run() {
        std::vector<Game::Obstacles::Elevator*> elevators;
        Game::LevelSystem::CollectActiveComponents(_wave, elevators);
        for (const auto* elevator : elevators) CheckElevator(*elevator);
        std::vector<Game::Obstacles::BrickElevator*> brickElevators;
        Game::LevelSystem::CollectActiveComponents(_wave, brickElevators);
        for (const auto* platform : brickElevators) CheckBrickElevator(*platform);
        std::vector<Game::Obstacles::SkyWeight*> weights;
        Game::LevelSystem::CollectActiveComponents(_wave, weights);
        for (const auto* weight : weights) CheckWeight(*weight);
        std::vector<Game::Obstacles::StoneBall*> balls;
        Game::LevelSystem::CollectActiveComponents(_wave, balls);
        for (const auto* ball : balls) CheckBall(*ball);
        return std::move(_problems);
    }

private:
    void Add(const Engine::Node& node, std::string field, std::string what) {
        _problems.push_back({&node, std::move(field), std::move(what)});
    }

    void RopesInsideTheRoad(const Engine::Node& node) {
        const Vector3 at = node.Position();
        const double reach = StreetRules::RoadHalfWidth - HazardRules::PlatformHalfWidth;
        if (std::abs(at.x) > reach + 1e-6)
            Add(node, "transform",
                "hangs at " + Text(at) + ": its ropes " + Number(HazardRules::PlatformHalfWidth) +
                    " either side leave the road (|x| over " + Number(reach) + ")");
    }

    void CheckElevator(const Game::Obstacles::Elevator& elevator) {
        const Engine::Node& node = elevator.GetNode();
        RopesInsideTheRoad(node);
        const Vector3 at = node.Position();
        const double lowest = at.y - elevator.Height();
        if (lowest < HazardRules::MinDeckHeight)
            Add(node, "Elevator._height",
                "its bob takes the deck down to " + Number(lowest) + ", under " + Number(HazardRules::MinDeckHeight) +
                    " above the street");
        std::vector<Game::Enemy::EnemyMan*> riders;
        node.GetComponentsInChildren<Game::Enemy::EnemyMan>(riders);
        for (const auto* rider : riders) {
            const Vector3 local = rider->GetNode().Position() - at;
            if (std::abs(local.x) > HazardRules::PlatformHalfWidth || std::abs(local.z) > 0.7 || local.y < 0 ||
                local.y > 0.2)
                Add(rider->GetNode(), "transform",
                    "rides at " + Text(rider->GetNode().Position()) + ", off the deck of its elevator at " + Text(at));
        }
    }

    /// Something that drops kills whatever stands under it: never a hostage.
    void NoHostageUnder(const Engine::Node& node, const char* what) {
        const Vector3 at = node.Position();
        for (const auto* hostage : _hostages) {
            const Vector3 her = hostage->GetNode().Position();
            if (std::abs(her.x - at.x) < HazardRules::DropReach && std::abs(her.z - at.z) < HazardRules::DropReach)
                Add(node, "transform",
                    std::string("hangs its ") + what + " over the hostage " + hostage->GetNode().Name());
        }
    }

    void CheckBrickElevator(const Game::Obstacles::BrickElevator& platform) {
        const Engine::Node& node = platform.GetNode();
        RopesInsideTheRoad(node);
        if (!platform.HasRopePoints())
            Add(node, "BrickElevator._leftPoint", "needs both rope points and its pivot to tip");
        const auto& bricks = platform.Bricks();
        if (bricks.empty() || std::any_of(bricks.begin(), bricks.end(), [](const auto* b) { return !b; }))
            Add(node, "BrickElevator._allBricks", "has no bricks to drop, or names one that is not there");
        if (node.Position().y < HazardRules::OverHeadHeight)
            Add(node, "transform",
                "hangs " + Number(node.Position().y) + " up, under " + Number(HazardRules::OverHeadHeight) +
                    ": nobody could stand under it");
        NoHostageUnder(node, "bricks");
    }

    void CheckWeight(const Game::Obstacles::SkyWeight& weight) {
        const Engine::Node& node = weight.GetNode();
        const auto* iron = weight.IronWeight();
        const auto* body = iron ? iron->GetNode().GetComponent<Engine::Rigidbody>() : nullptr;
        if (!body || !body->IsKinematic()) {
            Add(node, "SkyWeight._ironWeight", "needs a relay on a kinematic body that drops when hooked");
            return;
        }
        const double height = iron->GetNode().Position().y;
        if (height < HazardRules::OverHeadHeight)
            Add(node, "transform",
                "hangs its weight " + Number(height) + " up, under " + Number(HazardRules::OverHeadHeight) +
                    ": nobody could stand under it");
        NoHostageUnder(node, "weight");
    }

    void CheckBall(const Game::Obstacles::StoneBall& ball) {
        const Engine::Node& node = ball.GetNode();
        const Vector3 at = node.Position();
        const auto* sphere = node.GetComponent<Engine::SphereCollider>();
        const auto* roll = node.GetComponent<Game::Obstacles::StoneRoll>();
        const auto* body = node.GetComponent<Engine::Rigidbody>();
        if (!sphere || !roll || !body) {
            Add(node, "components", "a stone ball needs a sphere, a body and its roll");
            return;
        }
        const double ahead = at.z - _stand.z;
        if (std::abs(at.x) > StreetRules::SidewalkOuterEdge || ahead < StreetRules::PropMinAhead ||
            ahead > StreetRules::MaxAhead)
            Add(node, "transform",
                "starts at " + Text(at) + ", not on the street " + Number(StreetRules::PropMinAhead) + ".." +
                    Number(StreetRules::MaxAhead) + " ahead of the player's stand point " + Text(_stand));
        if (std::abs(at.y - sphere->Radius()) > 0.05)
            Add(node, "transform",
                "its foot is " + Number(at.y - sphere->Radius()) + " off the street: it must start resting on it");
        const Vector3 end = at + roll->Track();
        const double endAhead = end.z - _stand.z;
        if (std::abs(roll->Track().y) > 1e-6 || std::abs(end.x) > StreetRules::SidewalkOuterEdge ||
            endAhead < StreetRules::PropMinAhead || endAhead > StreetRules::MaxAhead)
            Add(node, "StoneRoll._roll", "the track ends at " + Text(end) + ", not flat on the street");
        for (const auto* hostage : _hostages) {
            const double distance = FlatDistanceToSegment(hostage->GetNode().Position(), at, end);
            if (distance < sphere->Radius() + HazardRules::HostageMargin)
                Add(node, "StoneRoll._roll",
                    "the track passes " + Number(distance) + " from the hostage " + hostage->GetNode().Name());
        }
    }

    const Engine::Node& _wave;
    Vector3 _stand;
    std::vector<Game::Obstacles::ObstacleBase*> _obstacles;
    std::vector<const Game::Obstacles::ObstacleBase*> _hostages;
    std::vector<HazardProblem> _problems;
};

}  // namespace

std::vector<HazardProblem> HazardRules::Check(const Engine::Node& wave, const Vector3& stand) {
    return Checks(wave, stand).Run();
}

}  // namespace Tools::LevelCheck
