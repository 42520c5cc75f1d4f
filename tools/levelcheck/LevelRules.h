// LevelRules.h -- what a built level object must satisfy to be playable from start to end.
#pragma once

#include <string>
#include <vector>

namespace Engine {
class Node;
}

namespace Tools::LevelCheck {

/// Checks a level object as the loader built it (detached, so world positions are the file's):
/// - the root carries a Level;
/// - the active waves' ids run 0..n-1, each once (a gap or a duplicate leaves waves that never play);
/// - every wave has an active obstacle that must die (else it never completes);
/// - every wave but the last runs a RunPath on, each run path starts where the player stands (the
///   origin for wave 0, then the previous run path's last point) within StreetRules::StandTolerance;
/// - riflemen stand on the road, 8..16 ahead of their wave's stand point (a walker: where its entry
///   path ends; it starts within the sidewalks and ahead too);
/// - riflemen within the hook's reach of each other are all MultipleHook, and a MultipleHook rifleman
///   has such a neighbour;
/// - props (the obstacles of the prop family) stand on the road, PropMinAhead..MaxAhead ahead of their
///   wave's stand point, and a barrel's range is positive;
/// - riflemen within a sideways throw's reach of each other (StreetRules::ThrowReach) stand at one
///   depth, so a fling at one meets the other;
/// - a scaffolding carries something, and what it carries stands on its deck (on the top of its solid
///   box, within its footprint);
/// - a key's loop has at least two points, all in view of its wave's stand point (StreetRules' key
///   view: ahead, within the side angle, the zeppelin under the top angle).
/// - a level whose last wave goes to the market (or that holds a market) has a market path from where
///   the player stands, a MarketController with three display points per row and a shop camera.
/// - bikes, trucks, kill zones, platforms and hazards ride, stand, hang and roll inside the street, clear
///   of the others and of hostages (HazardRules);
/// - a boss level has a boss in a wave that plays, at least one helicopter spawn point and a
///   helicopter template; a boss stands only in a boss level.
/// Each problem is one "<where>: <field>: <what is wrong>", where is a node path below the root
/// ("Wave_1/Rifleman_1_2") or "Level" for the level as a whole.
class LevelRules {
public:
    static std::vector<std::string> Check(const Engine::Node& root);
};

}  // namespace Tools::LevelCheck
