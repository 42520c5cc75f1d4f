// ChapterDescription.cpp -- the chapter description's field lists, read by the game's reader, then checked.
#include "levelgen/ChapterDescription.h"

#include <cmath>
#include <limits>
#include <numeric>
#include <set>

#include <nlohmann/json.hpp>

#include "common/StreetRules.h"
#include "engine/scene/Fields.h"
#include "engine/scene/JsonFieldReader.h"
#include "levelgen/FormationLayout.h"

namespace Tools::LevelGen {

namespace {

using nlohmann::json;
using Engine::JsonFieldReader;

constexpr int MaxLevel = 100;

// A name's position in its list is the enum's integer value: NameIn indexes the lists with the
// cast enum. The order here must therefore match the enum's declaration, and the count beside each
// list its length.
constexpr const char* FormationNameList[] = {"single", "pair", "line", "wedge", "cluster"};
constexpr Engine::EnumNames FormationNames{FormationNameList, 5};
constexpr const char* PropKindNameList[] = {"barrel", "box", "gift", "snowman", "scaffold", "scaffolding"};
constexpr Engine::EnumNames PropKindNames{PropKindNameList, 6};
constexpr const char* CharacterKindNameList[] = {"hostage", "walkingHostage", "patroller",
                                                 "walker",  "shielded",       "motocross"};
constexpr Engine::EnumNames CharacterKindNames{CharacterKindNameList, 6};
constexpr const char* RideSideNameList[] = {"none", "left", "right"};
constexpr Engine::EnumNames RideSideNames{RideSideNameList, 3};
constexpr const char* HazardKindNameList[] = {"elevator",  "brickElevator", "skyWeight",
                                              "stoneBall", "truck",         "killZone"};
constexpr Engine::EnumNames HazardKindNames{HazardKindNameList, 6};

/// The description's name of an enum's value; "?" for one out of range.
const char* NameIn(const Engine::EnumNames& names, int index) {
    return index >= 0 && index < names.Count ? names.Names[index] : "?";
}

/// Marks a wave's "next" as not given, which only the reading can tell from a written 0.
constexpr double NotGiven = std::numeric_limits<double>::quiet_NaN();

/// Keeps the first problem the checks find; every check returns false once one is found.
class Checker {
public:
    explicit Checker(std::string origin) : _origin(std::move(origin)) {}

    // Later failures do not replace the first. The constant false lets a check report and leave in
    // one statement, "return check.Fail(...)". The pointer says where in the description the value
    // stands.
    bool Fail(const std::string& pointer, const std::string& message) {
        if (_error.empty()) _error = JsonFieldReader::Error{pointer, message}.Describe(_origin);
        return false;
    }
    const std::string& Error() const { return _error; }

    // Both bounds are allowed. This overload serves whole numbers, so its message shows them
    // without decimals.
    bool Within(const std::string& pointer, int value, int low, int high) {
        if (value >= low && value <= high) return true;
        return Fail(pointer, std::to_string(value) + " is outside " + std::to_string(low) + ".." + std::to_string(high));
    }
    bool Within(const std::string& pointer, double value, double low, double high) {
        // Both comparisons are false for NaN, so a value marked as not given is refused here too.
        // Optional fields must be tested with isnan before they come to this check.
        if (value >= low && value <= high) return true;
        return Fail(pointer, Text(value) + " is outside " + Text(low) + ".." + Text(high));
    }

    // to_string writes six decimals, which are trimmed: "2.500000" becomes "2.5". "10.000000"
    // becomes "10." and then "10"; the point stops the erasing before it reaches the zero of the
    // 10.
    static std::string Text(double value) {
        std::string text = std::to_string(value);
        text.erase(text.find_last_not_of('0') + 1);
        if (!text.empty() && text.back() == '.') text.pop_back();
        return text;
    }

private:
    std::string _origin;
    std::string _error;
};

// Takes the prop by reference to non-const because a barrel without a range gets the default
// written into it. CheckCharacter relies on that value later.
bool CheckProp(Checker& check, PropDescription& prop) {
    const std::string& at = prop.Pointer;
    if (!check.Within(at + "/ahead", prop.Ahead, PropDescription::MinAhead, StreetRules::MaxAhead)) return false;
    if (!check.Within(at + "/x", prop.X, -StreetRules::RoadHalfWidth, StreetRules::RoadHalfWidth)) return false;
    // Half the width the camera sees at the prop's depth, less a margin. It grows with the
    // distance ahead, so an x that is refused close by can pass farther off.
    const double inView =
        FormationLayout::ViewSlope * (prop.Ahead + FormationLayout::CameraBack) - FormationLayout::ViewMargin;
    // The tiny slack keeps a prop on the very edge from failing through floating-point error. The
    // limit in the message is rounded down to the centimetre, so the number it offers passes
    // itself: 4.567 is shown as 4.56, while 4.57 would be refused.
    if (std::abs(prop.X) > inView + 1e-9)
        return check.Fail(at + "/x", Checker::Text(prop.X) + " is outside the view " + Checker::Text(prop.Ahead) +
                                         " ahead (|x| at most " + Checker::Text(std::floor(inView * 100) / 100) + ")");
    // The reading starts each prop with a NaN range, so a number here means the description wrote
    // one, even if it wrote 0.
    const bool rangeGiven = !std::isnan(prop.Range);
    if (prop.Kind == PropKind::Barrel) {
        if (!rangeGiven) prop.Range = PropDescription::DefaultRange;
        // Zero and negative ranges get a message of their own; a small positive one such as 0.3
        // goes on to the lower limit of 0.5 in the next check.
        if (!(prop.Range > 0))
            return check.Fail(at + "/range", "a barrel's range must be positive, got " + Checker::Text(prop.Range));
        if (!check.Within(at + "/range", prop.Range, 0.5, PropDescription::MaxRange)) return false;
    } else if (rangeGiven) {
        return check.Fail(at + "/range", std::string("only a barrel has a range, not a ") + PropKindName(prop.Kind));
    }
    if (prop.Kind == PropKind::Scaffolding) {
        // The platform is the way to its load: empty, hooking it would do nothing.
        if (prop.CarriesBarrel && prop.Carries > 0)
            return check.Fail(at + "/barrel", "a scaffolding carries riflemen or a barrel, not both");
        // Without a barrel at least one rifleman is needed, so a scaffolding that gives neither
        // "riflemen" nor "barrel" fails here when its count is 0.
        if (!prop.CarriesBarrel && !check.Within(at + "/riflemen", prop.Carries, 1, PropDescription::MaxCarried))
            return false;
        if (prop.MustDead)
            return check.Fail(at + "/mustDead", "a scaffolding stays up when hooked: its wave waits for its load");
    } else if (prop.Carries > 0 || prop.CarriesBarrel) {
        // The pointer goes to the field that was given; with both given, "riflemen" is named
        // first.
        return check.Fail(at + (prop.Carries > 0 ? "/riflemen" : "/barrel"),
                          std::string("only a scaffolding carries a load, not a ") + PropKindName(prop.Kind));
    }
    if (prop.Kind == PropKind::Scaffold && prop.MustDead)
        return check.Fail(at + "/mustDead", "a scaffold's beams are scenery: its wave cannot wait for them");
    return true;
}

/// A spot of the air (a drone, a spawn point) in view and above the street.
bool CheckAirSpot(Checker& check, const std::string& at, const Engine::Vector3& spot) {
    // A spot is addressed by index: "/0" is x, "/1" the height y and "/2" the distance ahead, z.
    if (!check.Within(at + "/1", static_cast<double>(spot.y), -10.0, 20.0)) return false;
    // The far limit lies 20 beyond the one for riflemen and props. The depth must be checked
    // before the view below, which is worked out from it.
    if (!check.Within(at + "/2", static_cast<double>(spot.z), StreetRules::MinAhead, StreetRules::MaxAhead + 20)) return false;
    const double inView =
        FormationLayout::ViewSlope * (spot.z + FormationLayout::CameraBack) - FormationLayout::ViewMargin;
    if (std::abs(spot.x) > inView + 1e-6)
        return check.Fail(at + "/0", Checker::Text(spot.x) + " is outside the view " + Checker::Text(spot.z) +
                                         " ahead (|x| at most " + Checker::Text(std::floor(inView * 100) / 100) + ")");
    return true;
}

// Drones are checked first because a wave may have them without a boss. After that the wave either
// has a boss, with all he needs, or none of the boss fields. Runs after wave.Ahead has been
// checked, since the boss's default place is derived from it.
bool CheckBoss(Checker& check, WaveDescription& wave, bool last) {
    const std::string& at = wave.Pointer;
    for (size_t i = 0; i < wave.Drones.size(); ++i)
        if (!CheckAirSpot(check, at + "/drones/" + std::to_string(i), wave.Drones[i])) return false;
    const bool aheadGiven = !std::isnan(wave.BossAhead);
    // 0 means no boss. Helicopter spawn points or a boss distance would then have no effect, so
    // they are refused rather than ignored.
    if (wave.Boss == 0) {
        if (!wave.HeliSpawns.empty()) return check.Fail(at + "/heliSpawns", "only a boss wave has helicopter spawn points");
        if (aheadGiven) return check.Fail(at + "/bossAhead", "only a boss wave has a boss");
        return true;
    }
    // Only 0 was taken as "no boss" above, so a negative number ends up here and is refused.
    if (!check.Within(at + "/boss", wave.Boss, 1, 10)) return false;
    if (!last) return check.Fail(at + "/boss", "the boss stands in the last wave of his level");
    // A boss without a distance stands 4 beyond the wave's own: ahead 10 puts him at 14. The range
    // check comes after this, so it covers the default too, and a wave whose distance is above
    // MaxAhead - 4 has to give "bossAhead" itself.
    if (!aheadGiven) wave.BossAhead = wave.Ahead + 4;
    if (!check.Within(at + "/bossAhead", wave.BossAhead, StreetRules::MinAhead, StreetRules::MaxAhead)) return false;
    if (wave.HeliSpawns.empty()) return check.Fail(at + "/heliSpawns", "a boss wave needs at least one helicopter spawn point");
    for (size_t i = 0; i < wave.HeliSpawns.size(); ++i)
        if (!CheckAirSpot(check, at + "/heliSpawns/" + std::to_string(i), wave.HeliSpawns[i])) return false;
    return true;
}

// Checks the spot first, then the fields that belong to some kinds only (route, from), each both
// ways: missing where it is needed and present where it has no use. Hostages are checked against
// the barrels last, which needs the wave's props to have been through CheckProp.
bool CheckCharacter(Checker& check, CharacterDescription& character, const WaveDescription& wave) {
    const std::string& at = character.Pointer;
    if (!check.Within(at + "/ahead", character.Ahead, PropDescription::MinAhead, StreetRules::MaxAhead)) return false;
    if (!check.Within(at + "/x", character.X, -StreetRules::RoadHalfWidth, StreetRules::RoadHalfWidth)) return false;
    const bool routeGiven = !std::isnan(character.Route);
    if (CharacterWalks(character.Kind)) {
        if (!routeGiven)
            return check.Fail(at + "/route", std::string("a ") + CharacterKindName(character.Kind) +
                                                 "'s route needs its second point: missing, expected a number");
        // The route is an offset from x, not a position, and its sign gives the direction: x 2
        // with route -3 walks between 2 and -1. Its length is therefore checked without the sign,
        // and its end as x + route.
        if (std::abs(character.Route) < CharacterDescription::MinRoute ||
            std::abs(character.Route) > CharacterDescription::MaxRoute)
            return check.Fail(at + "/route", "a route reaches " + Checker::Text(CharacterDescription::MinRoute) +
                                                 " to " + Checker::Text(CharacterDescription::MaxRoute) +
                                                 " across, got " + Checker::Text(character.Route));
        // Both points of the route on the street.
        if (std::abs(character.X + character.Route) > StreetRules::RoadHalfWidth)
            return check.Fail(at + "/route", "the route's end " + Checker::Text(character.X + character.Route) +
                                                 " leaves the street");
    } else if (routeGiven) {
        return check.Fail(at + "/route", std::string("a ") + CharacterKindName(character.Kind) + " walks no route");
    }
    const bool rides = character.Kind == CharacterKind::Motocross;
    // From starts as None, so a motocross that leaves out "from" and one that writes "none" fail
    // alike.
    if (rides && character.From == RideSide::None)
        return check.Fail(at + "/from", "a motocross rides in from \"left\" or \"right\": missing");
    if (!rides && character.From != RideSide::None)
        return check.Fail(at + "/from",
                          std::string("a ") + CharacterKindName(character.Kind) + " rides in from nowhere");
    if (character.Kind == CharacterKind::Hostage || character.Kind == CharacterKind::WalkingHostage) {
        for (size_t i = 0; i < wave.Props.size(); ++i) {
            const PropDescription& prop = wave.Props[i];
            // Other props have no range: theirs is still NaN, and CheckProp has refused any that
            // was given.
            if (prop.Kind != PropKind::Barrel) continue;
            // The distance along the ground, from x and ahead. At 3 across and 4 ahead a hostage
            // is 5 from the barrel.
            const double distance = std::hypot(prop.X - character.X, prop.Ahead - character.Ahead);
            // Needs the default range CheckProp filled in. If the range were still NaN, this
            // comparison would be false and the hostage would pass unchecked.
            if (distance < prop.Range + CharacterDescription::HostageBlastMargin)
                return check.Fail(at, "a hostage stands " + Checker::Text(distance) + " from barrel " +
                                          std::to_string(i) + ", inside its blast range " + Checker::Text(prop.Range));
        }
    }
    return true;
}

bool IsHostage(const CharacterDescription& character) {
    return character.Kind == CharacterKind::Hostage || character.Kind == CharacterKind::WalkingHostage;
}

// The ball rolls across the street at one depth, from x to "to". Both ends must lie within the
// sidewalks' outer edges and far enough apart, and no hostage may stand or walk where it passes.
bool CheckStoneBall(Checker& check, HazardDescription& hazard, const WaveDescription& wave) {
    const std::string& at = hazard.Pointer;
    if (!check.Within(at + "/ahead", hazard.Ahead, StreetRules::MinAhead, StreetRules::MaxAhead)) return false;
    // Tested before the range check, which would also refuse NaN but report it as a value outside
    // the street instead of a missing field.
    if (std::isnan(hazard.To))
        return check.Fail(at + "/to", "a stone ball's track needs its end: missing, expected a number");
    if (!check.Within(at + "/x", hazard.X, -StreetRules::SidewalkOuterEdge, StreetRules::SidewalkOuterEdge))
        return false;
    if (!check.Within(at + "/to", hazard.To, -StreetRules::SidewalkOuterEdge, StreetRules::SidewalkOuterEdge))
        return false;
    if (std::abs(hazard.To - hazard.X) < HazardDescription::MinRoll)
        return check.Fail(at + "/to", "a stone ball rolls at least " + Checker::Text(HazardDescription::MinRoll) +
                                          " across, got " + Checker::Text(std::abs(hazard.To - hazard.X)));
    // Whatever it meets dies: a hostage on its track would fail the level by itself.
    for (size_t i = 0; i < wave.Characters.size(); ++i) {
        const CharacterDescription& character = wave.Characters[i];
        if (!IsHostage(character)) continue;
        // The ball may roll either way, so the ends are sorted: from 4 to -4 gives low -4 and high
        // 4.
        const double low = std::min(hazard.X, hazard.To), high = std::max(hazard.X, hazard.To);
        double reachLow = character.X, reachHigh = character.X;
        if (character.Kind == CharacterKind::WalkingHostage) {
            // A negative route puts the second point left of x, so the ends of the walk are sorted
            // as well. A standing hostage keeps both at x.
            reachLow = std::min(character.X, character.X + character.Route);
            reachHigh = std::max(character.X, character.X + character.Route);
        }
        // The hostage is hit when its depth is within HalfWidth of the track and its stretch of x
        // overlaps the track widened by 1 at each end. On a track from -4 to 4, a standing hostage
        // at 4.5 is hit and one at 5 is not; one walking between 7 and 4 is hit.
        if (std::abs(character.Ahead - hazard.Ahead) < HazardDescription::HalfWidth && reachHigh > low - 1 &&
            reachLow < high + 1)
            return check.Fail(at + "/to", "the track crosses hostage " + std::to_string(i) + " at x " +
                                              Checker::Text(character.X));
    }
    return true;
}

// Shared by the elevator, the brick elevator and the sky weight. They differ in the width tested
// against the view, in how many riflemen they may carry, and in whether they drop.
bool CheckPlatform(Checker& check, HazardDescription& hazard, const WaveDescription& wave) {
    const std::string& at = hazard.Pointer;
    const char* name = HazardKindName(hazard.Kind);
    if (!check.Within(at + "/ahead", hazard.Ahead, StreetRules::MinAhead, StreetRules::MaxAhead)) return false;
    // The ropes hang inside the road and the whole platform in view.
    const double reach = StreetRules::RoadHalfWidth - HazardDescription::HalfWidth;
    if (!check.Within(at + "/x", hazard.X, -reach, reach)) return false;
    const double inView =
        FormationLayout::ViewSlope * (hazard.Ahead + FormationLayout::CameraBack) - FormationLayout::ViewMargin;
    // The sky weight counts as narrower in the view check only; the limit on x above uses
    // HalfWidth for all three kinds.
    const double half = hazard.Kind == HazardKind::SkyWeight ? 0.5 : HazardDescription::HalfWidth;
    if (std::abs(hazard.X) + half > inView + 1e-9)
        return check.Fail(at + "/x", std::string("the ") + name + " reaches " + Checker::Text(std::abs(hazard.X) + half) +
                                         " across, outside the view " + Checker::Text(hazard.Ahead) + " ahead (at most " +
                                         Checker::Text(std::floor(inView * 100) / 100) + ")");
    // Together with the next line this allows 1 or 2 riflemen on an elevator, 0 to 2 on a brick
    // elevator and 0 or 1 on a sky weight.
    const int most = hazard.Kind == HazardKind::SkyWeight ? 1 : 2;
    const int least = hazard.Kind == HazardKind::Elevator ? 1 : 0;
    if (!check.Within(at + "/riflemen", hazard.Riflemen, least, most)) return false;
    // Leaves before the hostage check, which concerns only the two kinds that drop.
    if (hazard.Kind == HazardKind::Elevator) return true;
    // What drops kills whatever it lands on: never a hostage.
    for (size_t i = 0; i < wave.Characters.size(); ++i) {
        const CharacterDescription& character = wave.Characters[i];
        if (!IsHostage(character)) continue;
        // The danger area is a square around the platform's x and ahead, half a unit wider than
        // HalfWidth on each side. A hostage exactly on its border passes.
        if (std::abs(character.Ahead - hazard.Ahead) < HazardDescription::HalfWidth + 0.5 &&
            std::abs(character.X - hazard.X) < HazardDescription::HalfWidth + 0.5)
            return check.Fail(at, std::string("hostage ") + std::to_string(i) + " stands under the " + name);
    }
    return true;
}

bool CheckTruck(Checker& check, const HazardDescription& truck, const WaveDescription& wave, bool last) {
    const std::string& at = truck.Pointer;
    // Truck() gives the wave's first truck, so a second one sees another address and fails. This
    // compares addresses: the argument must be the element inside wave.Hazards, never a copy.
    if (wave.Truck() != &truck) return check.Fail(at, "a wave has one truck at most");
    // It stays parked after its wave: anywhere but at the end it would stand in the way of the run on.
    if (!last) return check.Fail(at, "a truck parks in its level's last wave only");
    // The box is wider than a man: it keeps its whole width on the road.
    const double reach = StreetRules::RoadHalfWidth - StreetRules::TruckHalfWidth;
    if (!check.Within(at + "/x", truck.X, -reach, reach)) return false;
    // Both limits are moved out by the reach of the stairs, so it is the point that far in front
    // of the truck's position that keeps within MinAhead..MaxAhead.
    return check.Within(at + "/ahead", truck.Ahead, StreetRules::MinAhead + StreetRules::TruckStairsReach,
                        StreetRules::MaxAhead + StreetRules::TruckStairsReach);
}

// Width and depth are required and have no default. They are checked before the position, because
// the room left for x and ahead is worked out from them.
bool CheckKillZone(Checker& check, const HazardDescription& zone) {
    const std::string& at = zone.Pointer;
    for (const auto& [field, size] : {std::pair{"/width", zone.Width}, std::pair{"/depth", zone.Depth}})
        if (std::isnan(size)) return check.Fail(at + field, "a kill zone's box needs it: missing, expected a number");
    if (!check.Within(at + "/width", zone.Width, HazardDescription::MinZoneSide, 2 * StreetRules::SidewalkOuterEdge))
        return false;
    if (!check.Within(at + "/depth", zone.Depth, HazardDescription::MinZoneSide, HazardDescription::MaxZoneDepth))
        return false;
    // Keeps the whole box within the street: x may move by what half the width leaves over. A zone
    // of the greatest width leaves 0 and must stand at x 0.
    const double side = StreetRules::SidewalkOuterEdge - zone.Width / 2;
    if (!check.Within(at + "/x", zone.X, -side, side)) return false;
    // The near edge is what is limited, not the centre: ahead 10 with depth 6 is tested as 7. A
    // failure therefore shows the edge's value, though it points at "ahead".
    return check.Within(at + "/ahead", zone.Ahead - zone.Depth / 2, StreetRules::PropMinAhead, 40.0);
}

/// The fields of one kind only are refused on the others, so a misplaced one is never ignored; then
/// each kind's own checks.
bool CheckHazard(Checker& check, HazardDescription& hazard, const WaveDescription& wave, bool last) {
    const std::string& at = hazard.Pointer;
    const std::string name = HazardKindName(hazard.Kind);
    if (hazard.Kind != HazardKind::StoneBall && !std::isnan(hazard.To))
        return check.Fail(at + "/to", "only a stone ball rolls, not a " + name);
    if (hazard.Kind != HazardKind::KillZone)
        for (const auto& [field, size] : {std::pair{"/width", hazard.Width}, std::pair{"/depth", hazard.Depth}})
            if (!std::isnan(size)) return check.Fail(at + field, "only a kill zone has a box, not a " + name);
    const bool carries = hazard.Kind == HazardKind::Elevator || hazard.Kind == HazardKind::BrickElevator ||
                         hazard.Kind == HazardKind::SkyWeight;
    if (!carries && hazard.Riflemen > 0) return check.Fail(at + "/riflemen", "a " + name + " carries no riflemen");
    // A new kind needs a case here; without one it would reach the return below and pass with none
    // of its own checks made.
    switch (hazard.Kind) {
        case HazardKind::StoneBall: return CheckStoneBall(check, hazard, wave);
        case HazardKind::Truck: return CheckTruck(check, hazard, wave, last);
        case HazardKind::KillZone: return CheckKillZone(check, hazard);
        case HazardKind::Elevator:
        case HazardKind::BrickElevator:
        case HazardKind::SkyWeight: return CheckPlatform(check, hazard, wave);
    }
    return true;
}

// The order matters. Riflemen and groups come first, as later limits are worked out from them.
// Props come before characters, so that barrel ranges are filled in, and characters before
// hazards, whose checks read the hostages' routes. The boss comes after the wave's own distance.
bool CheckWave(Checker& check, WaveDescription& wave, int level, bool first, bool last) {
    const std::string& at = wave.Pointer;
    if (!check.Within(at + "/riflemen", wave.Riflemen, 1, ChapterDescription::MaxRiflemen)) return false;

    // Groups of 3 open at SecondRopeLevel; below it the limit is 2, and the message says from
    // which level 3 are allowed.
    const int largest = level >= StreetRules::SecondRopeLevel ? 3 : 2;
    for (size_t i = 0; i < wave.Groups.size(); ++i)
        if (wave.Groups[i] < 2 || wave.Groups[i] > largest)
            return check.Fail(at + "/groups/" + std::to_string(i),
                              largest == 3 ? "a group holds 2 or 3 riflemen"
                                           : "a group holds 2 riflemen (3 only from level " +
                                                 std::to_string(StreetRules::SecondRopeLevel) +
                                                 ", where the second rope opens)");
    // Groups are part of the wave's riflemen, not added to them. 5 riflemen with groups [2, 2]
    // give 4 grouped and 1 alone.
    const int grouped = std::accumulate(wave.Groups.begin(), wave.Groups.end(), 0);
    if (grouped > wave.Riflemen)
        return check.Fail(at + "/groups", "the groups hold " + std::to_string(grouped) + " riflemen, the wave only " +
                                              std::to_string(wave.Riflemen));
    const int alone = wave.Riflemen - grouped;

    // Only riflemen outside the groups can walk in: in a wave of 5 with groups [2, 2], at most 1.
    if (!check.Within(at + "/walkIn", wave.WalkIn, 0, alone)) return false;
    // The first wave is readied before the player taps to play, so its walk would be over unseen.
    if (first && wave.WalkIn > 0) return check.Fail(at + "/walkIn", "the first wave's riflemen cannot walk in");

    if (!check.Within(at + "/damage", wave.Damage, 1.0, 100.0)) return false;
    if (!check.Within(at + "/ahead", wave.Ahead, StreetRules::MinAhead, StreetRules::MaxAhead)) return false;
    const bool nextGiven = !std::isnan(wave.Next);
    // "next" must be left out of the last wave and given in the others. The last wave's is set to
    // 0 here, so that no NaN is left in the checked description.
    if (last) {
        if (nextGiven) return check.Fail(at + "/next", "the last wave has no next stand point");
        wave.Next = 0;
    } else if (!nextGiven) {
        return check.Fail(at + "/next", "missing, expected a number");
    } else if (!check.Within(at + "/next", wave.Next, 4.0, 40.0)) {
        return false;
    }

    // An empty list means the wave has no key; a single point makes no loop.
    if (wave.Key.size() == 1) return check.Fail(at + "/key", "a key's loop has at least 2 points");

    for (size_t i = 0; i < wave.Props.size(); ++i) {
        // Set before the check, which builds its messages from it. The characters and hazards
        // below get theirs the same way.
        wave.Props[i].Pointer = at + "/props/" + std::to_string(i);
        if (!CheckProp(check, wave.Props[i])) return false;
    }
    for (size_t i = 0; i < wave.Characters.size(); ++i) {
        wave.Characters[i].Pointer = at + "/characters/" + std::to_string(i);
        if (!CheckCharacter(check, wave.Characters[i], wave)) return false;
    }

    for (size_t i = 0; i < wave.Hazards.size(); ++i) {
        wave.Hazards[i].Pointer = at + "/hazards/" + std::to_string(i);
        if (!CheckHazard(check, wave.Hazards[i], wave, last)) return false;
    }

    if (!CheckBoss(check, wave, last)) return false;

    // A group takes one place in the formation, and so does each rifleman alone. 5 riflemen with
    // groups [2, 2] need 3 places, so a line fits and a pair does not.
    const int slots = static_cast<int>(wave.Groups.size()) + alone;
    if (!FormationFits(wave.Shape, slots))
        return check.Fail(at + "/formation",
                          std::string("a ") + FormationName(wave.Shape) + " does not fit " + std::to_string(slots) +
                              " places (" + std::to_string(wave.Groups.size()) + " groups and " +
                              std::to_string(alone) + " riflemen alone)");
    return true;
}

bool CheckLevel(Checker& check, LevelDescription& level) {
    const std::string& at = level.Pointer;
    if (!check.Within(at + "/level", level.Level, 1, MaxLevel)) return false;
    if (!check.Within(at + "/damage", level.Damage, 1.0, 100.0)) return false;
    const size_t waves = level.Waves.size();
    // Checked before the waves, since the number of waves decides which one is treated as the
    // last.
    if (waves < static_cast<size_t>(ChapterDescription::MinWaves) ||
        waves > static_cast<size_t>(ChapterDescription::MaxWaves))
        return check.Fail(at + "/waves", "a level has " + std::to_string(ChapterDescription::MinWaves) + " to " +
                                             std::to_string(ChapterDescription::MaxWaves) + " waves, not " +
                                             std::to_string(waves));
    for (size_t i = 0; i < waves; ++i) {
        WaveDescription& wave = level.Waves[i];
        wave.Pointer = at + "/waves/" + std::to_string(i);
        // The level number goes along for the group size limit. In a level of one wave, that wave
        // is both first and last, and both sets of limits apply.
        if (!CheckWave(check, wave, level.Level, i == 0, i + 1 == waves)) return false;
    }
    return true;
}

}  // namespace

void PropDescription::VisitFields(Engine::FieldVisitor& visitor) {
    Engine::Fields::Enum(visitor, "kind", Kind, PropKindNames);
    visitor.Visit("x", X);
    visitor.Visit("ahead", Ahead);
    visitor.Visit("range", Range);
    visitor.Visit("mustDead", MustDead);
    // "riflemen" and "barrel" are the load of a scaffolding. CheckProp refuses either one on
    // another kind of prop.
    visitor.Visit("riflemen", Carries);
    visitor.Visit("barrel", CarriesBarrel);
}

void WaveDescription::VisitFields(Engine::FieldVisitor& visitor) {
    Engine::Fields::Enum(visitor, "formation", Shape, FormationNames);
    visitor.Visit("riflemen", Riflemen);
    visitor.Visit("groups", Groups);
    visitor.Visit("walkIn", WalkIn);
    visitor.Visit("damage", Damage);
    visitor.Visit("ahead", Ahead);
    visitor.Visit("next", Next);
    visitor.Visit("key", Key);
    // The record each list entry starts from: a field the description leaves out keeps the value
    // set here. With NaN the checks can tell a missing range from a written one. Characters and
    // hazards below work the same way.
    PropDescription prop;
    prop.Range = NotGiven;
    Engine::Fields::RecordList(visitor, "props", Props, prop);
    visitor.Visit("boss", Boss);
    visitor.Visit("bossAhead", BossAhead);
    visitor.Visit("heliSpawns", HeliSpawns);
    visitor.Visit("drones", Drones);
    CharacterDescription character;
    character.Route = NotGiven;
    Engine::Fields::RecordList(visitor, "characters", Characters, character);
    // Three fields are marked because each belongs to one kind only: "to" to the stone ball, width
    // and depth to the kill zone. CheckHazard refuses them elsewhere by finding a number in place
    // of NaN.
    HazardDescription hazard;
    hazard.To = NotGiven;
    hazard.Width = NotGiven;
    hazard.Depth = NotGiven;
    Engine::Fields::RecordList(visitor, "hazards", Hazards, hazard);
}

void HazardDescription::VisitFields(Engine::FieldVisitor& visitor) {
    Engine::Fields::Enum(visitor, "kind", Kind, HazardKindNames);
    visitor.Visit("x", X);
    visitor.Visit("ahead", Ahead);
    visitor.Visit("riflemen", Riflemen);
    visitor.Visit("to", To);
    visitor.Visit("width", Width);
    visitor.Visit("depth", Depth);
}

// The pointer leads into Hazards, so it holds only as long as that list is not changed. Null when
// the wave has no truck.
const HazardDescription* WaveDescription::Truck() const {
    for (const HazardDescription& hazard : Hazards)
        if (hazard.Kind == HazardKind::Truck) return &hazard;
    return nullptr;
}

const char* HazardKindName(HazardKind kind) { return NameIn(HazardKindNames, static_cast<int>(kind)); }

void CharacterDescription::VisitFields(Engine::FieldVisitor& visitor) {
    Engine::Fields::Enum(visitor, "kind", Kind, CharacterKindNames);
    visitor.Visit("x", X);
    visitor.Visit("ahead", Ahead);
    visitor.Visit("route", Route);
    Engine::Fields::Enum(visitor, "from", From, RideSideNames);
}

const char* CharacterKindName(CharacterKind kind) { return NameIn(CharacterKindNames, static_cast<int>(kind)); }

// Decides who needs a route: for these kinds CheckCharacter demands one, and for the others it
// refuses it.
bool CharacterWalks(CharacterKind kind) {
    return kind == CharacterKind::WalkingHostage || kind == CharacterKind::Patroller;
}

void LevelDescription::VisitFields(Engine::FieldVisitor& visitor) {
    visitor.Visit("level", Level);
    visitor.Visit("tutorial", Tutorial);
    visitor.Visit("market", Market);
    visitor.Visit("damage", Damage);
    // Read after "damage": a wave that gives none takes the level's.
    WaveDescription wave;
    wave.Damage = Damage;
    // "next" and "bossAhead" are marked here, not in the wave's own VisitFields, because the
    // starting record belongs to whoever reads the list.
    wave.Next = NotGiven;
    wave.BossAhead = NotGiven;
    Engine::Fields::RecordList(visitor, "waves", Waves, wave);
}

void ChapterDescription::VisitFields(Engine::FieldVisitor& visitor) {
    visitor.Visit("about", About);
    visitor.Visit("damage", Damage);
    LevelDescription level;
    // Damage is handed down, so it is read before the levels. With 5 for the chapter and 8 for one
    // level, that level's waves get 8 and the other levels' waves 5, unless a wave gives its own.
    level.Damage = Damage;
    Engine::Fields::RecordList(visitor, "levels", Levels, level);
}

// Counts places, not riflemen: one group of 2 takes one place and so fits a single, not a pair.
bool FormationFits(Formation shape, int places) {
    switch (shape) {
        case Formation::Single: return places == 1;
        case Formation::Pair: return places == 2;
        case Formation::Line:
        case Formation::Wedge:
        case Formation::Cluster: return places >= 2;
    }
    return false;
}

const char* PropKindName(PropKind kind) { return NameIn(PropKindNames, static_cast<int>(kind)); }

const char* FormationName(Formation formation) { return NameIn(FormationNames, static_cast<int>(formation)); }

// Reads first and checks after, so the checks work on a complete record. They also finish it:
// barrel ranges, the boss's distance, the last wave's next and the pointers are filled in on the
// way. On failure the result is empty and error holds one problem; on success error is left
// untouched.
std::optional<ChapterDescription> ChapterDescription::Parse(const json& data, const std::string& origin,
                                                            std::string& error) {
    ChapterDescription chapter;
    const auto problems = JsonFieldReader::ReadRecord(data, chapter, JsonFieldReader::Mode::Strict);
    if (!problems.empty()) {
        // Only the first reading problem is passed on, just as the checker keeps only its first.
        error = problems.front().Describe(origin);
        return std::nullopt;
    }
    Checker check(origin);
    bool ok = check.Within("/damage", chapter.Damage, 1.0, 100.0);
    if (ok && chapter.Levels.empty()) ok = check.Fail("/levels", "expected a non-empty array of levels");
    std::set<int> seen;
    // The loop ends with the first level that fails, as ok is part of its condition.
    for (size_t i = 0; ok && i < chapter.Levels.size(); ++i) {
        LevelDescription& level = chapter.Levels[i];
        level.Pointer = "/levels/" + std::to_string(i);
        ok = CheckLevel(check, level);
        // insert reports false when the number is already there. Levels may come in any order, but
        // a number may be used once.
        if (ok && !seen.insert(level.Level).second)
            ok = check.Fail(level.Pointer + "/level", "level " + std::to_string(level.Level) + " is described twice");
    }
    if (!ok) {
        error = check.Error();
        return std::nullopt;
    }
    return chapter;
}

}  // namespace Tools::LevelGen
