// FormationLayout.cpp -- places, rows and the distance rules of a formation.
#include "levelgen/FormationLayout.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "common/StreetRules.h"
#include "levelgen/Centimetres.h"

namespace Tools::LevelGen {

namespace {

/// One place of the formation: a lone rifleman or a group, its members offset from its centre.
struct Slot {
    std::vector<Spot> Members;
    int Group = -1;
    /// The place's centre relative to the formation's front centre.
    Spot Centre;
    int Row = 0;
    /// How far the members reach sideways from the centre.
    double HalfWidth() const {
        double reach = 0;
        for (const Spot& member : Members) reach = std::max(reach, std::abs(member.X));
        return reach;
    }
};

/// Members of a group stand side by side at one depth, well inside the hook's reach of each other
/// (every pair, so hooking any one grabs all), and a flung neighbour meets them square on.
std::vector<Spot> MemberOffsets(int size) {
    if (size == 2) return {{-0.6, 0}, {0.6, 0}};
    if (size == 3) return {{-0.9, 0}, {0, 0}, {0.9, 0}};
    return {{0, 0}};
}

/// Positions 0..count-1 across a row, ordered centre first, then outwards, left before right.
std::vector<int> CentreOut(int count) {
    std::vector<int> order(count);
    for (int i = 0; i < count; ++i) order[i] = i;
    const double middle = (count - 1) / 2.0;
    std::stable_sort(order.begin(), order.end(),
                     [middle](int a, int b) { return std::abs(a - middle) < std::abs(b - middle) - 1e-9; });
    return order;
}

/// Lays `count` slots from `first` side by side in one row, centred on x = 0, the earlier slots in
/// the centre. Returns the row's slots from left to right.
std::vector<Slot*> SpreadRow(std::vector<Slot>& slots, size_t first, int count, int row) {
    std::vector<Slot*> atPosition(count);
    const std::vector<int> order = CentreOut(count);
    for (int rank = 0; rank < count; ++rank) atPosition[order[rank]] = &slots[first + rank];
    double x = 0;
    for (int p = 0; p < count; ++p) {
        if (p > 0) x += atPosition[p - 1]->HalfWidth() + FormationLayout::RowGap + atPosition[p]->HalfWidth();
        atPosition[p]->Centre.X = x;
        atPosition[p]->Row = row;
    }
    const double left = atPosition.front()->Centre.X - atPosition.front()->HalfWidth();
    const double right = atPosition.back()->Centre.X + atPosition.back()->HalfWidth();
    for (Slot* slot : atPosition) slot->Centre.X -= (left + right) / 2;
    return atPosition;
}

/// Two rows, the back one (`slots` after the front's) standing in the front row's gaps, and one place
/// beyond the front row's right end when the rows are equally long.
void SpreadCluster(std::vector<Slot>& slots) {
    const int count = static_cast<int>(slots.size());
    const int frontCount = (count + 1) / 2;
    const std::vector<Slot*> front = SpreadRow(slots, 0, frontCount, 0);
    std::vector<double> gaps;
    for (int i = 0; i + 1 < frontCount; ++i)
        gaps.push_back((front[i]->Centre.X + front[i]->HalfWidth() + front[i + 1]->Centre.X - front[i + 1]->HalfWidth()) / 2);
    if (count - frontCount > static_cast<int>(gaps.size()))
        gaps.push_back(front.back()->Centre.X + front.back()->HalfWidth() + FormationLayout::RowGap / 2);
    const std::vector<int> order = CentreOut(static_cast<int>(gaps.size()));
    for (int rank = 0; rank < count - frontCount; ++rank) {
        Slot& slot = slots[frontCount + rank];
        slot.Centre.X = gaps[order[rank]];
        slot.Row = 1;
    }
}

/// The tip in front, then the places alternate left and right, one rank further back and further out
/// on their side each time; the two places of a rank stand side by side, a throw apart.
void SpreadWedge(std::vector<Slot>& slots) {
    double sideX[2] = {0, 0};
    double sideHalf[2] = {slots[0].HalfWidth(), slots[0].HalfWidth()};
    slots[0].Centre.X = 0;
    slots[0].Row = 0;
    for (size_t k = 1; k < slots.size(); ++k) {
        const int side = k % 2 == 1 ? 0 : 1;
        const double direction = side == 0 ? -1 : 1;
        // The first rank's places share the row's gap between them, and stay out of the line of sight
        // past a wide tip; later ranks step out from the place before them on their side.
        const double firstRank = std::max(FormationLayout::WedgeStep, sideHalf[side] + FormationLayout::SightGap);
        const double step = (k <= 2 ? firstRank : sideHalf[side] + FormationLayout::WedgeStep) + slots[k].HalfWidth();
        sideX[side] += step;
        sideHalf[side] = slots[k].HalfWidth();
        slots[k].Centre.X = direction * sideX[side];
        slots[k].Row = static_cast<int>((k + 1) / 2);
    }
}

/// Whether two riflemen of different places keep their distance and do not hide one another, and
/// whether one at another depth stands beyond a sideways throw's reach (a man flung along his row
/// would pass a nearer one by).
bool KeepApart(const Spot& a, const Spot& b) {
    const double dx = a.X - b.X, dz = a.Z - b.Z;
    const double apart = std::hypot(dx, dz);
    if (apart < FormationLayout::MinApart) return false;
    if (std::abs(dz) < 1e-9) return true;
    return std::abs(dx) >= FormationLayout::SightGap && apart > StreetRules::ThrowReach;
}

Spot MemberSpot(const Slot& slot, const Spot& offset) { return {slot.Centre.X + offset.X, slot.Centre.Z + offset.Z}; }

bool RowsKeepApart(const std::vector<Slot>& slots, int upToRow) {
    for (size_t i = 0; i < slots.size(); ++i)
        for (size_t j = i + 1; j < slots.size(); ++j) {
            if (slots[i].Row > upToRow || slots[j].Row > upToRow) continue;
            for (const Spot& a : slots[i].Members)
                for (const Spot& b : slots[j].Members)
                    if (!KeepApart(MemberSpot(slots[i], a), MemberSpot(slots[j], b))) return false;
        }
    return true;
}

/// Each row one RowStep behind the previous, pushed further back until it keeps its distance.
bool StepRowsBack(std::vector<Slot>& slots) {
    int rows = 0;
    for (const Slot& slot : slots) rows = std::max(rows, slot.Row + 1);
    double depth = 0;
    for (int row = 0; row < rows; ++row) {
        if (row > 0) depth += FormationLayout::RowStep;
        for (int attempt = 0;; ++attempt) {
            for (Slot& slot : slots)
                if (slot.Row == row) slot.Centre.Z = depth;
            if (RowsKeepApart(slots, row)) break;
            // A row that collides with itself cannot be fixed by depth.
            if (row == 0 || attempt > 100) return false;
            depth += FormationLayout::DepthNudge;
        }
    }
    return true;
}


std::string Describe(double x, double z) { return "(" + Number(x) + ", " + Number(z) + ")"; }

}  // namespace

std::optional<std::vector<Placement>> FormationLayout::Lay(const WaveDescription& wave, double standZ, bool mirrored,
                                                           std::string& error) {
    std::vector<Slot> slots;
    for (size_t g = 0; g < wave.Groups.size(); ++g) slots.push_back({MemberOffsets(wave.Groups[g]), static_cast<int>(g)});
    int grouped = 0;
    for (int size : wave.Groups) grouped += size;
    for (int i = grouped; i < wave.Riflemen; ++i) slots.push_back({MemberOffsets(1), -1});

    const int count = static_cast<int>(slots.size());
    if (!FormationFits(wave.Shape, count) || wave.WalkIn < 0 || wave.WalkIn > wave.Riflemen - grouped) {
        error = wave.Pointer + ": a " + FormationName(wave.Shape) + " cannot stand in " + std::to_string(count) +
                " places with " + std::to_string(wave.WalkIn) + " of them walking in";
        return std::nullopt;
    }
    switch (wave.Shape) {
        case Formation::Single:
        case Formation::Pair:
        case Formation::Line: SpreadRow(slots, 0, count, 0); break;
        case Formation::Cluster: SpreadCluster(slots); break;
        case Formation::Wedge: SpreadWedge(slots); break;
    }
    const bool apart = StepRowsBack(slots);
    if (!apart || !RowsKeepApart(slots, count)) {
        error = wave.Pointer + ": the " + FormationName(wave.Shape) + "'s places cannot keep their distance";
        return std::nullopt;
    }

    std::vector<Placement> placements;
    const double frontZ = standZ + wave.Ahead;
    const int firstWalker = count - wave.WalkIn;
    for (int s = 0; s < count; ++s) {
        const Slot& slot = slots[s];
        for (const Spot& offset : slot.Members) {
            Placement placement;
            placement.Group = slot.Group;
            const Spot local = MemberSpot(slot, offset);
            placement.Stand = {mirrored ? -local.X : local.X, frontZ + local.Z};
            const double x = placement.Stand.X;
            const double ahead = placement.Stand.Z - standZ;
            const std::string where = wave.Pointer + ": a rifleman would stand at " + Describe(x, placement.Stand.Z) + ", ";
            if (std::abs(x) > StreetRules::RoadHalfWidth + 1e-9) {
                error = where + "off the road (|x| over " + Number(StreetRules::RoadHalfWidth) + ")";
                return std::nullopt;
            }
            if (ahead < StreetRules::MinAhead - 1e-9 || ahead > StreetRules::MaxAhead + 1e-9) {
                error = where + Number(ahead) + " ahead of the player, outside " + Number(StreetRules::MinAhead) + ".." +
                        Number(StreetRules::MaxAhead) + "; bring the wave nearer or use fewer rows";
                return std::nullopt;
            }
            if (std::abs(x) > ViewSlope * (ahead + CameraBack) - ViewMargin + 1e-9) {
                error = where + "outside the camera's view at that depth; move the wave further ahead";
                return std::nullopt;
            }
            if (s >= firstWalker) {
                const double side = x > 1e-9 ? 1 : (x < -1e-9 ? -1 : (mirrored ? -1 : 1));
                placement.WalksIn = true;
                placement.WalkStart = {side * WalkStartX, placement.Stand.Z + WalkStartBack};
                placement.WalkTurn = {x, placement.Stand.Z + WalkTurnBack};
            }
            placements.push_back(placement);
        }
    }
    return placements;
}

}  // namespace Tools::LevelGen
