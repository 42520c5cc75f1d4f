// LevelWriter.h -- one described level as the level file's node tree.
#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "levelgen/ChapterDescription.h"

namespace Tools::LevelGen {

struct GeneratorOptions {
    /// Put the tutorial script on the levels described with "tutorial": true. Off until the game
    /// registers the "Level1Tutorial" component: a file naming an unknown component does not load.
    bool Tutorial = false;
};

/// Builds "Level_<index>": a root with Level and LevelGenerator (and Level1Tutorial when asked), one
/// "Wave_<id>" per wave holding its riflemen ("Rifleman_<wave>_<n>", instances of the rifleman prefab),
/// its props ("<Prefab>_<wave>_<n>": "Barrel_0_1", instances of the prop prefabs; a scaffolding's load
/// follows it, "Scaffolding_0_1_Rifleman_1"),
/// the walkers' entry paths ("Rifleman_<wave>_<n>_Walk"), a described key ("Key_<wave>" and its loop
/// "Key_<wave>_Path", closed back to its first point) and, on every wave but the last, the
/// "RunPath" from this wave's stand point to the next. The player stands at the origin for wave 0.
class LevelWriter {
public:
    static constexpr const char* RiflemanPrefab = "enemies/EnemyMan";
    static constexpr const char* TutorialComponent = "Level1Tutorial";
    /// A wave's key: the zeppelin that carries it, at the first point of its loop "Key_<wave>_Path".
    static constexpr const char* KeyPrefab = "props/KeyZeplin";
    static constexpr const char* BossPrefab = "enemies/Boss";
    static constexpr const char* HelicopterPrefab = "enemies/Helicopter";
    static constexpr const char* DronePrefab = "enemies/Drone";
    /// How far behind his stop the boss starts his walk in.
    static constexpr double BossWalk = 4.0;
    /// A market level's shop: its stands, its camera and its MarketController, placed after the last wave.
    static constexpr const char* MarketPrefab = "market/MarketShop";
    /// From the last stand point to the end of the market path, past where the last wave stood.
    static constexpr double MarketWalk = 12.0;
    /// From the end of the market path to the shop's front.
    static constexpr double MarketShopBeyond = 6.0;
    /// A wave's nearest rifleman stands at least this far beyond the previous wave's furthest, so
    /// bodies flung in one wave do not land on (and kill) the riflemen of the next before it starts.
    static constexpr double WaveSpacing = 6.0;
    /// A prop stands at least this far from every rifleman (where he stands and where his walk starts)
    /// and from every other prop of its wave, so no two bodies start inside each other; a scaffold's
    /// frame, being wider, keeps ScaffoldClearance.
    static constexpr double PropClearance = 1.2;
    static constexpr double ScaffoldClearance = 2.2;
    /// Where a scaffolding's load stands: on its deck's top, two riflemen this far either side of its
    /// middle (over the hook's reach apart, inside the deck's 1.5 half-width).
    static constexpr double ScaffoldingDeckTop = 2.4;
    static constexpr double ScaffoldingRiflemanSide = 1.05;
    /// A truck's cargo floor's height, where the riflemen inside start their walk out, InsideDepth in
    /// from its back and TruckWalkerSide either side of its middle.
    static constexpr double TruckFloor = 1.0;
    static constexpr double InsideDepth = 1.2;
    static constexpr double TruckWalkerSide = 0.35;

    /// The prefab a prop kind is made from ("props/Barrel", ...) and the obstacle component on its root
    /// (empty for a frame, whose beams carry theirs).
    static const char* PropPrefab(PropKind kind);
    static const char* PropComponent(PropKind kind);
    static const char* CharacterPrefab(CharacterKind kind);

    /// The level's node tree, or nullopt and "<level pointer>...: <what is wrong>" in `error`.
    static std::optional<nlohmann::ordered_json> Build(const LevelDescription& level, const GeneratorOptions& options,
                                                       std::string& error);
    /// "Level_<level - 1>".
    static std::string LevelName(int level);
};

}  // namespace Tools::LevelGen
