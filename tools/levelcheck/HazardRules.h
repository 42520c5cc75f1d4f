// HazardRules.h -- what a wave's bikes, trucks, kill zones, platforms and hazards must satisfy: inside the street, clear of the others, nothing to drop on a hostage.
#pragma once

#include <string>
#include <vector>

#include "engine/math/Vector3.h"

namespace Engine {
class Node;
}

namespace Tools::LevelCheck {

/// One fault of a hazard: the node it is on, the field and what is wrong.
struct HazardProblem {
    const Engine::Node* Node = nullptr;
    std::string Field;
    std::string What;
};

/// The checks of one wave's hazards, the player standing at `stand`, in the level under `root` (whose
/// node paths the messages name):
/// - a bike has its rider, waits on its own side's sidewalk and nothing of its wave stands across its ride;
/// - a truck parks in the level's last wave (`last`), its box on the road, its lowered stairs meeting
///   the street ahead of the player, no rifleman standing inside it;
/// - a kill zone has a trigger box within the street ahead of the player, and nothing starts inside it;
/// - an elevator's ropes hang inside the road (its middle within RoadHalfWidth - PlatformHalfWidth),
///   its bob never takes the deck under MinDeckHeight, and the riflemen riding it stand on its deck;
/// - a brick elevator has both rope points, its pivot and bricks, its ropes inside the road and its
///   deck at least OverHeadHeight up, so that men can stand under it;
/// - a sky weight has its iron weight (a relay on a kinematic body) hanging at least OverHeadHeight up;
/// - a stone ball starts resting on the street (its foot on the ground, within the sidewalks, PropMinAhead
///   to MaxAhead ahead), its track runs flat across to an end within the sidewalks, and no hostage stands
///   within its reach of the track;
/// - nothing that drops (brick elevator, weight) hangs over a hostage.
class HazardRules {
public:
    static constexpr double PlatformHalfWidth = 1.6;
    static constexpr double MinDeckHeight = 0.5;
    static constexpr double OverHeadHeight = 2.5;
    /// How far a hostage must stand from a stone ball's track beyond its radius, and from under
    /// something that drops (across and along the street).
    static constexpr double HostageMargin = 0.5;
    static constexpr double DropReach = 2.1;

    static std::vector<HazardProblem> Check(const Engine::Node& root, const Engine::Node& wave,
                                            const Engine::Vector3& stand, bool last);
};

}  // namespace Tools::LevelCheck
