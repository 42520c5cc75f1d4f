// HazardNodes.cpp -- elevators with their riders, brick elevators and weights over their victims, stone balls on their tracks.
#include "levelgen/HazardNodes.h"

#include <cmath>
#include <cstdio>

#include "levelgen/LevelWriter.h"

namespace Tools::LevelGen {

namespace {

using Json = nlohmann::ordered_json;

double Rounded(double value) { return std::round(value * 100) / 100; }

std::string Number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
}

Json Rider(const std::string& name, double x, double y, double z, double damage) {
    return {{"name", name},
            {"prefab", LevelWriter::RiflemanPrefab},
            {"transform", {{"p", Json::array({Rounded(x), Rounded(y), Rounded(z)})}}},
            {"overrides", {{"components", {{"EnemyMan", {{"Damage", damage}}}}}}}};
}

}  // namespace

const char* HazardNodes::Prefab(HazardKind kind) {
    switch (kind) {
        case HazardKind::Elevator: return "hazards/Elevator";
        case HazardKind::BrickElevator: return "hazards/BrickElevator";
        case HazardKind::SkyWeight: return "hazards/SkyWeight";
        case HazardKind::StoneBall: return "hazards/StoneBall";
    }
    return "";
}

std::vector<double> HazardNodes::RiderOffsets(int riflemen) {
    if (riflemen == 1) return {0.0};
    if (riflemen == 2) return {-HazardDescription::RiderSide, HazardDescription::RiderSide};
    return {};
}

std::optional<std::vector<Json>> HazardNodes::Build(const WaveDescription& wave, size_t waveIndex, double standZ,
                                                    bool mirrored, const std::vector<Placement>& placements,
                                                    std::string& error) {
    std::vector<Json> nodes;
    for (size_t h = 0; h < wave.Hazards.size(); ++h) {
        const HazardDescription& hazard = wave.Hazards[h];
        const double x = mirrored ? -hazard.X : hazard.X;
        const double z = standZ + hazard.Ahead;
        const std::string prefab = Prefab(hazard.Kind);
        const std::string name =
            prefab.substr(prefab.find('/') + 1) + "_" + std::to_string(waveIndex) + "_" + std::to_string(h + 1);

        for (double offset : RiderOffsets(hazard.Riflemen))
            for (size_t r = 0; r < placements.size(); ++r) {
                const double distance = std::hypot(placements[r].Stand.X - (x + offset), placements[r].Stand.Z - z);
                if (distance >= RiderClearance) continue;
                error = hazard.Pointer + ": its rifleman stands " + Number(distance) + " from rifleman " +
                        std::to_string(r + 1) + ", under " + Number(RiderClearance);
                return std::nullopt;
            }

        if (hazard.Kind == HazardKind::StoneBall) {
            const double to = mirrored ? -hazard.To : hazard.To;
            nodes.push_back(
                {{"name", name},
                 {"prefab", prefab},
                 {"transform", {{"p", Json::array({Rounded(x), StoneRadius, Rounded(z)})}}},
                 {"overrides",
                  {{"components", {{"StoneRoll", {{"_roll", Json::array({Rounded(to - x), 0.0, 0.0})}}}}}}}});
            continue;
        }
        const double height = hazard.Kind == HazardKind::Elevator        ? ElevatorDeck
                              : hazard.Kind == HazardKind::BrickElevator ? BrickDeck
                                                                         : WeightHang;
        Json node = {
            {"name", name}, {"prefab", prefab}, {"transform", {{"p", Json::array({Rounded(x), height, Rounded(z)})}}}};
        std::vector<Json> under;
        Json riders = Json::array();
        int k = 0;
        for (double offset : RiderOffsets(hazard.Riflemen)) {
            const std::string rider = name + "_Rifleman_" + std::to_string(++k);
            if (hazard.Kind == HazardKind::Elevator)
                riders.push_back(Rider(rider, offset, ElevatorRiderFeet, 0, wave.Damage));
            else under.push_back(Rider(rider, x + offset, 0, z, wave.Damage));
        }
        if (!riders.empty()) node["children"] = std::move(riders);
        nodes.push_back(std::move(node));
        for (Json& victim : under) nodes.push_back(std::move(victim));
    }
    return nodes;
}

}  // namespace Tools::LevelGen
