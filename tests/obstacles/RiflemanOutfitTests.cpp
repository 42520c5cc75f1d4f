// RiflemanOutfitTests.cpp -- the outfit a character wears for its rifleman's name, bad outfit data, and the
// mix of outfits in the chapter's crowds.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/GameComponents.h"
#include "app/Session.h"
#include "engine/log/Log.h"
#include "engine/physics/Physics.h"
#include "engine/render/Material.h"
#include "engine/render/MeshPattern.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Node.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/World.h"
#include "obstacles/EnemyMan.h"
#include "obstacles/RiflemanOutfit.h"
#include "support/ShippedSession.h"

namespace {

using Engine::Color;
using Engine::MeshRenderer;
using Engine::Node;
using Game::Obstacles::RiflemanOutfit;
using nlohmann::json;

// The same colour as the "#0A141E" that Part writes on every mesh: 0x0A is 10, 0x14 is 20 and 0x1E
// is 30. A mesh still showing it has not been painted by an outfit, so the two values must change
// together.
const Color Authored = Color::FromRgba8(10, 20, 30);

// json::array spells the component list out as an array, because nlohmann turns a brace list of
// string-led pairs into an object.
json Part(const std::string& name, bool active = true) {
    return {{"name", name},
            {"active", active},
            {"components", json::array({{{"type", "MeshRenderer"}, {"color", "#0A141E"}}})}};
}

// The outfits wear no extra, one and both, and only the middle one has a shirt pattern. Their
// order matters: the test below refers to them by position and repeats their colours, so an edit
// here needs the same edit there.
json ThreeOutfits() {
    return json::array({
        {{"Name", "Plain"}, {"Shirt", "#FF0000"}, {"Trousers", "#0000FF"}, {"Hair", "#402000"}, {"Skin", "#FFCC99"}},
        {{"Name", "Capped"}, {"Shirt", "#00FF00"}, {"ShirtPattern", "pattern/dots"}, {"ShirtPatternColor", "#004400"},
         {"Trousers", "#AA9966"}, {"Hair", "#111111"}, {"Skin", "#AA7744"}, {"Wear", {"Cap"}}},
        {{"Name", "Vested"}, {"Shirt", "#FF9900"}, {"Trousers", "#222222"}, {"Hair", "#000000"}, {"Skin", "#885533"},
         {"Wear", {"Vest", "Cap"}}},
    });
}

/// An obstacle named `wearer` with a character ("Model": one mesh per slot, an inactive cap and vest)
/// and the outfit node that dresses it from `outfits`, laid out as the rifleman prefab is.
json Character(const std::string& wearer, const json& outfits) {
    const json character = {
        {"name", "Model"},
        {"children",
         json::array({Part("Shirt"), Part("Trousers"), Part("Hair"), Part("Skin"), Part("Cap", false), Part("Vest", false)})}};
    // This node is a sibling of "Model", so the references begin at "@Model". Each slot is a list
    // of meshes, here with one entry, while the names an outfit lists under "Wear" are matched
    // against the nodes in _extras.
    const json outfit = {{"name", "Outfit"},
                         {"components", json::array({{{"type", "RiflemanOutfit"},
                                                      {"_shirt", {"@Model/Shirt"}},
                                                      {"_trousers", {"@Model/Trousers"}},
                                                      {"_hair", {"@Model/Hair"}},
                                                      {"_skin", {"@Model/Skin"}},
                                                      {"_extras", {"@Model/Cap", "@Model/Vest"}},
                                                      {"_outfits", outfits}}})}};
    return {{"name", wearer},
            {"components", json::array({{{"type", "ObstacleBase"}}})},
            {"children", json::array({character, outfit})}};
}

// Builds characters from JSON into one live world. The log is cleared at the start of each test,
// so what Errors returns comes from that test alone.
class OutfitFixture : public ::testing::Test {
protected:
    OutfitFixture() : resources(GRAPNEL_SOURCE_DATA_DIR), loader(registry, resources) {
        Engine::Log::SetEcho(false);
        Engine::Log::Clear();
        // Must come before the first Build, since the JSON names its components by type and the
        // loader gets them from this registry.
        App::RegisterGameComponents(registry);
        Engine::Physics::RegisterLayers();
    }

    // Hands the built tree to the scene and runs one frame before returning, so a test sees the
    // character after the outfit has had its chance to act. It returns the "Model" child, not the
    // root; the wearer is reached through Parent(). A failed build is recorded and gives null,
    // which callers check with ASSERT_NE. Characters from earlier calls stay in the world.
    Node* Build(const json& data) {
        std::string error;
        std::unique_ptr<Node> built = loader.BuildNodeFromJson(data, "test data", error);
        EXPECT_TRUE(built) << error;
        if (!built) return nullptr;
        // The scene owns the tree from here on; the raw pointer is good only while the scene keeps
        // it.
        Node* root = world.ActiveScene().AdoptRoot(std::move(built));
        world.Frame(1.0f / 60);
        return root->Find("Model");
    }

    // The part must exist and carry a MeshRenderer, as nothing is checked on the way. The
    // reference is into the live renderer.
    static const Engine::Material& MaterialOf(Node& model, const std::string& part) {
        return model.Find(part)->GetComponent<MeshRenderer>()->GetMaterial();
    }

    // Joins the diagnostics the log still holds, one to a line; an empty string means that nothing
    // was reported.
    static std::string Errors() {
        std::string all;
        for (const std::string& line : Engine::Log::RecentDiagnostics(Engine::Log::RingCapacity)) all += line + "\n";
        return all;
    }

    // Declared in the order of need: the loader is built from the registry and the resources.
    // Destruction runs backwards, so the world and its nodes go first, while the other three still
    // exist.
    Engine::ComponentRegistry registry;
    Engine::Resources resources;
    Engine::SceneLoader loader;
    Engine::World world;
};

/// A wearer name whose pick among `count` outfits is `index`.
std::string NameWearing(int index, int count) {
    // Asks PickFor itself instead of hard-coding names, so a change in how names map to outfits
    // does not break the tests as long as each index can still be reached within a thousand names.
    for (int n = 0; n < 1000; ++n) {
        const std::string name = "Rifleman_" + std::to_string(n);
        if (RiflemanOutfit::PickFor(name, count) == index) return name;
    }
    // Marks the test as failed but does not stop it; the name below only gives the caller
    // something to go on with.
    ADD_FAILURE() << "no name of a thousand wears outfit " << index << " of " << count;
    return "Rifleman_0";
}

TEST_F(OutfitFixture, TheCharacterWearsTheOutfitOfItsRiflemansNameAndOnlyItsExtras) {
    struct Case {
        int Outfit;
        Color Shirt, Trousers, Hair, Skin;
        Engine::MeshPattern Pattern;
        bool Cap, Vest;
    };
    // Rows follow the order of ThreeOutfits, with its hex colours in decimal: "#AA9966" is 0xAA,
    // 0x99, 0x66, so 170, 153, 102. An outfit that names no ShirtPattern is expected to give None.
    const Case cases[] = {
        {0, Color::FromRgba8(255, 0, 0), Color::FromRgba8(0, 0, 255), Color::FromRgba8(64, 32, 0),
         Color::FromRgba8(255, 204, 153), Engine::MeshPattern::None, false, false},
        {1, Color::FromRgba8(0, 255, 0), Color::FromRgba8(170, 153, 102), Color::FromRgba8(17, 17, 17),
         Color::FromRgba8(170, 119, 68), Engine::MeshPattern::Dots, true, false},
        {2, Color::FromRgba8(255, 153, 0), Color::FromRgba8(34, 34, 34), Color::FromRgba8(0, 0, 0),
         Color::FromRgba8(136, 85, 51), Engine::MeshPattern::None, true, true},
    };
    for (const Case& c : cases) {
        // The 3 must equal the length of ThreeOutfits, because the pick depends on the count as
        // well as on the name.
        const std::string wearer = NameWearing(c.Outfit, 3);
        Node* model = Build(Character(wearer, ThreeOutfits()));
        ASSERT_NE(model, nullptr);
        SCOPED_TRACE(wearer);
        const auto* outfit = model->Parent()->Find("Outfit")->GetComponent<RiflemanOutfit>()->Current();
        ASSERT_NE(outfit, nullptr);
        EXPECT_EQ(outfit->Name, ThreeOutfits()[c.Outfit]["Name"]);
        EXPECT_EQ(MaterialOf(*model, "Shirt").GetColor(), c.Shirt);
        EXPECT_EQ(MaterialOf(*model, "Shirt").Pattern(), c.Pattern);
        EXPECT_EQ(MaterialOf(*model, "Trousers").GetColor(), c.Trousers);
        EXPECT_EQ(MaterialOf(*model, "Hair").GetColor(), c.Hair);
        EXPECT_EQ(MaterialOf(*model, "Skin").GetColor(), c.Skin);
        // Both extras are authored inactive, so a true here can only come from the outfit
        // switching the part on.
        EXPECT_EQ(model->Find("Cap")->ActiveSelf(), c.Cap);
        EXPECT_EQ(model->Find("Vest")->ActiveSelf(), c.Vest);
    }
    EXPECT_EQ(Errors(), "");
}

TEST_F(OutfitFixture, BadOutfitDataIsLoggedByNameAndTheRestStillApplies) {
    struct Case {
        const char* What;
        json Outfits;
        std::string Error;
        // Whether the shirt loses its authored colour. Only the empty list leaves it alone; an
        // unknown extra or pattern must not keep the outfit's colours from being applied.
        bool Painted;
    };
    const Case cases[] = {
        {"no outfits", json::array(), "_outfits is empty", false},
        {"a worn part that is no extra",
         json::array({{{"Name", "Odd"}, {"Shirt", "#FF0000"}, {"Trousers", "#0000FF"}, {"Hair", "#402000"},
                       {"Skin", "#FFCC99"}, {"Wear", {"Hat"}}}}),
         "outfit 'Odd' wears 'Hat', which is not one of _extras", true},
        {"a shirt pattern the renderer does not draw",
         json::array({{{"Name", "Odd"}, {"Shirt", "#FF0000"}, {"ShirtPattern", "pattern/tartan"}, {"Trousers", "#0000FF"},
                       {"Hair", "#402000"}, {"Skin", "#FFCC99"}}}),
         "outfit 'Odd' has ShirtPattern 'pattern/tartan'", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        // Without this, a message left by the previous case could satisfy the searches below.
        Engine::Log::Clear();
        // The wearer's name does not matter for the pick here, since no list holds more than one
        // outfit.
        Node* model = Build(Character("Rifleman_1", c.Outfits));
        ASSERT_NE(model, nullptr);
        const std::string errors = Errors();
        // The message has to give the full path of the outfit node, so that whoever edits the data
        // can find the one at fault.
        EXPECT_NE(errors.find("RiflemanOutfit on '" + model->Parent()->Path() + "/Outfit'"), std::string::npos) << errors;
        EXPECT_NE(errors.find(c.Error), std::string::npos) << errors;
        // Checks both directions: a painted shirt must differ from the authored colour, and an
        // unpainted one must still equal it.
        EXPECT_EQ(MaterialOf(*model, "Shirt").GetColor() != Authored, c.Painted);
        EXPECT_FALSE(model->Find("Cap")->ActiveSelf());
    }
}

TEST(ChapterOutfits, EveryRiflemanWearsAnOutfitAndEveryCrowdMixesThem) {
    Engine::Log::SetEcho(false);
    // Gathered over all twelve levels, so a single level may lack an outfit as long as another one
    // shows it.
    std::set<std::string> worn;
    for (int levelId = 1; levelId <= 12; ++levelId) {
        SCOPED_TRACE("level " + std::to_string(levelId));
        const std::filesystem::path folder = Testing::FreshTestFolder("grapnel-outfits-" + std::to_string(levelId));
        std::string error;
        std::unique_ptr<App::Session> session = App::Session::Start(Testing::ShippedDataOptions(folder, 1, levelId), error);
        ASSERT_TRUE(session) << error;
        session->StepFrames(2);
        std::vector<Game::Enemy::EnemyMan*> riflemen;
        session->World().ActiveScene().FindComponents(riflemen, true);
        ASSERT_FALSE(riflemen.empty());
        // Keyed by the rifleman's parent node, which is his wave. The keys are pointers into this
        // level's scene, so both maps are made anew for each level.
        std::map<const Node*, std::set<std::string>> outfitsByWave;
        std::map<const Node*, int> riflemenByWave;
        for (const auto* rifleman : riflemen) {
            const Node& node = rifleman->GetNode();
            const auto* outfit = node.GetComponentInChildren<RiflemanOutfit>(true);
            ASSERT_TRUE(outfit && outfit->Current()) << node.Path();
            const Node* chest = node.Find("Model/Skins/Pelvis/Chest/Mesh");
            ASSERT_NE(chest, nullptr) << node.Path();
            // Current() only tells which outfit was picked; the colour on the chest mesh shows
            // that it also reached the character.
            EXPECT_EQ(chest->GetComponent<MeshRenderer>()->GetMaterial().GetColor(), outfit->Current()->Shirt) << node.Path();
            outfitsByWave[node.Parent()].insert(outfit->Current()->Name);
            ++riflemenByWave[node.Parent()];
            worn.insert(outfit->Current()->Name);
        }
        for (const auto& [wave, count] : riflemenByWave) {
            // One or two riflemen may well share an outfit by the chance of their names; from
            // three on, at least two different outfits are required.
            if (count < 3) continue;
            EXPECT_GE(outfitsByWave[wave].size(), 2u) << wave->Path() << " is a crowd in one outfit";
        }
        // The session goes before the folder it was started with is removed. The node pointers
        // gathered above are dead from here on.
        session.reset();
        std::filesystem::remove_all(folder);
    }
    EXPECT_EQ(worn.size(), 3u) << "the chapter shows each of the riflemen's outfits";
}

}  // namespace
