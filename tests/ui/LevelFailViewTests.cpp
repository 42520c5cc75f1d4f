// LevelFailViewTests.cpp -- the fail screen: its timeline as the level manager opens it, revive by
// advert, retry, and adverts that end after the screen is gone.
#include <map>
#include <string>
#include <vector>

#include "ScreenTestSupport.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "startup/BNUtils.h"
#include "ui/LevelFailView.h"

namespace {

using Game::UI::ViewType;
using Game::UI::Views::LevelFailView;

// Scene the tests load. The "@" strings point at nodes by full path, and the tests look nodes up
// by the same paths, so renaming one means changing both. Title serves as both the heading and the
// level text. CoinPanel starts inactive directly under Canvas; the timeline test expects to find
// it under Fail once the screen has opened.
constexpr const char* FailLayout = R"([
  { "name": "Canvas", "components": [ { "type": "Canvas" }, { "type": "GameView", "_allViews": ["@Canvas/Fail"] } ],
    "children": [
      { "name": "Fail", "components": [
          { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] },
          { "type": "LevelFailView", "ViewType": "LevelFail", "_backgroundImage": "@Canvas/Fail/Background",
            "_title": "@Canvas/Fail/Title", "_levelIdText": "@Canvas/Fail/Title",
            "_skipButton": "@Canvas/Fail/Revive", "_tryAgainButton": "@Canvas/Fail/TryAgain" } ],
        "children": [
          { "name": "Background", "components": [ { "type": "RectTransform" }, { "type": "Image" } ] },
          { "name": "Title", "components": [ { "type": "RectTransform" }, { "type": "Text" } ] },
          { "name": "Revive", "components": [ { "type": "RectTransform" }, { "type": "Image" }, { "type": "Button" } ] },
          { "name": "TryAgain", "components": [ { "type": "RectTransform" }, { "type": "Image" }, { "type": "Button" } ] } ] },
      { "name": "CoinPanel", "active": false, "components": [ { "type": "RectTransform" }, { "type": "UserCoinPanel" } ] },
      { "name": "Dimmer", "components": [ { "type": "RectTransform" }, { "type": "Image" }, { "type": "Dimmer" } ] } ] } ])";

// Start leaves the screen opening, and the tests then move the clock on and press buttons by node
// path. The counters show which continuation ran and how often.
class LevelFailTest : public Testing::ScreenSceneTest {
protected:
    /// Scene start-up, then the level manager's opening: Open(2, 1) with both continuations counting.
    void Start() {
        // Set ahead of the load and the opening, because the heading is built from it: 9 gives
        // "LEVEL 9".
        Helpers::BNUtils::SetLevelId(9);
        ASSERT_TRUE(Load(FailLayout));
        gameView->Initialize();
        screen = gameView->GetView<LevelFailView>(ViewType::LevelFail);
        ASSERT_NE(screen, nullptr);
        // Some tests call Start several times, so these counts begin again with each new scene.
        revives = 0;
        retries = 0;
        // The arguments are a 2 s delay, time scale 1 and a callback for the end of the opening.
        // The button continuations are handed over after Open, long before the buttons can be
        // pressed.
        screen->Open(2, 1, [this] { ++completions; });
        screen->ReviveButtonClicked([this] { ++revives; });
        screen->TryAgainButton([this] { ++retries; });
    }
    // The background is switched on through its image's enabled flag, so unlike the title and the
    // buttons it cannot be followed by scale.
    bool BackgroundShown() { return Get<Engine::UI::Image>("Canvas/Fail/Background")->Enabled(); }

    LevelFailView* screen = nullptr;
    int revives = 0;
    int retries = 0;
    int completions = 0;
};

// The background, the title and the coin counter (hidden during the waves) appear together 2 s after
// the failure, the revive button 0.2 s later, try again 0.3 s later; the buttons work once the last
// has grown.
TEST_F(LevelFailTest, OpeningTimelineAfterTheFailureDelay) {
    Start();
    EXPECT_TRUE(Active("Canvas/Fail")) << "shown at once, its parts at scale 0";
    EXPECT_FALSE(BackgroundShown());
    EXPECT_EQ(Get<Engine::UI::Text>("Canvas/Fail/Title")->GetText(), "<size=100>LEVEL 9</size>\nFAILED");

    // Each time is taken on the first frame that shows the change. An event that does not happen
    // leaves -1, or a missing map entry that reads as 0, and both fail the comparisons below.
    std::map<std::string, float> appeared;
    float counterAt = -1;
    float backgroundAt = -1;
    float usableAt = -1;
    float completedAt = -1;
    // At 60 frames a second this covers 3 s, half a second past the last expected event at 2.5 s.
    for (int i = 0; i < 180; ++i) {
        Run(1);
        for (const char* element : {"Title", "Revive", "TryAgain"})
            if (!appeared.count(element) && Scale(std::string("Canvas/Fail/") + element) > 0) appeared[element] = Now();
        if (backgroundAt < 0 && BackgroundShown()) backgroundAt = Now();
        // The path lies under Fail although the layout puts the panel under Canvas, so this also
        // checks that the counter was moved.
        if (counterAt < 0 && Active("Canvas/Fail/CoinPanel")) counterAt = Now();
        if (usableAt < 0 && Get<Engine::UI::Button>("Canvas/Fail/TryAgain")->Interactable()) usableAt = Now();
        if (completedAt < 0 && completions > 0) completedAt = Now();
    }
    // Changes are seen only after a whole frame, so a time can be off by one frame; the small
    // extra absorbs float rounding.
    constexpr float OneFrame = 1.0f / 60 + 1e-4f;
    EXPECT_NEAR(backgroundAt, 2.0f, OneFrame);
    EXPECT_NEAR(counterAt, 2.0f, OneFrame) << "the coin counter comes with the screen, under it";
    EXPECT_NEAR(appeared["Title"], 2.0f, OneFrame);
    EXPECT_NEAR(appeared["Revive"], 2.2f, OneFrame);
    EXPECT_NEAR(appeared["TryAgain"], 2.3f, OneFrame);
    // Try again starts growing at 2.3 s and takes 0.2 s, which gives 2.5 s for both the buttons
    // and the completion callback.
    EXPECT_NEAR(usableAt, 2.5f, OneFrame);
    EXPECT_NEAR(completedAt, 2.5f, OneFrame);
    EXPECT_EQ(completions, 1);
}

TEST_F(LevelFailTest, ReviveAndRetryWithAndWithoutAdverts) {
    // Available and Rewarded script the advert; the remaining fields are the counts and advert
    // placements expected after one click.
    struct Case {
        const char* Button;
        bool Available;
        bool Rewarded;
        int Revives;
        int Retries;
        std::vector<std::string> Placements;
    };
    // Reviving needs an advert that is both available and rewarded. Trying again shows no advert,
    // so it continues even when none is available.
    const Case cases[] = {
        {"Revive", true, true, 1, 0, {"revive_button"}}, {"Revive", true, false, 0, 0, {"revive_button"}},
        {"Revive", false, true, 0, 0, {}},               {"TryAgain", true, true, 0, 1, {}},
        {"TryAgain", false, false, 0, 1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Button) + (c.Available ? "" : ", no advert") + (c.Rewarded ? "" : ", no reward"));
        Start();
        // Just past 2.5 s, when the buttons begin to work.
        RunSeconds(2.6f);
        Ads().Reset();
        ScriptAds(c.Available, c.Rewarded);
        EXPECT_TRUE(Click(std::string("Canvas/Fail/") + c.Button));
        EXPECT_EQ(revives, c.Revives);
        EXPECT_EQ(retries, c.Retries);
        EXPECT_EQ(Ads().ShownPlacements(), c.Placements);
        const bool continued = c.Revives + c.Retries > 0;
        // IsOpen changes within the click itself, while the node is checked one frame later.
        EXPECT_EQ(screen->IsOpen, !continued);
        Run(1);
        EXPECT_EQ(Active("Canvas/Fail"), !continued) << "time scale 0: gone at once";
        // A revive that was refused leaves the screen open with its buttons working, so the checks
        // below do not apply.
        if (!continued) continue;
        // Nothing runs twice: the buttons are off once the screen closes.
        EXPECT_FALSE(Click("Canvas/Fail/Revive"));
        EXPECT_FALSE(Click("Canvas/Fail/TryAgain"));
        EXPECT_EQ(revives + retries, 1);
    }
}

TEST_F(LevelFailTest, ButtonsDoNothingDuringTheOpening) {
    Start();
    // Both buttons have begun to appear by now, at 2.2 s and 2.3 s, but the last is still growing
    // until 2.5 s, so neither may react.
    RunSeconds(2.35f);
    EXPECT_FALSE(Click("Canvas/Fail/Revive"));
    EXPECT_FALSE(Click("Canvas/Fail/TryAgain"));
    EXPECT_TRUE(Ads().ShownPlacements().empty());
    EXPECT_EQ(revives + retries, 0);
}

// A revive advert that pays after the player chose to retry, or after the screen is gone, revives nobody.
TEST_F(LevelFailTest, ALateReviveAdvertRevivesNobody) {
    Start();
    // The advert stays open until Finish, which leaves room to press try again or destroy the
    // screen while it plays.
    Hold();
    RunSeconds(2.6f);
    Click("Canvas/Fail/Revive");
    Click("Canvas/Fail/TryAgain");
    ASSERT_TRUE(Finish(true));
    EXPECT_EQ(revives, 0);
    EXPECT_EQ(retries, 1);

    // A new scene with zeroed counts, so the revive count below belongs to the second case alone.
    Start();
    Hold();
    RunSeconds(2.6f);
    Click("Canvas/Fail/Revive");
    world.Destroy(Find("Canvas/Fail"));
    Run(1);
    ASSERT_TRUE(Finish(true));
    EXPECT_EQ(revives, 0);
}

}  // namespace
