// InGameUIViewTests.cpp -- both in-game displays: which one answers the level's events for which
// "ui_v0" group, the skip advert, and the alternative display's magnet.
#include <string>
#include <vector>

#include "ScreenTestSupport.h"
#include "engine/ui/Button.h"
#include "hook/HookController.h"
#include "startup/BNUtils.h"
#include "startup/ConstValues.h"
#include "ui/InGameUIView.h"
#include "ui/InGameUI_AB.h"

namespace {

using Game::UI::ViewType;

constexpr const char* InGameLayout = R"([
  { "name": "SceneHooks", "components": [ { "type": "ScreenTestInstaller" } ], "children": [
      { "name": "Hooks", "components": [ { "type": "HookController" }, { "type": "HookBehaviour" } ] } ] },
  { "name": "Canvas", "components": [ { "type": "Canvas" },
      { "type": "GameView", "_allViews": ["@Canvas/InGame", "@Canvas/InGame_AB"] } ],
    "children": [
      { "name": "InGame", "components": [
          { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] },
          { "type": "InGameUIView", "ViewType": "InGame", "_skipButton": "@Canvas/InGame/Skip" } ],
        "children": [
          { "name": "Skip", "components": [ { "type": "RectTransform", "anchoredPosition": [400, 800] },
                                            { "type": "Image" }, { "type": "Button" } ] } ] },
      { "name": "InGame_AB", "components": [
          { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] },
          { "type": "InGameUI_AB", "ViewType": "InGame_AB", "_skipButton": "@Canvas/InGame_AB/Skip",
            "_magnetButton": "@Canvas/InGame_AB/Magnet" } ],
        "children": [
          { "name": "Skip", "components": [ { "type": "RectTransform", "anchoredPosition": [400, 800] },
                                            { "type": "Image" }, { "type": "Button" } ] },
          { "name": "Magnet", "components": [ { "type": "RectTransform", "anchoredPosition": [400, 600] },
                                              { "type": "Image" }, { "type": "Button" } ] } ] },
      { "name": "CoinPanel", "components": [ { "type": "RectTransform" }, { "type": "UserCoinPanel" } ] },
      { "name": "Dimmer", "components": [ { "type": "RectTransform" }, { "type": "Image" }, { "type": "Dimmer" } ] } ] } ])";

// The level's events are raised by hand on levelManager, and the tests read what the two displays
// make of them. Both displays are always in the scene; the group set in Start decides which one
// reacts.
class InGameUITest : public Testing::ScreenSceneTest {
protected:
    void Start(int uiGroup) {
        // Set before the scene loads, so the displays find the group in place when they start.
        Publisher::Analytics::Groups().SetOverride(Game::ConstValues::UIAb, uiGroup);
        ASSERT_TRUE(Load(InGameLayout));
        gameView->Initialize();
        hooks = world.ActiveScene().FindComponent<Game::Hook::HookController>(true);
        hooks->SpecialPull = false;  // as the play scenes author it
    }
    /// What a display shows: the view, its skip button and (AB) its magnet, as "VSM" letters or '-'.
    std::string Shown(const std::string& view) {
        std::string shown;
        // V says whether the view is showing, while S and M are the buttons' own flags. "--M" is
        // therefore a hidden view whose magnet is still switched on inside it.
        shown += Active("Canvas/" + view) ? 'V' : '-';
        shown += Find("Canvas/" + view + "/Skip")->ActiveSelf() ? 'S' : '-';
        // Only the AB display has a magnet, so the main one gives two characters and the AB one
        // three.
        if (Engine::Node* magnet = Find("Canvas/" + view + "/Magnet")) shown += magnet->ActiveSelf() ? 'M' : '-';
        return shown;
    }
    bool CoinsShown() { return Find("Canvas/CoinPanel")->ActiveSelf(); }

    Game::Hook::HookController* hooks = nullptr;
};

TEST_F(InGameUITest, EachDisplayAnswersOnlyItsOwnGroup) {
    struct Step {
        const char* Event;
        const char* Main;
        const char* Ab;
    };
    struct Case {
        int Group;
        std::vector<Step> Steps;
    };
    // The "start" rows match no event below and check the state right after loading. In group 2
    // the first wave gives "VSM", its end "V--" and the second wave "VS-": the skip button returns
    // with each wave, the magnet does not. Group 3 belongs to neither display, so nothing changes
    // there.
    const Case cases[] = {
        {1, {{"start", "--", "--M"}, {"wave started", "VS", "--M"}, {"wave completed", "V-", "--M"},
             {"wave started", "VS", "--M"}, {"level completed", "--", "--M"}}},
        {2, {{"start", "--", "--M"}, {"wave started", "--", "VSM"}, {"wave completed", "--", "V--"},
             {"wave started", "--", "VS-"}, {"level completed", "--", "---"}}},
        {3, {{"start", "--", "--M"}, {"wave started", "--", "--M"}, {"wave completed", "--", "--M"},
             {"level completed", "--", "--M"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Group);
        Start(c.Group);
        for (const Step& step : c.Steps) {
            // Made a string so that the comparisons below look at the text and not at pointers.
            const std::string event = step.Event;
            if (event == "wave started") levelManager->OnStageStarted.Invoke();
            if (event == "wave completed") levelManager->OnStageCompleted.Invoke();
            if (event == "level completed") levelManager->OnLevelCompleted.Invoke();
            EXPECT_EQ(Shown("InGame"), step.Main) << step.Event;
            EXPECT_EQ(Shown("InGame_AB"), step.Ab) << step.Event;
        }
        // No display answers for group 3, so there the coin panel is still on after all the steps.
        EXPECT_EQ(CoinsShown(), c.Group == 3) << "hidden at the first wave by the player's display only";
    }
}

TEST_F(InGameUITest, TheDisplayCountsAsTheOneOpenViewDuringPlay) {
    Start(1);
    levelManager->OnStageStarted.Invoke();
    EXPECT_TRUE(Get<Game::UI::Views::InGameUIView>("Canvas/InGame")->IsOpen);
    // The display is the single open view and the popup check starts at two, so playing does not
    // count as having a popup open.
    EXPECT_FALSE(gameView->IsAnyPopupOpen());
    levelManager->OnLevelCompleted.Invoke();
    EXPECT_FALSE(Get<Game::UI::Views::InGameUIView>("Canvas/InGame")->IsOpen);
}

TEST_F(InGameUITest, SkipPaysWithALevelAndReloadsTheScene) {
    struct Case {
        int Group;
        const char* View;
        bool Available;
        bool Rewarded;
        int LevelAfter;
    };
    // Only an advert that is both available and rewarded moves level 5 to 6. The last two rows
    // each lack one of the two and must stay at 5.
    const Case cases[] = {{1, "InGame", true, true, 6},     {2, "InGame_AB", true, true, 6},
                          {1, "InGame", true, false, 5},    {1, "InGame", false, true, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.View) + (c.Available ? "" : " no advert") + (c.Rewarded ? "" : " no reward"));
        // Set again for each case, since a successful skip before it has left the level at 6.
        Helpers::BNUtils::SetLevelId(5);
        Start(c.Group);
        // Clears the adverts shown in the case before, which would otherwise appear in this case's
        // list of placements.
        Ads().Reset();
        ScriptAds(c.Available, c.Rewarded);
        levelManager->OnStageStarted.Invoke();
        EXPECT_TRUE(Click(std::string("Canvas/") + c.View + "/Skip"));
        // With no advert available nothing may be shown, so the list is expected to be empty.
        EXPECT_EQ(Ads().ShownPlacements(), c.Available ? std::vector<std::string>{"skip_button"} : std::vector<std::string>{});
        EXPECT_EQ(Helpers::BNUtils::GetLevelId(), c.LevelAfter);
        // The reload is only requested at this point; the pending scene name tells whether a skip
        // asked for it.
        EXPECT_EQ(world.PendingSceneLoad(), c.LevelAfter == 6 ? "NewLevels_1" : "");
        EXPECT_EQ(Money(), 0) << "a skipped level pays nothing";
        Run(1);  // the reload, if any, takes effect
    }
}

TEST_F(InGameUITest, ASkipAdvertEndingAfterTheSceneIsGoneDoesNothing) {
    Helpers::BNUtils::SetLevelId(5);
    Start(1);
    // Keeps the advert open until Finish is called, which leaves time to destroy the view in
    // between.
    Hold();
    levelManager->OnStageStarted.Invoke();
    Click("Canvas/InGame/Skip");
    world.Destroy(Find("Canvas/InGame"));
    Run(1);
    // Finish must report true, or no advert was waiting and the checks below would prove nothing.
    // The reward is granted, yet the view that asked for it is gone, so neither the level nor the
    // scene may change.
    ASSERT_TRUE(Finish(true));
    EXPECT_EQ(Helpers::BNUtils::GetLevelId(), 5);
    EXPECT_EQ(world.PendingSceneLoad(), "");
}

TEST_F(InGameUITest, MagnetAdvertTurnsOnTheMagnetAndShrinksTheButtonAway) {
    // No ScriptAds call here: the fixture's default advert is available and pays its reward.
    Start(2);
    levelManager->OnStageStarted.Invoke();
    EXPECT_TRUE(Click("Canvas/InGame_AB/Magnet"));
    EXPECT_EQ(Ads().ShownPlacements(), std::vector<std::string>{"magnet_button"});
    EXPECT_TRUE(hooks->SpecialPull);
    EXPECT_FALSE(Get<Engine::UI::Button>("Canvas/InGame_AB/Magnet")->Interactable());
    EXPECT_FALSE(Click("Canvas/InGame_AB/Magnet")) << "it stops responding";
    // At 60 frames a second, 6 frames are the wait of 0.1 and the 12 after them bring the total to
    // 0.3.
    Run(6);
    EXPECT_EQ(Scale("Canvas/InGame_AB/Magnet"), 1) << "waits 0.1 before shrinking";
    Run(12);
    EXPECT_EQ(Scale("Canvas/InGame_AB/Magnet"), 0) << "gone 0.3 after the reward";
}

TEST_F(InGameUITest, MagnetWithoutAnAdvertOrAReward) {
    // The first round has no advert at all; the second shows one that ends without a reward. Both
    // must leave the magnet off and the button usable.
    for (const bool available : {false, true}) {
        SCOPED_TRACE(available ? "no reward" : "no advert");
        Start(2);
        Ads().Reset();
        ScriptAds(available, false);
        levelManager->OnStageStarted.Invoke();
        Click("Canvas/InGame_AB/Magnet");
        // Longer than the 0.3 a rewarded button needs to vanish, so a wrongly started shrink would
        // be visible in the scale.
        RunSeconds(0.5f);
        EXPECT_FALSE(hooks->SpecialPull);
        EXPECT_TRUE(Get<Engine::UI::Button>("Canvas/InGame_AB/Magnet")->Interactable());
        EXPECT_EQ(Scale("Canvas/InGame_AB/Magnet"), 1);
    }
}

TEST_F(InGameUITest, AMagnetAdvertEndingAfterTheViewIsGoneDoesNothing) {
    Start(2);
    Hold();
    levelManager->OnStageStarted.Invoke();
    Click("Canvas/InGame_AB/Magnet");
    world.Destroy(Find("Canvas/InGame_AB"));
    Run(1);
    // The reward arrives with no view left to receive it, so the pull must stay off.
    ASSERT_TRUE(Finish(true));
    EXPECT_FALSE(hooks->SpecialPull);
}

}  // namespace
