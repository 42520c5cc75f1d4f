// ChestRoomTests.cpp -- the chest room's visit: the timeline of one chest, what the popup's buttons do
// with and without an advert, opened chests, the third chest and fresh button actions per opening.
#include <string>

#include "ScreenTestSupport.h"
#include "engine/ui/Text.h"
#include "hook/AutoRotate.h"
#include "obstacles/ChestModel.h"
#include "obstacles/ObstacleComponents.h"
#include "ui/ChestView.h"

namespace {

using Game::Obstacles::ChestModel;
using Game::UI::Views::ChestView;

// Each chest has its own lid and coins, referenced by path from the root. CoinPanel starts
// inactive beside the popup, and a test later finds it under Canvas/Chest, because the popup takes
// it over while it shows.
constexpr const char* ChestRoomLayout = R"([
  { "name": "Canvas", "components": [ { "type": "Canvas" },
      { "type": "GameView", "_allViews": ["@Canvas/Chest"] } ],
    "children": [
      { "name": "Chest", "components": [
          { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] },
          { "type": "ChestView", "ViewType": "ChestView", "_title": "@Canvas/Chest/Title",
            "_earningPanel": "@Canvas/Chest/Earning", "RewardedButton": "@Canvas/Chest/More",
            "NoThanksButton": "@Canvas/Chest/NoThanks" } ],
        "children": [
          { "name": "Title", "components": [ { "type": "RectTransform", "sizeDelta": [600, 120] } ] },
          { "name": "Earning", "components": [ { "type": "RectTransform", "sizeDelta": [600, 120] } ] },
          { "name": "More", "components": [ { "type": "RectTransform", "sizeDelta": [500, 150] },
              { "type": "Image" }, { "type": "Button" } ] },
          { "name": "NoThanks", "components": [
              { "type": "RectTransform", "anchoredPosition": [0, -400], "sizeDelta": [400, 100] },
              { "type": "Image" }, { "type": "Button" } ],
            "children": [ { "name": "Label", "components": [ { "type": "RectTransform" }, { "type": "Text" } ] } ] } ] },
      { "name": "CoinPanel", "active": false, "components": [ { "type": "RectTransform" }, { "type": "UserCoinPanel" } ] } ] },
  { "name": "Hooks", "components": [ { "type": "HookBehaviour" }, { "type": "ScreenTestInstaller" } ] },
  { "name": "Chest_1", "transform": { "p": [-2, 0, 8] },
    "components": [ { "type": "ChestModel", "_chestLid": "@Chest_1/Lid", "_money": "@Chest_1/Coins" } ],
    "children": [ { "name": "Lid", "transform": { "p": [0, 0.8, -0.5] } },
                  { "name": "Coins", "components": [ { "type": "AutoRotate", "_direction": [0, 180, 0] } ] } ] },
  { "name": "Chest_2", "transform": { "p": [0, 0, 8] },
    "components": [ { "type": "ChestModel", "_chestLid": "@Chest_2/Lid", "_money": "@Chest_2/Coins" } ],
    "children": [ { "name": "Lid" },
                  { "name": "Coins", "components": [ { "type": "AutoRotate", "_direction": [0, 180, 0] } ] } ] },
  { "name": "Chest_3", "transform": { "p": [2, 0, 8] },
    "components": [ { "type": "ChestModel", "_chestLid": "@Chest_3/Lid", "_money": "@Chest_3/Coins" } ],
    "children": [ { "name": "Lid" },
                  { "name": "Coins", "components": [ { "type": "AutoRotate", "_direction": [0, 180, 0] } ] } ] } ])";

class ChestRoomTest : public Testing::ScreenSceneTest {
protected:
    // The constructor runs before SetUp, so the obstacle types are registered by the time the
    // layout is loaded.
    ChestRoomTest() { Game::Obstacles::RegisterObstacleComponents(Registry()); }

    void SetUp() override {
        ScreenSceneTest::SetUp();
        ASSERT_TRUE(Load(ChestRoomLayout));
        gameView->Initialize();
        hooks = Get<Game::Hook::HookBehaviour>("Hooks");
        hooks->IsAvailable = true;  // as the chest room's start-up leaves it
        popup = Get<ChestView>("Canvas/Chest");
        // Remembered only as an identity to compare with; it is never dereferenced, so it may
        // outlast the scene itself.
        sceneAtStart = &world.ActiveScene();
    }

    // The chests are root nodes, so the name alone is the path. Valid numbers are 1 to 3.
    ChestModel* Chest(int number) { return Get<ChestModel>("Chest_" + std::to_string(number)); }
    bool NoThanksUsable() { return Get<Engine::UI::Button>("Canvas/Chest/NoThanks")->IsInteractable(); }
    bool SceneChanged() { return &world.ActiveScene() != sceneAtStart; }
    /// Opens chest `number` by a hook and lets the popup finish coming in (or the visit end).
    void OpenAndSettle(int number) {
        // The chest is touched directly, with no hook object, so timing starts at this call and
        // not after a throw.
        Chest(number)->Hooked(nullptr);
        // 6 s reach past 5.7 s, when the no-thanks button becomes usable, so both popup buttons
        // can be pressed afterwards.
        RunSeconds(6);
    }

    // Both pointers belong to nodes of the loaded scene; the fixture does not own them.
    Game::Hook::HookBehaviour* hooks = nullptr;
    ChestView* popup = nullptr;
    const Engine::Scene* sceneAtStart = nullptr;
};

// The waits add up from the touch: 0.7, 1.0, 1.7, 1.8, 2.45, 2.75, 2.95, 5.65 and 5.75 s. Most
// events are bracketed by a check shortly before and one shortly after, so changing one wait
// shifts all the checks below it.
TEST_F(ChestRoomTest, OneChestFollowsTheTimelineFromTheHooksTouch) {
    ChestModel* chest = Chest(1);
    Engine::Node* lid = Find("Chest_1/Lid");
    Engine::Node* coins = Find("Chest_1/Coins");
    chest->Hooked(nullptr);  // t = 0
    EXPECT_TRUE(chest->IsOpened);
    EXPECT_EQ(Money(), 100) << "paid at the touch";
    EXPECT_EQ(popup->OpenedChestCount, 1);
    EXPECT_FALSE(hooks->IsAvailable) << "the next chest waits for the popup";

    RunSeconds(0.7f);
    // 270 degrees is the same turn as -90, read back as a positive angle.
    EXPECT_NEAR(lid->LocalEulerAngles().x, 270, 0.5f) << "lid open at 0.7";
    // The coins are still low when the lid is open, and have risen to 2 only 0.3 s later.
    EXPECT_LT(coins->LocalPosition().y, 0.5f);
    RunSeconds(0.3f);
    EXPECT_NEAR(coins->LocalPosition().y, 2, 1e-3f) << "coins up at 1.0";
    EXPECT_TRUE(coins->GetComponent<Helpers::AutoRotate>()->Enabled()) << "and spinning";
    // Now at 1.7 s, three frames before the timer; the next step of 0.1 s lands three frames after
    // it.
    RunSeconds(0.7f);
    EXPECT_FALSE(popup->IsOpen) << "the timer fires at 1.75";
    RunSeconds(0.1f);
    EXPECT_TRUE(popup->IsOpen);
    EXPECT_TRUE(Active("Canvas/Chest/CoinPanel")) << "the coin counter shows on the popup";
    EXPECT_FLOAT_EQ(Scale("Canvas/Chest/Title"), 0) << "its elements wait for the popup's delay";
    RunSeconds(0.65f);  // 2.45
    EXPECT_FLOAT_EQ(Scale("Canvas/Chest/Title"), 0);
    RunSeconds(0.3f);  // 2.75: the title has popped in (0.2 from 2.5)
    EXPECT_FLOAT_EQ(Scale("Canvas/Chest/Title"), 1);
    // The button starts at 2.7 s and also takes 0.2 s, so at 2.75 s it is still growing and at
    // 2.95 s it is at full size.
    EXPECT_LT(Scale("Canvas/Chest/More"), 1) << "the advert button comes 0.2 later";
    RunSeconds(0.2f);  // 2.95
    EXPECT_FLOAT_EQ(Scale("Canvas/Chest/More"), 1);
    // Stops 0.05 s before the button becomes usable; the following 0.1 s crosses that moment.
    RunSeconds(2.7f);  // 5.65
    EXPECT_FALSE(NoThanksUsable());
    RunSeconds(0.1f);  // 5.75
    EXPECT_TRUE(NoThanksUsable()) << "usable at 5.7";
    EXPECT_FALSE(SceneChanged());
}

TEST_F(ChestRoomTest, TheAdvertButtonFreesTheHooksOnlyForARewardedAdvert) {
    struct Case {
        const char* Name;
        bool Available, Rewarded, Frees;
    };
    // The order matters: the rewarded case closes the popup, so it must come last. The first case
    // scripts a reward without an available advert, to show that the reward flag alone frees
    // nothing.
    const Case cases[] = {
        {"no advert", false, true, false},
        {"advert without reward", true, false, false},
        {"rewarded advert", true, true, true},
    };
    // One opening serves all cases, because the first two leave the popup open and its button can
    // be pressed again.
    OpenAndSettle(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        ScriptAds(c.Available, c.Rewarded);
        EXPECT_TRUE(Click("Canvas/Chest/More"));
        Run(1);
        EXPECT_EQ(hooks->IsAvailable, c.Frees);
        EXPECT_EQ(popup->IsOpen, !c.Frees);
        // The advert pays no coins; the 100 come from the touch alone, and the opened count stays
        // as it was.
        EXPECT_EQ(Money(), 100);
        EXPECT_EQ(popup->OpenedChestCount, 1);
        EXPECT_FALSE(SceneChanged());
    }
}

TEST_F(ChestRoomTest, AnOpenedChestIgnoresTheHook) {
    OpenAndSettle(1);
    ScriptAds(true, true);
    // A rewarded advert closes the popup and frees the hooks first. Only from that state would a
    // wrongly accepted second touch be visible.
    Click("Canvas/Chest/More");
    Run(1);
    Chest(1)->Hooked(nullptr);
    // Longer than the 1.75 s a fresh chest needs to bring up the popup.
    RunSeconds(3);
    EXPECT_EQ(Money(), 100);
    EXPECT_EQ(popup->OpenedChestCount, 1);
    EXPECT_FALSE(popup->IsOpen) << "no popup";
    // Touching an unopened chest takes the hooks away at once, so their staying available shows
    // that this touch did nothing.
    EXPECT_TRUE(hooks->IsAvailable);
}

TEST_F(ChestRoomTest, ReopeningThePopupLeavesOnlyTheNewChestsActions) {
    OpenAndSettle(1);
    ScriptAds(true, true);
    Click("Canvas/Chest/More");
    Run(1);
    OpenAndSettle(2);
    ASSERT_TRUE(popup->IsOpen);
    // The first chest also registered its actions on these buttons, so a count of 2 would mean
    // they were added without removing the old ones.
    EXPECT_EQ(popup->RewardedButton->OnClick.ListenerCount(), 1u);
    EXPECT_EQ(popup->NoThanksButton->OnClick.ListenerCount(), 1u);
    // One press, one advert: a stale action of the first chest would show a second one.
    Hold();
    Click("Canvas/Chest/More");
    EXPECT_EQ(PendingAdverts(), 1u);
}

TEST_F(ChestRoomTest, TheThirdChestEndsTheVisitWithoutThePopup) {
    // Each round opens a chest and frees the hooks through a rewarded advert, leaving the visit
    // one chest short of its end.
    for (int number = 1; number <= 2; ++number) {
        OpenAndSettle(number);
        ScriptAds(true, true);
        Click("Canvas/Chest/More");
        Run(1);
    }
    // OpenAndSettle would run 6 s and miss the moment before the scene change, so the third chest
    // is touched directly.
    Chest(3)->Hooked(nullptr);
    // Three chests at 100 each, the last already paid before its coins move.
    EXPECT_EQ(Money(), 300);
    RunSeconds(1.7f);
    EXPECT_FALSE(SceneChanged()) << "the coins spin for a moment first";
    RunSeconds(0.1f);
    EXPECT_TRUE(SceneChanged()) << "1.75 after the hook";
    EXPECT_EQ(world.ActiveScene().Name(), "NewLevels_1");
}

TEST_F(ChestRoomTest, NoThanksEndsTheVisit) {
    OpenAndSettle(1);
    // The click works only because OpenAndSettle waited until the button was usable.
    EXPECT_TRUE(Click("Canvas/Chest/NoThanks"));
    Run(1);
    EXPECT_TRUE(SceneChanged());
    // Leaving neither adds to nor takes from what the touch paid.
    EXPECT_EQ(Money(), 100);
}

}  // namespace
