// CoinFlightTests.cpp -- a success screen's payout: the counter outlives the screen and counts to the end,
// and the coins fly from the earning panel onto the counter's coin, one after another.
#include <vector>

#include "ScreenTestSupport.h"
#include "engine/ui/RectTransform.h"
#include "startup/BNUtils.h"
#include "ui/CoinFlight.h"
#include "ui/LevelSuccessView.h"
#include "ui/UserCoinPanel.h"

namespace {

using Game::UI::Models::CoinFlight;
using Game::UI::Models::UserCoinPanel;
using Game::UI::ViewType;
using Game::UI::Views::LevelSuccessView;

// The earning panel's coin in the middle of the screen, the counter in the top right corner.
constexpr const char* PayoutLayout = R"([
  { "name": "Canvas", "components": [ { "type": "Canvas" },
      { "type": "GameView", "_allViews": ["@Canvas/Success"] } ],
    "children": [
      { "name": "Success", "components": [
          { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] },
          { "type": "LevelSuccessView", "ViewType": "LevelSuccess", "_noThanksButton": "@Canvas/Success/NoThanks",
            "_earningPanel": "@Canvas/Success/Earning", "_coinFlight": "@Canvas/Flight" } ],
        "children": [
          { "name": "Earning", "components": [ { "type": "RectTransform", "anchoredPosition": [0, 300],
              "sizeDelta": [500, 150] }, { "type": "Image" } ],
            "children": [ { "name": "Coin", "components": [ { "type": "RectTransform", "anchoredPosition": [-150, 0],
                "sizeDelta": [90, 90] }, { "type": "Image", "icon": "Coin" } ] } ] },
          { "name": "NoThanks", "components": [ { "type": "RectTransform", "anchoredPosition": [0, -600],
              "sizeDelta": [400, 100] }, { "type": "Image" }, { "type": "Button" } ] } ] },
      { "name": "CoinPanel", "active": false, "components": [
          { "type": "RectTransform", "anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1],
            "anchoredPosition": [-40, -60], "sizeDelta": [240, 100] },
          { "type": "UserCoinPanel", "_moneyText": "@Canvas/CoinPanel/Amount", "_coinIcon": "@Canvas/CoinPanel/Coin" } ],
        "children": [
          { "name": "Coin", "components": [ { "type": "RectTransform", "anchorMin": [0, 0.5], "anchorMax": [0, 0.5],
              "anchoredPosition": [50, 0], "sizeDelta": [64, 64] }, { "type": "Image", "icon": "Coin" } ] },
          { "name": "Amount", "components": [ { "type": "RectTransform" }, { "type": "Text" } ] } ] },
      { "name": "Dimmer", "components": [ { "type": "RectTransform" }, { "type": "Image" }, { "type": "Dimmer" } ] },
      { "name": "Flight", "components": [
          { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] },
          { "type": "CoinFlight", "_coins": ["@Canvas/Flight/Coin_0", "@Canvas/Flight/Coin_1", "@Canvas/Flight/Coin_2"],
            "_source": "@Canvas/Success/Earning/Coin" } ],
        "children": [
          { "name": "Coin_0", "active": false, "components": [ { "type": "RectTransform", "anchorMin": [0, 0],
              "anchorMax": [0, 0], "sizeDelta": [76, 76] }, { "type": "Image", "icon": "Coin" } ] },
          { "name": "Coin_1", "active": false, "components": [ { "type": "RectTransform", "anchorMin": [0, 0],
              "anchorMax": [0, 0], "sizeDelta": [76, 76] }, { "type": "Image", "icon": "Coin" } ] },
          { "name": "Coin_2", "active": false, "components": [ { "type": "RectTransform", "anchorMin": [0, 0],
              "anchorMax": [0, 0], "sizeDelta": [76, 76] }, { "type": "Image", "icon": "Coin" } ] } ] } ] } ])";

// The counter moves through three parents during a test: the canvas, the success screen and the
// flight layer. Paths to it therefore hold only for one phase, while the component pointer is kept
// throughout.
class CoinFlightTest : public Testing::ScreenSceneTest {
protected:
    /// The level manager's opening of the success screen, then a wait until no-thanks works.
    void OpenAndWait() {
        // The level is set before the scene loads, so everything that starts up with the scene
        // already sees it.
        Helpers::BNUtils::SetLevelId(4);
        ASSERT_TRUE(Load(PayoutLayout));
        // Fetched before the screen opens, while the counter still sits directly under the canvas.
        // After the opening this path no longer leads to it.
        counter = Find("Canvas/CoinPanel")->GetComponent<UserCoinPanel>();
        gameView->Initialize();
        screen = gameView->GetView<LevelSuccessView>(ViewType::LevelSuccess);
        // Ends the helper before the null pointer would be used below.
        ASSERT_NE(screen, nullptr);
        Run(1);
        screen->Open(0, 1, nullptr);
        RunSeconds(4);
    }
    // The coins, the earning panel and the counter have different parents and anchors, so their
    // positions are comparable only as centres in screen space.
    Engine::Vector2 Centre(const std::string& path) {
        return Find(path)->GetComponent<Engine::UI::RectTransform>()->ScreenRect().Center();
    }
    // The straight distance between two points, in the same screen units as Centre.
    static float Gap(Engine::Vector2 a, Engine::Vector2 b) { return (a - b).Magnitude(); }

    LevelSuccessView* screen = nullptr;
    UserCoinPanel* counter = nullptr;
};

TEST_F(CoinFlightTest, APayoutLiftsTheCounterOutOfTheScreenWhereItCountsToTheEnd) {
    OpenAndWait();
    ASSERT_NE(Find("Canvas/Success/CoinPanel"), nullptr) << "the screen shows the counter";
    // Must be measured before the click, which moves the counter to another parent and makes this
    // path invalid.
    const Engine::Vector2 shownAt = Centre("Canvas/Success/CoinPanel");
    // Read before the payout, so the expected end is this amount plus LevelReward.
    const int before = Money();

    ASSERT_TRUE(Click("Canvas/Success/NoThanks"));
    // The lift happens during the click itself; no frame runs between the two lines.
    ASSERT_NE(Find("Canvas/Flight/CoinPanel"), nullptr) << "lifted into the flight layer";
    EXPECT_LT(Gap(Centre("Canvas/Flight/CoinPanel"), shownAt), 0.01f) << "at the same place on screen";
    // Long enough for the screen to disappear but shorter than the count, so the amount lies
    // strictly between the old and the new total.
    RunSeconds(0.3f);
    EXPECT_FALSE(Active("Canvas/Success")) << "the screen has gone";
    EXPECT_TRUE(Active("Canvas/Flight/CoinPanel")) << "the counter has not";
    EXPECT_GT(counter->CurrentMoney(), before);
    EXPECT_LT(counter->CurrentMoney(), before + LevelSuccessView::LevelReward) << "still counting";
    // The count had already begun at the check above, so one more full CountDuration is certain to
    // reach its end.
    RunSeconds(UserCoinPanel::CountDuration);
    EXPECT_EQ(counter->CurrentMoney(), before + LevelSuccessView::LevelReward);
    // Reaching the total does not hide the counter.
    EXPECT_TRUE(Active("Canvas/Flight/CoinPanel"));
}

// The test steps frame by frame, notes when each coin first appears and how far the counter
// swells, and looks at the landing places only after the last flight.
TEST_F(CoinFlightTest, CoinsLeaveTheEarningPanelOneAfterAnotherAndLandOnTheCountersCoin) {
    OpenAndWait();
    // Taken while the screen is still open, since the payout closes it.
    const Engine::Vector2 source = Centre("Canvas/Success/Earning/Coin");
    ASSERT_TRUE(Click("Canvas/Success/NoThanks"));
    // Taken after the click, because only then is the counter's coin found under the flight layer,
    // the place the coins aim for.
    const Engine::Vector2 target = Centre("Canvas/Flight/CoinPanel/Coin");
    const char* coins[] = {"Canvas/Flight/Coin_0", "Canvas/Flight/Coin_1", "Canvas/Flight/Coin_2"};
    // ScatterRadius is in layout units while Centre gives screen units; this factor converts
    // between them.
    const float scale = Find("Canvas/Flight")->GetComponent<Engine::UI::RectTransform>()->ScreenScale().x;
    // A frame into its flight a coin is still within its scatter of the source.
    const float nearSource = (CoinFlight::ScatterRadius + 3) * scale;
    // -1 marks a coin that has not left yet; otherwise the entry is the frame in which it was
    // first seen active.
    std::vector<int> departures(3, -1);
    // Starts at the counter's resting scale, so only a real enlargement raises it.
    float largestBounce = 1;
    // The third coin leaves two staggers after the first and then needs one FlightDuration. A
    // third stagger and 10 frames are added as slack, so all landings fall inside the loop.
    const int frames = static_cast<int>((CoinFlight::FlightDuration + 3 * CoinFlight::Stagger) * 60) + 10;
    for (int frame = 0; frame < frames; ++frame) {
        Run(1);
        for (int i = 0; i < 3; ++i) {
            // Skips coins already noted and coins still waiting, so the distance to the source is
            // checked once per coin, in its first visible frame.
            if (departures[static_cast<size_t>(i)] >= 0 || !Active(coins[i])) continue;
            departures[static_cast<size_t>(i)] = frame;
            EXPECT_LT(Gap(Centre(coins[i]), source), nearSource) << coins[i] << " leaves from the earning panel";
        }
        // Sampled every frame because a bounce is brief and would be over by the end of the loop.
        largestBounce = std::max(largestBounce, Scale("Canvas/Flight/CoinPanel"));
    }
    // Together with the two comparisons below this proves that all three left: a coin still at -1
    // could not be greater than a departure of 0 or more.
    ASSERT_GE(departures[0], 0);
    EXPECT_LT(departures[0], departures[1]);
    EXPECT_LT(departures[1], departures[2]);
    // Three departures have two gaps between them. Each is seen only on a whole frame, hence the
    // tolerance of two frames.
    EXPECT_NEAR((departures[2] - departures[0]) / 60.0f, 2 * CoinFlight::Stagger, 2.0f / 60);
    for (const char* coin : coins) {
        EXPECT_FALSE(Active(coin)) << coin << " is put away on landing";
        // An inactive coin keeps its last position, so the landing place can still be measured
        // after it is put away.
        EXPECT_LT(Gap(Centre(coin), target), 1) << coin << " landed on the counter's coin";
    }
    EXPECT_GT(largestBounce, 1.1f) << "each landing bounces the counter";
    // Gives the last landing's bounce its full time to settle before the scale must be exactly 1
    // again.
    RunSeconds(CoinFlight::BounceDuration);
    EXPECT_FLOAT_EQ(Scale("Canvas/Flight/CoinPanel"), 1);
}

}  // namespace
