// ChapterDescription.h -- the readable description of a chapter's levels that the generator turns into level files.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "common/StreetRules.h"
#include "engine/math/Vector3.h"
#include "engine/scene/FieldVisitor.h"

namespace Tools::LevelGen {

/// How a wave's riflemen are arranged in front of the player.
enum class Formation {
    /// One rifleman straight ahead.
    Single,
    /// Two side by side.
    Pair,
    /// A row across the street.
    Line,
    /// An arrowhead: the tip nearest, the wings further back and wider.
    Wedge,
    /// Two staggered rows, the back row standing in the front row's gaps.
    Cluster,
};

/// The props a wave may hold, by the prefab each is made from.
enum class PropKind {
    /// Explodes when hooked or hit, killing what stands within its range.
    Barrel,
    /// A crate: flung at enemies it knocks them dead and breaks.
    Box,
    /// A gift box: flung harder than a crate, it kills what it strikes.
    Gift,
    /// Comes apart into its balls when flung, and stays.
    SnowMan,
    /// A wooden frame whose beams collapse together when one is flung.
    Scaffold,
    /// A platform on posts carrying riflemen or a barrel on its deck: hooked, it drops and they die.
    Scaffolding,
};

/// One prop of a wave. Like the riflemen it stands on the road in front of the player, in view; x is
/// given as for an unmirrored wave (a mirrored wave flips it with its riflemen).
struct PropDescription {
    static constexpr const char* RequiredFields[] = {"kind", "x", "ahead"};
    static constexpr Engine::RecordShape Record{"a prop", RequiredFields};
    /// Props may stand nearer than riflemen (a crate in front of a row), never further.
    static constexpr double MinAhead = StreetRules::PropMinAhead;
    /// A barrel's range when the description gives none, and the largest it may give.
    static constexpr double DefaultRange = 4.0;
    static constexpr double MaxRange = 8.0;

    PropKind Kind = PropKind::Barrel;
    double X = 0;
    double Ahead = 10;
    /// Barrels only: the blast's radius (NaN while read: not given).
    double Range = 0;
    /// Whether the wave waits for this prop to die (never for a scaffold: its beams are scenery).
    bool MustDead = false;
    /// A scaffolding's load: 1 or 2 riflemen on its deck (they count beside the wave's own), or a barrel.
    static constexpr int MaxCarried = 2;
    int Carries = 0;
    bool CarriesBarrel = false;
    std::string Pointer;

    void VisitFields(Engine::FieldVisitor& visitor);
};

/// The ground characters a wave may hold besides its riflemen, by the prefab each is made from.
enum class CharacterKind {
    /// Must not be hurt: hooking her, hitting her hard or blasting her fails the level.
    Hostage,
    /// A hostage who walks `route` units across the street and back while her wave runs.
    WalkingHostage,
    /// An unarmed enemy walking `route` units across the street and back.
    Patroller,
    /// An unarmed enemy that walks at the player and strikes once within reach.
    Walker,
    /// A rifleman in armour: the first blow only knocks it off.
    Shielded,
    /// An armed rider on a motocross bike that rides in `from` one side of the street to its place.
    Motocross,
};

/// The side of the street a bike rides in from; None for every other kind.
enum class RideSide { None, Left, Right };

/// One character of a wave, standing on the road like a prop (x as for an unmirrored wave).
struct CharacterDescription {
    static constexpr const char* RequiredFields[] = {"kind", "x", "ahead"};
    static constexpr Engine::RecordShape Record{"a character", RequiredFields};
    /// How far (across the street) a walking route may reach, and how short it may be.
    static constexpr double MinRoute = 1.0;
    static constexpr double MaxRoute = 6.0;
    /// A hostage stands at least this far from every barrel's blast range at the start.
    static constexpr double HostageBlastMargin = 0.5;

    CharacterKind Kind = CharacterKind::Hostage;
    double X = 0;
    double Ahead = 10;
    /// Walking kinds only: the route's second point, this far across from the first (NaN: not given).
    double Route = 0;
    /// A motocross only: the side it rides in from, as for an unmirrored wave (a mirrored wave flips it).
    RideSide From = RideSide::None;
    std::string Pointer;

    void VisitFields(Engine::FieldVisitor& visitor);
};

/// The moving platforms, hazards and scenery a wave may hold, by the prefab each is made from.
enum class HazardKind {
    /// A platform that comes down on its ropes with its wave and bobs for ever, riflemen riding on it.
    Elevator,
    /// A platform of bricks hung on two ropes: hooked, it tips and its bricks fall on what stands below.
    BrickElevator,
    /// An iron weight swinging on a rope: hooked, it drops on what stands below.
    SkyWeight,
    /// A boulder that rolls across the street when its wave starts, crushing what is in its way.
    StoneBall,
    /// A truck parked on the road with its back doors to the player, `x`/`ahead` giving its back: they
    /// open and its stairs come down when the wave starts, and the wave's walk-in riflemen come out of
    /// it, down the stairs, to their places. One at most, in the level's last wave.
    Truck,
    /// An unseen box on the street, `width` across and `depth` along it around its middle: whatever
    /// obstacle enters it dies.
    KillZone,
};

/// One hazard of a wave, at `x` across (as for an unmirrored wave) and `ahead` of the stand point.
struct HazardDescription {
    static constexpr const char* RequiredFields[] = {"kind", "x", "ahead"};
    static constexpr Engine::RecordShape Record{"a hazard", RequiredFields};
    /// The riflemen on a platform (an elevator's riders) or under it (a brick elevator's or a weight's
    /// victims) stand this far either side of its middle when there are two.
    static constexpr double RiderSide = 1.1;
    /// A platform's half width: its ropes hang this far either side of its middle, inside the road.
    static constexpr double HalfWidth = 1.6;
    /// A stone ball starts and stops within the sidewalks and rolls at least this far.
    static constexpr double MinRoll = 2.0;
    /// A kill zone's size, either way.
    static constexpr double MinZoneSide = 0.5;
    static constexpr double MaxZoneDepth = 20.0;

    HazardKind Kind = HazardKind::Elevator;
    double X = 0;
    double Ahead = 12;
    /// Riflemen riding an elevator (1 or 2), under a brick elevator (0..2) or a weight (0 or 1).
    int Riflemen = 0;
    /// Stone balls only: the x where it comes to rest (NaN while read: not given).
    double To = 0;
    /// Kill zones only: its size across and along the street (NaN while read: not given).
    double Width = 0;
    double Depth = 0;
    std::string Pointer;

    void VisitFields(Engine::FieldVisitor& visitor);
};

/// One wave: who stands where and how far the player runs afterwards. Distances are in units along +z.
struct WaveDescription {
    static constexpr const char* RequiredFields[] = {"formation", "riflemen", "ahead"};
    static constexpr Engine::RecordShape Record{"a wave", RequiredFields};

    Formation Shape = Formation::Single;
    int Riflemen = 1;
    /// Sizes of the multi-hook groups (2, or 3 from the second rope's level on): each group stands
    /// together, closer than the hook's reach, and hooking one of it grabs the others. The riflemen not
    /// in a group stand alone.
    std::vector<int> Groups;
    /// How many of the lone riflemen walk in from the sidewalk when the wave starts (the outermost).
    int WalkIn = 0;
    /// What one hit of these riflemen takes from the player at level 1 (the game scales it per level);
    /// the level's when the description leaves it out.
    double Damage = 20;
    /// From the player's stand point to the formation's front row.
    double Ahead = 10;
    /// From this wave's stand point to the next one's; 0 on the last wave (NaN while read: not given).
    double Next = 0;
    /// A key on a zeppelin, when given: the loop it flies, as points relative to the wave's stand point
    /// (x across, y up, z ahead), at least two; it starts at the first and the loop closes back to it.
    std::vector<Engine::Vector3> Key;
    /// Barrels, crates and the like standing among the riflemen.
    std::vector<PropDescription> Props;
    /// The boss's health when the wave has a boss (the riflemen are then his escorts); 0 for none.
    int Boss = 0;
    /// From the stand point to where the boss stops after walking in (NaN while read: ahead + 4).
    double BossAhead = 0;
    /// A boss wave's helicopter spawn points (x across, y up, z ahead of the stand point), one or more.
    std::vector<Engine::Vector3> HeliSpawns;
    /// Drones hovering over the wave (x across, y up, z ahead).
    std::vector<Engine::Vector3> Drones;
    /// Hostages, patrollers, walkers, shielded riflemen and motocross riders.
    std::vector<CharacterDescription> Characters;
    /// Elevators, brick elevators, sky weights, stone balls, a truck and kill zones.
    std::vector<HazardDescription> Hazards;
    /// Where the wave sits in the description ("/levels/3/waves/1"), for messages.
    std::string Pointer;

    /// The members of a wave in the description, named as the description spells them.
    void VisitFields(Engine::FieldVisitor& visitor);
    /// The wave's truck, which its walk-in riflemen come out of; null when it has none.
    const HazardDescription* Truck() const;
};

struct LevelDescription {
    static constexpr const char* RequiredFields[] = {"level", "waves"};
    static constexpr Engine::RecordShape Record{"a level", RequiredFields};

    /// The level id as the player sees it (1 for the first); the file is Level_<Level - 1>.json.
    int Level = 1;
    /// The first level teaches the game: its level object carries the tutorial script.
    bool Tutorial = false;
    /// The level ends in the market: after the last wave the player walks into the shop.
    bool Market = false;
    /// The waves' damage where they give none; the chapter's when the level gives none either.
    double Damage = 20;
    std::vector<WaveDescription> Waves;
    std::string Pointer;

    void VisitFields(Engine::FieldVisitor& visitor);
};

/// Parsed and checked: every level has 2..4 waves, every wave its riflemen, groups that fit them, and
/// a distance to the next stand point exactly when it is not the last wave.
struct ChapterDescription {
    static constexpr int MinWaves = 2;
    static constexpr int MaxWaves = 4;
    static constexpr int MaxRiflemen = 6;
    static constexpr const char* RequiredFields[] = {"levels"};
    static constexpr Engine::RecordShape Record{"a chapter", RequiredFields};

    /// A note for the people who edit the description; the generator ignores it.
    std::string About;
    /// The levels' damage where they give none.
    double Damage = 20;
    std::vector<LevelDescription> Levels;

    void VisitFields(Engine::FieldVisitor& visitor);

    /// The description from its JSON, read strictly by the game's one reader and then checked; nullopt
    /// and "<origin>: <JSON pointer>: <what is wrong>" in `error` when it is malformed. Unknown members
    /// are refused, so a misspelt one is never ignored.
    static std::optional<ChapterDescription> Parse(const nlohmann::json& json, const std::string& origin,
                                                   std::string& error);
};

/// Whether the formation takes `places` places (a group or a lone rifleman each): a single one, a pair
/// two, the others at least two.
bool FormationFits(Formation shape, int places);

/// "single", "pair", ...; the name the description uses.
const char* FormationName(Formation formation);
/// "barrel", "box", ...; the name the description uses.
const char* PropKindName(PropKind kind);
/// "hostage", "walkingHostage", "patroller", "walker", "shielded", "motocross"; the name the description uses.
const char* CharacterKindName(CharacterKind kind);
/// Whether the kind walks a route.
bool CharacterWalks(CharacterKind kind);
/// "elevator", "brickElevator", "skyWeight", "stoneBall", "truck", "killZone"; the name the description uses.
const char* HazardKindName(HazardKind kind);

}  // namespace Tools::LevelGen
