// LevelGenTests.cpp -- the level generator: stable output equal to the committed files, the description's
// checks, the formation rules, the tutorial switch, and generated levels that the validator passes.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "common/StreetRules.h"
#include "levelcheck/LevelValidator.h"
#include "levelgen/ChapterGenerator.h"
#include "levelgen/FormationLayout.h"
#include "levelgen/JsonText.h"
#include "tools/LevelDataFolder.h"

namespace {

using nlohmann::json;
using namespace Tools::LevelGen;
namespace StreetRules = Tools::StreetRules;

/// The parse or generation problem of a description, empty when it generates.
std::string Problem(const json& description, const GeneratorOptions& options = {}) {
    // A failed parse leaves `chapter` empty, so the && skips generation and `error` keeps the
    // parser's text. A description that parses but cannot be laid out falls through with the
    // generator's text instead. Tests read "" as success, so whichever stage refuses a description
    // has to fill `error`.
    std::string error;
    auto chapter = ChapterDescription::Parse(description, "test.json", error);
    if (chapter && ChapterGenerator::Generate(*chapter, options, error)) return "";
    return error;
}

// The counterpart of Problem for descriptions that should succeed. Its checks are EXPECT because
// gtest's ASSERT macros return void, which a function with a result cannot do. A failure is
// recorded and an empty list comes back, so a caller should assert the size before indexing.
std::vector<GeneratedFile> Generated(const json& description, const GeneratorOptions& options = {}) {
    std::string error;
    auto chapter = ChapterDescription::Parse(description, "test.json", error);
    EXPECT_TRUE(chapter) << error;
    if (!chapter) return {};
    auto files = ChapterGenerator::Generate(*chapter, options, error);
    EXPECT_TRUE(files) << error;
    return files ? *files : std::vector<GeneratedFile>{};
}

/// One level of two waves: a lone rifleman 10 ahead, a run of 12, then a pair 10 ahead.
json SmallChapter() {
    // The first stand point is z 0 and `next` puts the second at z 12, so the pair's row stands at
    // 12 + 10 = 22, which is 12 beyond the lone rifleman at 10. Other tests edit this description
    // by index and quote positions worked out from these numbers, so changing one here changes
    // their expected values. The extra brace level around a wave or level makes a JSON array of
    // objects.
    return {{"levels",
             {{{"level", 1},
               {"waves",
                {{{"formation", "single"}, {"riflemen", 1}, {"ahead", 10}, {"next", 12}},
                 {{"formation", "pair"}, {"riflemen", 2}, {"ahead", 10}}}}}}}};
}

/// Every chapter description the build checks, in its order.
std::vector<std::filesystem::path> ChapterDescriptions() {
    // The build passes the list as one string with '|' between the paths. For "a|b" the loop takes
    // [0,1), moves on to 2, takes [2,3), and ends when start becomes 4, past the size of 3.
    std::vector<std::filesystem::path> paths;
    std::string all = GRAPNEL_CHAPTER_DESCRIPTIONS;
    for (size_t start = 0; start <= all.size();) {
        // find gives npos after the last separator; min turns that into the string's size, so the
        // last path is cut out like the others and `start` then steps past the end instead of
        // wrapping round.
        const size_t end = std::min(all.find('|', start), all.size());
        paths.emplace_back(all.substr(start, end - start));
        start = end + 1;
    }
    return paths;
}

// Generates twice in one process, so state carried over from the first run shows up as a
// difference, then compares the first result with the committed folder in both directions: what
// the generator makes must match the files there, and what is there must have been made.
TEST(LevelGen, TheCommittedLevelFilesAreWhatTheDescriptionsGiveEveryRun) {
    GeneratorOptions options;
    // The tutorial switch changes the text of a level, so the build's own setting has to be used
    // here; otherwise the comparison with the committed files would be made against a different
    // variant.
    options.Tutorial = GRAPNEL_LEVELGEN_TUTORIAL != 0;
    std::string error;
    const auto first = ChapterGenerator::GenerateFromFiles(ChapterDescriptions(), options, error);
    ASSERT_TRUE(first) << error;
    const auto second = ChapterGenerator::GenerateFromFiles(ChapterDescriptions(), options, error);
    ASSERT_TRUE(second) << error;
    // This has to be an ASSERT: the loop below indexes both lists with the first one's size.
    ASSERT_EQ(first->size(), second->size());
    for (size_t i = 0; i < first->size(); ++i) {
        EXPECT_EQ((*first)[i].FileName, (*second)[i].FileName);
        EXPECT_EQ((*first)[i].Text, (*second)[i].Text) << (*first)[i].FileName;
    }

    const std::filesystem::path levels = std::filesystem::path(GRAPNEL_SOURCE_DATA_DIR) / "levels";
    EXPECT_THAT(ChapterGenerator::Differences(*first, levels), ::testing::IsEmpty())
        << "regenerate the level files with `make levels REGENERATE=1`";
    // No level file is left over that the description does not make (a hand-made or renamed one).
    std::set<std::string> made;
    // Differences starts from the generated files, so the names are collected here to look from
    // the other side. The directory walk does not descend, and a subfolder of levels/ would be
    // reported like a stray file.
    for (const GeneratedFile& file : *first) made.insert(file.FileName);
    for (const auto& entry : std::filesystem::directory_iterator(levels))
        EXPECT_TRUE(made.count(entry.path().filename().string())) << entry.path().filename() << " is not generated";
}

// Each case takes a fresh valid chapter, makes one mistake in it and looks for the message. The
// rest of the description has to stay valid, because a single error text comes back and a second
// mistake could hide the one being tested. When a limit or a wording changes in the generator, the
// expected text here has to follow.
TEST(LevelGen, DescriptionMistakesAreNamedByFileAndPointer) {
    struct Case {
        const char* Name;
        // A std::function and not a plain function pointer, since the lambdas capture `wave` by
        // reference.
        std::function<void(json&)> Break;
        std::string Expected;
    };
    // The explicit `-> json&` matters: with a deduced return type the lambda would return a copy,
    // and the edits would be lost. Indexing a non-const json object with a new key adds the
    // member, which is how cases introduce misspelt or extra fields.
    auto wave = [](json& d, int i) -> json& { return d["levels"][0]["waves"][i]; };
    const Case cases[] = {
        {"a misspelt formation", [&](json& d) { wave(d, 0)["formation"] = "wegde"; },
         "test.json: /levels/0/waves/0/formation: unknown enum value 'wegde', expected one of: single, pair, line, "
         "wedge, "
         "cluster"},
        {"a misspelt member", [&](json& d) { wave(d, 0)["riflmen"] = 2; },
         "test.json: /levels/0/waves/0/riflmen: unknown field 'riflmen' for a wave"},
        {"a group of three before the second rope",
         [&](json& d) {
             // Level 9 is the last one below the limit of 10. The wave is otherwise sound: a group
             // shares one place, so 4 riflemen with a group of three take 4 - 2 = 2 places, which
             // fits a pair.
             d["levels"][0]["level"] = 9;
             wave(d, 1) = {{"formation", "pair"}, {"riflemen", 4}, {"groups", {3}}, {"ahead", 10}};
         },
         "test.json: /levels/0/waves/1/groups/0: a group holds 2 riflemen (3 only from level 10"},
        {"groups larger than the wave",
         [&](json& d) {
             // Two groups of two need 2 + 2 = 4 riflemen, while the wave keeps its original 2.
             wave(d, 1)["groups"] = {2, 2};
         },
         "test.json: /levels/0/waves/1/groups: the groups hold 4 riflemen, the wave only 2"},
        {"walkers in the first wave", [&](json& d) { wave(d, 0)["walkIn"] = 1; },
         "test.json: /levels/0/waves/0/walkIn: the first wave's riflemen cannot walk in"},
        {"more walkers than lone riflemen",
         [&](json& d) {
             // The formation changes too because the group of two fills one place, which a pair
             // would not fit. With both riflemen grouped there are 2 - 2 = 0 left to walk, hence
             // the bound 0..0.
             wave(d, 1)["formation"] = "single";
             wave(d, 1)["groups"] = {2};
             wave(d, 1)["walkIn"] = 1;
         },
         "test.json: /levels/0/waves/1/walkIn: 1 is outside 0..0"},
        {"a next stand point after the last wave", [&](json& d) { wave(d, 1)["next"] = 12; },
         "test.json: /levels/0/waves/1/next: the last wave has no next stand point"},
        {"no next stand point before the last wave", [&](json& d) { wave(d, 0).erase("next"); },
         "test.json: /levels/0/waves/0/next: missing"},
        {"a single wave", [&](json& d) { d["levels"][0]["waves"].erase(1); },
         "test.json: /levels/0/waves: a level has 2 to 4 waves, not 1"},
        {"a level described twice", [&](json& d) { d["levels"].push_back(d["levels"][0]); },
         "test.json: /levels/1/level: level 1 is described twice"},
        {"a pair of three", [&](json& d) { wave(d, 1)["riflemen"] = 3; },
         "test.json: /levels/0/waves/1/formation: a pair does not fit 3 places"},
        {"a wave too far ahead", [&](json& d) { wave(d, 0)["ahead"] = 20; },
         "test.json: /levels/0/waves/0/ahead: 20 is outside 8..16"},
        {"a line too wide for the road",
         [&](json& d) {
             // The row is centred with 2.6 between neighbours, so five riflemen reach 2 * 2.6 =
             // 5.2 to each side, and z is 12 + 16 = 28. At 16 ahead, the furthest allowed, the
             // view is at its widest, so the road's edge is what refuses the row.
             wave(d, 1) = {{"formation", "line"}, {"riflemen", 5}, {"ahead", 16}};
         },
         "/levels/0/waves/1: a rifleman would stand at (-5.20, 28.00), off the road"},
        {"a rifleman at the frame's edge",
         [&](json& d) {
             // Four riflemen reach 1.5 * 2.6 = 3.9, which the road still holds, but 9 ahead the
             // view is too narrow for them. A row of four is accepted at 13 ahead in
             // GeneratedLevelsPassTheValidator. The z is 12 + 9 = 21.
             wave(d, 1) = {{"formation", "line"}, {"riflemen", 4}, {"ahead", 9}};
         },
         "/levels/0/waves/1: a rifleman would stand at (-3.90, 21.00), outside the camera's view"},
        {"a wave right behind the previous one", [&](json& d) { wave(d, 0)["next"] = 4; },
         "/levels/0/waves/1: the nearest rifleman stands 4.00 beyond the previous wave's furthest, under 6.00"},
        {"a misspelt prop",
         [&](json& d) {
             // The braces give an array holding one prop object, so the pointer in the message
             // runs through index 0. The following prop cases are built the same way.
             wave(d, 0)["props"] = {{{"kind", "barel"}, {"x", 1}, {"ahead", 9}}};
         },
         "test.json: /levels/0/waves/0/props/0/kind: unknown enum value 'barel', expected one of: barrel, box, gift, "
         "snowman, scaffold, scaffolding"},
        {"an empty scaffolding",
         [&](json& d) {
             // Neither riflemen nor a barrel is given, so the count falls back to 0 and misses the
             // lower end of 1..2. The next case tries the upper end with 3.
             wave(d, 0)["props"] = {{{"kind", "scaffolding"}, {"x", 0}, {"ahead", 14}}};
         },
         "test.json: /levels/0/waves/0/props/0/riflemen: 0 is outside 1..2"},
        {"a scaffolding with three riflemen on its deck",
         [&](json& d) {
             wave(d, 0)["props"] = {{{"kind", "scaffolding"}, {"x", 0}, {"ahead", 14}, {"riflemen", 3}}};
         },
         "test.json: /levels/0/waves/0/props/0/riflemen: 3 is outside 1..2"},
        {"a scaffolding with riflemen and a barrel",
         [&](json& d) {
             // One rifleman is a valid load by itself, so it is the combination with the barrel
             // that gets refused.
             wave(d, 0)["props"] = {
                 {{"kind", "scaffolding"}, {"x", 0}, {"ahead", 14}, {"riflemen", 1}, {"barrel", true}}};
         },
         "test.json: /levels/0/waves/0/props/0/barrel: a scaffolding carries riflemen or a barrel, not both"},
        {"a crate carrying a rifleman",
         [&](json& d) {
             wave(d, 0)["props"] = {{{"kind", "box"}, {"x", 1.5}, {"ahead", 9}, {"riflemen", 1}}};
         },
         "test.json: /levels/0/waves/0/props/0/riflemen: only a scaffolding carries a load, not a box"},
        {"a barrel that reaches nothing",
         [&](json& d) {
             // An explicit 0 is an error and not a request for the default; leaving `range` out
             // gives 4, as the hostage case further down shows.
             wave(d, 0)["props"] = {{{"kind", "barrel"}, {"x", 1.5}, {"ahead", 9}, {"range", 0}}};
         },
         "test.json: /levels/0/waves/0/props/0/range: a barrel's range must be positive, got 0"},
        {"a range on a crate",
         [&](json& d) {
             wave(d, 0)["props"] = {{{"kind", "box"}, {"x", 1.5}, {"ahead", 9}, {"range", 3}}};
         },
         "test.json: /levels/0/waves/0/props/0/range: only a barrel has a range, not a box"},
        {"a prop out of view",
         [&](json& d) {
             // The limit on x depends on the depth: 7 ahead the view reaches 1.95 to each side,
             // whereas a later valid level has a prop at x 2.5, 16 ahead.
             wave(d, 0)["props"] = {{{"kind", "gift"}, {"x", 3}, {"ahead", 7}}};
         },
         "test.json: /levels/0/waves/0/props/0/x: 3 is outside the view 7 ahead (|x| at most 1.95)"},
        {"a prop nearer than six",
         [&](json& d) {
             // Props may stand from 6 ahead, nearer than riflemen, whose waves start at 8.
             wave(d, 0)["props"] = {{{"kind", "box"}, {"x", 0}, {"ahead", 5}}};
         },
         "test.json: /levels/0/waves/0/props/0/ahead: 5 is outside 6..16"},
        {"a scaffold the wave must wait for",
         [&](json& d) {
             wave(d, 0)["props"] = {{{"kind", "scaffold"}, {"x", 0}, {"ahead", 14}, {"mustDead", true}}};
         },
         "test.json: /levels/0/waves/0/props/0/mustDead: a scaffold's beams are scenery"},
        {"a prop on a rifleman's feet",
         [&](json& d) {
             // The lone rifleman stands at x 0, 10 ahead, so the gap is exactly the 0.5 in x.
             // Mirroring the wave does not change that distance.
             wave(d, 0)["props"] = {{{"kind", "snowman"}, {"x", 0.5}, {"ahead", 10}}};
         },
         "/levels/0/waves/0/props/0: stands 0.50 from rifleman 1, under 1.20"},
        {"a boss without spawn points", [&](json& d) { wave(d, 1)["boss"] = 3; },
         "test.json: /levels/0/waves/1/heliSpawns: a boss wave needs at least one helicopter spawn point"},
        {"a boss before the last wave",
         [&](json& d) {
             // The spawn point is given as well, so that the boss's wave is the one thing wrong;
             // without it the description would also break the rule of the case before.
             wave(d, 0)["boss"] = 3;
             wave(d, 0)["heliSpawns"] = {{0, -10, 16}};
         },
         "test.json: /levels/0/waves/0/boss: the boss stands in the last wave of his level"},
        {"spawn points without a boss", [&](json& d) { wave(d, 1)["heliSpawns"] = {{0, -10, 16}}; },
         "test.json: /levels/0/waves/1/heliSpawns: only a boss wave has helicopter spawn points"},
        {"a spawn point out of view",
         [&](json& d) {
             // A point is x, height, ahead. The pointer ends in /0/0, the x of the first point;
             // the drone case below ends in /0/1 because its height is at fault.
             wave(d, 1)["boss"] = 3;
             wave(d, 1)["heliSpawns"] = {{12, -10, 16}};
         },
         "test.json: /levels/0/waves/1/heliSpawns/0/0: 12 is outside the view 16 ahead"},
        {"a drone under the street", [&](json& d) { wave(d, 0)["drones"] = {{0, -20, 12}}; },
         "test.json: /levels/0/waves/0/drones/0/1: -20 is outside -10..20"},
        {"a patroller without its route",
         [&](json& d) { wave(d, 0)["characters"] = {{{"kind", "patroller"}, {"x", -3}, {"ahead", 9}}}; },
         "test.json: /levels/0/waves/0/characters/0/route: a patroller's route needs its second point"},
        {"a walking hostage whose route leaves the street",
         [&](json& d) {
             // `route` is an offset from the character's x and not a position: 3 + 2 = 5.
             wave(d, 0)["characters"] = {{{"kind", "walkingHostage"}, {"x", 3}, {"ahead", 14}, {"route", 2}}};
         },
         "test.json: /levels/0/waves/0/characters/0/route: the route's end 5 leaves the street"},
        {"a route on a walker",
         [&](json& d) { wave(d, 0)["characters"] = {{{"kind", "walker"}, {"x", 0}, {"ahead", 14}, {"route", 2}}}; },
         "test.json: /levels/0/waves/0/characters/0/route: a walker walks no route"},
        {"a hostage inside a barrel's range",
         [&](json& d) {
             // No range is given, so the default of 4 applies, and the two stand 1.5 + 1.5 = 3
             // apart at the same depth.
             wave(d, 0)["props"] = {{{"kind", "barrel"}, {"x", 1.5}, {"ahead", 9}}};
             wave(d, 0)["characters"] = {{{"kind", "hostage"}, {"x", -1.5}, {"ahead", 9}}};
         },
         "test.json: /levels/0/waves/0/characters/0: a hostage stands 3 from barrel 0, inside its blast range 4"},
        {"a character on a rifleman's feet",
         [&](json& d) { wave(d, 0)["characters"] = {{{"kind", "shielded"}, {"x", 0.5}, {"ahead", 10}}}; },
         "/levels/0/waves/0/characters/0: stands 0.50 from rifleman 1, under 1.20"},
        {"a motocross from no side",
         [&](json& d) { wave(d, 0)["characters"] = {{{"kind", "motocross"}, {"x", 0}, {"ahead", 14}}}; },
         "test.json: /levels/0/waves/0/characters/0/from: a motocross rides in from \"left\" or \"right\": missing"},
        {"a side on a walker",
         [&](json& d) {
             wave(d, 0)["characters"] = {{{"kind", "walker"}, {"x", 0}, {"ahead", 14}, {"from", "left"}}};
         },
         "test.json: /levels/0/waves/0/characters/0/from: a walker rides in from nowhere"},
        {"a truck before the last wave",
         [&](json& d) { wave(d, 0)["hazards"] = {{{"kind", "truck"}, {"x", 0}, {"ahead", 14}}}; },
         "test.json: /levels/0/waves/0/hazards/0: a truck parks in its level's last wave only"},
        {"a truck whose box leaves the road",
         [&](json& d) { wave(d, 1)["hazards"] = {{{"kind", "truck"}, {"x", 3.5}, {"ahead", 14}}}; },
         "test.json: /levels/0/waves/1/hazards/0/x: 3.5 is outside -2.75..2.75"},
        {"a second truck",
         [&](json& d) {
             // The first truck is valid where it stands, so the message names the second one by
             // its index 1.
             wave(d, 1)["hazards"] = {{{"kind", "truck"}, {"x", 0}, {"ahead", 14}},
                                      {{"kind", "truck"}, {"x", 1}, {"ahead", 15}}};
         },
         "test.json: /levels/0/waves/1/hazards/1: a wave has one truck at most"},
        {"a kill zone beyond the sidewalk",
         [&](json& d) {
             // The bound is on the box's centre and shrinks with its width: 6 plus half of 4 is 8.
             // The 3 wide zone that a later test accepts at x -6.5 reaches the same 8.
             wave(d, 0)["hazards"] = {{{"kind", "killZone"}, {"x", 7}, {"ahead", 12}, {"width", 4}, {"depth", 2}}};
         },
         "test.json: /levels/0/waves/0/hazards/0/x: 7 is outside -6..6"},
        {"a kill zone without its depth",
         [&](json& d) { wave(d, 0)["hazards"] = {{{"kind", "killZone"}, {"x", 5}, {"ahead", 12}, {"width", 2}}}; },
         "test.json: /levels/0/waves/0/hazards/0/depth: a kill zone's box needs it: missing"},
        {"a box given to a truck",
         [&](json& d) {
             wave(d, 1)["hazards"] = {{{"kind", "truck"}, {"x", 0}, {"ahead", 14}, {"width", 3}}};
         },
         "test.json: /levels/0/waves/1/hazards/0/width: only a kill zone has a box, not a truck"},
        {"riflemen given to a kill zone",
         [&](json& d) {
             // The zone has both its width and depth here, so the riflemen are the one member that
             // does not belong.
             wave(d, 0)["hazards"] = {
                 {{"kind", "killZone"}, {"x", 5}, {"ahead", 12}, {"width", 2}, {"depth", 2}, {"riflemen", 1}}};
         },
         "test.json: /levels/0/waves/0/hazards/0/riflemen: a killZone carries no riflemen"},
        {"a stone ball without its track's end",
         [&](json& d) { wave(d, 0)["hazards"] = {{{"kind", "stoneBall"}, {"x", -7}, {"ahead", 12}}}; },
         "test.json: /levels/0/waves/0/hazards/0/to: a stone ball's track needs its end"},
        {"a stone ball rolling across a hostage",
         [&](json& d) {
             // The track ends at x 1, short of the hostage at 1.5, and runs half a unit nearer
             // than him. It still counts as crossing, so the check leaves room around the track
             // and does not just compare it with a line.
             wave(d, 0)["characters"] = {{{"kind", "hostage"}, {"x", 1.5}, {"ahead", 13}}};
             wave(d, 0)["hazards"] = {{{"kind", "stoneBall"}, {"x", -7}, {"ahead", 12.5}, {"to", 1}}};
         },
         "test.json: /levels/0/waves/0/hazards/0/to: the track crosses hostage 0 at x 1.5"},
        {"a track given to a platform",
         [&](json& d) { wave(d, 0)["hazards"] = {{{"kind", "brickElevator"}, {"x", 0}, {"ahead", 13}, {"to", 2}}}; },
         "test.json: /levels/0/waves/0/hazards/0/to: only a stone ball rolls, not a brickElevator"},
        {"a platform whose ropes leave the road",
         [&](json& d) { wave(d, 0)["hazards"] = {{{"kind", "elevator"}, {"x", 3}, {"ahead", 13}, {"riflemen", 1}}}; },
         "test.json: /levels/0/waves/0/hazards/0/x: 3 is outside -2.4..2.4"},
        {"an elevator with nobody riding it",
         [&](json& d) { wave(d, 0)["hazards"] = {{{"kind", "elevator"}, {"x", 0}, {"ahead", 13}}}; },
         "test.json: /levels/0/waves/0/hazards/0/riflemen: 0 is outside 1..2"},
        {"a weight hung over a hostage",
         [&](json& d) {
             // The weight hangs 0.5 off in x and 0.5 off in depth, which still counts as over the
             // hostage.
             wave(d, 0)["characters"] = {{{"kind", "hostage"}, {"x", 2}, {"ahead", 13}}};
             wave(d, 0)["hazards"] = {{{"kind", "skyWeight"}, {"x", 1.5}, {"ahead", 13.5}}};
         },
         "test.json: /levels/0/waves/0/hazards/0: hostage 0 stands under the skyWeight"},
        {"a platform's rifleman on another rifleman's feet",
         [&](json& d) { wave(d, 0)["hazards"] = {{{"kind", "brickElevator"}, {"x", 0.5}, {"ahead", 10}, {"riflemen", 1}}}; },
         "/levels/0/waves/0/hazards/0: its rifleman stands 0.50 from rifleman 1, under 2.05"},
    };
    // The unbroken chapter has to generate first. If it did not, the cases below would all be
    // starting from a description with a problem of its own, and their results would say nothing
    // about their own mistakes.
    ASSERT_EQ(Problem(SmallChapter()), "");
    for (const Case& c : cases) {
        // A new copy per case keeps one mistake from leaking into the next.
        json description = SmallChapter();
        c.Break(description);
        // A substring is enough, so an expected text may leave out the end of a long message. A
        // mistake that goes unnoticed gives "", which contains none of the expected texts and
        // fails. EXPECT lets the remaining cases run.
        EXPECT_THAT(Problem(description), ::testing::HasSubstr(c.Expected)) << c.Name;
    }
}

// Measured on the ground plane; height plays no part in the spacing rules.
double Distance(const Spot& a, const Spot& b) { return std::hypot(a.X - b.X, a.Z - b.Z); }

/// Every formation of every size that lays out at all keeps the rules the hook, the fling and the camera
/// need.
TEST(LevelGen, EveryLayoutKeepsGroupsInReachOthersApartNeighboursLevelAndAllInView) {
    // The sizes within one entry are separate groups, from none at all up to six riflemen in {3,
    // 3} or {2, 2, 2}. Combinations that are too big for the wave are left in and drop out in the
    // walkIn loop.
    const std::vector<std::vector<int>> groupings = {{}, {2}, {3}, {2, 2}, {3, 2}, {3, 3}, {2, 2, 2}};
    const Formation formations[] = {Formation::Single, Formation::Pair, Formation::Line, Formation::Wedge,
                                    Formation::Cluster};
    // Away from zero on purpose for the checks: a layout that forgot to add the stand point would
    // give a negative `forward` and fail.
    constexpr double StandZ = 20;
    for (Formation shape : formations) {
        // Counts the layouts that were really checked, because refusals are skipped and a shape
        // refused throughout would otherwise pass without a single check.
        int laidOut = 0;
        for (int riflemen = 1; riflemen <= ChapterDescription::MaxRiflemen; ++riflemen)
            for (const std::vector<int>& groups : groupings) {
                int grouped = 0;
                for (int size : groups) grouped += size;
                // Walkers come from the ungrouped riflemen. When the groups need more than the
                // wave has, the bound is negative and the loop does not run: 1 rifleman with {2}
                // gives walkIn <= -1.
                for (int walkIn = 0; walkIn <= riflemen - grouped; ++walkIn)
                    for (double ahead = StreetRules::MinAhead; ahead <= StreetRules::MaxAhead; ahead += 2)
                        for (bool mirrored : {false, true}) {
                            // The wave is filled in directly and not parsed, so the parser's
                            // limits, such as groups of three from level 10, do not narrow what is
                            // tried here.
                            WaveDescription wave;
                            wave.Shape = shape;
                            wave.Riflemen = riflemen;
                            wave.Groups = groups;
                            wave.WalkIn = walkIn;
                            wave.Ahead = ahead;
                            std::string error;
                            const auto placed = FormationLayout::Lay(wave, StandZ, mirrored, error);
                            // A refusal is an accepted answer, since many combinations do not fit
                            // the view or the road; the rules below apply to what is laid out.
                            if (!placed) continue;
                            ++laidOut;
                            const std::string name = std::string(FormationName(shape)) + " of " + std::to_string(riflemen) +
                                                     ", " + std::to_string(groups.size()) + " groups, " +
                                                     std::to_string(walkIn) + " walking, " + std::to_string(ahead) + " ahead";
                            ASSERT_EQ(placed->size(), static_cast<size_t>(riflemen)) << name;
                            int walkers = 0;
                            for (size_t i = 0; i < placed->size(); ++i) {
                                const Placement& one = (*placed)[i];
                                // `forward` is the depth seen from the stand point, the same
                                // measure as a wave's `ahead`.
                                const double x = one.Stand.X, forward = one.Stand.Z - StandZ;
                                EXPECT_LE(std::abs(x), StreetRules::RoadHalfWidth) << name;
                                EXPECT_GE(forward, StreetRules::MinAhead) << name;
                                EXPECT_LE(forward, StreetRules::MaxAhead) << name;
                                // Half the view's width at this depth: the camera sits CameraBack
                                // behind the stand point, so the slope is multiplied by the
                                // distance from the camera, and the margin keeps a rifleman off
                                // the frame's edge. The 1e-9 lets one placed exactly on the limit
                                // pass despite rounding.
                                EXPECT_LE(std::abs(x), FormationLayout::ViewSlope * (forward + FormationLayout::CameraBack) -
                                                           FormationLayout::ViewMargin + 1e-9)
                                    << name;
                                for (size_t j = i + 1; j < placed->size(); ++j) {
                                    const Placement& other = (*placed)[j];
                                    // Applies to grouped and lone riflemen alike, which is why it
                                    // comes before the group check and its `continue`.
                                    if (Distance(one.Stand, other.Stand) <= StreetRules::ThrowReach) {
                                        EXPECT_DOUBLE_EQ(one.Stand.Z, other.Stand.Z) << name << ": within a throw, level";
                                    }
                                    // -1 marks a rifleman without a group, so the >= 0 test is
                                    // needed: without it two lone riflemen would compare equal, be
                                    // held to the hook's reach and skip the spacing rules.
                                    if (one.Group >= 0 && one.Group == other.Group) {
                                        EXPECT_LE(Distance(one.Stand, other.Stand), StreetRules::MultiHookReach) << name;
                                        continue;
                                    }
                                    // Reached by pairs from different groups or with a lone
                                    // rifleman in them. Riflemen at different depths also have to
                                    // differ in x, so that the distance between them cannot come
                                    // from depth alone.
                                    EXPECT_GE(Distance(one.Stand, other.Stand), FormationLayout::MinApart) << name;
                                    if (std::abs(one.Stand.Z - other.Stand.Z) > 1e-9) {
                                        EXPECT_GE(std::abs(one.Stand.X - other.Stand.X), FormationLayout::SightGap) << name;
                                    }
                                }
                                // The rest of the loop body checks the walk, which standing
                                // riflemen do not have.
                                if (!one.WalksIn) continue;
                                ++walkers;
                                EXPECT_EQ(one.Group, -1) << name << ": groups stand still";
                                // Off the road on its own side, then the last leg straight at the player and
                                // long enough that the walk's look-ahead leaves it facing -z.
                                EXPECT_GE(std::abs(one.WalkStart.X), 5.0) << name;
                                EXPECT_LE(std::abs(one.WalkStart.X), StreetRules::SidewalkOuterEdge) << name;
                                // A rifleman in the middle may come from either side; the others
                                // must start on the side they end up on, so that they do not cross
                                // the street.
                                EXPECT_TRUE(std::abs(x) < 1e-9 || (x > 0) == (one.WalkStart.X > 0)) << name;
                                // The turn has the same x as the place, so the last leg runs
                                // purely along z and `lastLeg` is a plain difference.
                                EXPECT_DOUBLE_EQ(one.WalkTurn.X, x) << name;
                                const double lastLeg = one.WalkTurn.Z - one.Stand.Z;
                                const double walk = Distance(one.WalkStart, one.WalkTurn) + lastLeg;
                                // The last leg has to be at least a fifth of the whole walk. With
                                // a first leg of 8 and a last leg of 2 the walk is 10, and 2 >=
                                // 0.2 * 10 just passes.
                                EXPECT_GE(lastLeg, 0.2 * walk) << name;
                            }
                            EXPECT_EQ(walkers, walkIn) << name;
                            if (shape == Formation::Pair || shape == Formation::Line) {
                                // One row, each rifleman a throw from the next across the street.
                                std::vector<Spot> row;
                                for (const Placement& one : *placed) row.push_back(one.Stand);
                                // Placements need not come in street order, so they are sorted by
                                // x to make adjacent entries neighbours. Just the neighbours are
                                // compared: the ends of a row of four are 3 * 2.6 = 7.8 apart.
                                // Being within a throw also brings in the level check above, link
                                // by link along the row.
                                std::sort(row.begin(), row.end(), [](const Spot& a, const Spot& b) { return a.X < b.X; });
                                for (size_t i = 1; i < row.size(); ++i)
                                    EXPECT_LE(Distance(row[i - 1], row[i]), StreetRules::ThrowReach) << name;
                            }
                        }
            }
        EXPECT_GT(laidOut, 0) << FormationName(shape) << " never lays out";
    }
}

// Builds two levels of which just the first carries the flag, then generates with the option off
// and on. The script needs both the flag and the option, so three of the four combinations have to
// stay without it.
TEST(LevelGen, TheTutorialScriptGoesOnTheTutorialLevelOnlyWhenAsked) {
    json description = SmallChapter();
    description["levels"][0]["tutorial"] = true;
    description["levels"].push_back(SmallChapter()["levels"][0]);
    // The copy needs its own number, since a level described twice is refused.
    description["levels"][1]["level"] = 2;
    auto tutorialOn = [](const GeneratedFile& file) {
        const json root = json::parse(file.Text);
        // Compares the whole component, so it must be the root's last one and hold nothing besides
        // its type.
        return root["components"].back() == json{{"type", LevelWriter::TutorialComponent}};
    };
    GeneratorOptions options;
    // Searches the raw text, which catches a mention anywhere in the file and not just among the
    // root's components. This pass relies on the option being off by default.
    for (const GeneratedFile& file : Generated(description, options))
        EXPECT_EQ(file.Text.find(LevelWriter::TutorialComponent), std::string::npos) << file.FileName;
    options.Tutorial = true;
    const auto files = Generated(description, options);
    ASSERT_EQ(files.size(), 2u);
    EXPECT_TRUE(tutorialOn(files[0]));
    EXPECT_EQ(files[1].Text.find(LevelWriter::TutorialComponent), std::string::npos);
}

// Runs the generator's output through the separate validator, so the two have to agree on the
// rules. The level numbers are above 10 because both levels use a group of three, and the first
// has four waves, the most a level may have.
TEST(LevelGen, GeneratedLevelsPassTheValidator) {
    // Every formation, groups of two and three, walkers and runs of different lengths, four waves deep.
    const json description = {
        {"levels",
         {{{"level", 11},
           {"waves",
            {{{"formation", "wedge"}, {"riflemen", 4}, {"groups", {2}}, {"ahead", 12}, {"next", 15}},
             {{"formation", "cluster"},
              {"riflemen", 6},
              {"groups", {3, 2}},
              {"walkIn", 1},
              {"ahead", 10},
              {"next", 11.5}},
             {{"formation", "line"}, {"riflemen", 4}, {"walkIn", 2}, {"ahead", 13}, {"next", 16}},
             {{"formation", "pair"}, {"riflemen", 3}, {"groups", {2}}, {"walkIn", 1}, {"ahead", 8}}}}},
          {{"level", 12},
           {"market", true},
           {"waves",
            {{{"formation", "single"}, {"riflemen", 3}, {"groups", {3}}, {"ahead", 15}, {"next", 20}},
             {{"formation", "line"},
              {"riflemen", 5},
              {"groups", {2, 2}},
              {"walkIn", 1},
              {"ahead", 14},
              {"next", 14}},
             // A scaffolding behind the row with two riflemen on its deck, another with a barrel.
             {{"formation", "pair"},
              {"riflemen", 2},
              {"ahead", 9},
              {"props",
               {{{"kind", "scaffolding"}, {"x", 0}, {"ahead", 14}, {"riflemen", 2}},
                {{"kind", "scaffolding"}, {"x", 2.5}, {"ahead", 16}, {"barrel", true}}}}}}}}}}};
    // The folder has to outlive the validator's run, as its destructor deletes the files. It
    // starts without levels, so the reports are not mixed with those of the committed ones.
    Testing::LevelDataFolder data;
    std::vector<std::string> written;
    std::string error;
    ASSERT_TRUE(ChapterGenerator::Write(Generated(description), data.Levels(), written, error)) << error;
    // Makes sure that both levels reached the disk before the validator's reports are taken as a
    // result.
    ASSERT_EQ(written.size(), 2u);
    for (const auto& report : Tools::LevelCheck::LevelValidator(data.Root()).CheckAll())
        EXPECT_TRUE(report.Ok()) << report.Line();
}

// Checks the positions in the generated JSON against numbers worked out by hand, then lets the
// validator read the same files.
TEST(LevelGen, BikesWaitOnTheirSidewalkAndTheTrucksRiflemenWalkOutOfIt) {
    json description = SmallChapter();
    // `first` and `last` refer into the description. Adding members to a wave leaves them valid,
    // but adding a wave or level while they are held could move the elements and leave them
    // dangling.
    json& first = description["levels"][0]["waves"][0];
    first["characters"] = {{{"kind", "motocross"}, {"x", 1}, {"ahead", 14}, {"from", "right"}}};
    json& last = description["levels"][0]["waves"][1];
    // Both riflemen of the pair walk, and with a truck in the wave their walks begin inside it.
    // Walking in is possible here because this is not the first wave.
    last["walkIn"] = 2;
    last["hazards"] = {{{"kind", "truck"}, {"x", 0.5}, {"ahead", 14}},
                       {{"kind", "killZone"}, {"x", -6.5}, {"ahead", 12}, {"width", 3}, {"depth", 6}}};
    const auto files = Generated(description);
    ASSERT_EQ(files.size(), 1u);
    const json level = json::parse(files[0].Text);
    // Looks a child up by name, so the checks do not depend on the order in which the generator
    // writes a wave's children. The result refers into `level`, which must stay unchanged
    // meanwhile.
    auto named = [&](int wave, const std::string& name) -> const json& {
        for (const json& child : level["children"][wave]["children"])
            if (child["name"] == name) return child;
        // Static, so that the returned reference outlives the call. Indexing this null value by
        // key makes the const operator[] throw, which ends the test after the failure has named
        // the missing child.
        static const json none;
        ADD_FAILURE() << "no " << name;
        return none;
    };
    // The first wave is mirrored: its bike comes from the left instead, waiting at x -7 and riding 6 to
    // its place at -1.
    const json& bike = named(0, "Motocross_0_1")["overrides"]["components"]["Motocross"];
    EXPECT_EQ(bike["_comeLeft"], true);
    EXPECT_DOUBLE_EQ(bike["_rideDistance"].get<double>(), StreetRules::BikeWaitX - 1);
    // The second is not: the truck's back stands at x 0.5, 12 + 14 ahead, and each rifleman starts on
    // its floor, his walk going down the stairs and on to his place.
    EXPECT_EQ(named(1, "Truck_1_1")["transform"]["p"], json::array({0.5, 0.0, 26.0}));
    // Both riflemen share the truck, so the height and depth of their start and of their stairs
    // are the same; what differs is not checked here.
    for (const char* name : {"Rifleman_1_1", "Rifleman_1_2"}) {
        SCOPED_TRACE(name);
        const json& start = named(1, name)["transform"]["p"];
        EXPECT_DOUBLE_EQ(start[1].get<double>(), LevelWriter::TruckFloor);
        // The truck's back is at z 26 and faces the player: starting inside means a larger z,
        // while the foot of the stairs below has a smaller one.
        EXPECT_DOUBLE_EQ(start[2].get<double>(), 26 + LevelWriter::InsideDepth);
        const json& walk = named(1, std::string(name) + "_Walk")["children"];
        // Must hold before walk[1], the middle of the three points, is read.
        ASSERT_EQ(walk.size(), 3u);
        EXPECT_DOUBLE_EQ(walk[1]["transform"]["p"][1].get<double>(), 0.0) << "the stairs' foot";
        EXPECT_DOUBLE_EQ(walk[1]["transform"]["p"][2].get<double>(), 26 - StreetRules::TruckStairsReach);
    }
    // Width, height and depth. The description gives 3 and 6, the height of 2 comes from the
    // generator. The file writes whole numbers without a fraction, but nlohmann compares integers
    // and floats by value, so 3 equals 3.0.
    EXPECT_EQ(named(1, "KillZone_1_1")["overrides"]["components"]["BoxCollider"]["size"], json::array({3.0, 2.0, 6.0}));
    Testing::LevelDataFolder data;
    std::vector<std::string> written;
    std::string error;
    ASSERT_TRUE(ChapterGenerator::Write(files, data.Levels(), written, error)) << error;
    for (const auto& report : Tools::LevelCheck::LevelValidator(data.Root()).CheckAll())
        EXPECT_TRUE(report.Ok()) << report.Line();
}

// Checks that the market flag changes two places, the last wave's component and path and the shop
// under the level's root, and that a level without it has no trace of either.
TEST(LevelGen, AMarketLevelWalksItsLastWaveIntoTheShop) {
    json description = SmallChapter();
    description["levels"][0]["market"] = true;
    const auto files = Generated(description);
    ASSERT_EQ(files.size(), 1u);
    const json level = json::parse(files[0].Text);
    const json& last = level["children"][1];
    EXPECT_EQ(last["components"][0]["GoToMarket"], true);
    // The reference names the wave by its zero-based index and then the child, so it has to agree
    // with the name checked on the next line.
    EXPECT_EQ(last["components"][0]["MarketPath"], "@Wave_1/MarketPath");
    EXPECT_EQ(last["children"].back()["name"], "MarketPath");
    EXPECT_EQ(level["children"].back()["prefab"], "market/MarketShop");
    // One search covers GoToMarket, MarketPath and the shop's prefab: the member is left out
    // altogether when not asked for, not written as false.
    EXPECT_EQ(Generated(SmallChapter())[0].Text.find("Market"), std::string::npos) << "only where asked";
}

// Follows one boss wave from the description to the root component, the objects it refers to and
// the validator's verdict.
TEST(LevelGen, ABossWaveMakesABossLevelWithItsSpawnPointsTemplateAndDrones) {
    json description = SmallChapter();
    // The drone goes into the first wave, which shows that drones do not depend on the boss.
    description["levels"][0]["waves"][0]["drones"] = {{-2, 4, 12}};
    json& boss = description["levels"][0]["waves"][1];
    boss["boss"] = 3;
    boss["heliSpawns"] = {{-3.5, -10, 16}, {3.5, -10, 16}};
    const auto files = Generated(description);
    ASSERT_EQ(files.size(), 1u);
    const json level = json::parse(files[0].Text);
    const json& component = level["components"][0];
    EXPECT_EQ(component["type"], "BossLevel");
    // Waves count from 0 but spawn points from 1, and they keep the description's order.
    EXPECT_EQ(component["_heliSpawnPoints"], json({"@Wave_1/HeliSpawn_1", "@Wave_1/HeliSpawn_2"}));
    EXPECT_EQ(component["_helicopterTemplate"], "@Wave_1/HelicopterTemplate");
    // The flags start false, so a child that is missing altogether fails the checks after the
    // loops just like one with the wrong content.
    bool bossFound = false, templateInactive = false, drone = false;
    for (const json& child : level["children"][1]["children"]) {
        if (child["name"] == "Boss") {
            // The 3 is the description's `boss` value, which ends up as the prefab's health
            // override.
            bossFound = child["prefab"] == "enemies/Boss" &&
                        child["overrides"]["components"]["Boss"]["_maxHealth"] == 3;
        }
        if (child["name"] == "HelicopterTemplate") templateInactive = child["active"] == false;
    }
    // The || keeps an earlier match; a plain assignment would leave the answer of the last child.
    for (const json& child : level["children"][0]["children"]) drone = drone || child["prefab"] == "enemies/Drone";
    EXPECT_TRUE(bossFound);
    EXPECT_TRUE(templateInactive) << "the template never plays itself";
    EXPECT_TRUE(drone);
    Testing::LevelDataFolder data;
    std::vector<std::string> written;
    std::string error;
    ASSERT_TRUE(ChapterGenerator::Write(files, data.Levels(), written, error)) << error;
    for (const auto& report : Tools::LevelCheck::LevelValidator(data.Root()).CheckAll())
        EXPECT_TRUE(report.Ok()) << report.Line();
    // A plain level must not mention a boss at all, neither as component type nor as object.
    EXPECT_EQ(Generated(SmallChapter())[0].Text.find("Boss"), std::string::npos) << "only where asked";
}

// Pins the exact text, because the committed level files are compared as text and a change in
// layout would make them all differ.
TEST(LevelGen, TextLayoutIsFixed) {
    // ordered_json keeps the members as inserted, while plain json would sort them by key. The
    // numbers cover a whole float, negative zero and fractions: 10.0 is written as 10 and -0.0 as
    // 0.
    const nlohmann::ordered_json value = {
        {"name", "Root"},
        {"numbers", {10.0, -0.0, 1.25, 3, -2.5}},
        {"children", {{{"name", "Leaf"}, {"transform", {{"p", {0.0, 0.0, 12.0}}}}}}},
        {"long", {{"a", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"}, {"b", "bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb"}}}};
    // Short values stay on one line, as the number list and the leaf show. The `children` list is
    // broken even though its one child is short, and `long` is broken because its two strings are
    // too wide for one line. The text ends with a newline.
    EXPECT_EQ(JsonText::Format(value),
              "{\n"
              "  \"name\": \"Root\",\n"
              "  \"numbers\": [10, 0, 1.25, 3, -2.5],\n"
              "  \"children\": [\n"
              "    {\"name\": \"Leaf\", \"transform\": {\"p\": [0, 0, 12]}}\n"
              "  ],\n"
              "  \"long\": {\n"
              "    \"a\": \"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa\",\n"
              "    \"b\": \"bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb\"\n"
              "  }\n"
              "}\n");
}

}  // namespace
