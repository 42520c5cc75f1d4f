// HazardRules.cpp -- bikes, trucks, kill zones, elevators, brick elevators, sky weights and stone balls checked where they ride, stand, hang and roll.
#include "levelcheck/HazardRules.h"

#include "levelcheck/CheckText.h"

#include <algorithm>
#include <cmath>

#include "common/StreetRules.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/Node.h"
#include "hook/CollisionHelper.h"
#include "hook/SimplePath.h"
#include "levels/ActiveComponents.h"
#include "obstacles/AutoKillCollider.h"
#include "obstacles/BrickElevator.h"
#include "obstacles/Elevator.h"
#include "obstacles/EnemyMan.h"
#include "obstacles/Motocross.h"
#include "obstacles/MotocrossCharacter.h"
#include "obstacles/ObstacleBase.h"
#include "obstacles/SkyWeight.h"
#include "obstacles/StoneBall.h"
#include "obstacles/StoneRoll.h"
#include "obstacles/Truck.h"

namespace Tools::LevelCheck {

namespace {

using Engine::Vector3;

/// Distance in the street's plane from `point` to the segment from `a` to `b`.
double FlatDistanceToSegment(const Vector3& point, const Vector3& a, const Vector3& b) {
    // Projects the point onto the line through both ends. Written as x and z, the point (0, 5)
    // against the ends (-3, 4) and (3, 4) gives dx 6, dz 0 and t = 18 / 36 = 0.5, so the nearest
    // place is (0, 4), 1 away. Heights play no part.
    const double dx = b.x - a.x, dz = b.z - a.z;
    const double length = dx * dx + dz * dz;
    // length is the squared length. When both ends coincide it is 0 and would be divided by, so t
    // stays 0 and the result is the distance to that one place.
    double t = length > 0 ? ((point.x - a.x) * dx + (point.z - a.z) * dz) / length : 0;
    // Holds the nearest place between the two ends. Without it, someone well past the end of a
    // track would be measured against the endless line.
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(point.x - (a.x + t * dx), point.z - (a.z + t * dz));
}

// Judges one wave for HazardRules::Check. The constructor gathers the wave's active obstacles and
// picks the hostages out of them, the checks read those lists, and their findings collect in
// _problems through Add until Run hands them over. It holds references and bare pointers into the
// level, so the level must stay in place while it runs.
class Checks {
public:
    Checks(const Engine::Node& root, const Engine::Node& wave, const Vector3& stand)
        : _root(root), _wave(wave), _stand(stand) {
        Game::LevelSystem::CollectActiveComponents(wave, _obstacles);
        for (const auto* obstacle : _obstacles)
            if (obstacle->Family() == Game::Obstacles::ObstacleFamily::Hostage) _hostages.push_back(obstacle);
    }

    // Meant for one call per object, since the findings are moved out at the end. The order here
    // sets the order of the messages; no check needs another's result.
    std::vector<HazardProblem> Run(bool last) {
        CheckBikes();
        CheckTrucks(last);
        CheckKillZones();
        Each<Game::Obstacles::Elevator>(&Checks::CheckElevator);
        Each<Game::Obstacles::BrickElevator>(&Checks::CheckBrickElevator);
        Each<Game::Obstacles::SkyWeight>(&Checks::CheckWeight);
        Each<Game::Obstacles::StoneBall>(&Checks::CheckBall);
        return std::move(_problems);
    }

private:
    /// `check` on every active T of the wave.
    template <class T>
    void Each(void (Checks::*check)(const T&)) {
        // A wave without a T leaves this list empty and the check is not called, which is why the
        // checks can take a reference.
        std::vector<T*> found;
        Game::LevelSystem::CollectActiveComponents(_wave, found);
        for (const T* each : found) (this->*check)(*each);
    }

    // Keeps the node's address, not its path. The caller makes the text from it and must do so
    // while the level is still loaded.
    void Add(const Engine::Node& node, std::string field, std::string what) {
        _problems.push_back({&node, std::move(field), std::move(what)});
    }
    std::string Where(const Engine::Node& node) const { return PathBelow(node, _root); }

    /// A bike waits on its own side of the street, off the road but not in the houses, with its rider,
    /// and rides across to its place (which the level rules keep on the road, in view).
    void CheckBikes() {
        for (const auto* obstacle : _obstacles) {
            const auto* bike = dynamic_cast<const Game::Enemy::Motocross*>(obstacle);
            if (!bike) continue;
            const Engine::Node& where = bike->GetNode();
            if (!bike->Rider()) Add(where, "Motocross._motocrossCharacter", "the bike has no rider");
            const float end = bike->GetNode().Position().x;
            // The node stands where the ride ends, so the start is found by going back from it: a
            // bike at x 1 that comes from the left with a ride of 6 starts at 1 - 6 = -5.
            const float start = end + (bike->ComesLeft() ? -1.0f : 1.0f) * bike->RideDistance();
            const char* side = bike->ComesLeft() ? "left" : "right";
            // A ride of zero or less has no usable start, so it is reported alone and the sidewalk
            // test is skipped. That test looks at |x| only, which picks out the right side as long
            // as the ride ends on the road: going left from there, the road's edge can only be
            // reached at negative x.
            if (bike->RideDistance() <= 0)
                Add(where, "Motocross._rideDistance", Number(bike->RideDistance()) + ": the bike would not ride in");
            else if (std::abs(start) < StreetRules::RoadHalfWidth || std::abs(start) > StreetRules::SidewalkOuterEdge)
                Add(where, "Motocross._rideDistance",
                    "the ride from the " + std::string(side) + " starts at x " + Number(start) +
                        ", not on that side's sidewalk (|x| " + Number(StreetRules::RoadHalfWidth) + ".." +
                        Number(StreetRules::SidewalkOuterEdge) + ")");
            // Nothing of its wave stands in its way across the street.
            const float bikeZ = bike->GetNode().Position().z;
            // The bike itself and its rider are skipped, or they could count as standing in the
            // way of their own ride.
            for (const auto* other : _obstacles) {
                if (other == bike || other == bike->Rider()) continue;
                const Vector3 at = other->GetNode().Position();
                // The strip between both ends, widened by the clearance: a start of -5 and an end
                // of 1 cover x from -5.8 to 1.8. min and max are needed because a ride from the
                // right starts at the larger x.
                const bool across =
                    at.x >= std::min(start, end) - RideClearance && at.x <= std::max(start, end) + RideClearance;
                if (across && std::abs(at.z - bikeZ) < RideClearance)
                    Add(where, "Motocross._rideDistance",
                        "the ride from x " + Number(start) + " to " + Number(end) + " runs through " +
                            Where(other->GetNode()) + " at " + Text(at));
            }
        }
    }

    /// A truck stands on the road, and its lowered stairs come down on the street in front of the
    /// player, where those who walk out of it can be reached; no rifleman stands where its box is.
    void CheckTrucks(bool last) {
        const Vector3& stand = _stand;
        std::vector<Game::Obstacles::Truck*> trucks;
        Game::LevelSystem::CollectActiveComponents(_wave, trucks);
        std::vector<Game::Enemy::EnemyMan*> riflemen;
        Game::LevelSystem::CollectActiveComponents(_wave, riflemen);
        for (const auto* truck : trucks) {
            const Engine::Node& where = truck->GetNode();
            const Vector3 at = truck->GetNode().Position();
            if (!last)
                Add(where, "Truck",
                    "parked in a wave that is not the last: it stays, in the way of the run to the next one");
            // The half width is added to |x| so that the truck's outer side, not just its middle,
            // has to stay on the road, whichever side it is parked on.
            if (std::abs(at.x) + StreetRules::TruckHalfWidth > StreetRules::RoadHalfWidth)
                Add(where, "transform", "stands at " + Text(at) + ": its box leaves the road");
            // Reach is judged at the foot of the stairs, not at the truck's own position. The foot
            // may lie up to 0.25 above or below height 0.
            const Vector3 foot = truck->StairsFoot();
            const double ahead = foot.z - stand.z;
            if (std::abs(foot.x) > StreetRules::RoadHalfWidth || ahead < StreetRules::PropMinAhead ||
                ahead > StreetRules::MaxAhead || std::abs(foot.y) > 0.25f)
                Add(where, "_stairs",
                    "the lowered stairs meet the street at " + Text(foot) + ", not on the road " +
                        Number(StreetRules::PropMinAhead) + ".." + Number(StreetRules::MaxAhead) + " ahead of " +
                        Text(stand));
            for (const auto* enemy : riflemen) {
                // A man with an entry path is judged where the path ends, as in LevelRules'
                // CheckRiflemen. A missing or empty path falls back to his node, since back() on
                // an empty list is undefined.
                const Vector3 p = enemy->StartPath && !enemy->StartPath->GetPoints().empty()
                                      ? enemy->StartPath->GetPoints().back()
                                      : enemy->GetNode().Position();
                if (std::abs(p.x - at.x) < StreetRules::TruckHalfWidth && p.z > at.z - 0.5f)
                    Add(where, "transform", Where(enemy->GetNode()) + " stands at " + Text(p) + ", inside the truck");
            }
        }
    }

    /// A kill zone lies within the street (sidewalks included) ahead of the player, and nothing of its
    /// wave starts inside it: whatever enters it dies.
    void CheckKillZones() {
        const Vector3& stand = _stand;
        std::vector<Game::Obstacles::AutoKillCollider*> zones;
        Game::LevelSystem::CollectActiveComponents(_wave, zones);
        for (const auto* zone : zones) {
            const Engine::Node& where = zone->GetNode();
            const Engine::BoxCollider* volume = zone->Volume();
            // What follows reads the box, so a zone without one gets this single report and the
            // next zone is taken.
            if (!volume) {
                Add(where, "BoxCollider", "a kill zone needs a trigger box: without one nothing ever enters it");
                continue;
            }
            const Vector3 middle = zone->GetNode().Position() + volume->Center();
            // Half the size is the reach from the middle. A box 3 deep with its middle at z 12 has
            // its near side at 10.5; for a player at z 5 that is 5.5 ahead, and this near side is
            // what may not come closer than PropMinAhead.
            const Vector3 half = volume->Size() * 0.5f;
            if (std::abs(middle.x) + half.x > StreetRules::SidewalkOuterEdge ||
                middle.z - half.z - stand.z < StreetRules::PropMinAhead)
                Add(where, "BoxCollider",
                    "spans x " + Number(middle.x - half.x) + ".." + Number(middle.x + half.x) + " and z " +
                        Number(middle.z - half.z) + ".." + Number(middle.z + half.z) +
                        ", outside the street ahead of " + Text(stand));
            for (const auto* obstacle : _obstacles) {
                // A copy, so that a bike can be moved back to its starting place without touching
                // the level. The sum is the one CheckBikes uses for start, and the two must stay
                // in step.
                Vector3 p = obstacle->GetNode().Position();
                // A bike waits aside for its ride, and rides from there.
                if (const auto* bike = dynamic_cast<const Game::Enemy::Motocross*>(obstacle))
                    p.x += (bike->ComesLeft() ? -1.0f : 1.0f) * bike->RideDistance();
                // An obstacle exactly on the edge of the box counts as inside, while one higher
                // than the box's top passes.
                if (std::abs(p.x - middle.x) <= half.x && std::abs(p.z - middle.z) <= half.z &&
                    p.y <= middle.y + half.y)
                    Add(where, "BoxCollider", Where(obstacle->GetNode()) + " starts inside the kill zone");
            }
        }
    }


    void RopesInsideTheRoad(const Engine::Node& node) {
        const Vector3 at = node.Position();
        // Limits the platform's middle instead of testing each rope: were the road 4 wide to
        // either side, the middle could be at most 4 - 1.6 = 2.4 from x 0.
        const double reach = StreetRules::RoadHalfWidth - HazardRules::PlatformHalfWidth;
        // The small slack keeps a platform placed exactly at the limit from failing because its
        // float position rounds slightly upwards.
        if (std::abs(at.x) > reach + 1e-6)
            Add(node, "transform",
                "hangs at " + Text(at) + ": its ropes " + Number(HazardRules::PlatformHalfWidth) +
                    " either side leave the road (|x| over " + Number(reach) + ")");
    }

    void CheckElevator(const Game::Obstacles::Elevator& elevator) {
        const Engine::Node& node = elevator.GetNode();
        RopesInsideTheRoad(node);
        const Vector3 at = node.Position();
        // The bob is taken off the node's height: a deck at 2 with a height of 1.6 gets down to
        // 0.4, under MinDeckHeight, and is reported.
        const double lowest = at.y - elevator.Height();
        if (lowest < HazardRules::MinDeckHeight)
            Add(node, "Elevator._height",
                "its bob takes the deck down to " + Number(lowest) + ", under " + Number(HazardRules::MinDeckHeight) +
                    " above the street");
        std::vector<Game::Enemy::EnemyMan*> riders;
        node.GetComponentsInChildren<Game::Enemy::EnemyMan>(riders);
        for (const auto* rider : riders) {
            // The offset runs along the world's axes from the elevator's node, which counts as the
            // deck's middle and floor. A rider may stand up to 0.2 above it but not below. A
            // misplaced one is reported on his own node, not on the elevator's.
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
            // The zone is a square, not a circle: a hostage 2 across and 2 along is reported
            // although she is about 2.83 away. Height is left out, because a drop covers it.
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
        // The list may hold null entries, so an empty list and one with a gap get the same report.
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
        // Missing iron, a missing body and a body that is not kinematic share this report. The
        // return is needed because the height below is read through iron, which may be null here.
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
        // The tests below read the sphere and the roll, so a ball that lacks a part gets this
        // report and nothing more.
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
        // The node counts as the sphere's middle and the street as height 0, so a resting ball's y
        // equals its radius. With radius 0.6, a y of 0.7 is 0.1 off and reported; a negative
        // figure in the message means the ball is sunk into the street.
        if (std::abs(at.y - sphere->Radius()) > 0.05)
            Add(node, "transform",
                "its foot is " + Number(at.y - sphere->Radius()) + " off the street: it must start resting on it");
        // Track is an offset from the start, not a place. The end is held to the same limits as
        // the start, and when both ends pass, so does the straight line between them.
        const Vector3 end = at + roll->Track();
        const double endAhead = end.z - _stand.z;
        if (std::abs(roll->Track().y) > 1e-6 || std::abs(end.x) > StreetRules::SidewalkOuterEdge ||
            endAhead < StreetRules::PropMinAhead || endAhead > StreetRules::MaxAhead)
            Add(node, "StoneRoll._roll", "the track ends at " + Text(end) + ", not flat on the street");
        for (const auto* hostage : _hostages) {
            const double distance = FlatDistanceToSegment(hostage->GetNode().Position(), at, end);
            // The distance is to the line the ball's middle follows, so the radius is added: with
            // radius 0.6 a hostage must be at least 0.6 + 0.5 = 1.1 away from it.
            if (distance < sphere->Radius() + HazardRules::HostageMargin)
                Add(node, "StoneRoll._roll",
                    "the track passes " + Number(distance) + " from the hostage " + hostage->GetNode().Name());
        }
    }

    /// A bike's ride keeps this far from whatever else stands in its wave.
    static constexpr float RideClearance = 0.8f;

    const Engine::Node& _root;
    const Engine::Node& _wave;
    Vector3 _stand;
    std::vector<Game::Obstacles::ObstacleBase*> _obstacles;
    std::vector<const Game::Obstacles::ObstacleBase*> _hostages;
    std::vector<HazardProblem> _problems;
};

}  // namespace

std::vector<HazardProblem> HazardRules::Check(const Engine::Node& root, const Engine::Node& wave, const Vector3& stand,
                                              bool last) {
    // The checker lives for this one expression and the findings are moved out of it, but their
    // Node pointers still lead into the level.
    return Checks(root, wave, stand).Run(last);
}

}  // namespace Tools::LevelCheck
