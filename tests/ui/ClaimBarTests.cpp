// ClaimBarTests.cpp -- the multiplier bar: the zones by needle angle, the swing's timeline and the
// speed factor that every x5 shortens for the bars after it.
#include <cmath>

#include "ViewTestSupport.h"
#include "engine/ui/RectTransform.h"
#include "ui/ClaimBar.h"

namespace {

using Game::UI::Models::ClaimBar;

constexpr const char* BarLayout = R"([
  { "name": "Canvas", "components": [ { "type": "Canvas" }, { "type": "GameView" } ], "children": [
    { "name": "Bar", "components": [ { "type": "RectTransform", "sizeDelta": [840, 110] },
        { "type": "ClaimBar", "_arrow": "@Canvas/Bar/Arrow", "_pointer": "@Canvas/Bar/Pointer", "_pointerRange": 420 } ],
      "children": [ { "name": "Arrow", "components": [ { "type": "RectTransform" } ] },
                    { "name": "Pointer", "components": [ { "type": "RectTransform" }, { "type": "Image" } ] } ] } ] } ])";

class ClaimBarTest : public Testing::ViewSceneTest {
protected:
    void SetUp() override {
        ViewSceneTest::SetUp();
        ClaimBar::ResetSpeedMultiply();
        ASSERT_TRUE(Load(BarLayout));
        bar = Get<ClaimBar>("Canvas/Bar");
        arrow = Find("Canvas/Bar/Arrow");
    }
    void TearDown() override {
        ClaimBar::ResetSpeedMultiply();
        ViewSceneTest::TearDown();
    }
    /// The needle's signed angle in degrees.
    float Angle() const {
        const float z = arrow->LocalEulerAngles().z;
        return z > 180 ? z - 360 : z;
    }
    void PointAt(float degrees) { arrow->SetLocalEulerAngles({0, 0, degrees}); }

    ClaimBar* bar = nullptr;
    Engine::Node* arrow = nullptr;
};

TEST(ClaimBarZones, MultiplierByNeedleAngle) {
    const std::pair<float, int> cases[] = {{45, 2},  {0, 5},    {12, 4},  {311, 2}, {-49, 2}, {11.9f, 5},
                                           {26.9f, 4}, {27, 3},  {39.9f, 3}, {40, 2}, {348, 4}, {349, 5},
                                           {90, 2},  {270, 2},  {-12, 4}, {360, 5}};
    for (const auto& [angle, multiplier] : cases) {
        EXPECT_EQ(ClaimBar::MultiplierForAngle(angle), multiplier) << angle;
    }
}

// The first turn to -50 is not evaluated; the swing after it is, every frame.
TEST_F(ClaimBarTest, NeedleTurnsLeftThenSwingsAndIsEvaluatedOnlyWhileSwinging) {
    bar->StartBar();
    RunSeconds(0.25f);
    EXPECT_NEAR(Angle(), -25, 0.5f);
    EXPECT_EQ(bar->Value(), 2) << "not evaluated during the first turn";
    RunSeconds(0.25f);
    EXPECT_NEAR(Angle(), -50, 0.01f);
    RunSeconds(0.5f);
    EXPECT_NEAR(Angle(), 0, 1.0f);
    EXPECT_EQ(bar->Value(), 5);
    RunSeconds(0.5f);
    EXPECT_NEAR(Angle(), 50, 0.5f);
    RunSeconds(1.0f);
    EXPECT_NEAR(Angle(), -50, 0.5f) << "and back: yoyo";
    // The pointer shows where the needle points, x5 in the middle.
    RunSeconds(0.5f);
    EXPECT_NEAR(Find("Canvas/Bar/Pointer")->GetComponent<Engine::UI::RectTransform>()->AnchoredPosition().x,
                -Angle() / 50 * 420, 9);
}

TEST_F(ClaimBarTest, GetValueStopsTheNeedle) {
    bar->StartBar();
    RunSeconds(0.8f);
    PointAt(45);
    EXPECT_EQ(bar->GetValue(), 2);
    RunSeconds(0.5f);
    EXPECT_NEAR(Angle(), 45, 0.01f) << "stopped where it was taken";
    EXPECT_EQ(bar->Value(), 2);
}

// Every x5 in a row makes the next bar swing faster; anything else puts it back.
TEST_F(ClaimBarTest, SpeedFactorShrinksWithEachJackpotAndResets) {
    const float expected[] = {0.8f, 0.64f, 0.512f};
    for (const float factor : expected) {
        PointAt(0);
        EXPECT_EQ(bar->GetValue(), 5);
        EXPECT_NEAR(ClaimBar::SpeedMultiply(), factor, 1e-5f);
    }

    // The next bar: its first turn takes 0.5 · factor, each leg 1 · factor.
    PointAt(0);
    bar->StartBar();
    const float first = 0.5f * 0.512f;
    const float leg = 0.512f;
    RunSeconds(first - 0.02f);
    EXPECT_GT(Angle(), -50.0f + 0.5f);
    RunSeconds(0.03f);
    EXPECT_NEAR(Angle(), -50, 0.01f);
    RunSeconds(leg / 2);
    EXPECT_NEAR(Angle(), 0, 3.0f);

    PointAt(30);
    EXPECT_EQ(bar->GetValue(), 3);
    EXPECT_EQ(ClaimBar::SpeedMultiply(), 1);
}

}  // namespace
