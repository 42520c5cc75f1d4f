// HazardNodes.h -- a described wave's platforms, hazards and scenery as level nodes, with the riflemen they carry or hang over.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "levelgen/ChapterDescription.h"
#include "levelgen/FormationLayout.h"

namespace Tools::LevelGen {

/// Each hazard is an instance of its prefab ("hazards/Elevator", ...) named "<Prefab>_<wave>_<n>".
/// An elevator's riflemen ride it as children of its instance ("Elevator_1_1_Rifleman_1"), standing on
/// its deck; a brick elevator's and a weight's stand on the street under it ("SkyWeight_0_2_Rifleman_1"),
/// so hooking the platform drops its load on them. A stone ball sits on the street at its start, its
/// track running across to where it stops. A truck and a kill zone are numbered among their own kind
/// ("Truck_4_1", "KillZone_4_2"), a kill zone's box sized by its override of the prefab's trigger.
class HazardNodes {
public:
    /// A wave's hazard nodes: the platforms and balls go before the riflemen's walks in the wave's
    /// children, the scenery (the truck, the kill zones) after them.
    struct Nodes {
        std::vector<nlohmann::ordered_json> Hazards;
        std::vector<nlohmann::ordered_json> Scenery;
    };

    /// Heights over the street of each platform's middle, in place.
    static constexpr double ElevatorDeck = 1.9;
    static constexpr double ElevatorRiderFeet = 0.1;
    static constexpr double BrickDeck = 3.3;
    static constexpr double WeightHang = 3.0;
    static constexpr double StoneRadius = 0.7;
    /// A hazard's rifleman keeps at least this far from the wave's other riflemen: beyond the hook's
    /// reach, so none is grabbed with another.
    static constexpr double RiderClearance = 2.05;
    /// A kill zone's box, this tall above the street.
    static constexpr double KillZoneHeight = 2.0;

    static const char* Prefab(HazardKind kind);
    /// The x of each rifleman from the platform's middle: one in the middle, two either side.
    static std::vector<double> RiderOffsets(int riflemen);

    /// The nodes of `wave`'s hazards, or nullopt and the hazard's pointer in `error` when one of its
    /// riflemen stands within RiderClearance of a formation's rifleman.
    static std::optional<Nodes> Build(const WaveDescription& wave, size_t waveIndex,
                                      double standZ, bool mirrored, const std::vector<Placement>& placements,
                                      std::string& error);
};

}  // namespace Tools::LevelGen
