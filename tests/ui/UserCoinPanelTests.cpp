// UserCoinPanelTests.cpp -- the coin counter: the stored amount at once, the count to each change,
// a change during a count, the panel following the text, and a counter destroyed mid-count.
#include <string>
#include <vector>

#include "ViewTestSupport.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/UserCoinPanel.h"

namespace {

using Game::UI::Models::UserCoinPanel;

// A 30-unit padding each side of the amount; the headless font advances 20 units per digit at size 40.
constexpr const char* CoinLayout = R"([
  { "name": "Canvas", "components": [ { "type": "Canvas" }, { "type": "GameView" } ],
    "children": [
      { "name": "CoinPanel", "components": [
          { "type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1], "sizeDelta": [10, 90] },
          { "type": "Image" }, { "type": "HorizontalLayoutGroup", "paddingLeft": 30, "paddingRight": 30, "childControlWidth": true },
          { "type": "ContentSizeFitter", "horizontalFit": "PreferredSize" },
          { "type": "UserCoinPanel", "_moneyText": "@Canvas/CoinPanel/Amount", "_panel": "@Canvas/CoinPanel" } ],
        "children": [ { "name": "Amount", "components": [ { "type": "RectTransform" },
                                                          { "type": "Text", "fontSize": 40 } ] } ] },
      { "name": "Dimmer", "components": [ { "type": "Image", "raycastTarget": false }, { "type": "Dimmer" } ] } ] } ])";

class UserCoinPanelTest : public Testing::ViewSceneTest {
protected:
    /// Loads the layout with `stored` coins and runs the first frame.
    void Start(int stored) {
        ASSERT_TRUE(Load(CoinLayout));
        userData->UserData().Money = stored;
        Run(1);
    }
    int Shown() { return std::stoi(Get<Engine::UI::Text>("Canvas/CoinPanel/Amount")->GetText()); }
    float PanelWidth() { return Get<Engine::UI::RectTransform>("Canvas/CoinPanel")->Size().x; }
};

TEST_F(UserCoinPanelTest, ShowsTheStoredAmountAtOnceAndFitsThePanelToIt) {
    Start(40);
    EXPECT_EQ(Shown(), 40);
    EXPECT_FLOAT_EQ(PanelWidth(), 30 + 2 * 20 + 30);
}

// 100 more, then 200 more half a second later: the count restarts from what is shown, never goes
// back, and lands on the final amount 1.5 s after the second change.
TEST_F(UserCoinPanelTest, ASecondChangeMidCountEndsOnTheLatestAmountWithoutJumpingBack) {
    Start(40);
    userData->SetMoney(140);
    std::vector<int> shown;
    for (int i = 0; i < 30; ++i) {
        Run(1);
        shown.push_back(Shown());
    }
    EXPECT_GT(shown.back(), 40);
    EXPECT_LT(shown.back(), 140) << "still counting at 0.5 s";
    const int beforeSecond = shown.back();

    userData->SetMoney(340);
    int reachedAt = -1;
    for (int i = 1; i <= 120; ++i) {
        Run(1);
        shown.push_back(Shown());
        if (reachedAt < 0 && Shown() == 340) reachedAt = i;
    }
    for (size_t i = 1; i < shown.size(); ++i) {
        ASSERT_GE(shown[i], shown[i - 1]) << "frame " << i;
        ASSERT_LE(shown[i], 340) << "frame " << i;
    }
    EXPECT_LE(shown[30] - beforeSecond, 10) << "the second count starts from the amount on screen";
    EXPECT_EQ(Shown(), 340);
    EXPECT_EQ(Get<UserCoinPanel>("Canvas/CoinPanel")->CurrentMoney(), 340);
    EXPECT_GE(reachedAt, 80) << "counts for the whole 1.5 s";
    EXPECT_LE(reachedAt, 91);
    EXPECT_FLOAT_EQ(PanelWidth(), 30 + 3 * 20 + 30);
}

TEST_F(UserCoinPanelTest, ADestroyedCounterNoLongerListens) {
    Start(40);
    const size_t listeners = userData->OnUserMoneyChanged.Count();
    userData->SetMoney(500);
    Run(20);
    world.Destroy(Find("Canvas/CoinPanel"));
    Run(1);
    EXPECT_EQ(userData->OnUserMoneyChanged.Count(), listeners - 1);
    userData->SetMoney(900);
    Run(120);
}

TEST(CoinCount, RoundsHalvesToEven) {
    struct Case {
        float Value;
        int Rounded;
    };
    const Case cases[] = {{0.5f, 0},   {1.5f, 2},    {2.5f, 2},   {2.49f, 2},  {2.51f, 3},
                          {99.5f, 100}, {100.5f, 100}, {-0.5f, 0}, {-1.5f, -2}, {-2.6f, -3}, {7, 7},
                          // The largest count a save holds is 2^31 - 1, which a float rounds up to 2^31.
                          {2147483647.0f, 2147483647}, {3e9f, 2147483647}, {-3e9f, -2147483647 - 1}};
    for (const Case c : cases) EXPECT_EQ(UserCoinPanel::RoundHalfToEven(c.Value), c.Rounded) << c.Value;
}

}  // namespace
