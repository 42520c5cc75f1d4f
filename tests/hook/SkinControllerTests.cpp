// SkinControllerTests.cpp -- the glove and arrow-head catalogues and the worn skins on the hand and the hooks.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/render/MeshRenderer.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/SceneTestSupport.h"
#include "hook/ArrowSkinController.h"
#include "hook/GloveSkinController.h"
#include "hook/Hook.h"
#include "support/SkinSession.h"

namespace {

using Game::Models::ArrowSkinController;
using Game::Models::GloveData;
using Game::Models::GloveSkinController;

// Every occurrence of the pattern word is removed, not just a trailing one: "a_Patternb_Pattern"
// becomes "ab". A name without it passes through unchanged, and a name consisting of it alone
// gives an empty id.
TEST(GloveDataTest, TheIdIsTheAssetNameWithoutPattern) {
    const struct {
        const char* Asset;
        const char* Id;
    } cases[] = {
        {"1default_Pattern", "1default"},
        {"3dots_red_Pattern", "3dots_red"},
        {"a_Patternb_Pattern", "ab"},
        {"plain", "plain"},
        {"_Pattern", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(GloveData::IdFromPattern(c.Asset), c.Id) << c.Asset;
}

class ArrowFolderTest : public Engine::Testing::SceneDataTest {};

// The files are written as Star, Barb, Drill and must come back as Barb, Drill, Star, so the order
// of writing cannot produce the expected result by chance.
TEST_F(ArrowFolderTest, ThreePicturesWithTheirModelsGiveThreeEntriesInNameOrder) {
    for (const char* name : {"Star", "Barb", "Drill"}) {
        WriteFile(std::string("Arrows/") + name + ".sprite.json", "{}");
        WriteFile(std::string("Arrows/") + name + ".json",
                  std::string(R"({"name": ")") + name + R"(", "components": [{"type": "Marker"}]})");
    }
    // The loaded models become children of this node. It is declared before the catalogue, so it
    // is destroyed after it and the entries do not outlive their models.
    Engine::Node holder("Holder");
    std::vector<Game::Models::ArrowData> arrows;
    std::vector<std::string> errors;
    ArrowSkinController::BuildCatalogue(_resources, _loader, holder, arrows, errors);
    // The streamed message is evaluated only when the expectation fails, that is when there is at
    // least one error, so front() is not called on an empty list.
    EXPECT_TRUE(errors.empty()) << errors.front();
    ASSERT_EQ(arrows.size(), 3u);
    const char* expected[] = {"Barb", "Drill", "Star"};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(arrows[i].Id, expected[i]);
        ASSERT_TRUE(arrows[i].Object);
        EXPECT_EQ(arrows[i].Object->Name(), expected[i]) << "the model of the same name";
        EXPECT_EQ(arrows[i].Object->Parent(), &holder);
    }
}

// Covers the three possible pairings. Barb has picture and model and is listed; Lonely has only a
// picture and is reported as an error; Extra has only a model and is passed over silently, which
// is why exactly one error is expected.
TEST_F(ArrowFolderTest, APictureWithoutAModelIsLeftOutAndNamed) {
    WriteFile("Arrows/Barb.sprite.json", "{}");
    WriteFile("Arrows/Barb.json", R"({"name": "Barb"})");
    WriteFile("Arrows/Lonely.sprite.json", "{}");
    WriteFile("Arrows/Extra.json", R"({"name": "Extra"})");
    Engine::Node holder("Holder");
    std::vector<Game::Models::ArrowData> arrows;
    std::vector<std::string> errors;
    ArrowSkinController::BuildCatalogue(_resources, _loader, holder, arrows, errors);
    ASSERT_EQ(arrows.size(), 1u) << "a model without a picture is no arrow head either";
    EXPECT_EQ(arrows[0].Id, "Barb");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Lonely"), std::string::npos) << errors[0];
}

class WornSkinsTest : public Testing::SkinSessionTest {
protected:
    void SetUp() override { StartAt(3); }
    // These helpers look the object up on each call instead of keeping a pointer, because Reload
    // replaces the scene. A reference taken from them must not be used after a reload; call the
    // helper again.
    GloveSkinController& Gloves() { return *Get<GloveSkinController>(); }
    ArrowSkinController& Arrows() { return *Get<ArrowSkinController>(); }
    Engine::Material& Palm() { return Find("Player/Hand/Palm").GetComponent<Engine::MeshRenderer>()->GetMaterial(); }
};

TEST_F(WornSkinsTest, TheShippedCataloguesStartWithTheDefaultsAndHaveUniqueIds) {
    ASSERT_NE(Get<GloveSkinController>(), nullptr);
    ASSERT_NE(Get<ArrowSkinController>(), nullptr);
    EXPECT_TRUE(Gloves().LoadError().empty()) << Gloves().LoadError();
    const auto& gloves = Gloves().GetGloveData();
    // The sizes are lower limits, so adding gloves or arrow heads to the shipped data does not
    // break the test, while losing some does.
    ASSERT_GE(gloves.size(), 12u);
    EXPECT_EQ(gloves.front().Id, "1default");
    std::set<std::string> gloveIds;
    for (const GloveData& glove : gloves) {
        // insert() reports false in `second` when the id is already in the set, so a duplicate
        // fails here and is named. Ids have to be unique because the worn skin is stored and
        // looked up by id.
        EXPECT_TRUE(gloveIds.insert(glove.Id).second) << glove.Id;
        // The reverse of IdFromPattern: the id "1default" must belong to the asset
        // "1default_Pattern". It also rules out ids that were shortened in the middle of the name.
        EXPECT_EQ(glove.Pattern, glove.Id + "_Pattern");
        EXPECT_GE(glove.Price, 0);
    }
    EXPECT_TRUE(std::any_of(gloves.begin(), gloves.end(), [](const GloveData& g) { return g.IsRewarded; }));
    const auto& arrows = Arrows().ArrowDatas;
    ASSERT_GE(arrows.size(), 6u);
    // The arrow catalogue is built in name order, so the leading digit is what keeps the default
    // in front, with "2Trident" behind it. Note the capital letter, which the default glove's id
    // does not have.
    EXPECT_EQ(arrows.front().Id, "1Default");
    for (const auto& arrow : arrows) EXPECT_TRUE(arrow.Object) << arrow.Id;
}

TEST_F(WornSkinsTest, AWornGloveIsPaintedOnTheHandAgainInTheNextScene) {
    ASSERT_NE(Gloves().Find("3dots_red"), nullptr);
    // Copied by value because the comparisons after Reload still need the colours, and a pointer
    // into the old catalogue would dangle by then.
    const GloveData dotsCopy = *Gloves().Find("3dots_red");  // the catalogue goes with its scene
    const GloveData* dots = &dotsCopy;
    Gloves().SetGlove(*dots);
    EXPECT_EQ(Palm().MainTextureName(), "pattern/dots");
    EXPECT_NE(Player().UserData().CurrentGlove, std::nullopt);
    Reload();
    EXPECT_EQ(Data().CurrentGlove, "3dots_red");
    EXPECT_EQ(Palm().MainTextureName(), "pattern/dots") << "the next scene paints the stored glove";
    // The texture name alone would not tell apart two gloves that share a pattern, so the base
    // colour and the pattern colour are compared as well.
    EXPECT_EQ(Palm().GetColor(), dots->Color);
    EXPECT_EQ(Palm().PatternColorValue(), dots->PatternColor);
    const Engine::Material& knuckles =
        Find("Player/Hand/Palm/Knuckles").GetComponent<Engine::MeshRenderer>()->GetMaterial();
    EXPECT_LT(knuckles.GetColor().r, dots->Color.r) << "the knuckles are a shade darker";
}

// The glove handed over carries a texture of its own but an id that is not in the catalogue. The
// id is stored, yet the hand keeps its look, so painting depends on finding the id and not on the
// fields of the argument.
TEST_F(WornSkinsTest, AWornGloveThatNamesNoGloveLeavesTheMaterialUntouched) {
    // Texture name and colour are taken as copies, since the material they come from is gone after
    // Reload.
    const std::string before = Palm().MainTextureName();
    const Engine::Color colour = Palm().GetColor();
    GloveData unknown;
    unknown.Id = "no_such_glove";
    unknown.Texture = "pattern/checker";
    Gloves().SetGlove(unknown);
    EXPECT_EQ(Data().CurrentGlove, "no_such_glove") << "stored all the same";
    EXPECT_EQ(Palm().MainTextureName(), before);
    EXPECT_EQ(Palm().GetColor(), colour);
    Reload();
    EXPECT_EQ(Palm().MainTextureName(), before) << "and at the next start-up";
    EXPECT_EQ(Palm().GetColor(), colour);
}

TEST_F(WornSkinsTest, EveryHookWearsTheChosenHeadAndTheNextSceneToo) {
    const auto* trident = Arrows().Find("2Trident");
    ASSERT_NE(trident, nullptr);
    Arrows().SetArrow(*trident);
    EXPECT_EQ(Data().CurrentArrow, "2Trident");
    Send(R"({"cmd":"step","frames":1})");
    // Looks the nodes up by path on each call, so the same lambda serves the old scene and the
    // reloaded one. It returns true when the worn head exists, is active and is the trident.
    const auto wornOn = [&](int hook) {
        const std::string point = "Player/Hand/HookController/Hook_" + std::to_string(hook) + "/DefaultHook";
        Engine::Node& head = Find(point);
        Engine::Node* worn = head.Find(Game::Hook::Hook::WornHeadName);
        int shown = 0;
        // Counts the active direct children. Heads that are merely switched off may stay under the
        // node, but two visible ones would overlap on the hook.
        for (size_t i = 0; i < head.ChildCount(); ++i) shown += head.Child(i)->ActiveSelf() ? 1 : 0;
        EXPECT_EQ(shown, 1) << "only the worn head shows on hook " << hook;
        // The worn head is found under one fixed name whatever model it is, so the name does not
        // prove which head it is. The Crossbar child identifies the trident. The null check has to
        // come first, as a missing head gives no node to ask.
        return worn && worn->ActiveSelf() && worn->Find("Crossbar") != nullptr;
    };
    for (int hook = 1; hook <= 3; ++hook) EXPECT_TRUE(wornOn(hook)) << hook;
    Reload();
    for (int hook = 1; hook <= 3; ++hook) EXPECT_TRUE(wornOn(hook)) << "next scene, hook " << hook;
}

}  // namespace
