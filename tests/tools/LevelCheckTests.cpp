// LevelCheckTests.cpp -- the level validator on broken levels: each fault named by file, place and field.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "levelcheck/LevelValidator.h"
#include "tools/LevelDataFolder.h"

namespace {

using nlohmann::json;
using Testing::LevelDataFolder;
using Tools::LevelCheck::LevelReport;
using Tools::LevelCheck::LevelValidator;

// Builds small levels as JSON, writes them to a temporary level folder and checks what the level
// validator reports about them. The builders below produce one playable level. A table case then
// bends that level through a lambda, and the fixture writes it out and runs the validator on it.
// Playable variants must give a line that ends in "ok", while broken ones must name the place and
// field first and then the reason. The change lambdas reach nodes by position, so the order in
// which the builders add children is part of their contract. Further tests cover the report on a
// whole folder, several faults in one level, and levels with a market.
json Point(double x, double z) { return {{"transform", {{"p", {x, 0, z}}}}}; }

// Takes (x, z) pairs and lays the points on the street at y 0, as children named P0, P1 and so on
// in walking order. Tests reach the first point through children[0], and rules about where a path
// ends depend on the last one.
json Path(const std::string& name, const std::vector<std::pair<double, double>>& points) {
    json children = json::array();
    for (size_t i = 0; i < points.size(); ++i) {
        json point = Point(points[i].first, points[i].second);
        point["name"] = "P" + std::to_string(i);
        children.push_back(point);
    }
    // The brace depth matters to the JSON library: a pair that starts with a string is a key and
    // value, a list of such pairs is an object, and one more brace makes an array. Dropping a
    // brace from "components" would turn the array of one component into a bare object.
    return {{"name", name}, {"components", {{{"type", "SimplePath"}}}}, {"children", children}};
}

// The position is relative to the parent node. Under a wave, which has no transform of its own
// here, that equals the position in the level; under an elevator it is an offset from the
// elevator.
json Rifleman(const std::string& name, double x, double z) {
    json node = Point(x, z);
    node["name"] = name;
    node["prefab"] = "enemies/EnemyMan";
    return node;
}

/// A playable two-wave level: two riflemen 10 and 11 ahead, a run to z = 12, one rifleman 10 ahead there.
json GoodLevel() {
    // Positions the tests count on: in wave 0, child 0 is Rifleman_A, child 1 is Rifleman_B and
    // child 2 is the run path; in wave 1, child 0 is Rifleman_C. New nodes are therefore appended,
    // not inserted. The player stands at z 0 for wave 0 and at z 12 for wave 1, so Rifleman_C at z
    // 22 is 10 ahead. One-element lists go through json::array, which leaves no doubt that an
    // array is meant.
    return {{"name", "Level_3"},
            {"components", {{{"type", "Level"}}}},
            {"children",
             {{{"name", "Wave_0"},
               {"components", {{{"type", "LevelWave"}, {"WaveId", 0}, {"RunToNextWave", true}, {"RunPath", "@Wave_0/RunPath"}}}},
               {"children", {Rifleman("Rifleman_A", -1.5, 10), Rifleman("Rifleman_B", 1.5, 11), Path("RunPath", {{0, 0}, {0, 12}})}}},
              {{"name", "Wave_1"},
               {"components", {{{"type", "LevelWave"}, {"WaveId", 1}}}},
               {"children", json::array({Rifleman("Rifleman_C", 0, 22)})}}}}};
}

/// One of the shipped hazards, "hazards/<prefab>", at (x, y, z).
json Hazard(const std::string& name, const std::string& prefab, double x, double y, double z) {
    return {{"name", name}, {"prefab", "hazards/" + prefab}, {"transform", {{"p", {x, y, z}}}}};
}

// The index is the place in the list of children, not the WaveId, so it still finds the wave after
// a test has changed its id. It returns a reference, as the two helpers below do, so that callers
// edit the level in place.
json& Wave(json& level, int position) { return level["children"][position]; }
// Relies on LevelWave being the first component of the wave node.
json& WaveComponent(json& level, int position) { return Wave(level, position)["components"][0]; }
json& Child(json& level, int wave, int child) { return Wave(level, wave)["children"][child]; }
// Indexing a missing key creates it, so the first override builds the whole chain of objects and
// later ones add fields beside it. The component name is fixed to EnemyMan, so this suits nodes
// made by Rifleman and not other prefabs.
void Override(json& rifleman, const std::string& field, json value) {
    rifleman["overrides"]["components"]["EnemyMan"][field] = std::move(value);
}

/// Puts a key on wave `wave`, flying through `points` (x, y, z, in the level's space).
void AddKey(json& level, int wave, const std::vector<std::array<double, 3>>& points) {
    const std::string name = "Key_" + std::to_string(wave);
    // The points are built by hand instead of with Path, because a key flies above the street and
    // Path puts its points at y 0.
    json children = json::array();
    for (size_t i = 0; i < points.size(); ++i)
        children.push_back({{"name", "P" + std::to_string(i)},
                            {"transform", {{"p", {points[i][0], points[i][1], points[i][2]}}}}});
    // The reference stays good across both appends: they may move the elements of the list, but
    // not the list value itself.
    json& list = Wave(level, wave)["children"];
    list.push_back({{"name", name},
                    {"prefab", "props/KeyZeplin"},
                    {"overrides", {{"components", {{"Key", {{"_path", "@Wave_" + std::to_string(wave) + "/" + name + "_Path"}}}}}}}});
    list.push_back({{"name", name + "_Path"}, {"components", {{{"type", "SimplePath"}}}}, {"children", children}});
}

/// Appends a third wave and gives the second a run path from `from` to z = 24.
void AddThirdWave(json& level, double fromZ) {
    // Wave 1 is no longer the last one, so it now needs a run to the next wave; without it the
    // validator would complain about that instead.
    WaveComponent(level, 1)["RunToNextWave"] = true;
    WaveComponent(level, 1)["RunPath"] = "@Wave_1/RunPath";
    // Appended after Rifleman_C, so the rifleman remains child 0 of the wave.
    Wave(level, 1)["children"].push_back(Path("RunPath", {{0, fromZ}, {0, 24}}));
    level["children"].push_back({{"name", "Wave_2"},
                                 {"components", {{{"type", "LevelWave"}, {"WaveId", 2}}}},
                                 {"children", json::array({Rifleman("Rifleman_D", 0, 34)})}});
}

class LevelCheck : public ::testing::Test {
protected:
    // Goes through a real file, so reading and parsing are exercised too. The 3 passed to Check
    // has to match the file name, and the expected texts start with "Level_3: " for the same
    // reason. Loops call this repeatedly with the same name and rely on the new level replacing
    // the previous one.
    LevelReport CheckLevel(const json& level) {
        data.WriteLevel("Level_3.json", level.dump(1));
        return LevelValidator(data.Root()).Check(3);
    }

    // GoogleTest makes a new fixture object for each test, so tests do not see one another's level
    // files.
    LevelDataFolder data;
};

TEST_F(LevelCheck, PlayableLevelsPass) {
    struct Case {
        const char* Name;
        std::function<void(json&)> Change;
    };
    // Several cases sit right at a limit, to pin down which side passes. Riflemen at x -1.5 and
    // 1.5 on the same z are exactly 3 apart and level. Moved to x 1.4 and z 11.5, the second is
    // 2.9 across and 1.5 deeper, about 3.26 away, which is out of the throw's reach of 3, so the
    // different depth is allowed.
    const Case cases[] = {
        {"as written", [](json&) {}},
        {"a run path that starts within a centimetre of the stand point",
         [](json& l) { Child(l, 0, 2)["children"][0]["transform"]["p"] = {0.005, 0, 0}; }},
        {"riflemen exactly 8 and 16 ahead, at the road's edge",
         [](json& l) {
             // Both limits are inclusive: 4 to the side is still on the road and 16 ahead is still
             // in range. In the table of faults, x -4.5 is already off the road.
             Child(l, 0, 0)["transform"]["p"] = {-4, 0, 8};
             Child(l, 0, 1)["transform"]["p"] = {4, 0, 16};
         }},
        {"a multi-hook pair within reach of each other",
         [](json& l) {
             // Moves Rifleman_B to 1.2 from Rifleman_A. The same spacing without the two flags is
             // a fault in the other table, so it is the flags that make this pair legal.
             Child(l, 0, 1)["transform"]["p"] = {-0.3, 0, 10};
             Override(Child(l, 0, 0), "MultipleHook", true);
             Override(Child(l, 0, 1), "MultipleHook", true);
         }},
        {"a walker that ends its entry path in front of its wave",
         [](json& l) {
             // Its own position, x 6, is off the road. The level passes because a rifleman with a
             // StartPath is judged where that path ends: (1, 22), on the road and 10 ahead of the
             // stand point at z 12.
             Child(l, 1, 0)["transform"]["p"] = {6, 0, 26};
             Override(Child(l, 1, 0), "StartPath", "@Wave_1/Walk");
             Wave(l, 1)["children"].push_back(Path("Walk", {{1, 24.5}, {1, 22}}));
         }},
        {"three waves, each run path starting where the last one ended", [](json& l) { AddThirdWave(l, 12); }},
        {"riflemen a throw apart, level with each other", [](json& l) { Child(l, 0, 1)["transform"]["p"] = {1.5, 0, 10}; }},
        {"riflemen at two depths, out of a throw's reach", [](json& l) { Child(l, 0, 1)["transform"]["p"] = {1.4, 0, 11.5}; }},
        {"a key looping in view of the stand point",
         [](json& l) { AddKey(l, 0, {{0, 3, 18}, {3, 3.3, 20}, {-2.4, 3.6, 23}, {0, 3, 18}}); }},
        {"a key of the second wave, in view of where the player stands then",
         [](json& l) { AddKey(l, 1, {{0, 3.2, 31}, {2.4, 3.2, 33}}); }},
        {"an elevator with its rider, a brick elevator and a weight over men, a stone ball across the street",
         [](json& l) {
             // At 1.9 up the deck has room to bob. The fault table shows a deck at 1.0 going down
             // to -0.2, a drop of 1.2, so this one reaches 0.7 and stays over the limit of 0.5.
             json lift = Hazard("Lift", "Elevator", 0, 1.9, 14);
             lift["children"] = json::array({Rifleman("Rider", 1.1, 0)});
             // The rider's position is an offset from the lift: (1.1, 0.1, 0) on a lift at (0,
             // 1.9, 14) puts him at (1.1, 2, 14). Rifleman can only set y 0, hence the second
             // assignment.
             lift["children"][0]["transform"]["p"] = {1.1, 0.1, 0};
             Wave(l, 0)["children"].push_back(lift);
             Wave(l, 1)["children"].push_back(Hazard("Bricks", "BrickElevator", -2.4, 3.3, 26));
             Wave(l, 1)["children"].push_back(Hazard("Weight", "SkyWeight", 2, 3.4, 26));
             // A height of 0.7 rests the ball on the street. The fault case at height 2 reports
             // its foot 1.3 up, which gives the same 0.7 from centre to foot.
             Wave(l, 1)["children"].push_back(Hazard("Stone", "StoneBall", -7, 0.7, 23));
         }},
    };
    for (const Case& c : cases) {
        // A fresh level for each case, so that one change cannot leak into the next.
        json level = GoodLevel();
        c.Change(level);
        // Compares the whole line, so a failure prints the unexpected problem itself along with
        // the case name.
        EXPECT_EQ(CheckLevel(level).Line(), "Level_3: ok") << c.Name;
    }
}

TEST_F(LevelCheck, EachFaultIsNamedByItsPlaceAndField) {
    struct Case {
        const char* Name;
        std::function<void(json&)> Break;
        /// The start of the first problem ("<where>: <field>: ...") and a part of what it says.
        std::string Where;
        // Matched anywhere in the first problem, so it can leave out wording that the case does
        // not care about.
        std::string What;
    };
    // Two styles of place appear in Where. Faults in the structure, such as an unknown type or an
    // unresolved reference, give a slash path into the JSON with list positions, like
    // "/children/0/components/0/RunPath". Faults against the rules of play give node names, like
    // "Wave_0/Rifleman_A". Each case should break one thing only, or place its fault so that it is
    // reported first, because only the first problem is compared.
    const Case cases[] = {
        {"no wave 0", [](json& l) { WaveComponent(l, 0)["WaveId"] = 2; },
         "Level: LevelWave.WaveId: ", "no active wave has id 0"},
        {"a gap in the wave ids", [](json& l) { WaveComponent(l, 1)["WaveId"] = 2; },
         "Level: LevelWave.WaveId: ", "no active wave has id 1, so Wave_1 (id 2) and any later never play"},
        {"two waves with one id", [](json& l) { WaveComponent(l, 1)["WaveId"] = 0; },
         "Wave_1: LevelWave.WaveId: ", "0 is also the id of Wave_0"},
        {"a run path that starts elsewhere",
         [](json& l) {
             Child(l, 0, 2)["children"][0]["transform"]["p"] = {0, 0, 3};
         },
         "Wave_0: LevelWave.RunPath (Wave_0/RunPath): ",
         "starts at (0, 0, 3), 3 from where the player stands (0, 0, 0)"},
        {"a later run path that starts at the origin, not where the player arrived",
         [](json& l) { AddThirdWave(l, 0); }, "Wave_1: LevelWave.RunPath (Wave_1/RunPath): ",
         "starts at (0, 0, 0), 12 from where the player stands (0, 0, 12)"},
        {"a wave without a run path that is not the last",
         [](json& l) { WaveComponent(l, 0)["RunToNextWave"] = false; },
         "Wave_0: LevelWave.RunToNextWave: ", "not the last"},
        {"a wave with no must-die obstacle", [](json& l) { Override(Child(l, 1, 0), "MustDead", false); },
         "Wave_1: MustDead: ", "never completes"},
        {"a wave whose only must-die obstacle is switched off", [](json& l) { Child(l, 1, 0)["active"] = false; },
         "Wave_1: MustDead: ", "never completes"},
        {"a reference to no node", [](json& l) { WaveComponent(l, 0)["RunPath"] = "@Wave_0/Run"; },
         "/children/0/components/0/RunPath: ", "reference '@Wave_0/Run' does not resolve"},
        {"a reference to a node without a path", [](json& l) { WaveComponent(l, 0)["RunPath"] = "@Wave_0/Rifleman_A"; },
         "/children/0/components/0/RunPath: ", "has no component 'SimplePath'"},
        {"a component type the game does not know",
         [](json& l) {
             // Appended behind the Level component, so it lands at index 1, which is the number
             // expected in "/components/1/type".
             l["components"].push_back({{"type", "NoSuchComponent"}});
         },
         "/components/1/type: ", "unknown component type 'NoSuchComponent'"},
        {"no Level on the root", [](json& l) { l["components"] = json::array(); },
         "Level: components: ", "no Level component"},
        {"a rifleman off the road",
         [](json& l) {
             Child(l, 0, 0)["transform"]["p"] = {-4.5, 0, 10};
         },
         "Wave_0/Rifleman_A: transform: ", "stands at (-4.5, 0, 10), off the road"},
        {"a rifleman too close to the stand point its wave is played from",
         [](json& l) {
             // Distance counts from the stand point of the rifleman's own wave: 14 - 12 is 2
             // ahead. Measured from the origin it would be 14 and would pass, so this case catches
             // a validator that forgets the run.
             Child(l, 1, 0)["transform"]["p"] = {0, 0, 14};
         },
         "Wave_1/Rifleman_C: transform: ", "2 ahead of the player's stand point (0, 0, 12)"},
        {"a walker whose entry path ends off the road",
         [](json& l) {
             // The reverse of the passing walker: his own position (0, 22) is fine, but the path's
             // last point has x 4.6, beyond the road's 4. A path of one point is enough to give an
             // end.
             Override(Child(l, 1, 0), "StartPath", "@Wave_1/Walk");
             Wave(l, 1)["children"].push_back(Path("Walk", {{4.6, 22}}));
         },
         "Wave_1/Rifleman_C: transform: ", "stands at (4.6, 0, 22), off the road"},
        {"riflemen within the hook's reach that are not one multi-hook group",
         [](json& l) {
             Child(l, 0, 1)["transform"]["p"] = {-0.3, 0, 10};
         },
         "Wave_0/Rifleman_A: MultipleHook: ", "Rifleman_B stands 1.2 from it"},
        {"riflemen within a throw of each other at two depths",
         [](json& l) {
             // Rifleman_A is at (-1.5, 10), so the gap is 2.5 across and 1 deep: the square root
             // of 7.25, about 2.69. That is under 3, and the two are not level. The pair is
             // reported on the rifleman listed first.
             Child(l, 0, 1)["transform"]["p"] = {1, 0, 11};
         },
         "Wave_0/Rifleman_A: transform: ",
         "Rifleman_B stands 2.69 from it and 1 further: within a throw's reach (3) the two must stand level"},
        {"a walker that ends its walk within a throw of a rifleman but nearer",
         [](json& l) {
             // He starts far off, at (6, 26), and only the end of his walk matters: (2.5, 21.5) is
             // 2.5 across and 0.5 nearer than Rifleman_C at (0, 22), about 2.55 away.
             Wave(l, 1)["children"].push_back(Rifleman("Rifleman_W", 6, 26));
             // back() is the new rifleman only until the path is appended, so the override has to
             // come first.
             Override(Wave(l, 1)["children"].back(), "StartPath", "@Wave_1/Walk");
             Wave(l, 1)["children"].push_back(Path("Walk", {{6, 26}, {2.5, 21.5}}));
         },
         "Wave_1/Rifleman_C: transform: ", "Rifleman_W stands 2.55 from it and 0.5 nearer"},
        {"a multi-hook rifleman with nobody in reach", [](json& l) { Override(Child(l, 1, 0), "MultipleHook", true); },
         "Wave_1/Rifleman_C: MultipleHook: ", "no rifleman of Wave_1 stands within the hook's reach"},
        {"a key whose loop has one point", [](json& l) { AddKey(l, 0, {{0, 4, 15}}); }, "Wave_0/Key_0: Key._path: ",
         "the loop has 1 points; a key flies at least 2"},
        {"a key that flies off to the side", [](json& l) { AddKey(l, 0, {{0, 3, 18}, {8, 3, 18}}); },
         "Wave_0/Key_0: Key._path: ", "the point (8, 3, 18) is out of view of the stand point (0, 0, 0)"},
        {"a key whose zeppelin flies over the top of the screen", [](json& l) { AddKey(l, 0, {{0, 3, 18}, {0, 5, 18}}); },
         "Wave_0/Key_0: Key._path: ", "the point (0, 5, 18) is out of view"},
        {"a key of the second wave laid out from the origin, behind the player there",
         [](json& l) { AddKey(l, 1, {{0, 3, 18}, {0, 3, 10}}); }, "Wave_1/Key_1: Key._path: ",
         "the point (0, 3, 18) is out of view of the stand point (0, 0, 12)"},
        {"a barrel whose blast reaches nothing",
         [](json& l) {
             Wave(l, 0)["children"].push_back({{"name", "Barrel"},
                                               {"prefab", "props/Barrel"},
                                               {"transform", {{"p", {1.5, 0, 9}}}},
                                               {"overrides", {{"components", {{"Barrel", {{"_range", 0}}}}}}}});
         },
         "Wave_0/Barrel: Barrel._range: ", "a barrel's range must be positive"},
        {"a crate off the road",
         [](json& l) {
             Wave(l, 0)["children"].push_back(
                 {{"name", "Crate"}, {"prefab", "props/WoodenBox"}, {"transform", {{"p", {5, 0, 9}}}}});
         },
         "Wave_0/Crate: transform: ", "stands at (5, 0, 9), off the road"},
        {"a scaffolding whose rifleman floats over its deck",
         [](json& l) {
             // On the ground plan he is about 3.35 from Rifleman_B at (1.5, 11), beyond the
             // throw's reach, so no fault about the pair gets in ahead of the deck.
             Wave(l, 0)["children"].push_back(Rifleman("Rifleman_Up", 0, 14));
             Wave(l, 0)["children"].back()["transform"]["p"] = {0, 3.4, 14};
             Wave(l, 0)["children"].push_back(
                 {{"name", "Platform"},
                  {"prefab", "props/Scaffolding"},
                  {"transform", {{"p", {0, 0, 14}}}},
                  {"overrides",
                   {{"components", {{"Scaffolding", {{"_obstacleBases", {"@Wave_0/Rifleman_Up"}}}}}}}}});
         },
         "Wave_0/Platform: Scaffolding._obstacleBases: ", "Wave_0/Rifleman_Up stands at (0, 3.4, 14), not on the deck"},
        {"a scaffolding that carries nothing",
         [](json& l) {
             Wave(l, 0)["children"].push_back(
                 {{"name", "Platform"}, {"prefab", "props/Scaffolding"}, {"transform", {{"p", {0, 0, 14}}}}});
         },
         "Wave_0/Platform: Scaffolding._obstacleBases: ", "carries nothing"},
        {"a frame of beams too far ahead, named by the frame",
         [](json& l) {
             // One past the far limit: 17 ahead of the stand point at z 0, where 16 is the most
             // allowed.
             Wave(l, 0)["children"].push_back(
                 {{"name", "Frame"}, {"prefab", "props/WoodenScaffold"}, {"transform", {{"p", {0, 0, 17}}}}});
         },
         "Wave_0/Frame: transform: ", "17 ahead of the player's stand point (0, 0, 0), outside 6..16"},
        {"a boss in a plain level",
         [](json& l) {
             Wave(l, 1)["children"].push_back({{"name", "Boss"}, {"prefab", "enemies/Boss"}, {"transform", {{"p", {0, 0, 27}}}}});
         },
         "Level: components: ", "no helicopter ever comes"},
        {"a boss level without a boss",
         [](json& l) {
             // Replaces the Level component outright instead of adding a second one. Both
             // references need real nodes, added just below, or they would be reported as
             // unresolved and hide the missing boss.
             l["components"][0] = {{"type", "BossLevel"}, {"_heliSpawnPoints", {"@Wave_1/Spawn"}},
                                   {"_helicopterTemplate", "@Wave_1/Template"}};
             Wave(l, 1)["children"].push_back({{"name", "Spawn"}, {"transform", {{"p", {0, 0, 30}}}}});
             Wave(l, 1)["children"].push_back({{"name", "Template"}, {"prefab", "enemies/Helicopter"}, {"active", false}});
         },
         "Level: BossLevel: ", "no wave that plays has a boss"},
        {"a boss level without spawn points",
         [](json& l) {
             // Leaves out only the spawn points; the boss and the helicopter template are supplied
             // so that nothing else is amiss. The next case does the same with the template left
             // out.
             l["components"][0] = {{"type", "BossLevel"}, {"_helicopterTemplate", "@Wave_1/Template"}};
             Wave(l, 1)["children"].push_back({{"name", "Boss"}, {"prefab", "enemies/Boss"}, {"transform", {{"p", {0, 0, 27}}}}});
             Wave(l, 1)["children"].push_back({{"name", "Template"}, {"prefab", "enemies/Helicopter"}, {"active", false}});
         },
         "Level: BossLevel._heliSpawnPoints: ", "no spawn point"},
        {"a boss level without a helicopter template",
         [](json& l) {
             l["components"][0] = {{"type", "BossLevel"}, {"_heliSpawnPoints", {"@Wave_1/Spawn"}}};
             Wave(l, 1)["children"].push_back({{"name", "Spawn"}, {"transform", {{"p", {0, 0, 30}}}}});
             Wave(l, 1)["children"].push_back({{"name", "Boss"}, {"prefab", "enemies/Boss"}, {"transform", {{"p", {0, 0, 27}}}}});
         },
         "Level: BossLevel._helicopterTemplate: ", "no helicopter to copy"},
        {"a patroller whose route leaves the street",
         [](json& l) {
             // The characters face the player, so the route's own x runs against the street's.
             Wave(l, 0)["children"].push_back({{"name", "Patroller"},
                                               {"prefab", "enemies/PatrolEnemy"},
                                               {"transform", {{"p", {2, 0, 10}}}},
                                               {"overrides", {{"children", {{"Route/P1", {{"transform", {{"p", {-5, 0, 0}}}}}}}}}}});
         },
         "Wave_0/Patroller: _simplePath: ", "the route's point (7, 0, 10) is off the street"},
        {"a walking hostage without a route",
         [](json& l) {
             // A null path is counted as a route of 0 points and so falls under the same rule as a
             // route that is too short.
             Wave(l, 0)["children"].push_back({{"name", "Hostage"},
                                               {"prefab", "hostages/WalkingHostage"},
                                               {"transform", {{"p", {-2.5, 0, 12}}}},
                                               {"overrides", {{"components", {{"PatrolHostage", {{"_simplePath", nullptr}}}}}}}});
         },
         "Wave_0/Hostage: _simplePath: ", "the route has 0 points; a walk needs at least 2"},
        {"a hostage inside a barrel's blast",
         [](json& l) {
             // The barrel keeps its prefab's range, which the message gives as 4. The hostage
             // stands at the same z, and 1.5 - (-1.5) is 3, inside that range.
             Wave(l, 0)["children"].push_back(
                 {{"name", "Barrel"}, {"prefab", "props/Barrel"}, {"transform", {{"p", {1.5, 0, 9}}}}});
             Wave(l, 0)["children"].push_back(
                 {{"name", "Hostage"}, {"prefab", "hostages/HostageWoman"}, {"transform", {{"p", {-1.5, 0, 9}}}}});
         },
         "Wave_0/Hostage: transform: ", "a hostage 3 from Wave_0/Barrel, inside its blast range 4"},
        {"a walker off the road",
         [](json& l) {
             Wave(l, 0)["children"].push_back(
                 {{"name", "Walker"}, {"prefab", "enemies/WalkingEnemy"}, {"transform", {{"p", {5, 0, 10}}}}});
         },
         "Wave_0/Walker: transform: ", "stands at (5, 0, 10), off the road"},
        {"a bike that waits in the houses",
         [](json& l) {
             // The start is worked back from where the bike stops: coming from the left, 3 - 12
             // gives x -9.
             Wave(l, 0)["children"].push_back({{"name", "Bike"},
                                               {"prefab", "enemies/Motocross"},
                                               {"transform", {{"p", {3, 0, 13}}}},
                                               {"overrides", {{"components", {{"Motocross", {{"_rideDistance", 12}}}}}}}});
         },
         "Wave_0/Bike: Motocross._rideDistance: ", "the ride from the left starts at x -9, not on that side's sidewalk"},
        {"a bike that rides through a rifleman",
         [](json& l) {
             // From the right the distance is added, so the ride runs from x 7 to 0 along z 11.2.
             // Rifleman_B at (1.5, 11) is only 0.2 off that line.
             Wave(l, 0)["children"].push_back({{"name", "Bike"},
                                               {"prefab", "enemies/Motocross"},
                                               {"transform", {{"p", {0, 0, 11.2}}}},
                                               {"overrides", {{"components", {{"Motocross", {{"_comeLeft", false}, {"_rideDistance", 7}}}}}}}});
         },
         "Wave_0/Bike: Motocross._rideDistance: ", "the ride from x 7 to 0 runs through Wave_0/Rifleman_B at (1.5, 0, 11)"},
        {"a bike without its rider",
         [](json& l) {
             Wave(l, 0)["children"].push_back(
                 {{"name", "Bike"},
                  {"prefab", "enemies/Motocross"},
                  {"transform", {{"p", {3, 0, 13}}}},
                  {"overrides", {{"components", {{"Motocross", {{"_motocrossCharacter", nullptr}}}}}}}});
         },
         "Wave_0/Bike: Motocross._motocrossCharacter: ", "the bike has no rider"},
        {"a truck before the last wave",
         [](json& l) {
             Wave(l, 0)["children"].push_back({{"name", "Truck"}, {"prefab", "hazards/Truck"}, {"transform", {{"p", {0, 0, 14}}}}});
         },
         "Wave_0/Truck: Truck: ", "parked in a wave that is not the last"},
        {"a truck whose stairs come down out of reach",
         [](json& l) {
             // The stairs reach the street 1.17 before the truck's own z, at 40.83. That is 28.83
             // ahead of the stand point at z 12, well past 16.
             Wave(l, 1)["children"].push_back({{"name", "Truck"}, {"prefab", "hazards/Truck"}, {"transform", {{"p", {0, 0, 42}}}}});
         },
         "Wave_1/Truck: _stairs: ", "the lowered stairs meet the street at (0, 0.04, 40.83), not on the road 6..16 ahead of (0, 0, 12)"},
        {"a rifleman standing inside a truck",
         [](json& l) {
             Wave(l, 1)["children"].push_back({{"name", "Truck"}, {"prefab", "hazards/Truck"}, {"transform", {{"p", {0, 0, 20}}}}});
         },
         "Wave_1/Truck: transform: ", "Wave_1/Rifleman_C stands at (0, 0, 22), inside the truck"},
        {"a kill zone under a rifleman",
         [](json& l) {
             Wave(l, 1)["children"].push_back({{"name", "KillZone"}, {"prefab", "hazards/KillZone"}, {"transform", {{"p", {0, 0, 22}}}}});
         },
         "Wave_1/KillZone: BoxCollider: ", "Wave_1/Rifleman_C starts inside the kill zone"},
        {"a kill zone beyond the street",
         [](json& l) {
             // The zone is 4 wide and 2 deep around its position, so x 7.5 spans 5.5 to 9.5.
             Wave(l, 0)["children"].push_back({{"name", "KillZone"}, {"prefab", "hazards/KillZone"}, {"transform", {{"p", {7.5, 0, 12}}}}});
         },
         "Wave_0/KillZone: BoxCollider: ", "spans x 5.5..9.5 and z 11..13, outside the street"},
        {"a kill zone where a bike waits for its ride",
         [](json& l) {
             // The bike stops at x 3, far from the zone, which spans x -8 to -4. What lies inside
             // is the place where it waits before riding in from the left, so both ends of a ride
             // count.
             Wave(l, 0)["children"].push_back({{"name", "Bike"}, {"prefab", "enemies/Motocross"}, {"transform", {{"p", {3, 0, 13}}}}});
             Wave(l, 0)["children"].push_back({{"name", "KillZone"}, {"prefab", "hazards/KillZone"}, {"transform", {{"p", {-6, 0, 13}}}}});
         },
         "Wave_0/KillZone: BoxCollider: ", "Wave_0/Bike starts inside the kill zone"},
        {"an elevator whose bob takes its deck into the street",
         [](json& l) { Wave(l, 0)["children"].push_back(Hazard("Lift", "Elevator", 0, 1.0, 14)); },
         "Wave_0/Lift: Elevator._height: ", "its bob takes the deck down to -0.2, under 0.5 above the street"},
        {"a rifleman riding beside the deck, not on it",
         [](json& l) {
             // The same height as the passing lift, so the only fault is where the rider stands.
             json lift = Hazard("Lift", "Elevator", 0, 1.9, 14);
             lift["children"] = json::array({Rifleman("Rider", 0, 2)});
             // Replaces the offset given to Rifleman: 1.5 along z from the deck's centre gives (0,
             // 2, 15.5) in the level, beyond the deck's edge.
             lift["children"][0]["transform"]["p"] = {0, 0.1, 1.5};
             Wave(l, 0)["children"].push_back(lift);
         },
         "Wave_0/Lift/Rider: transform: ", "rides at (0, 2, 15.5), off the deck of its elevator at (0, 1.9, 14)"},
        {"an elevator whose ropes leave the road",
         [](json& l) { Wave(l, 0)["children"].push_back(Hazard("Lift", "Elevator", 3, 1.9, 14)); },
         "Wave_0/Lift: transform: ", "its ropes 1.6 either side leave the road (|x| over 2.4)"},
        {"a brick elevator too low for anyone to stand under",
         [](json& l) { Wave(l, 0)["children"].push_back(Hazard("Bricks", "BrickElevator", 0, 2, 14)); },
         "Wave_0/Bricks: transform: ", "hangs 2 up, under 2.5: nobody could stand under it"},
        {"a weight hung over a hostage",
         [](json& l) {
             Wave(l, 0)["children"].push_back(Hazard("Weight", "SkyWeight", 3, 3.4, 14));
             Wave(l, 0)["children"].push_back(
                 {{"name", "Hostage"}, {"prefab", "hostages/HostageWoman"}, {"transform", {{"p", {3.5, 0, 14}}}}});
         },
         "Wave_0/Weight: transform: ", "hangs its weight over the hostage Hostage"},
        {"a stone ball in the air",
         [](json& l) { Wave(l, 0)["children"].push_back(Hazard("Stone", "StoneBall", -6, 2, 14)); },
         "Wave_0/Stone: transform: ", "its foot is 1.3 off the street"},
        {"a stone ball rolling off the street",
         [](json& l) {
             json stone = Hazard("Stone", "StoneBall", -6, 0.7, 14);
             // The roll is an offset from the start, so -6 + 16 ends the track at x 10. The ball
             // starts at height 0.7, touching the street, which keeps the height rule out of this
             // case.
             stone["overrides"] = {{"components", {{"StoneRoll", {{"_roll", {16, 0, 0}}}}}}};
             Wave(l, 0)["children"].push_back(stone);
         },
         "Wave_0/Stone: StoneRoll._roll: ", "the track ends at (10, 0.7, 14), not flat on the street"},
        {"a stone ball rolling at a hostage",
         [](json& l) {
             // With the prefab's own roll the ball travels along z 14 and crosses x 0, so the
             // hostage at z 14.5 is 0.5 from the track.
             Wave(l, 0)["children"].push_back(Hazard("Stone", "StoneBall", -6, 0.7, 14));
             Wave(l, 0)["children"].push_back(
                 {{"name", "Hostage"}, {"prefab", "hostages/HostageWoman"}, {"transform", {{"p", {0, 0, 14.5}}}}});
         },
         "Wave_0/Stone: StoneRoll._roll: ", "the track passes 0.5 from the hostage Hostage"},
    };
    for (const Case& c : cases) {
        json level = GoodLevel();
        c.Break(level);
        const LevelReport report = CheckLevel(level);
        // This has to be an ASSERT: with no problems, front() below would read from an empty
        // vector. It also ends the test, so the cases after a failed one do not run.
        ASSERT_FALSE(report.Ok()) << c.Name;
        EXPECT_THAT(report.Line(), ::testing::StartsWith("Level_3: " + c.Where)) << c.Name;
        EXPECT_THAT(report.Problems.front(), ::testing::HasSubstr(c.What)) << c.Name;
    }
}

// The names are chosen so that sorting by text gives a different order: "Level_10" comes before
// "Level_2" as text, but after it by index.
TEST_F(LevelCheck, TheWholeFolderIsReportedByLevelIndexThenStrayFiles) {
    json broken = GoodLevel();
    WaveComponent(broken, 0)["WaveId"] = 5;
    // The JSON inside still carries the name "Level_3", and the line expected is "Level_10: ok",
    // so the report takes its name from the file.
    data.WriteLevel("Level_10.json", GoodLevel().dump());
    data.WriteLevel("Level_2.json", broken.dump());
    // The level inside is playable, so the refusal comes from the file name alone: an index with a
    // leading zero does not count as a level file.
    data.WriteLevel("Level_07.json", GoodLevel().dump());
    data.WriteLevel("notes.txt", "");

    std::vector<std::string> lines;
    for (const LevelReport& report : LevelValidator(data.Root()).CheckAll()) lines.push_back(report.Line());
    // ElementsAre fixes both the order and the number of lines, so a file that was skipped or
    // reported twice would fail here.
    EXPECT_THAT(lines, ::testing::ElementsAre(::testing::StartsWith("Level_2: Level: LevelWave.WaveId: "), "Level_10: ok",
                                              ::testing::StartsWith("Level_07.json: not a level file"),
                                              ::testing::StartsWith("notes.txt: not a level file")));
}

// The two faults lie in different waves, a rifleman off the road in wave 0 and no must-die
// obstacle in wave 1, so this also shows that checking goes on after the first fault.
TEST_F(LevelCheck, SeveralFaultsOfOneLevelStayOnItsOneLine) {
    json level = GoodLevel();
    Child(level, 0, 0)["transform"]["p"] = {-4.5, 0, 10};
    Override(Child(level, 1, 0), "MustDead", false);
    const LevelReport report = CheckLevel(level);
    // Each change must give exactly one problem. The suffix then counts those not shown: 2 - 1 is
    // 1.
    ASSERT_EQ(report.Problems.size(), 2u);
    EXPECT_THAT(report.Line(), ::testing::EndsWith(" (+1 more)"));
}

}  // namespace

namespace {

/// GoodLevel whose last wave walks a market path from its stand point (z = 12) into the shop.
json MarketLevel() {
    // The market path is appended last in its wave and the shop last in the level, because the
    // tests reach both through back(). The path starts at z 12, where the run of wave 0 leaves the
    // player.
    json level = GoodLevel();
    WaveComponent(level, 1)["GoToMarket"] = true;
    WaveComponent(level, 1)["MarketPath"] = "@Wave_1/MarketPath";
    Wave(level, 1)["children"].push_back(Path("MarketPath", {{0, 12}, {0, 24}}));
    level["children"].push_back(
        {{"name", "Market"}, {"prefab", "market/MarketShop"}, {"transform", {{"p", {0, 0, 30}}}}});
    return level;
}

// Valid only while the shop is the last child of the level. It creates the override objects on
// first use, so a case can set a single field and leave the others to the prefab.
json& MarketFields(json& level) { return level["children"].back()["overrides"]["components"]["MarketController"]; }

TEST_F(LevelCheck, AMarketLevelNeedsItsPathItsStandsAndItsCamera) {
    // Checks the unbroken level first; otherwise the faults below might come from the builder and
    // not from the change. The second call runs only when the check fails, to show the reported
    // line.
    EXPECT_TRUE(CheckLevel(MarketLevel()).Ok()) << CheckLevel(MarketLevel()).Line();
    struct Case {
        const char* Name;
        std::function<void(json&)> Break;
        std::string Where;
        std::string What;
    };
    const Case cases[] = {
        {"no market path", [](json& l) { WaveComponent(l, 1).erase("MarketPath"); },
         "Wave_1: LevelWave.MarketPath: ", "empty on the wave that goes to the market"},
        {"a market path that starts elsewhere",
         [](json& l) {
             // back() is the market path and its children[0] the first point. Moving that to z 3
             // leaves it 9 short of the player at z 12.
             Wave(l, 1)["children"].back()["children"][0]["transform"]["p"] = {0, 0, 3};
         },
         "Wave_1: LevelWave.MarketPath (Wave_1/MarketPath): ", "not where the player stands (0, 0, 12)"},
        {"a market the player never reaches", [](json& l) { WaveComponent(l, 1)["GoToMarket"] = false; },
         "Wave_1: LevelWave.GoToMarket: ", "never reaches"},
        {"a market wave without a shop", [](json& l) { l["children"].erase(l["children"].size() - 1); },
         "Level: MarketController: ", "no MarketController"},
        {"a row without its three points", [](json& l) { MarketFields(l)["_glovePoints"] = json::array(); },
         "Market: MarketController._glovePoints: ", "needs three display points, has 0"},
        {"a shop without a camera", [](json& l) { MarketFields(l)["_virtualCamera"] = nullptr; },
         "Market: MarketController._virtualCamera: ", "no camera"},
    };
    for (const Case& c : cases) {
        json level = MarketLevel();
        c.Break(level);
        const LevelReport report = CheckLevel(level);
        // Stops here when no problem is reported, since the last check reads the first entry of
        // the list.
        ASSERT_FALSE(report.Ok()) << c.Name;
        EXPECT_THAT(report.Line(), ::testing::StartsWith("Level_3: " + c.Where)) << c.Name << ": " << report.Line();
        EXPECT_THAT(report.Problems.front(), ::testing::HasSubstr(c.What)) << c.Name;
    }
}

}  // namespace
