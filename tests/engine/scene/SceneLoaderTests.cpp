// SceneLoaderTests.cpp -- scenes, prefabs, overrides and references built from data files.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/MathPrint.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/SceneTestSupport.h"

namespace Engine::Testing {
namespace {

// Builds scenes and prefabs from data written into a temporary tree or held in memory, then
// inspects the nodes, components and bound references. Load takes a scene name and returns the
// scene, or nothing with a message in _error; prefabs can also be built alone through _loader.
// Loading runs no component code: that starts when a scene is activated in _world or a subtree is
// adopted by the live scene. Good data is covered by one test per topic, while broken data goes
// through a table where each row pairs files with the message they must cause. Vectors are
// compared with a small tolerance because rotations leave rounding errors.
void ExpectNear(const Vector3& actual, const Vector3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << actual;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << actual;
    EXPECT_NEAR(actual.z, expected.z, 1e-4f) << actual;
}

// Adds nothing to the shared fixture; the separate type gives these tests a suite name of their
// own.
class SceneLoaderTest : public SceneDataTest {};

// Covers the members a node may carry apart from components, with "Empty" showing that a bare name
// is enough.
TEST_F(SceneLoaderTest, BuildsNestedNodesWithTransformsActivityAndLayers) {
    WriteFile("scenes/Boot.json", R"({
        "name": "Boot",
        "roots": [
            { "name": "Rig", "layer": "Water",
              "transform": { "p": [10, 0, 0], "r": [0, 90, 0] },
              "children": [
                  { "name": "Arm", "layer": 5, "transform": { "p": [0, 0, 2], "s": [2, 2, 2] },
                    "children": [ { "name": "Hand", "active": false, "transform": { "p": [1, 0, 0] } } ] } ] },
            { "name": "Empty" }
        ] })");
    auto scene = Load("Boot");
    ASSERT_TRUE(scene) << _error;
    EXPECT_EQ(scene->Name(), "Boot");
    // A loaded scene is complete but not live; the world has to activate it.
    EXPECT_FALSE(scene->IsLive());
    ASSERT_EQ(scene->RootCount(), 2u);

    Node* rig = scene->Root(0);
    Node* arm = scene->Find("Rig/Arm");
    Node* hand = scene->Find("Rig/Arm/Hand");
    // The nodes are dereferenced below, so a failed lookup has to stop the test here.
    ASSERT_TRUE(arm && hand);
    // "Water" is turned into index 4, and Arm gives its index 5 directly. Hand names no layer and
    // gets 0, not Arm's 5: layers are not inherited.
    EXPECT_EQ(rig->Layer(), 4);
    EXPECT_EQ(arm->Layer(), 5);
    EXPECT_EQ(hand->Layer(), 0);
    EXPECT_EQ(hand->GetScene(), scene.get());
    // "active" defaults to true, and Arm does not take on the inactive state of its child.
    EXPECT_TRUE(arm->ActiveSelf());
    EXPECT_FALSE(hand->ActiveSelf());
    EXPECT_EQ(scene->Root(1)->Name(), "Empty");

    // Yaw 90 turns local +z into world +x and local +x into world -z; the arm's scale doubles the hand's offset.
    ExpectNear(arm->Position(), {12, 0, 0});
    // Hand's local (1, 0, 0) doubles to (2, 0, 0) under Arm's scale, turns into (0, 0, -2) under
    // Rig's yaw and is added to Arm's (12, 0, 0).
    ExpectNear(hand->Position(), {12, 0, -2});
    ExpectNear(hand->LossyScale(), {2, 2, 2});
}

// The first two components give their fields a value of every kind in use; the last two leave
// nearly all of them out to show the defaults.
TEST_F(SceneLoaderTest, ReadsEveryFieldKindAndKeepsDefaultsForAbsentFields) {
    WriteFile("scenes/Fields.json", R"({ "roots": [ { "name": "A", "components": [
        { "type": "Mover", "_count": -7, "_speed": 2.5, "_loop": true, "_label": "hi",
          "_offset": [1, 2.5, -3], "_temper": "Scared" },
        { "type": "Waypoints", "_points": [[0, 0, 0], [1, 2, 3]], "_tint": "#FF800040", "_size": [4, 5],
          "_ids": [1, -2, 3.0], "_weights": [0.5, 1], "_tags": ["x", "y"] },
        { "type": "Waypoints", "_tint": [0.25, 0.5, 1] },
        { "type": "Mover" } ] } ] })");
    auto scene = Load("Fields");
    ASSERT_TRUE(scene) << _error;
    Node* a = scene->Root(0);
    // The node has two components of each type, so the checks below go by index, which follows the
    // order in the file. A lookup by type could not tell the two apart.
    ASSERT_EQ(a->ComponentCount(), 4u);

    auto* mover = dynamic_cast<Mover*>(a->ComponentAt(0));
    ASSERT_TRUE(mover);
    EXPECT_EQ(mover->Count, -7);
    EXPECT_FLOAT_EQ(mover->Speed, 2.5f);
    EXPECT_TRUE(mover->Loop);
    EXPECT_EQ(mover->Label, "hi");
    ExpectNear(mover->Offset, {1, 2.5f, -3});
    EXPECT_EQ(mover->Temper, Mood::Scared);

    auto* path = dynamic_cast<Waypoints*>(a->ComponentAt(1));
    ASSERT_TRUE(path);
    ASSERT_EQ(path->Points.size(), 2u);
    ExpectNear(path->Points[1], {1, 2, 3});
    // The hex digits are read in pairs: FF is 255 and gives 1, 80 is 128, 00 is 0, and the fourth
    // pair 40 is 64 and sets alpha.
    EXPECT_EQ(path->Tint, (Color{1, 128 / 255.0f, 0, 64 / 255.0f}));
    EXPECT_FLOAT_EQ(path->Size.y, 5);
    // The 3.0 in the file is taken as the integer 3, since nothing is lost.
    EXPECT_EQ(path->Ids, (std::vector<int>{1, -2, 3}));
    EXPECT_EQ(path->Weights, (std::vector<float>{0.5f, 1}));
    EXPECT_EQ(path->Tags, (std::vector<std::string>{"x", "y"}));
    EXPECT_FLOAT_EQ(path->Radius, 1);  // absent: the class default

    // Three channels are enough; alpha is then 1.
    EXPECT_EQ(dynamic_cast<Waypoints*>(a->ComponentAt(2))->Tint, (Color{0.25f, 0.5f, 1, 1}));
    auto* plain = dynamic_cast<Mover*>(a->ComponentAt(3));
    EXPECT_EQ(plain->Count, 0);
    EXPECT_EQ(plain->Temper, Mood::Calm);
}

// Three sources meet in one node: the prefab's file, the members beside "prefab", and "overrides".
// The later ones win, one member or field at a time, and whatever they leave out stays as the
// prefab has it.
TEST_F(SceneLoaderTest, PrefabInstancesTakeInstanceMembersAndOverridesWithoutChangingThePrefab) {
    WriteFile("prefabs/enemies/Grunt.json", R"({
        "name": "Grunt", "layer": "UI", "transform": { "p": [0, 1, 0], "s": [3, 3, 3] },
        "components": [ { "type": "Mover", "_count": 1, "_speed": 2 } ],
        "children": [
            { "name": "Gun", "components": [ { "type": "Mover", "_label": "gun" } ],
              "children": [ { "name": "Muzzle", "components": [ { "type": "Marker" } ] } ] },
            { "name": "Eyes" } ] })");
    // Members of the prefab's root are set beside "prefab", while its components are reached by
    // type name and its children by node name under "overrides". The key is the child's name in
    // the prefab, so "Gun" is right even though this same override renames it to "Cannon".
    WriteFile("scenes/Wave.json", R"({ "roots": [
        { "prefab": "enemies/Grunt", "name": "Grunt_A", "transform": { "p": [5, 0, 0] },
          "overrides": {
              "components": { "Mover": { "_count": 5 } },
              "children": { "Gun": { "name": "Cannon", "active": false, "layer": 2,
                                     "components": { "Mover": { "_label": "big gun" } },
                                     "children": { "Muzzle": { "transform": { "p": [0, 0, 9] } } } } } } },
        { "prefab": "enemies/Grunt" } ] })");
    auto scene = Load("Wave");
    ASSERT_TRUE(scene) << _error;
    ASSERT_EQ(scene->RootCount(), 2u);

    Node* a = scene->Root(0);
    EXPECT_EQ(a->Name(), "Grunt_A");
    EXPECT_EQ(a->Layer(), 5);  // from the prefab
    // Only "p" is given by the instance, so it replaces the prefab's (0, 1, 0) while the scale
    // remains.
    ExpectNear(a->LocalPosition(), {5, 0, 0});
    ExpectNear(a->LocalScale(), {3, 3, 3});  // members the instance leaves out stay the prefab's
    auto* mover = a->GetComponent<Mover>();
    // The override names "_count" alone: 1 becomes 5 and "_speed" keeps the 2 from the prefab.
    EXPECT_EQ(mover->Count, 5);
    EXPECT_FLOAT_EQ(mover->Speed, 2);

    // After the rename only the new name finds the node.
    EXPECT_EQ(scene->Find("Grunt_A/Gun"), nullptr);
    Node* cannon = scene->Find("Grunt_A/Cannon");
    ASSERT_TRUE(cannon);
    EXPECT_FALSE(cannon->ActiveSelf());
    EXPECT_EQ(cannon->Layer(), 2);
    EXPECT_EQ(cannon->GetComponent<Mover>()->Label, "big gun");
    // Overrides nest as deep as the tree does: Muzzle is reached through its parent's entry
    // although that parent has been renamed.
    ExpectNear(scene->Find("Grunt_A/Cannon/Muzzle")->LocalPosition(), {0, 0, 9});

    // The second instance is built from the same cached file and sees none of the first one's overrides.
    Node* b = scene->Root(1);
    // An instance without "name" goes by the name in the prefab's file.
    EXPECT_EQ(b->Name(), "Grunt");
    ExpectNear(b->LocalPosition(), {0, 1, 0});
    EXPECT_EQ(b->GetComponent<Mover>()->Count, 1);
    ASSERT_TRUE(scene->Find("Grunt/Gun"));
    EXPECT_TRUE(scene->Find("Grunt/Gun")->ActiveSelf());
    EXPECT_EQ(scene->Find("Grunt/Gun")->GetComponent<Mover>()->Label, "gun");
}

// "children" beside "prefab" appends nodes and is unlike "children" under "overrides", which
// changes nodes the prefab already has.
TEST_F(SceneLoaderTest, APrefabInstanceAddsChildrenAfterThePrefabsOwnAndTheyReferToTheirFile) {
    WriteFile("prefabs/props/Deck.json", R"({ "name": "Deck", "children": [ { "name": "Rail" } ] })");
    // Deck appears inside an instance of Deck without forming a cycle, because the inner one is
    // written in the scene's file and not in Deck's own.
    WriteFile("scenes/Ride.json", R"({ "roots": [
        { "name": "Target", "components": [ { "type": "Marker" } ] },
        { "prefab": "props/Deck", "name": "Lift", "children": [
            { "name": "Rider", "transform": { "p": [1, 0.1, 0] },
              "components": [ { "type": "Mover", "_target": "@Target" } ] },
            { "prefab": "props/Deck", "name": "Inner" } ] } ] })");
    auto scene = Load("Ride");
    ASSERT_TRUE(scene) << _error;
    Node* lift = scene->Find("Lift");
    ASSERT_TRUE(lift);
    // Rail from the prefab, then Rider and Inner in the order the scene lists them.
    ASSERT_EQ(lift->ChildCount(), 3u);
    EXPECT_EQ(lift->Child(0)->Name(), "Rail") << "the prefab's own children come first";
    EXPECT_EQ(lift->Child(1)->Name(), "Rider");
    ExpectNear(lift->Child(1)->LocalPosition(), {1, 0.1f, 0});
    EXPECT_EQ(lift->Child(1)->GetComponent<Mover>()->Target, scene->Find("Target")) << "bound in the scene's file";
    // The inner instance brings a Rail of its own.
    EXPECT_TRUE(scene->Find("Lift/Inner/Rail"));

    // Added children must be an array. The form keyed by name belongs to "overrides", so here it
    // is refused instead of being taken for one.
    WriteFile("scenes/BadRide.json", R"({ "roots": [ { "prefab": "props/Deck", "children": { "Rider": {} } } ] })");
    EXPECT_FALSE(Load("BadRide"));
    EXPECT_NE(_error.find("/roots/0/children: expected an array, got an object"), std::string::npos) << _error;
}

// Hunter stands first and refers to nodes further down, so references can be bound only once the
// whole tree has been built.
TEST_F(SceneLoaderTest, BindsReferencesToNodesComponentsListsAndNull) {
    WriteFile("scenes/Refs.json", R"({ "roots": [
        { "name": "Hunter", "components": [ { "type": "Mover",
            "_target": "@Wave_1/Path_A", "_path": "@Wave_1/Path_A",
            "_stops": ["@Wave_1", null, "@Hunter"], "_routes": ["@Wave_1/Path_A", "@Wave_1/Path_B"] } ] },
        { "name": "Idle", "components": [ { "type": "Mover", "_target": null, "_path": null } ] },
        { "name": "Wave_1", "children": [
            { "name": "Path_A", "components": [ { "type": "Waypoints", "_radius": 1 } ] },
            { "name": "Path_B", "components": [ { "type": "Marker" }, { "type": "Waypoints", "_radius": 2 } ] } ] }
        ] })");
    auto scene = Load("Refs");
    ASSERT_TRUE(scene) << _error;
    Node* pathA = scene->Find("Wave_1/Path_A");
    Node* pathB = scene->Find("Wave_1/Path_B");
    auto* hunter = scene->Find("Hunter")->GetComponent<Mover>();

    // The same text "@Wave_1/Path_A" fills both fields: _target holds nodes and gets the node,
    // _path holds Waypoints and gets that component of the node.
    EXPECT_EQ(hunter->Target, pathA);
    EXPECT_EQ(hunter->Path, pathA->GetComponent<Waypoints>());
    // A null inside a list keeps its place as an empty slot, so the positions match the file. A
    // node may also refer to itself.
    EXPECT_EQ(hunter->Stops, (std::vector<Node*>{scene->Find("Wave_1"), nullptr, scene->Find("Hunter")}));
    // Path_B carries a Marker in front of its Waypoints: the component is found by type, not by
    // being the first.
    EXPECT_EQ(hunter->Routes,
              (std::vector<Waypoints*>{pathA->GetComponent<Waypoints>(), pathB->GetComponent<Waypoints>()}));

    auto* idle = scene->Find("Idle")->GetComponent<Mover>();
    EXPECT_EQ(idle->Target, nullptr);
    EXPECT_EQ(idle->Path, nullptr);
}

// A prefab's references are relative to its root; a scene's overrides resolve in the scene, even when
// the prefab has a node of the same name; paths may run into children that came from nested prefabs.
TEST_F(SceneLoaderTest, ReferencesResolveInTheFileThatWritesThem) {
    // "@Beacon" has to mean this file's own child wherever the prefab is used, although the scene
    // below has a root of the same name. A lone "@" stands for the prefab's root.
    WriteFile("prefabs/enemies/Grunt.json", R"({ "name": "Grunt",
        "components": [ { "type": "Mover", "_target": "@Beacon", "_stops": ["@"] } ],
        "children": [ { "name": "Beacon" },
                      { "name": "Gun", "components": [ { "type": "Waypoints" } ] } ] })");
    // "@Lead/Gun" runs into a node that comes from Grunt's file, so nested prefabs must be in
    // place before this file's references are bound. The override on Wing says "@Lead", a name
    // Grunt does not know: it is looked up from Pair's root, where it was written.
    WriteFile("prefabs/squads/Pair.json", R"({ "name": "Pair",
        "components": [ { "type": "Mover", "_path": "@Lead/Gun", "_target": "@Lead/Beacon" } ],
        "children": [ { "prefab": "enemies/Grunt", "name": "Lead" },
                      { "prefab": "enemies/Grunt", "name": "Wing",
                        "overrides": { "components": { "Mover": { "_target": "@Lead" } } } } ] })");
    // The override reaches through Squad to Lead and replaces a reference that Grunt's file had
    // set. Its "@Beacon" is the scene's root and not Lead's child.
    WriteFile("scenes/Nest.json", R"({ "roots": [
        { "name": "Beacon" },
        { "prefab": "squads/Pair", "name": "Squad",
          "overrides": { "children": { "Lead": { "components": { "Mover": { "_target": "@Beacon" } } } } } },
        { "name": "Sniper", "components": [ { "type": "Mover", "_path": "@Squad/Wing/Gun" } ] } ] })");
    auto scene = Load("Nest");
    ASSERT_TRUE(scene) << _error;

    Node* squad = scene->Find("Squad");
    Node* lead = scene->Find("Squad/Lead");
    Node* wing = scene->Find("Squad/Wing");
    ASSERT_TRUE(squad && lead && wing);

    // The instance is renamed from Pair to Squad without harm, because paths inside a prefab start
    // below its root and never mention the root's name.
    EXPECT_EQ(squad->GetComponent<Mover>()->Path, scene->Find("Squad/Lead/Gun")->GetComponent<Waypoints>());
    EXPECT_EQ(squad->GetComponent<Mover>()->Target, scene->Find("Squad/Lead/Beacon"));
    EXPECT_EQ(wing->GetComponent<Mover>()->Target, lead);                       // override in the squad file
    EXPECT_EQ(lead->GetComponent<Mover>()->Target, scene->Find("Beacon"));      // override in the scene file
    EXPECT_EQ(lead->GetComponent<Mover>()->Stops, (std::vector<Node*>{lead}));  // "@" is the prefab root
    // A path written in the scene may cross two prefab borders, first into Pair and then into
    // Grunt.
    EXPECT_EQ(scene->Find("Sniper")->GetComponent<Mover>()->Path,
              scene->Find("Squad/Wing/Gun")->GetComponent<Waypoints>());
}

TEST_F(SceneLoaderTest, NothingRunsWhileLoadingAndActivationSeesBoundFields) {
    // A refers to B, which comes after it, so the pointer cannot be set while A is being built.
    WriteFile("scenes/Live.json", R"({ "roots": [
        { "name": "A", "components": [ { "type": "Mover", "_path": "@B" } ] },
        { "name": "B", "components": [ { "type": "Waypoints" } ] } ] })");
    auto scene = Load("Live");
    ASSERT_TRUE(scene) << _error;
    // The plain pointer is taken before the scene is moved and used afterwards; the move hands
    // over ownership and leaves the component where it is.
    auto* mover = scene->Find("A")->GetComponent<Mover>();
    EXPECT_EQ(mover->AwakeCalls, 0);
    EXPECT_FALSE(mover->IsAwake());

    _world.ActivateScene(std::move(scene));
    EXPECT_EQ(mover->AwakeCalls, 1);
    // The field has to be bound before Awake runs, so that a component may use its references
    // there.
    EXPECT_TRUE(mover->PathBoundAtAwake);
}

// The new scene is built in full before the current one gives way; a failed load therefore leaves
// the world as it was.
TEST_F(SceneLoaderTest, SceneSourceLoadsIntoTheWorldAndKeepsTheSceneOnFailure) {
    WriteFile("scenes/Boot.json", R"({ "name": "Boot", "roots": [ { "name": "Camera" } ] })");
    WriteFile("scenes/Broken.json", R"({ "roots": [ { "name": "X", "components": [ { "type": "Nope" } ] } ] })");
    // From here on the world gets its scenes by name through the loader.
    _world.SetSceneSource(MakeSceneSource(_loader));

    ASSERT_TRUE(_world.LoadSceneNow("Boot"));
    EXPECT_EQ(_world.ActiveScene().Name(), "Boot");
    EXPECT_TRUE(_world.ActiveScene().Find("Camera"));

    // "Nope" is not a registered component type, so this load fails while Boot is active. Boot and
    // its Camera must both still be there.
    EXPECT_FALSE(_world.LoadSceneNow("Broken"));
    EXPECT_EQ(_world.ActiveScene().Name(), "Boot");
    EXPECT_TRUE(_world.ActiveScene().Find("Camera"));
}

// A prefab can be built without a scene. It comes back as a tree owned by the caller, with its
// references already bound.
TEST_F(SceneLoaderTest, InstantiatesPrefabsDetachedForRuntimeUse) {
    WriteFile("prefabs/fx/Spark.json", R"({ "name": "Spark",
        "components": [ { "type": "Mover", "_target": "@Core" } ], "children": [ { "name": "Core" } ] })");
    // Level files live in their own folder and are reached through the "LevelPrefabs/" prefix.
    // They may use ordinary prefabs such as Spark.
    WriteFile("levels/Level_7.json", R"({ "name": "Level_7", "children": [ { "prefab": "fx/Spark" } ] })");

    std::string error;
    std::unique_ptr<Node> spark = _loader.InstantiatePrefab("fx/Spark", error);
    ASSERT_TRUE(spark) << error;
    // No scene owns the tree yet, and still "@Core" was found, because the prefab's own root is
    // where the search begins.
    EXPECT_EQ(spark->GetScene(), nullptr);
    EXPECT_EQ(spark->GetComponent<Mover>()->Target, spark->Find("Core"));

    std::unique_ptr<Node> level = _loader.InstantiatePrefab("LevelPrefabs/Level_7", error);
    ASSERT_TRUE(level) << error;
    EXPECT_TRUE(level->Find("Spark/Core"));

    // Adopted into the live scene, the subtree wakes up at once.
    Mover* mover = spark->GetComponent<Mover>();
    // Ownership passes to the scene, so `spark` is empty after this call and only the pointer
    // taken before it is used.
    _world.ActiveScene().AdoptRoot(std::move(spark));
    EXPECT_EQ(mover->AwakeCalls, 1);

    EXPECT_FALSE(_loader.InstantiatePrefab("fx/Missing", error));
    // The message gives both the name that was asked for and the file it led to, relative to the
    // data root.
    EXPECT_EQ(error, "prefab 'fx/Missing': file not found (prefabs/fx/Missing.json)");
}

// The caller supplies the origin text, which takes the place of a file name in messages. The JSON
// is a single node and is its own root for references, as in a prefab.
TEST_F(SceneLoaderTest, BuildsNodesFromJsonInMemoryAndNamesTheOriginInErrors) {
    std::string error;
    auto node = _loader.BuildNodeFromJson(
        nlohmann::json::parse(R"({ "name": "Probe", "components": [ { "type": "Mover", "_target": "@Tip" } ],
                                   "children": [ { "name": "Tip" } ] })"),
        "probe fixture", error);
    ASSERT_TRUE(node) << error;
    EXPECT_EQ(node->GetComponent<Mover>()->Target, node->Find("Tip"));

    EXPECT_FALSE(_loader.BuildNodeFromJson(
        nlohmann::json::parse(R"({ "name": "P", "components": [ { "type": "Mover", "_count": "3" } ] })"),
        "probe fixture", error));
    // The pointer begins at the node itself, so there is no "/roots/0" in front as there would be
    // in a scene file.
    EXPECT_EQ(error, "probe fixture: /components/0/_count: expected an integer, got a string");
}

// The prefabs are all different, so the cycle check has nothing to find and the depth limit alone
// decides.
TEST_F(SceneLoaderTest, ResolvesNestedPrefabsDeeperThanOneLevelWithinTheLimit) {
    // A chain of distinct prefabs just inside the nesting limit builds; one more level is refused.
    auto writeChain = [&](int length) {
        // Each file names the next one as its only child and the last has none: a length of 3
        // gives P0, P1, P2 with P2 at the end.
        for (int i = 0; i < length; ++i) {
            std::string next =
                i + 1 < length ? R"(, "children": [ { "prefab": "chain/P)" + std::to_string(i + 1) + R"(" } ])" : "";
            WriteFile("prefabs/chain/P" + std::to_string(i) + ".json",
                      R"({ "name": "N)" + std::to_string(i) + "\"" + next + " }");
        }
    };
    // As many files as the limit allows still build; the longer chain below has exactly one more.
    writeChain(SceneLoader::MaxPrefabDepth);
    std::string error;
    EXPECT_TRUE(_loader.InstantiatePrefab("chain/P0", error)) << error;

    // The files of the first chain are cached, and its last one has no child. Without clearing,
    // the loader would use that kept version, never reach the added file and succeed where it
    // should refuse.
    _resources.ClearCache();
    writeChain(SceneLoader::MaxPrefabDepth + 1);
    EXPECT_FALSE(_loader.InstantiatePrefab("chain/P0", error));
    EXPECT_NE(error.find("prefabs nested deeper than"), std::string::npos) << error;
}

// --- broken data ----------------------------------------------------------------------------------

struct BrokenCase {
    // Also used as the name of the generated test, so it must be unique and made of letters and
    // digits.
    const char* Label;
    std::vector<std::pair<std::string, std::string>> Files;  // scenes/Bad.json first, then prefabs
    // Searched for inside the message, so a row may leave out the file name or the start of the
    // pointer when they are not its point.
    std::string Expected;                                    // the whole message, or a distinctive part
};

// GoogleTest finds this through the argument's namespace, so it has to stay beside BrokenCase. It
// prints the label where the raw bytes of the row would appear otherwise.
void PrintTo(const BrokenCase& broken, std::ostream* out) { *out << broken.Label; }

// `roots` is pasted in as it stands and has to be JSON text itself, normally an array; "[ 3 ]"
// gives { "roots": [ 3 ] }.
std::string Scene(const std::string& roots) { return R"({ "roots": )" + roots + " }"; }
// `fields` follows a comma and must not be empty, or the text would no longer be valid JSON. The
// Mover is the only component of the only root, so pointers to its fields start with
// /roots/0/components/0.
std::string OneMover(const std::string& fields) {
    return Scene(R"([ { "name": "A", "components": [ { "type": "Mover", )" + fields + " } ] } ]");
}

// Rows run from the file as a whole through nodes, fields and references to prefabs and overrides.
// A problem is reported against the file that holds the text: a bad field inside a prefab names
// prefabs/a.json with a pointer from its root, while a bad override names scenes/Bad.json. Numbers
// appear as the JSON value prints, so 1e12, a floating value, shows as 1000000000000.0, whereas
// 3000000000 stays whole; both exceed the 32-bit maximum of 2147483647. The cycle message lists
// the path walked: a uses b, b uses a, giving "a -> b -> a".
const BrokenCase BrokenCases[] = {
    {"NotJson", {{"scenes/Bad.json", "{ \"roots\": [ "}}, "scenes/Bad.json: not valid JSON: parse error at line 1"},
    {"SceneNotObject", {{"scenes/Bad.json", "[]"}}, "scenes/Bad.json: expected a scene object"},
    {"RootsNotArray",
     {{"scenes/Bad.json", R"({ "roots": {} })"}},
     "scenes/Bad.json: /roots: expected an array, got an object"},
    {"UnknownSceneMember",
     {{"scenes/Bad.json", R"({ "roots": [], "root": [] })"}},
     "scenes/Bad.json: /root: unknown scene member 'root'"},
    {"SceneNameMismatch",
     {{"scenes/Bad.json", R"({ "name": "Good", "roots": [] })"}},
     "scenes/Bad.json: /name: scene is named 'Good' but was loaded as 'Bad'"},
    {"NodeNotObject",
     {{"scenes/Bad.json", Scene("[ 3 ]")}},
     "scenes/Bad.json: /roots/0: expected a node object, got a number"},
    {"NodeWithoutName",
     {{"scenes/Bad.json", Scene(R"([ { "active": true } ])")}},
     "scenes/Bad.json: /roots/0: a node needs a \"name\" or a \"prefab\""},
    {"UnknownNodeMember",
     {{"scenes/Bad.json", Scene(R"([ { "name": "A", "colour": 1 } ])")}},
     "scenes/Bad.json: /roots/0/colour: unknown node member 'colour'"},
    {"NameWithSlash",
     {{"scenes/Bad.json", Scene(R"([ { "name": "A/B" } ])")}},
     "/roots/0/name: node name 'A/B' must not contain '/'"},
    {"ActiveNotBool",
     {{"scenes/Bad.json", Scene(R"([ { "name": "A", "active": 1 } ])")}},
     "/roots/0/active: expected a boolean, got a number"},
    {"UnknownLayer",
     {{"scenes/Bad.json", Scene(R"([ { "name": "A", "layer": "Lava" } ])")}},
     "/roots/0/layer: unknown layer 'Lava'"},
    {"LayerOutOfRange",
     {{"scenes/Bad.json", Scene(R"([ { "name": "A", "layer": 32 } ])")}},
     "/roots/0/layer: layer 32 is outside 0..31"},
    {"UnknownTransformMember",
     {{"scenes/Bad.json", Scene(R"([ { "name": "A", "transform": { "pos": [0,0,0] } } ])")}},
     "/roots/0/transform/pos: unknown transform member 'pos'"},
    {"TransformArity",
     {{"scenes/Bad.json", Scene(R"([ { "name": "A", "transform": { "s": [1, 1] } } ])")}},
     "/roots/0/transform/s: expected [x, y, z], got an array of 2 elements"},
    // Member pointers are spelled out only when a message needs them; these check each is still exact.
    {"TransformElement",
     {{"scenes/Bad.json", Scene(R"([ { "name": "A", "transform": { "p": [0, 0, 0], "r": [0, "9", 0] } } ])")}},
     "scenes/Bad.json: /roots/0/transform/r/1: expected a number, got a string"},
    {"EmptyNameInDeepChild",
     {{"scenes/Bad.json", Scene(R"([ { "name": "A", "children": [ { "name": "B" }, { "name": "" } ] } ])")}},
     "scenes/Bad.json: /roots/0/children/1/name: expected a non-empty node name"},
    {"LayerNotNameOrIndex",
     {{"scenes/Bad.json", Scene(R"([ { "name": "A", "layer": true } ])")}},
     "/roots/0/layer: expected a layer name or index, got a boolean"},
    {"ComponentTypeNotString",
     {{"scenes/Bad.json", Scene(R"([ { "name": "A", "components": [ { "type": "Marker" }, { "type": 4 } ] } ])")}},
     "scenes/Bad.json: /roots/0/components/1/type: expected a string, got a number"},
    {"ChildrenNotArray",
     {{"scenes/Bad.json", Scene(R"([ { "name": "A", "children": {} } ])")}},
     "/roots/0/children: expected an array, got an object"},
    {"ErrorInDeepChild",
     {{"scenes/Bad.json",
       Scene(
           R"([ { "name": "A", "children": [ { "name": "B" }, { "name": "C", "children": [ { "name": 7 } ] } ] } ])")}},
     "scenes/Bad.json: /roots/0/children/1/children/0/name: expected a string, got a number"},
    {"ComponentWithoutType",
     {{"scenes/Bad.json", Scene(R"([ { "name": "A", "components": [ { "_count": 1 } ] } ])")}},
     "/roots/0/components/0: a component needs a \"type\""},
    {"UnknownComponentType",
     {{"scenes/Bad.json",
       Scene(R"([ { "name": "A", "components": [ { "type": "Marker" }, { "type": "Moverr" } ] } ])")}},
     "scenes/Bad.json: /roots/0/components/1/type: unknown component type 'Moverr'"},
    {"UnknownField",
     {{"scenes/Bad.json", OneMover(R"("_count": 1, "_cout": 2)")}},
     "scenes/Bad.json: /roots/0/components/0/_cout: unknown field '_cout' for component 'Mover'"},
    {"StringForInt",
     {{"scenes/Bad.json", OneMover(R"("_count": "3")")}},
     "scenes/Bad.json: /roots/0/components/0/_count: expected an integer, got a string"},
    {"FractionForInt", {{"scenes/Bad.json", OneMover(R"("_count": 5.5)")}}, "/_count: expected an integer, got 5.5"},
    {"HugeForInt",
     {{"scenes/Bad.json", OneMover(R"("_count": 1e12)")}},
     "/_count: integer 1000000000000.0 does not fit 32 bits"},
    {"UnsignedTooBigForInt",
     {{"scenes/Bad.json", OneMover(R"("_count": 3000000000)")}},
     "/_count: integer 3000000000 does not fit 32 bits"},
    {"NumberForString", {{"scenes/Bad.json", OneMover(R"("_label": 4)")}}, "/_label: expected a string, got a number"},
    {"StringForFloat",
     {{"scenes/Bad.json", OneMover(R"("_speed": "fast")")}},
     "/_speed: expected a number, got a string"},
    {"NumberForBool", {{"scenes/Bad.json", OneMover(R"("_loop": 1)")}}, "/_loop: expected a boolean, got a number"},
    {"Vector3Arity",
     {{"scenes/Bad.json", OneMover(R"("_offset": [1, 2])")}},
     "/_offset: expected [x, y, z], got an array of 2 elements"},
    {"Vector3Element",
     {{"scenes/Bad.json", OneMover(R"("_offset": [1, "2", 3])")}},
     "/_offset/1: expected a number, got a string"},
    {"BadEnumName",
     {{"scenes/Bad.json", OneMover(R"("_temper": "Furious")")}},
     "/_temper: unknown enum value 'Furious', expected one of: Calm, Angry, Scared"},
    {"EnumAsNumber",
     {{"scenes/Bad.json", OneMover(R"("_temper": 1)")}},
     "/_temper: expected an enum name (one of: Calm, Angry, Scared), got a number"},
    {"ReferenceWithoutAt",
     {{"scenes/Bad.json", OneMover(R"("_target": "A")")}},
     "/_target: expected a reference \"@Path\" or null, got \"A\""},
    {"ReferenceListNotArray",
     {{"scenes/Bad.json", OneMover(R"("_stops": "@A")")}},
     "/_stops: expected an array of references, got a string"},
    {"UnresolvedReference",
     {{"scenes/Bad.json", Scene(R"([ { "name": "Wave_1", "children": [ { "name": "Path_A" } ] },
        { "name": "H", "components": [ { "type": "Mover", "_target": "@Wave_1/Path_B" } ] } ])")}},
     "scenes/Bad.json: /roots/1/components/0/_target: reference '@Wave_1/Path_B' does not resolve"},
    {"ReferenceWithEmptySegment",
     {{"scenes/Bad.json", OneMover(R"("_target": "@A/")")}},
     "reference '@A/' does not resolve"},
    {"BareAtInScene", {{"scenes/Bad.json", OneMover(R"("_target": "@")")}}, "reference '@' does not resolve"},
    {"UnresolvedListElement",
     {{"scenes/Bad.json", OneMover(R"("_stops": ["@A", "@B"])")}},
     "/roots/0/components/0/_stops/1: reference '@B' does not resolve"},
    {"AmbiguousReference",
     {{"scenes/Bad.json", Scene(R"([ { "name": "W", "children": [ { "name": "P" }, { "name": "P" } ] },
        { "name": "H", "components": [ { "type": "Mover", "_target": "@W/P" } ] } ])")}},
     "/roots/1/components/0/_target: reference '@W/P' is ambiguous: 2 nodes are named 'P'"},
    {"ReferenceToNodeWithoutComponent",
     {{"scenes/Bad.json", Scene(R"([ { "name": "Wave_1", "children": [ { "name": "Path_A" } ] },
        { "name": "H", "components": [ { "type": "Mover", "_path": "@Wave_1/Path_A" } ] } ])")}},
     "scenes/Bad.json: /roots/1/components/0/_path: node '@Wave_1/Path_A' has no component 'Waypoints'"},
    {"ColorChannelNotNumber",
     {{"scenes/Bad.json",
       Scene(R"([ { "name": "A", "components": [ { "type": "Waypoints", "_tint": [0, 0.5, "1"] } ] } ])")}},
     "scenes/Bad.json: /roots/0/components/0/_tint/2: expected a number, got a string"},
    {"ColorOutOfRange",
     {{"scenes/Bad.json",
       Scene(R"([ { "name": "A", "components": [ { "type": "Waypoints", "_tint": [255, 0, 0] } ] } ])")}},
     "/_tint/0: color channel 255 is outside 0..1"},
    {"BadHexColor",
     {{"scenes/Bad.json",
       Scene(R"([ { "name": "A", "components": [ { "type": "Waypoints", "_tint": "#12345G" } ] } ])")}},
     "/_tint: expected a color \"#RRGGBB\" or \"#RRGGBBAA\", got \"#12345G\""},
    {"ListElementWrong",
     {{"scenes/Bad.json",
       Scene(R"([ { "name": "A", "components": [ { "type": "Waypoints", "_ids": [1, 2.5] } ] } ])")}},
     "/_ids/1: expected an integer, got 2.5"},
    {"MissingPrefab",
     {{"scenes/Bad.json", Scene(R"([ { "prefab": "enemies/Nope" } ])")}},
     "scenes/Bad.json: /roots/0/prefab: prefab 'enemies/Nope': file not found (prefabs/enemies/Nope.json)"},
    {"PrefabNotString",
     {{"scenes/Bad.json", Scene(R"([ { "prefab": 3 } ])")}},
     "/roots/0/prefab: expected a string, got a number"},
    {"UnknownPrefabInstanceMember",
     {{"scenes/Bad.json", Scene(R"([ { "prefab": "a", "components": [] } ])")},
      {"prefabs/a.json", R"({ "name": "A" })"}},
     "/roots/0/components: unknown prefab instance member 'components'"},
    {"PrefabNotJson",
     {{"scenes/Bad.json", Scene(R"([ { "prefab": "a" } ])")}, {"prefabs/a.json", "{ name: A }"}},
     "prefabs/a.json: not valid JSON: "},
    {"ErrorInsidePrefabNamesThePrefabFile",
     {{"scenes/Bad.json", Scene(R"([ { "prefab": "a" } ])")},
      {"prefabs/a.json", R"({ "name": "A", "components": [ { "type": "Mover", "_speed": true } ] })"}},
     "prefabs/a.json: /components/0/_speed: expected a number, got a boolean"},
    {"PrefabReferenceOutsideThePrefab",
     {{"scenes/Bad.json", Scene(R"([ { "name": "Outside" }, { "prefab": "a" } ])")},
      {"prefabs/a.json", R"({ "name": "A", "components": [ { "type": "Mover", "_target": "@Outside" } ] })"}},
     "prefabs/a.json: /components/0/_target: reference '@Outside' does not resolve"},
    {"PrefabCycle",
     {{"scenes/Bad.json", Scene(R"([ { "prefab": "a" } ])")},
      {"prefabs/a.json", R"({ "name": "A", "children": [ { "prefab": "b" } ] })"},
      {"prefabs/b.json", R"({ "name": "B", "children": [ { "name": "X" }, { "prefab": "a" } ] })"}},
     "prefabs/b.json: /children/1/prefab: prefab cycle: a -> b -> a"},
    {"PrefabSelfCycle",
     {{"scenes/Bad.json", Scene(R"([ { "prefab": "a" } ])")}, {"prefabs/a.json", R"({ "prefab": "a" })"}},
     "prefabs/a.json: /prefab: prefab cycle: a -> a"},
    {"PrefabPathParent",
     {{"scenes/Bad.json", Scene(R"([ { "prefab": "../x" } ])")}},
     "scenes/Bad.json: /roots/0/prefab: bad resource path '../x': '..' segments are not allowed"},
    {"PrefabPathAbsolute",
     {{"scenes/Bad.json", Scene(R"([ { "prefab": "/abs" } ])")}},
     "bad resource path '/abs': absolute paths are not allowed"},
    {"PrefabPathEmptySegment",
     {{"scenes/Bad.json", Scene(R"([ { "prefab": "a//b" } ])")}},
     "bad resource path 'a//b': empty segment"},
    {"PrefabPathBackslash",
     {{"scenes/Bad.json", Scene(R"([ { "prefab": "a\\b" } ])")}},
     "bad resource path 'a\\b': backslashes are not allowed"},
    {"OverrideUnknownChild",
     {{"scenes/Bad.json",
       Scene(R"([ { "prefab": "a", "overrides": { "children": { "Gone": { "active": false } } } } ])")},
      {"prefabs/a.json", R"({ "name": "A", "children": [ { "name": "Here" } ] })"}},
     "scenes/Bad.json: /roots/0/overrides/children/Gone: node 'A' has no child 'Gone' to override"},
    {"OverrideChildMember",
     {{"scenes/Bad.json",
       Scene(R"([ { "prefab": "a", "overrides": { "children": { "Here": { "transform": { "s": [1, 1, "x"] } } } } } ])")},
      {"prefabs/a.json", R"({ "name": "A", "children": [ { "name": "Here" } ] })"}},
     "scenes/Bad.json: /roots/0/overrides/children/Here/transform/s/2: expected a number, got a string"},
    {"PrefabInstanceName",
     {{"scenes/Bad.json", Scene(R"([ { "prefab": "a", "name": "X/Y" } ])")}, {"prefabs/a.json", R"({ "name": "A" })"}},
     "scenes/Bad.json: /roots/0/name: node name 'X/Y' must not contain '/'"},
    {"OverrideMissingComponent",
     {{"scenes/Bad.json",
       Scene(R"([ { "prefab": "a", "overrides": { "components": { "Waypoints": { "_radius": 2 } } } } ])")},
      {"prefabs/a.json", R"({ "name": "A", "components": [ { "type": "Mover" } ] })"}},
     "/roots/0/overrides/components/Waypoints: node 'A' has no component 'Waypoints' to override"},
    {"OverrideUnknownComponentType",
     {{"scenes/Bad.json", Scene(R"([ { "prefab": "a", "overrides": { "components": { "Mvoer": {} } } } ])")},
      {"prefabs/a.json", R"({ "name": "A" })"}},
     "/roots/0/overrides/components/Mvoer: unknown component type 'Mvoer'"},
    {"OverrideUnknownField",
     {{"scenes/Bad.json",
       Scene(R"([ { "prefab": "a", "overrides": { "components": { "Mover": { "type": "Mover" } } } } ])")},
      {"prefabs/a.json", R"({ "name": "A", "components": [ { "type": "Mover" } ] })"}},
     "/roots/0/overrides/components/Mover/type: unknown field 'type' for component 'Mover'"},
    {"OverrideUnknownMember",
     {{"scenes/Bad.json", Scene(R"([ { "prefab": "a", "overrides": { "name": "B" } } ])")},
      {"prefabs/a.json", R"({ "name": "A" })"}},
     "/roots/0/overrides/name: unknown override member 'name'"},
    {"OverrideReferenceUnresolved",
     {{"scenes/Bad.json",
       Scene(R"([ { "prefab": "a", "overrides": { "components": { "Mover": { "_target": "@Gun" } } } } ])")},
      {"prefabs/a.json",
       R"({ "name": "A", "components": [ { "type": "Mover" } ], "children": [ { "name": "Gun" } ] })"}},
     "scenes/Bad.json: /roots/0/overrides/components/Mover/_target: reference '@Gun' does not resolve"},
};

// Joins the scene fixture with a row of the table, so each row runs as its own test with fresh
// data.
class BrokenSceneTest : public SceneDataTest, public ::testing::WithParamInterface<BrokenCase> {};

// Every row must fail in the same way: no scene, one line of explanation, nothing left in memory
// and the world untouched.
TEST_P(BrokenSceneTest, FailsWithOneMessageAndBuildsNothing) {
    const BrokenCase& broken = GetParam();
    // All files have to exist before the load, since the scene pulls in its prefabs while it is
    // being built.
    for (const auto& [file, text] : broken.Files) WriteFile(file, text);
    // Taken before the load and compared afterwards. Many rows fail when some nodes and components
    // already exist, and those must have been destroyed again.
    const int aliveBefore = Counted::Alive;

    auto scene = Load("Bad");
    EXPECT_FALSE(scene);
    EXPECT_NE(_error.find(broken.Expected), std::string::npos) << "message: " << _error;
    // A line break would mean that several messages were joined or that raw text from the data got
    // in.
    EXPECT_EQ(_error.find('\n'), std::string::npos) << _error;
    EXPECT_EQ(Counted::Alive, aliveBefore);
    // The world's own scene starts without roots, and a failed load must not add one.
    EXPECT_EQ(_world.ActiveScene().RootCount(), 0u);
}

// Labels replace the default numbering, so a failing row can be picked out by name.
INSTANTIATE_TEST_SUITE_P(Table, BrokenSceneTest, ::testing::ValuesIn(BrokenCases),
                         [](const ::testing::TestParamInfo<BrokenCase>& info) { return info.param.Label; });

TEST_F(SceneLoaderTest, ReportsMissingScenesAndBadSceneNames) {
    EXPECT_FALSE(Load("Nope"));
    // The name is well formed here, so the message speaks of the file and shows where it was
    // looked for.
    EXPECT_EQ(_error, "scenes/Nope.json: file not found");
    // Empty, climbing out, in a subfolder, with an extension and with a space: each is refused as
    // a name, and the message is not the "file not found" of a well-formed one.
    for (const char* name : {"", "../Boot", "a/b", "Boot.json", "Bo ot"}) {
        EXPECT_FALSE(Load(name));
        EXPECT_NE(_error.find("bad scene name"), std::string::npos) << name << ": " << _error;
    }
}

// Nodes nested inside one document have a limit of their own, separate from the one on chains of
// prefabs.
TEST_F(SceneLoaderTest, RefusesRunawayNodeNesting) {
    std::string node = R"({ "name": "Leaf" })";
    // Grows from the inside out: each round wraps the text so far in one more parent. The result
    // is MaxNodeDepth + 6 levels, the leaf included, which is clearly past the limit.
    for (int i = 0; i < SceneLoader::MaxNodeDepth + 5; ++i) node = R"({ "name": "N", "children": [ )" + node + " ] }";
    std::string error;
    // The text is parsed by the JSON library directly, so the bracket limit of JsonParse plays no
    // part and the refusal has to come from the loader.
    EXPECT_FALSE(_loader.BuildNodeFromJson(nlohmann::json::parse(node), "deep", error));
    // Only the start of the message is printed on failure, since a pointer to a node this deep can
    // be very long.
    EXPECT_NE(error.find("nodes nested deeper than"), std::string::npos) << error.substr(0, 200);
}

}  // namespace
}  // namespace Engine::Testing
