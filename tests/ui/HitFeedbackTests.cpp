// HitFeedbackTests.cpp -- being hit shows on the shipped in-game display: the health bar drops with a
// trail behind it, the red frame flashes and rests by the player's state, and only the display of the
// player's interface group answers.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/Session.h"
#include "engine/log/Log.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "hook/PlayerController.h"
#include "levels/LevelManager.h"
#include "startup/ConstValues.h"
#include "support/ShippedSession.h"
#include "ui/HealthBar.h"
#include "ui/HitVignette.h"

namespace {

using Game::UI::Models::HealthBar;
using Game::UI::Models::HitVignette;

// The fixed step of each simulated frame; every wait in these tests is a whole number of them.
constexpr float Frame = 1.0f / 60;

// The parameter is the interface group, 1 or 2. Each test runs a whole session on the shipped
// data, hits the player through the controller and reads the display of that group, with the other
// display as the control.
class HitFeedbackTest : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        Engine::Log::SetEcho(false);
        folder = Testing::FreshTestFolder("grapnel-hit-feedback");
        App::Options options = Testing::ShippedDataOptions(folder, 1, 2);
        // Has to be among the options before Start, which takes them when the session is created.
        options.AbOverrides.emplace_back(Game::ConstValues::UIAb, GetParam());
        std::string error;
        session = App::Session::Start(options, error);
        ASSERT_TRUE(session) << error;
        Seconds(0.1f);
        auto* manager = Scene().FindComponent<Game::Managers::LevelManager>(true);
        player = Scene().FindComponent<Game::Controllers::PlayerController>(true);
        // A fatal failure in SetUp keeps the test body from running, so the tests may use player
        // without a check of their own.
        ASSERT_TRUE(manager && manager->CurrentLevel && player);
        manager->StartLevel();
        Seconds(0.1f);
    }
    void TearDown() override {
        // The session goes first, because it was started on the folder that is deleted next.
        session.reset();
        std::filesystem::remove_all(folder);
        Engine::Log::SetEcho(true);
    }

    Engine::Scene& Scene() { return session->World().ActiveScene(); }
    void Seconds(float seconds) {
        // Adding 0.5 rounds to the nearest frame: 0.1 seconds is 6 frames, even if the division
        // comes out a little under 6.
        for (int i = 0; i < static_cast<int>(seconds / Frame + 0.5f); ++i) session->World().Frame(Frame);
    }
    /// The display of the test's group and the other one.
    std::string Shown() const { return GetParam() == 1 ? "InGame" : "InGame_AB"; }
    std::string Other() const { return GetParam() == 1 ? "InGame_AB" : "InGame"; }
    // The paths differ only by the view's name, so both displays must keep the same names for
    // their children.
    HealthBar& Bar(const std::string& view) {
        return *Scene().Find("Canvas/" + view + "/HealthBar")->GetComponent<HealthBar>();
    }
    HitVignette& Vignette(const std::string& view) {
        return *Scene().Find("Canvas/" + view + "/HitVignette")->GetComponent<HitVignette>();
    }
    float Trail(const std::string& view) {
        return Scene().Find("Canvas/" + view + "/HealthBar/Trail")->GetComponent<Engine::UI::Image>()->FillAmount();
    }
    std::string Value(const std::string& view) {
        return Scene().Find("Canvas/" + view + "/HealthBar/Value")->GetComponent<Engine::UI::Text>()->PlainText();
    }

    std::filesystem::path folder;
    std::unique_ptr<App::Session> session;
    Game::Controllers::PlayerController* player = nullptr;
};

TEST_P(HitFeedbackTest, AHitDropsTheBarAtOnceLetsTheTrailFollowAndFlashesTheFrame) {
    ASSERT_TRUE(Scene().Find("Canvas/" + Shown())->ActiveInHierarchy()) << "the wave opened the display";
    EXPECT_FLOAT_EQ(Bar(Shown()).Share(), 1);
    EXPECT_EQ(Value(Shown()), "100");
    EXPECT_FLOAT_EQ(Vignette(Shown()).Alpha(), 0) << "no red before a hit";

    // Kill takes an amount of damage and need not be fatal: 20 off 100 leaves a share of 0.8.
    player->Kill(20);
    session->World().Frame(Frame);
    EXPECT_FLOAT_EQ(Bar(Shown()).Share(), 0.8f);
    EXPECT_EQ(Value(Shown()), "80");
    EXPECT_FLOAT_EQ(Trail(Shown()), 1) << "the trail keeps what was lost in view";
    EXPECT_GT(Vignette(Shown()).Alpha(), 0.8f) << "the frame flashes with the hit";
    EXPECT_FLOAT_EQ(Bar(Other()).Share(), 1) << "the other group's display stays as it was";
    EXPECT_FLOAT_EQ(Vignette(Other()).Alpha(), 0);

    // Stops just short of the delay, when the trail must not have moved yet.
    Seconds(HealthBar::TrailDelay - 0.05f);
    EXPECT_FLOAT_EQ(Trail(Shown()), 1);
    // A second hit while the trail waits: the trail still starts from the first hit's loss.
    player->Kill(20);
    // Covers the full delay and the full slide counted from the second hit, so the trail has
    // arrived whether or not that hit began the wait anew.
    Seconds(HealthBar::TrailDelay + HealthBar::TrailDuration + 0.05f);
    EXPECT_FLOAT_EQ(Bar(Shown()).Share(), 0.6f);
    EXPECT_NEAR(Trail(Shown()), 0.6f, 1e-4f) << "the trail has caught up";
    EXPECT_FLOAT_EQ(Vignette(Shown()).Alpha(), 0) << "a healthy player's frame fades away";
}

TEST_P(HitFeedbackTest, TheFrameStaysRedWhileHealthIsLowOrThePlayerDeadAndLiftsOnRevive) {
    // The expected levels are asked of the vignette itself, so tuning them does not break the
    // test. The share 0.2 matches the 20 health left after the hit of 80.
    const float low = Vignette(Shown()).RestAlpha(0.2f, false);
    const float dead = Vignette(Shown()).RestAlpha(0, true);
    // With 0 below low and low below dead, the comparisons further down can tell the three states
    // apart.
    ASSERT_GT(low, 0);
    ASSERT_GT(dead, low);

    player->Kill(80);
    // Gives the flash time to fade, so what is left is the resting level.
    Seconds(1);
    EXPECT_FLOAT_EQ(Vignette(Shown()).Alpha(), low) << "one hit from death";
    EXPECT_EQ(Value(Shown()), "20");

    // More damage than the 20 left: the share must stop at 0 and not go below it.
    player->Kill(50);
    Seconds(1);
    ASSERT_TRUE(player->IsDead);
    EXPECT_FLOAT_EQ(Vignette(Shown()).Alpha(), dead);
    EXPECT_FLOAT_EQ(Bar(Shown()).Share(), 0);

    player->Revive();
    Seconds(1);
    EXPECT_FLOAT_EQ(Vignette(Shown()).Alpha(), 0);
    EXPECT_FLOAT_EQ(Bar(Shown()).Share(), 1);
    EXPECT_EQ(Value(Shown()), "100");
}

// Runs every test once per group and ends its name in Group1 or Group2.
INSTANTIATE_TEST_SUITE_P(Groups, HitFeedbackTest, ::testing::Values(1, 2),
                         [](const ::testing::TestParamInfo<int>& info) { return "Group" + std::to_string(info.param); });

}  // namespace
