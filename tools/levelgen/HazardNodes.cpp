// HazardNodes.cpp -- elevators with their riders, brick elevators and weights over their victims, stone balls on their tracks, trucks and kill zones.
#include "levelgen/HazardNodes.h"

#include <cmath>
#include <cstdio>

#include "levelgen/Centimetres.h"
#include "levelgen/LevelWriter.h"

namespace Tools::LevelGen {

namespace {

using Json = nlohmann::ordered_json;



// The position is read in the frame of whatever node holds the result: Build passes deck-relative
// values for a child of an elevator and street coordinates for a sibling of the platform. The
// damage goes in as given, unrounded.
Json Rider(const std::string& name, double x, double y, double z, double damage) {
    return {{"name", name},
            {"prefab", LevelWriter::RiflemanPrefab},
            {"transform", {{"p", Json::array({Rounded(x), Rounded(y), Rounded(z)})}}},
            {"overrides", {{"components", {{"EnemyMan", {{"Damage", damage}}}}}}}};
}

}  // namespace

// Build cuts the part after the slash out of this string to name the node, so a changed prefab
// path also renames the generated nodes.
const char* HazardNodes::Prefab(HazardKind kind) {
    switch (kind) {
        case HazardKind::Elevator: return "hazards/Elevator";
        case HazardKind::BrickElevator: return "hazards/BrickElevator";
        case HazardKind::SkyWeight: return "hazards/SkyWeight";
        case HazardKind::StoneBall: return "hazards/StoneBall";
        case HazardKind::Truck: return "hazards/Truck";
        case HazardKind::KillZone: return "hazards/KillZone";
    }
    return "";
}

// A count other than one or two gives an empty list, and then Build checks no clearance and adds
// no riflemen. The pair is symmetric about 0, so a mirrored wave can use the same offsets.
std::vector<double> HazardNodes::RiderOffsets(int riflemen) {
    if (riflemen == 1) return {0.0};
    if (riflemen == 2) return {-HazardDescription::RiderSide, HazardDescription::RiderSide};
    return {};
}

std::optional<HazardNodes::Nodes> HazardNodes::Build(const WaveDescription& wave, size_t waveIndex, double standZ,
                                                     bool mirrored, const std::vector<Placement>& placements,
                                                     std::string& error) {
    Nodes out;
    std::vector<Json>& nodes = out.Hazards;
    // Trucks and kill zones count among their own kind from 1, while the others take their
    // position in the whole list. An elevator, a truck and a weight in wave 0 become Elevator_0_1,
    // Truck_0_1 and SkyWeight_0_3.
    size_t trucks = 0, zones = 0;
    for (size_t h = 0; h < wave.Hazards.size(); ++h) {
        const HazardDescription& hazard = wave.Hazards[h];
        const double x = mirrored ? -hazard.X : hazard.X;
        const double z = standZ + hazard.Ahead;
        const std::string prefab = Prefab(hazard.Kind);
        const size_t number = hazard.Kind == HazardKind::Truck      ? ++trucks
                              : hazard.Kind == HazardKind::KillZone ? ++zones
                                                                    : h + 1;
        const std::string name =
            prefab.substr(prefab.find('/') + 1) + "_" + std::to_string(waveIndex) + "_" + std::to_string(number);
        const Json at = Json::array({Rounded(x), 0.0, Rounded(z)});

        if (hazard.Kind == HazardKind::Truck) {
            out.Scenery.push_back({{"name", name}, {"prefab", prefab}, {"transform", {{"p", at}}}});
            continue;
        }
        if (hazard.Kind == HazardKind::KillZone) {
            // A box is placed by its middle, so the centre is raised by half the height: 2.0 tall
            // with its centre at 1.0 spans 0 to 2 above the street.
            const Json size = Json::array({Rounded(hazard.Width), KillZoneHeight, Rounded(hazard.Depth)});
            out.Scenery.push_back(
                {{"name", name},
                 {"prefab", prefab},
                 {"transform", {{"p", at}}},
                 {"overrides",
                  {{"components",
                    {{"BoxCollider", {{"size", size}, {"center", Json::array({0.0, KillZoneHeight / 2, 0.0})}}}}}}}});
            continue;
        }

        // Distances are measured on the street plane to where the formation's riflemen finally
        // stand, not to where walkers start. A lone rider at x = 1 and a rifleman at x = 2 on the
        // same depth are 1 apart, under 2.05, so the whole wave is refused.
        for (double offset : RiderOffsets(hazard.Riflemen))
            for (size_t r = 0; r < placements.size(); ++r) {
                const double distance = std::hypot(placements[r].Stand.X - (x + offset), placements[r].Stand.Z - z);
                if (distance >= RiderClearance) continue;
                error = hazard.Pointer + ": its rifleman stands " + Number(distance) + " from rifleman " +
                        std::to_string(r + 1) + ", under " + Number(RiderClearance);
                return std::nullopt;
            }

        if (hazard.Kind == HazardKind::StoneBall) {
            // The end is mirrored together with the start, because the roll is stored as a
            // displacement. From -2 to 2 gives a roll of 4, and the mirrored wave rolls from 2 to
            // -2, which gives -4.
            const double to = mirrored ? -hazard.To : hazard.To;
            nodes.push_back(
                {{"name", name},
                 {"prefab", prefab},
                 {"transform", {{"p", Json::array({Rounded(x), StoneRadius, Rounded(z)})}}},
                 {"overrides",
                  {{"components", {{"StoneRoll", {{"_roll", Json::array({Rounded(to - x), 0.0, 0.0})}}}}}}}});
            continue;
        }
        // The kinds handled above have already left the loop, so the last branch is the weight's.
        const double height = hazard.Kind == HazardKind::Elevator        ? ElevatorDeck
                              : hazard.Kind == HazardKind::BrickElevator ? BrickDeck
                                                                         : WeightHang;
        Json node = {
            {"name", name}, {"prefab", prefab}, {"transform", {{"p", Json::array({Rounded(x), height, Rounded(z)})}}}};
        std::vector<Json> under;
        Json riders = Json::array();
        int k = 0;
        for (double offset : RiderOffsets(hazard.Riflemen)) {
            // Elevator riders get local coordinates because they become children and move with the
            // deck; the others get street coordinates, since they must stay put when the platform
            // comes down.
            const std::string rider = name + "_Rifleman_" + std::to_string(++k);
            if (hazard.Kind == HazardKind::Elevator)
                riders.push_back(Rider(rider, offset, ElevatorRiderFeet, 0, wave.Damage));
            else under.push_back(Rider(rider, x + offset, 0, z, wave.Damage));
        }
        // An empty list is left out altogether, so a platform without riders has no children
        // member.
        if (!riders.empty()) node["children"] = std::move(riders);
        nodes.push_back(std::move(node));
        for (Json& victim : under) nodes.push_back(std::move(victim));
    }
    return out;
}

}  // namespace Tools::LevelGen
