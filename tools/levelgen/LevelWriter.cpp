// LevelWriter.cpp -- waves, riflemen, entry walks and run paths of a generated level.
#include "levelgen/LevelWriter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "levelgen/Centimetres.h"
#include "levelgen/FormationLayout.h"
#include "levelgen/HazardNodes.h"

namespace Tools::LevelGen {

namespace {

using Json = nlohmann::ordered_json;


// Everything placed through here lies at street height. The coordinates are rounded on writing,
// while the callers' distance checks work on the unrounded values.
Json Point(const Spot& spot) { return Json::array({Rounded(spot.X), 0.0, Rounded(spot.Z)}); }

/// A SimplePath: the points are its children, in order.
Json PathNode(const std::string& name, const std::vector<Spot>& points) {
    Json children = Json::array();
    for (size_t i = 0; i < points.size(); ++i)
        children.push_back({{"name", "P" + std::to_string(i)}, {"transform", {{"p", Point(points[i])}}}});
    return {{"name", name}, {"components", Json::array({{{"type", "SimplePath"}}})}, {"children", children}};
}

/// A SimplePath of 3-D points (a key's loop).
Json PathNode3(const std::string& name, const std::vector<Engine::Vector3>& points) {
    Json children = Json::array();
    for (size_t i = 0; i < points.size(); ++i) {
        const Engine::Vector3& p = points[i];
        children.push_back({{"name", "P" + std::to_string(i)},
                            {"transform", {{"p", Json::array({Rounded(p.x), Rounded(p.y), Rounded(p.z)})}}}});
    }
    return {{"name", name}, {"components", Json::array({{{"type", "SimplePath"}}})}, {"children", children}};
}

/// A point of the air relative to a stand point at `standZ`.
Json AirPoint(const Engine::Vector3& p, double standZ) {
    // Only z is shifted by the stand point; x and y are used as described. No mirroring happens
    // here, so air points keep their side in a wave whose riflemen are swapped.
    return Json::array({Rounded(p.x), Rounded(p.y), Rounded(standZ + p.z)});
}

/// The boss, his walk in, the helicopter spawn points and the (inactive) helicopter template of a boss
/// wave; the drones of any wave.
void AddAirAndBoss(const WaveDescription& wave, const std::string& waveName, size_t w, double standZ, Json& children) {
    // Drones are written before the boss check because waves without a boss may have them too. The
    // half turn about y makes them face back towards the player.
    for (size_t d = 0; d < wave.Drones.size(); ++d)
        children.push_back({{"name", "Drone_" + std::to_string(w) + "_" + std::to_string(d + 1)},
                            {"prefab", LevelWriter::DronePrefab},
                            {"transform", {{"p", AirPoint(wave.Drones[d], standZ)}, {"r", Json::array({0, 180, 0})}}}});
    // Zero health means the wave has no boss, and then its helicopter spawn points are not written
    // either.
    if (wave.Boss == 0) return;
    // The boss stops in the middle of the street at BossAhead and starts BossWalk further out. His
    // node sits on the first point of Boss_Walk, so he begins the walk where he stands.
    const Spot stop{0, standZ + wave.BossAhead};
    const Spot start{0, stop.Z + LevelWriter::BossWalk};
    children.push_back({{"name", "Boss"},
                        {"prefab", LevelWriter::BossPrefab},
                        {"transform", {{"p", Point(start)}}},
                        {"overrides",
                         {{"components", {{"Boss", {{"_maxHealth", wave.Boss}, {"_path", "@" + waveName + "/Boss_Walk"}}}}}}}});
    children.push_back(PathNode("Boss_Walk", {start, stop}));
    // Build refers to these nodes by name in the level's _heliSpawnPoints, so the naming and the
    // count from 1 must stay the same in both places.
    for (size_t i = 0; i < wave.HeliSpawns.size(); ++i)
        children.push_back({{"name", "HeliSpawn_" + std::to_string(i + 1)},
                            {"transform", {{"p", AirPoint(wave.HeliSpawns[i], standZ)}, {"r", Json::array({0, 180, 0})}}}});
    // The template borrows the first spawn point as its position, so a boss wave must describe at
    // least one.
    children.push_back({{"name", "HelicopterTemplate"},
                        {"prefab", LevelWriter::HelicopterPrefab},
                        {"active", false},
                        {"transform", {{"p", AirPoint(wave.HeliSpawns[0], standZ)}}}});
}


}  // namespace

// Described levels count from 1 and the names from 0: level 1 is written as Level_0.
std::string LevelWriter::LevelName(int level) { return "Level_" + std::to_string(level - 1); }

// The part after the slash also becomes the stem of the node's name in PropNodes, so
// "props/WoodenBox" as the second prop of wave 0 gives WoodenBox_0_2.
const char* LevelWriter::PropPrefab(PropKind kind) {
    switch (kind) {
        case PropKind::Barrel: return "props/Barrel";
        case PropKind::Box: return "props/WoodenBox";
        case PropKind::Gift: return "props/GiftBox";
        case PropKind::SnowMan: return "props/SnowMan";
        case PropKind::Scaffold: return "props/WoodenScaffold";
        case PropKind::Scaffolding: return "props/Scaffolding";
    }
    return "";
}

// CharacterNodes names its nodes after the part behind the slash, just as PropNodes does.
const char* LevelWriter::CharacterPrefab(CharacterKind kind) {
    switch (kind) {
        case CharacterKind::Hostage: return "hostages/HostageWoman";
        case CharacterKind::WalkingHostage: return "hostages/WalkingHostage";
        case CharacterKind::Patroller: return "enemies/PatrolEnemy";
        case CharacterKind::Walker: return "enemies/WalkingEnemy";
        case CharacterKind::Shielded: return "enemies/ShieldedEnemy";
        case CharacterKind::Motocross: return "enemies/Motocross";
    }
    return "";
}

// This is the key under which PropNodes overrides a prop's fields, so it has to name a component
// that the prefab carries. A plain scaffold gives an empty name.
const char* LevelWriter::PropComponent(PropKind kind) {
    switch (kind) {
        case PropKind::Barrel: return "Barrel";
        case PropKind::Box: return "WoodenBox";
        case PropKind::Gift: return "GiftBox";
        case PropKind::SnowMan: return "SnowMan";
        case PropKind::Scaffold: return "";
        case PropKind::Scaffolding: return "Scaffolding";
    }
    return "";
}

namespace {

/// What a scaffolding named `name` carries, standing on its deck: its riflemen side by side
/// ("<name>_Rifleman_<k>", further apart than the hook's reach, so each is hooked alone) or its barrel
/// ("<name>_Barrel") in the middle.
std::vector<Json> LoadNodes(const PropDescription& prop, const std::string& name, const Spot& at,
                            const WaveDescription& wave) {
    // The load is written beside the scaffolding in the wave, not as its children, so the deck
    // position is worked out in street coordinates from the prop's own place.
    auto onDeck = [&](double x) {
        return Json::array({Rounded(at.X + x), LevelWriter::ScaffoldingDeckTop, Rounded(at.Z)});
    };
    std::vector<Json> nodes;
    // A barrel takes the whole deck: when it is set, the count of carried riflemen is not looked
    // at.
    if (prop.CarriesBarrel) {
        nodes.push_back({{"name", name + "_Barrel"},
                         {"prefab", LevelWriter::PropPrefab(PropKind::Barrel)},
                         {"transform", {{"p", onDeck(0)}}},
                         {"overrides", {{"components", {{"Barrel", {{"_range", PropDescription::DefaultRange}}}}}}}});
        return nodes;
    }
    for (int k = 0; k < prop.Carries; ++k) {
        // One rifleman stands in the middle; of two, the first goes to the left and the second to
        // the right. There are just these two side places, so a third would land on the second.
        const double x = prop.Carries == 1 ? 0.0 : (k == 0 ? -1 : 1) * LevelWriter::ScaffoldingRiflemanSide;
        nodes.push_back({{"name", name + "_Rifleman_" + std::to_string(k + 1)},
                         {"prefab", LevelWriter::RiflemanPrefab},
                         {"transform", {{"p", onDeck(x)}}},
                         {"overrides", {{"components", {{"EnemyMan", {{"Damage", wave.Damage}}}}}}}});
    }
    return nodes;
}

/// The ground characters of `wave` as nodes, each keeping PropClearance from the riflemen and from each
/// other; nullopt and the character's pointer in `error` when one stands too close.
std::optional<std::vector<Json>> CharacterNodes(const WaveDescription& wave, size_t waveIndex, double standZ,
                                                bool mirrored, const std::vector<Placement>& placements,
                                                std::string& error) {
    std::vector<Json> nodes;
    std::vector<Spot> placed;
    for (size_t c = 0; c < wave.Characters.size(); ++c) {
        const CharacterDescription& character = wave.Characters[c];
        const Spot at{mirrored ? -character.X : character.X, standZ + character.Ahead};
        // Returns true for a clash and fills in the error as it does so, which lets the callers
        // below simply give up. A distance of exactly PropClearance is allowed.
        auto tooClose = [&](const Spot& other, const std::string& what) {
            const double distance = std::hypot(other.X - at.X, other.Z - at.Z);
            if (distance >= LevelWriter::PropClearance) return false;
            error = character.Pointer + ": stands " + Number(distance) + " from " + what + ", under " +
                    Number(LevelWriter::PropClearance);
            return true;
        };
        for (size_t r = 0; r < placements.size(); ++r)
            if (tooClose(placements[r].Stand, "rifleman " + std::to_string(r + 1))) return std::nullopt;
        for (size_t q = 0; q < placed.size(); ++q)
            if (tooClose(placed[q], "character " + std::to_string(q))) return std::nullopt;
        // Added only after the checks, so a character is not compared with itself and each pair is
        // tested once, when the later one is placed.
        placed.push_back(at);

        const std::string prefab = LevelWriter::CharacterPrefab(character.Kind);
        const std::string name =
            prefab.substr(prefab.find('/') + 1) + "_" + std::to_string(waveIndex) + "_" + std::to_string(c + 1);
        Json node = {{"name", name}, {"prefab", prefab}, {"transform", {{"p", Point(at)}}}};
        // Overrides are gathered per kind and attached only if there are any, so a character that
        // needs none stays a plain instance of its prefab.
        Json overrides = Json::object();
        if (character.Kind == CharacterKind::Shielded)
            overrides["components"] = {{"ShieldedEnemy", {{"Damage", wave.Damage}}}};
        if (character.Kind == CharacterKind::Motocross) {
            // It waits out of sight on its side's sidewalk and rides across to its place.
            const bool fromLeft = (character.From == RideSide::Left) != mirrored;
            const double waitX = fromLeft ? -StreetRules::BikeWaitX : StreetRules::BikeWaitX;
            // The ride is the sideways distance from the waiting place to his own. Coming from the
            // left to x = 1, that is BikeWaitX + 1. The node itself is placed at the end of the
            // ride, not at the waiting place.
            overrides["components"] = {
                {"Motocross", {{"_comeLeft", fromLeft}, {"_rideDistance", Rounded(std::abs(waitX - at.X))}}}};
            // The damage belongs to the rider, a nested node of the prefab, so it is overridden
            // through the child's path and not on the bike's component.
            overrides["children"] = {
                {"Body/Rider", {{"components", {{"MotocrossCharacter", {{"Damage", wave.Damage}}}}}}}};
        }
        if (CharacterWalks(character.Kind)) {
            // The characters face the player (turned half round), so their own x runs against the street's.
            const double across = mirrored ? -character.Route : character.Route;
            // A route of 2 in an unmirrored wave is written as -2, which the half turn makes 2 to
            // the right on the street. The assignment replaces the whole children member, so a
            // kind that also took the motocross branch would lose its rider's damage.
            overrides["children"] = {{"Route/P1", {{"transform", {{"p", {-across, 0, 0}}}}}}};
        }
        if (!overrides.empty()) node["overrides"] = std::move(overrides);
        nodes.push_back(std::move(node));
    }
    return nodes;
}

/// The props of `wave` as nodes, after checking that each keeps its distance from the riflemen and the
/// other props; nullopt and the prop's pointer in `error` when one stands too close.
std::optional<std::vector<Json>> PropNodes(const WaveDescription& wave, size_t waveIndex, double standZ, bool mirrored,
                                           const std::vector<Placement>& placements, std::string& error) {
    std::vector<Json> nodes;
    std::vector<Spot> placed;
    for (size_t p = 0; p < wave.Props.size(); ++p) {
        const PropDescription& prop = wave.Props[p];
        const Spot at{mirrored ? -prop.X : prop.X, standZ + prop.Ahead};
        // The distance is chosen by the prop being placed, so between two props the later one in
        // the list decides how far apart they must be.
        const double clearance =
            prop.Kind == PropKind::Scaffold || prop.Kind == PropKind::Scaffolding ? LevelWriter::ScaffoldClearance
                                                                                 : LevelWriter::PropClearance;
        auto tooClose = [&](const Spot& other, const std::string& what) {
            const double distance = std::hypot(other.X - at.X, other.Z - at.Z);
            if (distance >= clearance) return false;
            error = prop.Pointer + ": stands " + Number(distance) + " from " + what + ", under " + Number(clearance);
            return true;
        };
        for (size_t r = 0; r < placements.size(); ++r) {
            const std::string who = "rifleman " + std::to_string(r + 1);
            if (tooClose(placements[r].Stand, who)) return std::nullopt;
            // A walker also needs room at the point where he turns towards the player. The check
            // covers that point and his stand, not the stretches between.
            if (placements[r].WalksIn && tooClose(placements[r].WalkTurn, who + "'s walk")) return std::nullopt;
        }
        for (size_t q = 0; q < placed.size(); ++q)
            if (tooClose(placed[q], "prop " + std::to_string(q))) return std::nullopt;
        // Later props are compared with this place. What a scaffolding carries is not added, so
        // its load takes no part in the distance checks.
        placed.push_back(at);

        const std::string prefab = LevelWriter::PropPrefab(prop.Kind);
        const std::string name =
            prefab.substr(prefab.find('/') + 1) + "_" + std::to_string(waveIndex) + "_" + std::to_string(p + 1);
        Json node = {{"name", name}, {"prefab", prefab}, {"transform", {{"p", Point(at)}}}};
        Json fields = Json::object();
        // Fields are written only where they apply, so a prop without any gets no overrides and
        // keeps its prefab's values.
        if (prop.MustDead) fields["MustDead"] = true;
        if (prop.Kind == PropKind::Barrel) fields["_range"] = prop.Range;
        std::vector<Json> load = prop.Kind == PropKind::Scaffolding ? LoadNodes(prop, name, at, wave)
                                                                    : std::vector<Json>();
        if (!load.empty()) {
            // The scaffolding lists its load by path within the wave. The names are read here,
            // before the pieces are moved out into the node list below.
            Json carried = Json::array();
            for (const Json& piece : load)
                carried.push_back("@Wave_" + std::to_string(waveIndex) + "/" + piece["name"].get<std::string>());
            fields["_obstacleBases"] = carried;
        }
        if (!fields.empty()) node["overrides"] = {{"components", {{LevelWriter::PropComponent(prop.Kind), fields}}}};
        nodes.push_back(std::move(node));
        // The load follows its scaffolding directly as siblings, which is what the
        // "@Wave_<n>/<name>" references above rely on.
        for (Json& piece : load) nodes.push_back(std::move(piece));
    }
    return nodes;
}

}  // namespace

// Walks the waves in order while standZ carries the player's stand point from one to the next, and
// each wave's contents are placed relative to it. The first wave that breaks a rule ends the build
// with the helper's message in the error, so no partial level comes back.
std::optional<Json> LevelWriter::Build(const LevelDescription& level, const GeneratorOptions& options,
                                       std::string& error) {
    Json components = Json::array({{{"type", "Level"}}, {{"type", "LevelGenerator"}}});
    for (size_t w = 0; w < level.Waves.size(); ++w) {
        const WaveDescription& wave = level.Waves[w];
        if (wave.Boss == 0) continue;
        // A boss level keeps its boss company with helicopters from this wave's spawn points.
        const std::string waveName = "Wave_" + std::to_string(w);
        Json points = Json::array();
        for (size_t i = 0; i < wave.HeliSpawns.size(); ++i) points.push_back("@" + waveName + "/HeliSpawn_" + std::to_string(i + 1));
        // Replaces the plain Level entry at index 0 and leaves LevelGenerator behind it. With
        // several boss waves, the last one's spawn points and template are the ones kept.
        components[0] = {{"type", "BossLevel"},
                         {"_heliSpawnPoints", points},
                         {"_helicopterTemplate", "@" + waveName + "/HelicopterTemplate"}};
    }
    // Both the generator's option and the level's own flag must be set; either one alone adds
    // nothing.
    if (options.Tutorial && level.Tutorial) components.push_back({{"type", TutorialComponent}});

    Json waves = Json::array();
    double standZ = 0;
    // Minus infinity makes the first wave's gap infinite, so it passes the spacing check without a
    // special case.
    double previousFurthest = -std::numeric_limits<double>::infinity();
    for (size_t w = 0; w < level.Waves.size(); ++w) {
        const WaveDescription& wave = level.Waves[w];
        const std::string waveName = "Wave_" + std::to_string(w);
        // Alternate the sides from wave to wave and level to level, so formations do not all lean one way.
        const bool mirrored = (level.Level + w) % 2 == 1;
        auto placements = FormationLayout::Lay(wave, standZ, mirrored, error);
        if (!placements) return std::nullopt;

        double nearest = std::numeric_limits<double>::infinity(), furthest = -nearest;
        for (const Placement& placement : *placements) {
            nearest = std::min(nearest, placement.Stand.Z);
            furthest = std::max(furthest, placement.Stand.Z);
        }
        // The gap is measured between stands along the street, whatever their x. With the previous
        // wave reaching z = 10 and this one beginning at z = 14, it is 4, and that must be at
        // least WaveSpacing. Props, characters and hazards do not count.
        if (nearest - previousFurthest < WaveSpacing) {
            error = wave.Pointer + ": the nearest rifleman stands " + Number(nearest - previousFurthest) +
                    " beyond the previous wave's furthest, under " + Number(WaveSpacing) +
                    "; move this wave further ahead or the previous one's next stand point further";
            return std::nullopt;
        }
        previousFurthest = furthest;

        Json waveComponent = {{"type", "LevelWave"}, {"WaveId", static_cast<int>(w)}};
        const bool last = w + 1 == level.Waves.size();
        // Every wave but the last runs on to the next. The last leads to the market if the level
        // has one, and otherwise gets neither a flag nor a path. The path nodes named here are
        // added at the end of the wave.
        if (!last) {
            waveComponent["RunToNextWave"] = true;
            waveComponent["RunPath"] = "@" + waveName + "/RunPath";
        } else if (level.Market) {
            waveComponent["GoToMarket"] = true;
            waveComponent["MarketPath"] = "@" + waveName + "/MarketPath";
        }

        Json children = Json::array();
        // Walk paths are collected apart because they go into the wave after the riflemen, props,
        // characters and hazards. References are by name, so a rifleman can point at a path that
        // comes later.
        Json walks = Json::array();
        for (size_t r = 0; r < placements->size(); ++r) {
            const Placement& placement = (*placements)[r];
            const std::string name = "Rifleman_" + std::to_string(w) + "_" + std::to_string(r + 1);
            Json fields = {{"Damage", wave.Damage}};
            // Only members of a group are marked; a lone rifleman has group -1 and keeps the
            // prefab's value.
            if (placement.Group >= 0) fields["MultipleHook"] = true;
            Json start = Point(placement.WalksIn ? placement.WalkStart : placement.Stand);
            if (placement.WalksIn) {
                fields["StartPath"] = "@" + waveName + "/" + name + "_Walk";
                if (!wave.Truck()) {
                    // The path leaves out WalkStart because the rifleman's own node already stands
                    // there; it holds just the turn and the final place.
                    walks.push_back(PathNode(name + "_Walk", {placement.WalkTurn, placement.Stand}));
                } else {
                    // Out of the truck's back, down its stairs, then to his place.
                    const HazardDescription& truck = *wave.Truck();
                    const double backZ = standZ + truck.Ahead;
                    // Walkers take the two sides of the truck in turn by their place in the whole
                    // wave: with five riflemen of whom two walk, r = 3 goes to the right and r = 4
                    // to the left. Mirroring moves the truck but does not swap these sides.
                    const double x = (mirrored ? -truck.X : truck.X) + (r % 2 ? TruckWalkerSide : -TruckWalkerSide);
                    const Engine::Vector3 inside{static_cast<float>(x), static_cast<float>(TruckFloor),
                                                 static_cast<float>(backZ + InsideDepth)};
                    // With the player at 20 and the truck 12 ahead, its back is at z = 32. The
                    // walker starts InsideDepth beyond that, crosses the back at floor height,
                    // reaches the street TruckStairsReach nearer to the player and goes on to his
                    // stand.
                    walks.push_back(
                        PathNode3(name + "_Walk",
                                  {{inside.x, inside.y, static_cast<float>(backZ)},
                                   {inside.x, 0, static_cast<float>(backZ - StreetRules::TruckStairsReach)},
                                   {static_cast<float>(placement.Stand.X), 0, static_cast<float>(placement.Stand.Z)}}));
                    // Replaces the sidewalk start chosen above, so he begins inside the truck at
                    // floor height.
                    start = Json::array({Rounded(inside.x), Rounded(inside.y), Rounded(inside.z)});
                }
            }
            children.push_back({{"name", name},
                                {"prefab", RiflemanPrefab},
                                {"transform", {{"p", start}}},
                                {"overrides", {{"components", {{"EnemyMan", fields}}}}}});
        }
        // The three helpers check against the same placements and append in a fixed order, which
        // decides the order of the nodes in the file. Each checks its own kind against the
        // riflemen; a prop is not compared with a character or a hazard.
        auto props = PropNodes(wave, w, standZ, mirrored, *placements, error);
        if (!props) return std::nullopt;
        for (Json& prop : *props) children.push_back(std::move(prop));
        auto characters = CharacterNodes(wave, w, standZ, mirrored, *placements, error);
        if (!characters) return std::nullopt;
        for (Json& character : *characters) children.push_back(std::move(character));
        auto hazards = HazardNodes::Build(wave, w, standZ, mirrored, *placements, error);
        if (!hazards) return std::nullopt;
        for (Json& hazard : hazards->Hazards) children.push_back(std::move(hazard));
        for (Json& walk : walks) children.push_back(std::move(walk));
        for (Json& scenery : hazards->Scenery) children.push_back(std::move(scenery));
        AddAirAndBoss(wave, waveName, w, standZ, children);
        if (!wave.Key.empty()) {
            const std::string keyName = "Key_" + std::to_string(w);
            std::vector<Engine::Vector3> loop;
            // The key's points are described relative to the player, so z moves with the stand
            // point; x is not mirrored.
            for (const Engine::Vector3& point : wave.Key)
                loop.push_back({point.x, point.y, static_cast<float>(standZ) + point.z});
            // Repeating the first point closes the loop: A, B, C becomes A, B, C, A.
            loop.push_back(loop.front());
            // Taken after the last push_back, since a growing vector could move its elements and
            // leave this reference dangling.
            const Engine::Vector3& start = loop.front();
            children.push_back({{"name", keyName},
                                {"prefab", KeyPrefab},
                                {"transform", {{"p", Json::array({Rounded(start.x), Rounded(start.y), Rounded(start.z)})}}},
                                {"overrides", {{"components", {{"Key", {{"_path", "@" + waveName + "/" + keyName + "_Path"}}}}}}}});
            children.push_back(PathNode3(keyName + "_Path", loop));
        }
        if (!last) {
            const double nextZ = standZ + wave.Next;
            children.push_back(PathNode("RunPath", {{0, standZ}, {0, nextZ}}));
            // Moved on only after everything in this wave has been placed. With a stand point of 0
            // and a Next of 12, the run path goes from 0 to 12 and the next wave is laid out from
            // 12.
            standZ = nextZ;
        } else if (level.Market) {
            children.push_back(PathNode("MarketPath", {{0, standZ}, {0, standZ + MarketWalk}}));
        }
        waves.push_back({{"name", waveName}, {"components", Json::array({waveComponent})}, {"children", children}});
    }
    // The last wave does not move standZ, so it is still that wave's stand point here. The shop
    // therefore stands MarketShopBeyond past the end of MarketPath, as a sibling of the waves.
    if (level.Market)
        waves.push_back({{"name", "Market"},
                         {"prefab", MarketPrefab},
                         {"transform", {{"p", Point({0, standZ + MarketWalk + MarketShopBeyond})}}}});
    // The JSON type keeps insertion order, so the order written here is the order in the file;
    // changing it would change the text of every generated level.
    return Json{{"name", LevelName(level.Level)}, {"components", components}, {"children", waves}};
}

}  // namespace Tools::LevelGen
