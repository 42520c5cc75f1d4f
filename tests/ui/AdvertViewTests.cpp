// AdvertViewTests.cpp -- the on-screen advert: the game pauses under a countdown on real time, the end
// of it earns the reward, the close button forfeits it, and the advert manager can present through it.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ScreenTestSupport.h"
#include "engine/localization/Localization.h"
#include "engine/log/Log.h"
#include "engine/time/Time.h"
#include "engine/ui/Text.h"
#include "ui/AdvertView.h"

namespace {

using Game::UI::Views::AdvertView;

// The anchors from 0 to 1 with a zero sizeDelta stretch the advert over the whole canvas. The "@"
// references are node paths from the root, and the tests look up the same paths, so a renamed node
// must change in both places.
constexpr const char* AdvertLayout = R"([
  { "name": "Canvas", "components": [ { "type": "Canvas" }, { "type": "GameView", "_allViews": ["@Canvas/Advert"] } ],
    "children": [
      { "name": "Advert", "components": [
          { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] },
          { "type": "Image" },
          { "type": "AdvertView", "ViewType": "Advert", "_countdownText": "@Canvas/Advert/Seconds",
            "_placementText": "@Canvas/Advert/Placement", "_closeButton": "@Canvas/Advert/Close" } ],
        "children": [
          { "name": "Seconds", "components": [ { "type": "RectTransform" }, { "type": "Text" } ] },
          { "name": "Placement", "components": [ { "type": "RectTransform" }, { "type": "Text" } ] },
          { "name": "Close", "components": [ { "type": "RectTransform" }, { "type": "Image" }, { "type": "Button" } ] } ] },
      { "name": "Dimmer", "components": [ { "type": "RectTransform" }, { "type": "Image" }, { "type": "Dimmer" } ] } ] } ])";

// The titles of two placements; the others fall back to the generic one.
constexpr const char* TitleTable = R"({
  "advert_title_default": "YOUR REWARD",
  "advert_title_revive_button": "REVIVE AND PLAY ON",
  "advert_title_magnet_button": "MAGNET HOOK"
})";

// The scene is loaded by Start and not by SetUp, so a test can present an advert while no view
// exists yet.
class AdvertViewTest : public Testing::ScreenSceneTest {
protected:
    // The title table is bound before the scene loads, so it is already there for anything that
    // asks for it during loading or initialization.
    void Start() {
        world.ProjectContainer().BindSingle<Engine::Localization>([](Engine::Di::Container&) {
            auto table = std::make_unique<Engine::Localization>();
            std::string error;
            EXPECT_TRUE(table->LoadJson(nlohmann::json::parse(TitleTable), "en", "titles", error)) << error;
            return table;
        });
        ASSERT_TRUE(Load(AdvertLayout));
        gameView->Initialize();
        // A scale that is neither 0 nor 1 tells a restored value apart from one that was merely
        // reset to normal speed.
        world.GetTime().SetTimeScale(0.75f);
        // Drops what a test recorded before the scene existed, so later expectations count from
        // here.
        results.clear();
    }
    // Every call appends one entry, so the vector shows the outcomes, their order and whether a
    // callback ran twice. The lambda holds this fixture and must not outlive it.
    std::function<void(bool)> Record() {
        return [this](bool rewarded) { results.push_back(rewarded); };
    }
    float TimeScale() { return world.GetTime().TimeScale(); }
    std::string Countdown() { return Get<Engine::UI::Text>("Canvas/Advert/Seconds")->GetText(); }
    std::string Title() { return Get<Engine::UI::Text>("Canvas/Advert/Placement")->GetText(); }

    std::vector<bool> results;
};

TEST_F(AdvertViewTest, WatchedToTheEndItRewardsAndGivesTheTimeScaleBack) {
    Start();
    AdvertView::Present("claim_button", Record());
    EXPECT_TRUE(Active("Canvas/Advert"));
    EXPECT_EQ(TimeScale(), 0) << "the game pauses underneath";
    EXPECT_EQ(Countdown(), "5");

    // Keeps each text only when it differs from the last one, so 299 frames reduce to the sequence
    // the player sees.
    std::vector<std::string> shown{Countdown()};
    // At 60 frames a second 299 frames are about 4.98 s, one frame short of the end. The countdown
    // moves although the time scale is 0, so it can't depend on scaled time.
    for (int i = 0; i < 299; ++i) {
        Run(1);
        if (Countdown() != shown.back()) shown.push_back(Countdown());
    }
    // The seconds are rounded up: with 0.02 s left the text is still "1", and "0" is not seen
    // before the reward.
    EXPECT_EQ(shown, (std::vector<std::string>{"5", "4", "3", "2", "1"}));
    EXPECT_TRUE(results.empty()) << "not before 5 s";
    Run(1);
    EXPECT_EQ(results, std::vector<bool>{true});
    EXPECT_EQ(TimeScale(), 0.75f);
    EXPECT_FALSE(Active("Canvas/Advert"));
    // Another second shows that the callback is not repeated after the end.
    RunSeconds(1);
    EXPECT_EQ(results.size(), 1u);
}

// The player reads what the advert pays for, never the placement id; a placement the table does not
// name shows the generic title and says so in the log.
TEST_F(AdvertViewTest, ItNamesTheRewardInThePlayersWords) {
    Start();
    struct Case {
        const char* Placement;
        const char* Title;
        bool Logged;
    };
    // The table's keys are "advert_title_" plus the placement id. It has no entry for
    // claim_button, so that case gets the default title and a log line.
    const Case cases[] = {
        {"revive_button", "REVIVE AND PLAY ON", false},
        {"magnet_button", "MAGNET HOOK", false},
        {"claim_button", "YOUR REWARD", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Placement);
        // Without this an id logged by an earlier case could be found again.
        Engine::Log::Clear();
        AdvertView::Present(c.Placement, Record());
        EXPECT_EQ(Title(), c.Title);
        const auto log = Engine::Log::RecentDiagnostics(5);
        const bool logged = std::any_of(log.begin(), log.end(), [&](const std::string& line) {
            return line.find(std::string("'") + c.Placement + "'") != std::string::npos;
        });
        EXPECT_EQ(logged, c.Logged);
        // Closing makes room for the next case, since a second advert is refused while one shows.
        EXPECT_TRUE(Click("Canvas/Advert/Close"));
    }
}

TEST_F(AdvertViewTest, ClosedEarlyItForfeitsTheReward) {
    Start();
    AdvertView::Present("revive_button", Record());
    RunSeconds(2);
    EXPECT_TRUE(Click("Canvas/Advert/Close"));
    EXPECT_EQ(results, std::vector<bool>{false});
    EXPECT_EQ(TimeScale(), 0.75f);
    EXPECT_FALSE(Active("Canvas/Advert"));
    // 2 s and 4 s together pass the 5 s mark, so a countdown still running after the close would
    // add a second result.
    RunSeconds(4);
    EXPECT_EQ(results.size(), 1u);
}

TEST_F(AdvertViewTest, WithoutAViewOrWhileOneShowsTheAdvertIsRefusedAtOnce) {
    // Start has not run, so the refusal must arrive inside the call, without a frame passing.
    AdvertView::Present("skip_button", Record());
    EXPECT_EQ(results, std::vector<bool>{false}) << "no scene has an advert view";

    Start();
    AdvertView::Present("skip_button", Record());
    AdvertView::Present("magnet_button", Record());
    EXPECT_EQ(results, std::vector<bool>{false}) << "the second is refused, the first plays on";
    // Slightly more than 5 s, so the first advert ends surely within the wait. Its true follows
    // the false of the refused one.
    RunSeconds(5.1f);
    EXPECT_EQ(results, (std::vector<bool>{false, true}));
}

TEST_F(AdvertViewTest, TheAdvertManagerPresentsThroughTheView) {
    Start();
    Ads().SetPresenter(&AdvertView::Present);
    int closed = 0;
    // The two callbacks are separate: one receives the outcome, the other only counts the closing,
    // and each must run once.
    Ads().ShowRewardedAd("claim_ab_bar", Record(), [&] { ++closed; });
    EXPECT_TRUE(results.empty());
    RunSeconds(5.1f);
    EXPECT_EQ(results, std::vector<bool>{true});
    EXPECT_EQ(closed, 1);
}

// A scene change while the advert shows ends it without a reward and does not leave the game paused.
TEST_F(AdvertViewTest, AnAdvertWhoseViewIsDestroyedEndsUnrewarded) {
    Start();
    AdvertView::Present("skip_button", Record());
    world.Destroy(Find("Canvas/Advert"));
    Run(1);
    EXPECT_EQ(results, std::vector<bool>{false});
    EXPECT_EQ(TimeScale(), 0.75f);
    // With the view gone, a new request is refused at once, which adds the second false without
    // another frame.
    AdvertView::Present("skip_button", Record());
    EXPECT_EQ(results, (std::vector<bool>{false, false}));
}

}  // namespace
