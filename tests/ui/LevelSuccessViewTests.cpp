// LevelSuccessViewTests.cpp -- the success screen and its multiplier panel: what every control pays,
// the A/B next button, the opening and closing timelines, and adverts that end late.
#include <map>
#include <string>
#include <vector>

#include "ScreenTestSupport.h"
#include "support/AllocationCounter.h"
#include "engine/ui/Text.h"
#include "startup/BNUtils.h"
#include "startup/ConstValues.h"
#include "ui/ClaimBar.h"
#include "ui/LevelSuccessView.h"
#include "ui/SuccessAbPanel.h"

namespace {

using Game::UI::ViewType;
using Game::UI::Views::LevelSuccessView;

// Next and Ab start inactive: the first is shown by group and level, the second on opening. Ab
// holds the multiplier bar, whose Arrow the tests turn by hand, and the rewarded button with its
// price label. NoThanks carries a Label because its text fades in while the button keeps its size.
// CoinPanel starts under Canvas and is expected under Success after the opening.
constexpr const char* SuccessLayout = R"([
  { "name": "Canvas", "components": [ { "type": "Canvas" },
      { "type": "GameView", "_allViews": ["@Canvas/Success"] } ],
    "children": [
      { "name": "Success", "components": [
          { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] },
          { "type": "LevelSuccessView", "ViewType": "LevelSuccess", "_claimButton": "@Canvas/Success/Claim",
            "_nextButton": "@Canvas/Success/Next", "_noThanksButton": "@Canvas/Success/NoThanks",
            "_levelIdText": "@Canvas/Success/Title", "_title": "@Canvas/Success/Title",
            "_earningPanel": "@Canvas/Success/Earning", "_ab1Panel": "@Canvas/Success/Ab" } ],
        "children": [
          { "name": "Title", "components": [ { "type": "RectTransform" }, { "type": "Text" } ] },
          { "name": "Earning", "components": [ { "type": "RectTransform" }, { "type": "Image" } ] },
          { "name": "Claim", "components": [ { "type": "RectTransform" }, { "type": "Image" }, { "type": "Button" } ] },
          { "name": "Next", "active": false,
            "components": [ { "type": "RectTransform" }, { "type": "Image" }, { "type": "Button" } ] },
          { "name": "NoThanks", "components": [ { "type": "RectTransform" }, { "type": "Image" }, { "type": "Button" } ],
            "children": [ { "name": "Label", "components": [ { "type": "RectTransform" }, { "type": "Text" } ] } ] },
          { "name": "Ab", "active": false, "components": [ { "type": "RectTransform" },
              { "type": "SuccessAbPanel", "_defaultEarningPanel": "@Canvas/Success/Ab/Caption",
                "_claimBar": "@Canvas/Success/Ab/Bar", "_rewardedButton": "@Canvas/Success/Ab/Rewarded",
                "_loseItButton": "@Canvas/Success/Ab/LoseIt", "_priceText": "@Canvas/Success/Ab/Rewarded/Price" } ],
            "children": [
              { "name": "Caption", "components": [ { "type": "RectTransform" } ] },
              { "name": "Bar", "components": [ { "type": "RectTransform" },
                  { "type": "ClaimBar", "_arrow": "@Canvas/Success/Ab/Bar/Arrow" } ],
                "children": [ { "name": "Arrow", "components": [ { "type": "RectTransform" } ] } ] },
              { "name": "Rewarded", "components": [ { "type": "RectTransform" }, { "type": "Image" }, { "type": "Button" } ],
                "children": [ { "name": "Price", "components": [ { "type": "RectTransform" }, { "type": "Text" } ] } ] },
              { "name": "LoseIt", "components": [ { "type": "RectTransform" }, { "type": "Image" }, { "type": "Button" } ] } ] } ] },
      { "name": "CoinPanel", "active": false, "components": [ { "type": "RectTransform" }, { "type": "UserCoinPanel" } ] },
      { "name": "Dimmer", "components": [ { "type": "RectTransform" }, { "type": "Image" }, { "type": "Dimmer" } ] } ] } ])";

// Start loads the layout and opens the screen, and the tests then run the clock, script adverts
// and press controls. Money, level and store writes are read back from the player's data, which
// survives a reload within one test.
class LevelSuccessTest : public Testing::ScreenSceneTest {
protected:
    // The bar's speed multiplier is static and would carry over from one test to the next, so it
    // is reset on both sides of each test.
    void SetUp() override {
        ScreenSceneTest::SetUp();
        Game::UI::Models::ClaimBar::ResetSpeedMultiply();
    }
    void TearDown() override {
        Game::UI::Models::ClaimBar::ResetSpeedMultiply();
        ScreenSceneTest::TearDown();
    }
    /// Scene start-up at `levelId` with "next_button_v0" group `nextGroup`, then the level manager's
    /// opening: Open(0, 1) and both continuations, which count their runs.
    void Start(int levelId = 7, int nextGroup = 1) {
        Helpers::BNUtils::SetLevelId(levelId);
        // Groups 1 and 2 decide between the claim pair and the next button. The override is in
        // place before the load, so the screen is set up and opened with it.
        Publisher::Analytics::Groups().SetOverride(Game::ConstValues::NextButtonAB, nextGroup);
        ASSERT_TRUE(Load(SuccessLayout));
        gameView->Initialize();
        screen = gameView->GetView<LevelSuccessView>(ViewType::LevelSuccess);
        ASSERT_NE(screen, nullptr);
        // One frame passes before Open, so the clock is not at zero when the screen opens; timings
        // have to be measured from the opening.
        Run(1);
        claims = 0;
        noThanks = 0;
        // No delay, normal time scale, and no callback for the end of the opening.
        screen->Open(0, 1, nullptr);
        // Setting a continuation again replaces it, which several tests use to put their own in
        // place of these counters.
        screen->ClaimButtonClicked([this] { ++claims; });
        screen->NoThanksButtonClicked([this] { ++noThanks; });
    }
    // Turns the arrow around z, in degrees. The angle picks the multiplier: 45 gives x2, -30 gives
    // x3, 12 gives x4 and 0 gives x5.
    void PointNeedleAt(float degrees) { Find("Canvas/Success/Ab/Bar/Arrow")->SetLocalEulerAngles({0, 0, degrees}); }

    LevelSuccessView* screen = nullptr;
    int claims = 0;
    int noThanks = 0;
};

// What each control pays, and which continuation it runs, with and without an advert.
TEST_F(LevelSuccessTest, EveryControlPaysItsRewardOnce) {
    constexpr float NoNeedle = 1000;  // the control is not the bar's
    // Coins and Levels are changes, not totals; Claims and NoThanks count the runs of each
    // continuation.
    struct Case {
        const char* Name;
        int NextGroup;
        int Level;
        bool Available;
        bool Rewarded;
        const char* Control;
        float Needle;
        int Coins;
        int Levels;
        int Claims;
        int NoThanks;
        std::vector<std::string> Placements;
    };
    const char* const noThanksButton = "Canvas/Success/NoThanks";
    const char* const claim = "Canvas/Success/Claim";
    const char* const bar = "Canvas/Success/Ab/Rewarded";
    // The plain reward is 200. The claim button doubles it to 400 and the bar multiplies it by the
    // needle's zone, so a needle at 0 pays 200 * 5 = 1000. An advert that is refused or missing
    // pays nothing, keeps the level and runs no continuation; a missing one also records no
    // placement.
    const Case cases[] = {
        {"no thanks", 1, 7, true, true, noThanksButton, NoNeedle, 200, 1, 0, 1, {}},
        {"next", 2, 2, true, true, "Canvas/Success/Next", NoNeedle, 200, 1, 0, 1, {}},
        {"claim", 1, 7, true, true, claim, NoNeedle, 400, 1, 1, 0, {"claim_button"}},
        {"claim, no reward", 1, 7, true, false, claim, NoNeedle, 0, 0, 0, 0, {"claim_button"}},
        {"claim, no advert", 1, 7, false, true, claim, NoNeedle, 0, 0, 0, 0, {}},
        {"bar x2", 1, 7, true, true, bar, 45, 400, 1, 1, 0, {"claim_ab_bar"}},
        {"bar x3", 1, 7, true, true, bar, -30, 600, 1, 1, 0, {"claim_ab_bar"}},
        {"bar x4", 1, 7, true, true, bar, 12, 800, 1, 1, 0, {"claim_ab_bar"}},
        {"bar x5", 1, 7, true, true, bar, 0, 1000, 1, 1, 0, {"claim_ab_bar"}},
        {"bar, no reward", 1, 7, true, false, bar, 0, 0, 0, 0, 0, {"claim_ab_bar"}},
        {"bar, no advert", 1, 7, false, true, bar, 0, 0, 0, 0, 0, {}},
        {"lose it", 1, 7, true, true, "Canvas/Success/Ab/LoseIt", NoNeedle, 200, 1, 0, 1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Start(c.Level, c.NextGroup);
        ScriptAds(c.Available, c.Rewarded);
        RunSeconds(3.6f);  // the opening, and the lose-it button's wait, are over
        const int money = Money();  // the player's data outlives each scene of the loop
        // No frame runs between placing the needle and the click, so the swing cannot carry it
        // into another zone.
        if (c.Needle != NoNeedle) PointNeedleAt(c.Needle);
        // Only paid cases get the second round of presses. After a refused advert the screen is
        // still open, so pressing no thanks would rightly pay 200 and spoil the expected zero.
        Click(c.Control);
        // A second press of every control changes nothing more.
        for (const char* path : {"Canvas/Success/NoThanks", "Canvas/Success/Next", "Canvas/Success/Claim",
                                 "Canvas/Success/Ab/LoseIt", "Canvas/Success/Ab/Rewarded"})
            if (c.Coins > 0) Click(path);
        EXPECT_EQ(Money() - money, c.Coins);
        EXPECT_EQ(Helpers::BNUtils::GetLevelId(), c.Level + c.Levels);
        EXPECT_EQ(claims, c.Claims);
        EXPECT_EQ(noThanks, c.NoThanks);
        EXPECT_EQ(Ads().ShownPlacements(), c.Placements);
        // Clears the advert record so the next case compares only its own placements.
        Ads().Reset();
    }
}

// Coins, the next level and what the continuation spends (keys for the chest room) are one store write,
// so a kill can never leave the coins paid and the level not advanced.
TEST_F(LevelSuccessTest, EachPayingControlWritesTheStoreOnce) {
    for (const char* control : {"Canvas/Success/NoThanks", "Canvas/Success/Claim", "Canvas/Success/Ab/LoseIt",
                                "Canvas/Success/Ab/Rewarded"}) {
        SCOPED_TRACE(control);
        Start();
        ScriptAds(true, true);
        RunSeconds(3.6f);
        // Plays the part of a continuation that changes the data and saves by itself. That save
        // has to end up in the same write as the coins and the level.
        const auto spendKeys = [this] {
            userData->UserData().KeyCount -= 3;
            userData->Save();
        };
        screen->ClaimButtonClicked(spendKeys);
        screen->NoThanksButtonClicked(spendKeys);
        // Three keys are stored before the write count is taken, so this save is not counted and
        // spending them ends at exactly 0.
        userData->UserData().KeyCount = 3;
        userData->Save();
        const int money = Money();
        const size_t writes = store->WriteCount();
        Click(control);
        EXPECT_EQ(store->WriteCount() - writes, 1u);
        // Only an increase is checked, because the bar's payment depends on where the needle
        // happens to be.
        EXPECT_GT(Money(), money);
        EXPECT_EQ(Helpers::BNUtils::GetLevelId(), 8);
        EXPECT_EQ(userData->UserData().KeyCount, 0);
        Ads().Reset();
    }
}

// The screen's own controls close it before the continuation; the panel's leave it to the continuation.
TEST_F(LevelSuccessTest, OwnControlsCloseTheScreenThePanelsDoNot) {
    const std::map<std::string, bool> closes = {{"Canvas/Success/NoThanks", true},
                                                {"Canvas/Success/Claim", true},
                                                {"Canvas/Success/Ab/LoseIt", false},
                                                {"Canvas/Success/Ab/Rewarded", false}};
    for (const auto& [path, closed] : closes) {
        SCOPED_TRACE(path);
        Start();
        RunSeconds(3.6f);
        // Read inside the continuation, since what matters is whether the screen was already
        // closed at that moment, not after the click.
        bool openWhenContinued = false;
        screen->ClaimButtonClicked([&] { openWhenContinued = screen->IsOpen; });
        screen->NoThanksButtonClicked([&] { openWhenContinued = screen->IsOpen; });
        Click(path);
        EXPECT_EQ(openWhenContinued, !closed);
        // Longer than the 0.2 s the closing takes, so a screen that closes itself is hidden by
        // now.
        RunSeconds(0.25f);
        EXPECT_EQ(Active("Canvas/Success"), !closed);
    }
}

TEST_F(LevelSuccessTest, AContinuationThatWasNeverSetIsSkippedButThePayStands) {
    Start();
    // Cleared after Start, which had set it. The click must then pay 200 and move from level 7 to
    // 8 with nothing to call.
    screen->_noThanksButtonClicked = nullptr;
    RunSeconds(3.6f);
    Click("Canvas/Success/NoThanks");
    EXPECT_EQ(Money(), 200);
    EXPECT_EQ(Helpers::BNUtils::GetLevelId(), 8);
}

TEST_F(LevelSuccessTest, NextButtonReplacesTheClaimPairForGroupTwoUpToLevelThree) {
    struct Case {
        int Group;
        int Level;
        bool Next;
    };
    // Levels 3 and 4 sit on either side of the limit for group 2. Groups 1 and 3 keep the claim
    // pair even at levels within it.
    for (const Case c : {Case{2, 1, true}, Case{2, 3, true}, Case{2, 4, false}, Case{1, 3, false}, Case{3, 2, false}}) {
        SCOPED_TRACE("group " + std::to_string(c.Group) + " level " + std::to_string(c.Level));
        Start(c.Level, c.Group);
        // No frame has run since Open, so the choice of buttons must be made during the call
        // itself.
        EXPECT_EQ(Active("Canvas/Success/Next"), c.Next);
        EXPECT_EQ(Active("Canvas/Success/Claim"), !c.Next);
        EXPECT_EQ(Active("Canvas/Success/NoThanks"), !c.Next);
    }
}

TEST_F(LevelSuccessTest, OpeningHeadingAndCoinCounter) {
    Start(12);
    EXPECT_EQ(Get<Engine::UI::Text>("Canvas/Success/Title")->GetText(), "<size=100>LEVEL 12</size>\nCOMPLETED");
    Run(1);  // the opening starts on the next frame, and the counter with it
    // Looked up under Success, not under Canvas where the layout has it, so finding it proves that
    // the panel was moved.
    Engine::Node* coins = Find("Canvas/Success/CoinPanel");
    ASSERT_NE(coins, nullptr) << "moved under the screen";
    EXPECT_TRUE(coins->ActiveSelf()) << "shown again for the payout";
    EXPECT_EQ(coins->LocalScale().x, 1);
    EXPECT_TRUE(Active("Canvas/Success/Ab")) << "the panel is activated on every open";
}

// Opened at time scale 0.5: the title over 0.1, the earning panel after 0.1, the buttons after 0.175,
// the no-thanks text after 1.5 (fading over 0.15); the no-thanks button only works after that.
TEST_F(LevelSuccessTest, OpeningTimelineAtHalfTimeScale) {
    Start();
    // Start opened the screen at time scale 1. It is closed at once and given time to settle, so
    // the opening below is measured from a hidden screen.
    screen->Close(0, 0, nullptr);
    RunSeconds(0.5f);
    // Group 1 keeps Claim and NoThanks on screen, the two buttons this timeline follows.
    Publisher::Analytics::Groups().SetOverride(Game::ConstValues::NextButtonAB, 1);
    int completions = 0;
    float completedAt = -1;
    const float openedAt = Now();
    screen->Open(0, 0.5f, [&] {
        ++completions;
        completedAt = Now() - openedAt;
    });
    EXPECT_FALSE(Get<Engine::UI::Button>("Canvas/Success/NoThanks")->Interactable());
    EXPECT_TRUE(Get<Engine::UI::Button>("Canvas/Success/Claim")->Interactable()) << "claim works from the start";
    auto* noThanksText = Get<Engine::UI::Text>("Canvas/Success/NoThanks/Label");
    // The label is invisible while its button is already at full scale: no thanks arrives by
    // fading, not by growing.
    EXPECT_EQ(noThanksText->Alpha(), 0);
    EXPECT_EQ(Scale("Canvas/Success/NoThanks"), 1);

    // First time an element is larger than nothing and first time it is at full size; -1 means not
    // seen yet.
    struct Watch {
        float Start = -1;
        float Full = -1;
    };
    std::map<std::string, Watch> seen;
    float textStart = -1;
    float textFull = -1;
    float usableAt = -1;
    // 120 frames are 2 s, enough to pass the last event at 1.65 s.
    for (int i = 0; i < 120; ++i) {
        Run(1);
        const float t = Now() - openedAt;
        for (const char* element : {"Title", "Earning", "Claim"}) {
            Watch& w = seen[element];
            const float s = Scale(std::string("Canvas/Success/") + element);
            if (w.Start < 0 && s > 0) w.Start = t;
            // The comparison is exact, so the growth has to land on 1 and not merely come near it.
            if (w.Full < 0 && s == 1) w.Full = t;
        }
        if (textStart < 0 && noThanksText->Alpha() > 0) textStart = t;
        if (textFull < 0 && noThanksText->Alpha() == 1) textFull = t;
        if (usableAt < 0 && Get<Engine::UI::Button>("Canvas/Success/NoThanks")->Interactable()) usableAt = t;
    }
    constexpr float OneFrame = 1.0f / 60 + 1e-4f;
    // Each element takes 0.1 s to grow, so Claim, starting at 0.175 s, is full at 0.275 s.
    const std::map<std::string, std::pair<float, float>> expected = {
        {"Title", {0, 0.1f}}, {"Earning", {0.1f, 0.2f}}, {"Claim", {0.175f, 0.275f}}};
    for (const auto& [element, times] : expected) {
        EXPECT_NEAR(seen[element].Start, times.first, OneFrame) << element;
        EXPECT_NEAR(seen[element].Full, times.second, OneFrame) << element;
    }
    EXPECT_NEAR(textStart, 1.5f, OneFrame);
    EXPECT_NEAR(textFull, 1.65f, OneFrame);
    // The fade starts at 1.5 s and lasts 0.15 s; the button and the completion callback both wait
    // for its end at 1.65 s.
    EXPECT_NEAR(usableAt, 1.65f, OneFrame);
    EXPECT_NEAR(completedAt, 1.65f, OneFrame);
    EXPECT_EQ(completions, 1);
}

// A plain continue closes at time scale 0: everything but the no-thanks shrink goes at once and the
// screen hides 0.2 after the close starts.
TEST_F(LevelSuccessTest, ClosingAtTimeScaleZeroTakesTheNoThanksShrinkOnly) {
    Start();
    RunSeconds(3.6f);
    Click("Canvas/Success/NoThanks");
    EXPECT_FALSE(screen->IsOpen);
    EXPECT_FALSE(Get<Engine::UI::Button>("Canvas/Success/Claim")->Interactable());
    Run(1);
    EXPECT_EQ(Scale("Canvas/Success/Title"), 0);
    EXPECT_EQ(Scale("Canvas/Success/Claim"), 0);
    EXPECT_GT(Scale("Canvas/Success/NoThanks"), 0);
    // With the frame above this makes 11 frames, about 0.183 s, so the screen is still there. The
    // next one reaches 12 frames, or 0.2 s, and hides it.
    Run(10);
    EXPECT_TRUE(Active("Canvas/Success"));
    Run(1);
    EXPECT_FALSE(Active("Canvas/Success"));
}

TEST_F(LevelSuccessTest, PanelPricesTheNeedleAndHoldsLoseItBack) {
    Start();
    auto* loseIt = Get<Engine::UI::Button>("Canvas/Success/Ab/LoseIt");
    auto* price = Get<Engine::UI::Text>("Canvas/Success/Ab/Rewarded/Price");
    // Still short of the 3 s at which lose it starts to appear, so it has no size and ignores
    // clicks.
    RunSeconds(2.9f);
    EXPECT_FALSE(loseIt->Interactable());
    EXPECT_EQ(Scale("Canvas/Success/Ab/LoseIt"), 0);
    EXPECT_FALSE(Click("Canvas/Success/Ab/LoseIt"));
    // 3.05 s after the opening: the button has only begun to grow but can already be pressed.
    RunSeconds(0.15f);
    EXPECT_TRUE(loseIt->Interactable()) << "enabled as it starts growing";
    // Now at 3.3 s, which is 0.3 s into a growth of 0.5 s, so the scale is 0.3 / 0.5 = 0.6.
    RunSeconds(0.25f);
    EXPECT_NEAR(Scale("Canvas/Success/Ab/LoseIt"), 0.6f, 0.02f) << "linear over 0.5 from 3";
    // 3.6 s is past the end of the growth at 3.5 s. The other tests wait this long so that lose it
    // can be pressed.
    RunSeconds(0.3f);
    EXPECT_EQ(Scale("Canvas/Success/Ab/LoseIt"), 1);

    // The price follows the needle while it swings; taking a value stops it there.
    auto* bar = Get<Game::UI::Models::ClaimBar>("Canvas/Success/Ab/Bar");
    EXPECT_EQ(price->GetText(), std::to_string(200 * bar->Value()));
    for (const auto& [degrees, text] : std::vector<std::pair<float, std::string>>{{45, "400"}, {0, "1000"}}) {
        PointNeedleAt(degrees);
        // Called for its side effect of stopping the needle. Otherwise the frame below would swing
        // it on before the price is read; that frame also gives the label time to update.
        bar->GetValue();
        Run(1);
        EXPECT_EQ(price->GetText(), text) << degrees;
    }
}

// An advert that pays after the screen (or its scene) has gone pays nothing and runs nothing.
TEST_F(LevelSuccessTest, AdvertsEndingAfterTheScreenIsGoneDoNothing) {
    for (const char* path : {"Canvas/Success/Claim", "Canvas/Success/Ab/Rewarded"}) {
        SCOPED_TRACE(path);
        Start();
        Hold();
        // Claim and the bar's button work early, so the advert can start long before the opening
        // is over.
        RunSeconds(0.5f);
        Click(path);
        // The advert is still held here. One frame passes with the screen destroyed, and then the
        // advert ends with its reward.
        world.Destroy(Find("Canvas/Success"));
        Run(1);
        ASSERT_TRUE(Finish(true));
        // Nothing pays in either round of the loop, so the total itself must still be 0.
        EXPECT_EQ(Money(), 0);
        EXPECT_EQ(claims, 0);
        EXPECT_EQ(Helpers::BNUtils::GetLevelId(), 7);
    }
}

// The needle keeps swinging while a claim advert plays; a refused one leaves it swinging.
TEST_F(LevelSuccessTest, ARefusedBarAdvertLeavesTheNeedleSwinging) {
    Start();
    Hold();
    RunSeconds(1.0f);
    Click("Canvas/Success/Ab/Rewarded");
    ASSERT_TRUE(Finish(false));
    // Taken after the refusal, so the different angle 0.2 s later shows that the needle still
    // moves.
    const float before = Find("Canvas/Success/Ab/Bar/Arrow")->LocalEulerAngles().z;
    RunSeconds(0.2f);
    EXPECT_NE(Find("Canvas/Success/Ab/Bar/Arrow")->LocalEulerAngles().z, before);
    // Brings the time since the opening to 3.7 s, when no thanks can be pressed.
    RunSeconds(2.5f);
    Click("Canvas/Success/NoThanks");
    EXPECT_EQ(Money(), 200) << "the plain path is still there";
}

// The needle swings and the price follows it every frame: that steady state allocates nothing.
TEST_F(LevelSuccessTest, TheSwingingPanelAllocatesNothingPerFrame) {
    if (!Testing::AllocationCountingWorks()) GTEST_SKIP() << "allocations are not counted in this build (ASan)";
    Start();
    RunSeconds(4);  // the opening and its pop-ins are over; the needle has swung through every zone
    // Counting starts after the warm-up, so allocations made while the screen opens or a price
    // first appears are left out. The next 2 s are about 120 frames.
    const long long before = Testing::AllocationCount.load();
    RunSeconds(2);
    EXPECT_EQ(Testing::AllocationCount.load() - before, 0);
    // Guards against passing for the wrong reason: a label that was never written would allocate
    // nothing either.
    EXPECT_FALSE(Get<Engine::UI::Text>("Canvas/Success/Ab/Rewarded/Price")->GetText().empty());
}

}  // namespace
