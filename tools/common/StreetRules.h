// StreetRules.h -- where the city street lets riflemen stand and the player walk, shared by the level tools.
#pragma once

namespace Tools::StreetRules {

// The player rig stands at the origin looking along +z when a level starts, and each run path carries
// it on to the next wave's stand point.

/// Riflemen stand on the road: |x| at most this (the road is 10 wide; the sidewalks are |x| 5..8).
inline constexpr double RoadHalfWidth = 4.0;
/// A rifleman walking in starts no further out than the sidewalks' outer edge.
inline constexpr double SidewalkOuterEdge = 8.0;
/// A wave's riflemen stand this far ahead (along +z) of the player's stand point, inclusive.
inline constexpr double MinAhead = 8.0;
inline constexpr double MaxAhead = 16.0;
/// A prop may stand nearer than a rifleman (a crate in front of a row), never nearer than this.
inline constexpr double PropMinAhead = 6.0;
/// Hooking a multi-hook rifleman grabs the riflemen within this distance of it (ObstacleBase's radius).
inline constexpr double MultiHookReach = 2.0;
/// How far a sideways fling carries a thrown rifleman into the one beside him: riflemen this close
/// stand at one depth, or the body flies past in front of or behind the other.
inline constexpr double ThrowReach = 3.0;
/// How close a run path's first point must be to where the player stands.
inline constexpr double StandTolerance = 0.01;
/// Where the player's eye looks from, above the stand point (the camera rig's height).
inline constexpr double EyeHeight = 1.6;
/// A key's loop stays in view of the stand point: every point at least this far ahead, within this
/// angle left or right of straight ahead, and with the zeppelin above it (KeyCarrierTop over the key)
/// at most KeyViewTopAngle above the eye, under the level heading and the wave bar at the top.
inline constexpr double KeyMinAhead = 6.0;
inline constexpr double KeyViewSideAngle = 16.0;
inline constexpr double KeyViewTopAngle = 13.0;
inline constexpr double KeyCarrierTop = 2.2;
/// A truck's box is this wide either side of its middle; its lowered stairs reach this far towards the
/// player from its back, and a motocross waits for its ride this far out on its side's sidewalk.
inline constexpr double TruckHalfWidth = 1.25;
inline constexpr double TruckStairsReach = 1.15;
inline constexpr double BikeWaitX = 7.0;
/// The first level id whose player has a second rope: groups of three are fair from here on.
inline constexpr int SecondRopeLevel = 10;

}  // namespace Tools::StreetRules
