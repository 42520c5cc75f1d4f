// MarketControllerTests.cpp -- a market level in a real session: its stands, purchases, unlocks and way out.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "engine/camera/VirtualCamera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Image.h"
#include "hook/GloveSkinController.h"
#include "market/MarketController.h"
#include "support/SkinSession.h"
#include "ui/GameView.h"
#include "ui/NewShopItem.h"
#include "ui/NewShopView.h"

namespace {

using Game::Controllers::MarketController;
using Game::Controllers::MarketStand;

// The level that each test here starts at. The last step of the back button test expects the
// session to arrive at MarketLevel + 1, that is 20.
constexpr int MarketLevel = 19;

// Tests act through Send(), which takes JSON commands such as clicks and steps, and then read
// results from the live objects behind Market() and Data(). Stored() reads the saved user data
// instead, so a test can tell a change in memory from one that was also written.
class MarketTest : public Testing::SkinSessionTest {
protected:
    void SetUp() override { StartAt(MarketLevel); }
    // Looked up again on each call, so a test that calls Reload() does not go on using a
    // controller from the scene before it.
    MarketController* Market() { return Get<MarketController>(); }
    Engine::Node& MarketNode() { return Market()->GetNode(); }
    /// The ids on display in `row`, left to right.
    std::vector<std::string> Shown(const char* row) {
        std::vector<std::string> ids;
        // Wrapping Row in a std::string makes this a comparison of text; two plain character
        // pointers would be compared by address.
        for (const MarketStand& stand : Market()->DisplayedItems())
            if (std::string(stand.Row) == row) ids.push_back(stand.Id);
        return ids;
    }
    // Opens the market directly on the controller, then runs two frames before the test goes on to
    // click or read the panel.
    void Open() {
        Market()->OpenMarket();
        Send(R"({"cmd":"step","frames":2})");
    }
    // The element name is pasted into the JSON unescaped, so it must hold no quotes or
    // backslashes. The answer returned is the click's own, not that of the two frames stepped
    // after it.
    nlohmann::json Click(const std::string& element) {
        const auto answer = Send(R"({"cmd":"click","view":"NewShop","element":")" + element + R"("})");
        Send(R"({"cmd":"step","frames":2})");
        return answer;
    }
    std::string Stored() { return Send(R"({"cmd":"state","keys":["user_data"]})")["user_data"].get<std::string>(); }
    // The owned lists are optional, and an absent list counts as owning nothing.
    bool Owns(const std::optional<std::vector<std::string>>& list, const std::string& id) {
        return list && std::find(list->begin(), list->end(), id) != list->end();
    }
};

// A row is not simply the first three items not owned. The gloves first pass over 4checker_green
// for 5zigzag_purple, and it appears only once 2stripes_blue is owned.
TEST_F(MarketTest, AMarketLevelBindsItsMarketAndShowsOnlyWhatIsNotOwned) {
    ASSERT_NE(Market(), nullptr) << "bound at the market's first frame";
    EXPECT_EQ(Shown("watch"), (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_EQ(Shown("glove"), (std::vector<std::string>{"2stripes_blue", "3dots_red", "5zigzag_purple"}));
    EXPECT_EQ(Shown("arrow"), (std::vector<std::string>{"2Trident", "3Star", "4Drill"}));
    // Ownership is set directly in the data, one item for each row, and Reload() makes the stands
    // choose again. Watch ids are numbers here but text on the stands, so 3 removes "3".
    Data().OwnedGloveIds->push_back("2stripes_blue");
    Data().OwnedWatchIds->push_back(3);
    Data().OwnedArrowIds->push_back("3Star");
    Reload();
    EXPECT_EQ(Shown("glove"), (std::vector<std::string>{"3dots_red", "4checker_green", "5zigzag_purple"}));
    EXPECT_EQ(Shown("watch"), (std::vector<std::string>{"1", "2", "5"}));
    EXPECT_EQ(Shown("arrow"), (std::vector<std::string>{"2Trident", "4Drill", "5Anchor"}));
}

TEST_F(MarketTest, OpeningTurnsTheShopCameraOnAndShowsThePanel) {
    EXPECT_FALSE(Market()->IsOpen());
    Open();
    EXPECT_TRUE(Market()->IsOpen());
    auto* camera = MarketNode().Find("ShopCamera")->GetComponent<Engine::VirtualCamera>();
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->Priority(), MarketController::ShopCameraPriority);
    const auto state = Send(R"({"cmd":"state","keys":["views","market"]})");
    EXPECT_TRUE(state["market"]["open"].get<bool>());
    // Stays false when no NewShop view is listed as well as when it has no back button; the dump
    // printed on failure tells the two apart.
    bool back = false;
    for (const auto& view : state["views"])
        if (view["type"] == "NewShop")
            for (const auto& button : view["buttons"]) back = back || button["role"] == "back";
    EXPECT_TRUE(back) << state["views"].dump();
}

TEST_F(MarketTest, BuyingAGloveWithExactlyItsPriceLeavesNothingAndTheNextSceneWearsIt) {
    // Exactly the price: 150 - 150 leaves 0. TooFewCoinsChangeNothing covers the other side of the
    // limit with 149.
    Player().SetMoney(150);
    Open();
    ASSERT_TRUE(Click("GloveItemButtons[0].CashButton")["ok"].get<bool>());
    EXPECT_EQ(Data().Money, 0);
    EXPECT_TRUE(Owns(Data().OwnedGloveIds, "2stripes_blue"));
    EXPECT_EQ(Data().CurrentGlove, "2stripes_blue");
    // The match is on raw text, so it depends on the data being stored without a space after the
    // colon.
    EXPECT_NE(Stored().find(R"("CurrentGlove":"2stripes_blue")"), std::string::npos);
    // The sold stand is not refilled within the scene: 4checker_green does not move up here,
    // though it does after a Reload() with the same glove owned.
    EXPECT_EQ(Shown("glove"), (std::vector<std::string>{"3dots_red", "5zigzag_purple"})) << "sold once";
    Click("GloveItemButtons[0].CashButton");
    EXPECT_FALSE(Get<Game::UI::GameView>()
                     ->GetView<Game::UI::Views::NewShopView>(Game::UI::ViewType::NewShop)
                     ->GloveItemButtons[0]
                     ->GetNode()
                     .ActiveSelf())
        << "the stand's button has gone";
    // Counted rather than asked through Owns(), which could not show a second entry left by the
    // second click.
    EXPECT_EQ(std::count(Data().OwnedGloveIds->begin(), Data().OwnedGloveIds->end(), "2stripes_blue"), 1);
    // The palm's material is fetched only after this, because it has to be the one in the newly
    // loaded scene.
    Reload();
    auto& palm = Find("Player/Hand/Palm").GetComponent<Engine::MeshRenderer>()->GetMaterial();
    const auto* glove = Get<Game::Models::GloveSkinController>()->Find("2stripes_blue");
    ASSERT_NE(glove, nullptr);
    EXPECT_EQ(palm.GetColor(), glove->Color) << "the next scene shows the glove";
}

TEST_F(MarketTest, APurchaseOpensTheNewItemPopupWithTheItemsPicture) {
    Player().SetMoney(150);
    Open();
    const auto* glove = Get<Game::Models::GloveSkinController>()->Find("2stripes_blue");
    ASSERT_NE(glove, nullptr);
    ASSERT_TRUE(Click("GloveItemButtons[0].CashButton")["ok"].get<bool>());
    // The popup is read half a second after the click, not in the frames that Click() itself runs.
    Send(R"({"cmd":"wait","seconds":0.5})");
    EXPECT_EQ(Send(R"({"cmd":"state","keys":["popup"]})")["popup"], "NewItemUnlock");
    const auto* picture = Find("Canvas/NewItemUnlock/Icon").GetComponent<Engine::UI::Image>();
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->Sprite(), glove->Render) << "the bought glove's rendered picture";
}

TEST_F(MarketTest, TooFewCoinsChangeNothing) {
    Player().SetMoney(149);
    Open();
    // Taken after Open(), so anything that opening might save is not mistaken for an effect of the
    // clicks.
    const std::string before = Stored();
    Click("GloveItemButtons[0].CashButton");
    Click("WatchItemButtons[0].CashButton");
    EXPECT_EQ(Data().Money, 149);
    EXPECT_EQ(Data().CurrentGlove, "1default");
    EXPECT_EQ(Data().CurrentWatch, -1);
    EXPECT_EQ(Stored(), before);
    EXPECT_EQ(Shown("glove").size(), 3u);
}

TEST_F(MarketTest, ARewardedItemWithoutAnAdvertOrAReportedRewardChangesNothing) {
    // The order matters, since all cases share one session and a glove stays owned once unlocked.
    // The case that unlocks must therefore come last.
    const struct {
        const char* Ads;
        bool Unlocks;
    } cases[] = {
        {R"({"cmd":"ads","available":false,"reward":true})", false},
        {R"({"cmd":"ads","available":true,"reward":false})", false},
        {R"({"cmd":"ads","available":true,"reward":true})", true},
    };
    Open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Ads);
        Send(c.Ads);
        Click("GloveItemButtons[2].RewardedButton");
        EXPECT_EQ(Owns(Data().OwnedGloveIds, "5zigzag_purple"), c.Unlocks);
        EXPECT_EQ(Data().CurrentGlove, c.Unlocks ? "5zigzag_purple" : "1default");
        // The balance is 0 throughout, so the unlock in the last case cannot have been paid for
        // with coins.
        EXPECT_EQ(Data().Money, 0);
    }
}

TEST_F(MarketTest, UnlockingTheThirdArrowRunsEachOtherStandOnce) {
    Open();
    Send(R"({"cmd":"ads","available":true,"reward":true})");
    Click("ArrowItemButtons[2].RewardedButton");
    EXPECT_TRUE(Owns(Data().OwnedArrowIds, "4Drill"));
    // Counted after the first advert, so the difference below belongs to the second tap alone. A
    // tap handled twice would show here as shown + 2, or as a second "2Trident" in the owned list.
    const size_t shown = Publisher::AdManager::Instance().ShownPlacements().size();
    Click("ArrowItemButtons[0].RewardedButton");
    EXPECT_EQ(Publisher::AdManager::Instance().ShownPlacements().size(), shown + 1) << "one advert per tap";
    EXPECT_EQ(std::count(Data().OwnedArrowIds->begin(), Data().OwnedArrowIds->end(), "2Trident"), 1);
    EXPECT_EQ(Data().CurrentArrow, "2Trident");
}

TEST_F(MarketTest, WithTwoCoinGlovesLeftTheThirdStandIsEmpty) {
    std::vector<std::string> owned;
    // Owning every glove but two leaves fewer items than stands, so stands 0 and 1 are filled and
    // the node of stand 2 is switched off.
    for (const auto& glove : Get<Game::Models::GloveSkinController>()->GetGloveData())
        if (glove.Id != "3dots_red" && glove.Id != "7dots_teal") owned.push_back(glove.Id);
    Data().OwnedGloveIds = owned;
    Reload();
    EXPECT_EQ(Shown("glove"), (std::vector<std::string>{"3dots_red", "7dots_teal"}));
    EXPECT_FALSE(MarketNode().Find("GlovePoint_2")->ActiveSelf());
    EXPECT_TRUE(MarketNode().Find("GlovePoint_1")->ActiveSelf());
}

TEST_F(MarketTest, BackCompletesTheLevelAndTheMarketNeverSpendsKeys) {
    // The keys are set and saved before the market opens, so the end of the test can show that
    // leaving neither goes to BoxScene nor lowers the count.
    Data().KeyCount = 3;
    Player().Save();
    Open();
    ASSERT_TRUE(Click("BackButton")["ok"].get<bool>());
    EXPECT_FALSE(Market()->IsOpen());
    Send(R"({"cmd":"wait","seconds":4})");
    const auto state = Send(R"({"cmd":"state","keys":["views"]})");
    // Takes the first plain button of a LevelSuccess view that is open. If none is found it stays
    // empty, and the assertion stops the test before a click with an empty name is sent.
    std::string plain;
    for (const auto& view : state["views"])
        if (view["type"] == "LevelSuccess" && view["open"].get<bool>())
            for (const auto& button : view["buttons"])
                if (button["role"] == "plain" && plain.empty()) plain = button["element"];
    ASSERT_FALSE(plain.empty()) << state.dump();
    Send(R"({"cmd":"click","view":"LevelSuccess","element":")" + plain + R"("})");
    Send(R"({"cmd":"wait","seconds":3})");
    EXPECT_NE(Scene().Name(), "BoxScene");
    EXPECT_EQ(Send(R"({"cmd":"state"})")["level_id"], MarketLevel + 1);
    EXPECT_EQ(Data().KeyCount, 3);
}

}  // namespace

namespace {

TEST_F(MarketTest, StateReportsTheSkinsAndEveryStandWithTheButtonThatBuysIt) {
    Open();
    const auto state = Send(R"({"cmd":"state","keys":["skins","market","views"]})");
    EXPECT_EQ(state["skins"]["worn"]["glove"], "1default");
    // A player who has bought nothing still owns one watch, the default with id -1.
    EXPECT_EQ(state["skins"]["owned"]["watches"], nlohmann::json::array({-1}));
    std::map<std::string, std::string> roles;
    for (const auto& view : state["views"])
        if (view["type"] == "NewShop")
            for (const auto& button : view["buttons"]) roles[button["element"]] = button["role"];
    // Three rows of three stands each, with nothing bought yet.
    ASSERT_EQ(state["market"]["items"].size(), 9u);
    for (const auto& item : state["market"]["items"]) {
        const std::string element = item["element"];
        // Must come before the lookup by index below, because operator[] on a map would silently
        // add an empty role for a missing element.
        ASSERT_TRUE(roles.count(element)) << element << " is not among the panel's buttons";
        EXPECT_EQ(roles[element], item["rewarded"].get<bool>() ? "advert" : "plain") << element;
    }
    EXPECT_TRUE(Send(R"({"cmd":"state","keys":["market"]})")["market"]["open"].get<bool>());
}

}  // namespace
