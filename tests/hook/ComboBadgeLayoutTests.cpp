// ComboBadgeLayoutTests.cpp -- the shipped combo badge in a real session: outlined behind its label in a
// dark ink, big on screen, and clear of the wave row at its full size.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/Automation.h"
#include "app/Session.h"
#include "engine/log/Log.h"
#include "engine/render/Camera.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "hook/ComboUI.h"
#include "support/AutomatedSession.h"
#include "support/ShippedSession.h"

namespace {

// Runs the game on its shipped data and drives it with automation commands, so the layout measured
// is the one a player gets. The raw pointers are borrowed from the session that game owns.
class ComboBadgeLayoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The fresh folder keeps anything saved by an earlier run from changing what this session
        // shows.
        App::Options options = Testing::ShippedDataOptions(Testing::FreshTestFolder("grapnel-combo-badge"), 5, 3);
        options.Automation = true;
        options.AbOverrides = {{"ui_v0", 1}};
        game = std::make_unique<Testing::AutomatedSession>(options);
        ASSERT_TRUE(game->Ready());
        session = &game->Session();
        automation = &game->Automation();
        // Two frames run before the badge is looked up, so the scene is already live when the
        // pointer is taken.
        automation->Handle(R"({"cmd":"step","frames":2})");
        combo = session->World().FindObjectOfType<Game::UI::Models::ComboUI>(true);
        ASSERT_NE(combo, nullptr);
    }
    // Destroys the session, after which session, automation and combo must not be used.
    void TearDown() override { game.reset(); }
    Engine::Node* Find(const std::string& path) const { return session->World().ActiveScene().Find(path); }

    std::unique_ptr<Testing::AutomatedSession> game;
    App::Session* session = nullptr;
    App::Automation* automation = nullptr;
    Game::UI::Models::ComboUI* combo = nullptr;
};

TEST_F(ComboBadgeLayoutTest, TheBadgeIsOutlinedInInkBehindItsLabelBigAndClearOfTheWaveRow) {
    // Ends a combo of three directly, with no hook, deaths or half-second count needed.
    combo->EndCombo(3);
    automation->Handle(R"({"cmd":"wait","seconds":0.4})");  // popped, holding at full size
    Engine::Node* badge = Find("Canvas/Hud/Combo/Badge");
    Engine::Node* label = Find("Canvas/Hud/Combo/Badge/Label");
    ASSERT_TRUE(badge && label);
    // Everything below measures screen size, which means nothing halfway through the pop, so the
    // full scale is a precondition.
    ASSERT_FLOAT_EQ(badge->LocalScale().x, Game::UI::Models::ComboUI::BadgeScale);

    std::vector<Engine::UI::Text*> texts;
    // The texts arrive in hierarchy order, which is also the drawing order: the last one lies on
    // top, so that one must be the label.
    badge->GetComponentsInChildren<Engine::UI::Text>(texts, true);
    ASSERT_GE(texts.size(), 5u) << "a label with an outline around it";
    EXPECT_EQ(texts.back(), label->GetComponent<Engine::UI::Text>()) << "the outline is drawn first, behind";
    // Colours start at a combo of two, so a combo of three takes index 1.
    const Engine::Color comboColour = combo->ComboColors()[1];
    for (const Engine::UI::Text* text : texts) {
        SCOPED_TRACE(text->GetNode().Name());
        EXPECT_EQ(text->GetText(), "x3");
        const Engine::Color colour = text->GetColor();
        if (text == texts.back()) {
            EXPECT_EQ(colour, comboColour);
        } else {
            // A weighted brightness in which green counts most: white gives 1, pure red 0.3 and
            // pure blue 0.11, so the limit of 0.2 asks for a dark colour and not just a different
            // one.
            EXPECT_LT(0.3f * colour.r + 0.59f * colour.g + 0.11f * colour.b, 0.2f) << "a dark ink";
        }
    }

    const Engine::UI::Rectangle shown = label->GetComponent<Engine::UI::RectTransform>()->ScreenRect();
    const Engine::UI::Rectangle row = Find("Canvas/Hud/WaveRow")->GetComponent<Engine::UI::RectTransform>()->ScreenRect();
    const auto width = static_cast<float>(Engine::Camera::ScreenWidth());
    const auto height = static_cast<float>(Engine::Camera::ScreenHeight());
    EXPECT_GE(shown.height, 0.1f * height) << "big: a tenth of the screen's height";
    EXPECT_GE(shown.x, 0);
    EXPECT_LE(shown.x + shown.width, width) << "on screen";
    // Screen y grows upwards, so this compares the label's top edge with the row's bottom edge.
    EXPECT_LE(shown.y + shown.height, row.y) << "below the wave row";
}

}  // namespace
