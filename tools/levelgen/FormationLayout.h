// FormationLayout.h -- where each rifleman of a described wave stands, and where the walkers come from.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "levelgen/ChapterDescription.h"

namespace Tools::LevelGen {

/// A point on the street: x across (right positive), z along the street. Heights are always 0.
struct Spot {
    double X = 0;
    double Z = 0;
};

struct Placement {
    /// Where the rifleman stands and fights (for a walker, the end of its walk).
    Spot Stand;
    /// Its multi-hook group within the wave, -1 when it stands alone.
    int Group = -1;
    bool WalksIn = false;
    /// A walker waits at WalkStart on the sidewalk, walks to WalkTurn, then straight towards the player
    /// to Stand, so it ends facing -z.
    Spot WalkStart;
    Spot WalkTurn;
};

/// Lays a wave out as places (a group or a lone rifleman each) in rows across the street. Groups take
/// the front, central places and walkers the rearmost, outermost ones. Riflemen of different places
/// stand at least MinApart from each other and never straight behind one another, so a hook's reach
/// and a tap's ray find exactly the rifleman (or group) aimed at. A row's riflemen share one depth and
/// stand a sideways throw apart (RowGap), and those of different rows are further apart than a throw
/// reaches: whoever stands within a throw of a man stands level with him, where a fling along the row
/// meets him. Deterministic: the same wave gives the same places.
class FormationLayout {
public:
    /// Sideways room between neighbouring places in a row (within StreetRules::ThrowReach), and the
    /// wedge's sideways step per rank: half a row's gap, so a rank's two places are a row's gap apart.
    static constexpr double RowGap = 2.6;
    static constexpr double WedgeStep = RowGap / 2;
    /// Depth between rows, grown in DepthNudge steps until the rows keep their distance (beyond a
    /// throw's reach of each other, unless far apart across the street).
    static constexpr double RowStep = 1.6;
    static constexpr double DepthNudge = 0.2;
    /// Riflemen of different places: at least this far apart, and at least SightGap apart across the
    /// street when one stands behind the other (else the front one hides the back one's body).
    static constexpr double MinApart = 2.4;
    static constexpr double SightGap = 0.9;
    /// The street scene's camera: 60 degrees of vertical view in a 9:16 portrait frame, 0.1 behind the
    /// stand point. A rifleman's centre stays ViewMargin inside the frame's side.
    static constexpr double ViewSlope = 0.3248;
    static constexpr double CameraBack = 0.1;
    static constexpr double ViewMargin = 0.35;
    /// A walker starts on the sidewalk this far out, this far behind its stand point, and turns
    /// towards the player WalkTurnBack behind it.
    static constexpr double WalkStartX = 6.0;
    static constexpr double WalkStartBack = 4.0;
    static constexpr double WalkTurnBack = 2.5;

    /// The riflemen of `wave` with the player standing at z = `standZ` (x = 0); `mirrored` swaps the
    /// sides. nullopt and "<wave pointer>: <what is wrong>" in `error` when a rifleman would stand off
    /// the road, outside the camera's view or outside the allowed distance ahead.
    static std::optional<std::vector<Placement>> Lay(const WaveDescription& wave, double standZ, bool mirrored,
                                                     std::string& error);
};

}  // namespace Tools::LevelGen
