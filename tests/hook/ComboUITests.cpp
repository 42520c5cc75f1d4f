// ComboUITests.cpp -- the combo badge: the half-second count after a hook or a throw, the badge's size,
// colour and timeline, overlapping counts, and a badge that dies before its count ends.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/log/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneLoader.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIComponents.h"
#include "hook/ComboUI.h"
#include "hook/InGameDisplayComponents.h"
#include "obstacles/ObstacleFixture.h"

namespace {

using Game::UI::Models::ComboUI;

// The "@" references name nodes by their path below the combo's own node. Label stands before
// Outline, so a search for the first Text in the badge finds the label. The badge starts inactive,
// which lets a test tell "never shown" from "shown and shrunk away".
constexpr const char* BadgeJson = R"({ "name": "Combo", "components": [
    { "type": "ComboUI", "_comboImage": "@Badge", "_comboText": "@Badge/Label",
      "_comboColors": ["#FF0000", "#00FF00", "#0000FF", "#FFFF00"] } ],
  "children": [ { "name": "Badge", "active": false,
    "components": [ { "type": "RectTransform" }, { "type": "Image", "color": "#FFFFFF" } ],
    "children": [ { "name": "Label", "components": [ { "type": "RectTransform" }, { "type": "Text" } ] },
                  { "name": "Outline", "components": [ { "type": "RectTransform" },
                                                      { "type": "Text", "color": "#101010" } ] } ] } ] })";

/// One wave with `Enemies` must-die obstacles (and the fixture's anchor) and a badge built from data.
class ComboTest : public Testing::ObstacleFixture {
protected:
    // Has to cover the hungriest test: the colour cases kill 1 + 2 + 3 + 5 + 6 + 8 = 25.
    static constexpr int Enemies = 30;

    ComboTest() : _resources(std::filesystem::temp_directory_path()), _loader(_registry, _resources) {
        // The component types must be registered before the JSON is built, because the loader
        // finds them by name.
        Engine::UI::RegisterUIComponents(_registry);
        Game::Hook::RegisterInGameDisplayComponents(_registry);
        Engine::Log::Clear();
        for (int i = 0; i < Enemies; ++i)
            enemies.push_back(AddObstacle("Enemy_" + std::to_string(i), {static_cast<float>(i) * 3, 0, 20}));
        std::string error;
        std::unique_ptr<Engine::Node> node = _loader.BuildNodeFromJson(nlohmann::json::parse(BadgeJson), "inline", error);
        EXPECT_TRUE(node) << error;
        combo = world.ActiveScene().AdoptRoot(std::move(node))->GetComponent<ComboUI>();
        // Hands over the level manager, through which the combo learns how many enemies are alive.
        combo->Installer(levelManager);
        badge = world.ActiveScene().Find("Combo/Badge");
    }

    // Takes the next enemies not yet killed, so repeated calls never hit the same one twice. A
    // test may kill at most Enemies in total, as the index is not checked.
    void Kill(int count) {
        for (int i = 0; i < count; ++i) enemies[static_cast<size_t>(_killed++)]->Dead();
    }
    // The search includes inactive nodes, since the badge is off until its first combo.
    std::string BadgeText() const { return badge->GetComponentInChildren<Engine::UI::Text>(true)->GetText(); }
    Engine::Color BadgeColor() const { return badge->GetComponent<Engine::UI::Image>()->GetColor(); }
    Engine::Color TextColor() const { return badge->GetComponentInChildren<Engine::UI::Text>(true)->GetColor(); }
    static std::vector<std::string> ComboLines() {
        std::vector<std::string> lines;
        // Keeps the lines that begin with the combo's prefix, as rfind from position 0 can match
        // only at the start. The log is shared by the whole process, so the constructor clears it.
        for (const std::string& line : Engine::Log::Recent(Engine::Log::RingCapacity))
            if (line.rfind("ComboUI => ", 0) == 0) lines.push_back(line);
        return lines;
    }

    std::vector<Game::Obstacles::ObstacleBase*> enemies;
    ComboUI* combo = nullptr;
    Engine::Node* badge = nullptr;

private:
    int _killed = 0;
    Engine::ComponentRegistry _registry;
    Engine::Resources _resources;
    // Declared last because it is built from the registry and the resources, and members are
    // initialised in the order of their declaration.
    Engine::SceneLoader _loader;
};

TEST_F(ComboTest, DeathsWithinHalfASecondSetTheBadgeAndItsColour) {
    struct Case {
        int Deaths;
        const char* Text;  // nullptr: no badge
        // Index into the palette; the -1 of the case without a badge is never read, as the loop
        // moves on before using it.
        int Colour;
    };
    // In this order: the single death comes first, while no badge has been shown yet.
    const Case cases[] = {{1, nullptr, -1}, {2, "x2", 0}, {3, "x3", 1}, {5, "x5", 3}, {6, "x6", 3}, {8, "x8", 3}};
    const Engine::Color palette[] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 0, 1}};
    int alive = Enemies + 1;  // the anchor holds the wave open
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Deaths);
        Engine::Log::Clear();
        combo->StartCombo();
        // Spread over the window: every death before its end counts.
        for (int i = 0; i < c.Deaths; ++i) {
            // Three frames are 0.05 s, so even eight deaths end at 0.4 s, inside the half-second
            // window.
            Frames(3);
            Kill(1);
        }
        // Waits a whole window after the last death, so the count has ended however many deaths
        // were spread before it.
        Seconds(ComboUI::CountWindow);
        // The lines give the enemies alive, not the combo: the first case goes from 31 to 30, the
        // second from 30 to 28, and the difference is the number on the badge.
        const std::vector<std::string> expectedLines = {"ComboUI => Combo Start! - " + std::to_string(alive),
                                                        "ComboUI => Combo End! - " + std::to_string(alive - c.Deaths)};
        EXPECT_EQ(ComboLines(), expectedLines);
        alive -= c.Deaths;
        if (!c.Text) {
            EXPECT_FALSE(badge->ActiveSelf());
            continue;
        }
        EXPECT_TRUE(badge->ActiveSelf());
        EXPECT_EQ(BadgeText(), c.Text);
        EXPECT_EQ(BadgeColor(), palette[c.Colour]);
        EXPECT_EQ(TextColor(), palette[c.Colour]) << "the image and the text share the colour";
        // Lets the badge's 0.8 s timeline run out before the next case.
        Seconds(1);
    }
}

TEST_F(ComboTest, DeathsAfterTheWindowDoNotCount) {
    combo->StartCombo();
    Kill(1);
    // The second death falls at 0.45 s, just inside the window; the next wait ends at 0.55 s, so
    // the three deaths after it come too late.
    Seconds(0.45f);
    Kill(1);
    Seconds(0.1f);
    ASSERT_TRUE(badge->ActiveSelf());
    EXPECT_EQ(BadgeText(), "x2");
    Kill(3);
    Seconds(1);
    EXPECT_EQ(BadgeText(), "x2") << "no count was running";
}

// Each call counts its own half second: the second badge replaces the first when its count ends.
TEST_F(ComboTest, OverlappingCountsEachReportTheirOwnDeaths) {
    combo->StartCombo();
    Seconds(0.1f);
    Kill(2);
    Seconds(0.2f);
    // The first count began with 31 alive, this one begins with 29. Three more deaths leave 26
    // when either ends, so the first reports 31 - 26 = 5 and the second 29 - 26 = 3.
    combo->StartCombo();
    Seconds(0.1f);
    Kill(3);
    Seconds(0.15f);  // 0.55 s: the first count has ended
    EXPECT_EQ(BadgeText(), "x5");
    Seconds(0.3f);  // 0.85 s: so has the second
    EXPECT_EQ(BadgeText(), "x3");
    const std::vector<std::string> expected = {
        "ComboUI => Combo Start! - 31", "ComboUI => Combo Start! - 29", "ComboUI => Combo End! - 26",
        "ComboUI => Combo End! - 26"};
    EXPECT_EQ(ComboLines(), expected);
}

TEST_F(ComboTest, BadgePopsToThreeHoldsThenShrinksAndStaysActive) {
    combo->EndCombo(4);
    EXPECT_TRUE(badge->ActiveSelf());
    EXPECT_EQ(badge->LocalScale().x, 0);
    float peak = 0;
    float fullAt = -1;
    for (int frame = 1; frame <= 60; ++frame) {
        Frames(1);
        const float scale = badge->LocalScale().x;
        peak = std::max(peak, scale);
        // An exact match is wanted: the pop overshoots and crosses full size on its way, but lands
        // precisely on it only when it finishes. The -1 means "not reached yet" and keeps the
        // first such frame.
        if (fullAt < 0 && scale == ComboUI::BadgeScale) fullAt = frame * FrameTime;
        if (frame == 30) {
            EXPECT_EQ(scale, ComboUI::BadgeScale) << "held at 0.5 s";
        }
    }
    EXPECT_NEAR(fullAt, 0.2f, FrameTime + 1e-4f);
    EXPECT_GT(peak, ComboUI::BadgeScale) << "OutBack overshoots";
    EXPECT_EQ(badge->LocalScale().x, 0) << "gone after 0.8 s";
    EXPECT_TRUE(badge->ActiveSelf());

    // A new badge cuts a running one short and starts from 0 again.
    combo->EndCombo(2);
    // Six frames are 0.1 s, so the next badge arrives in the middle of the 0.2 s pop.
    Frames(6);
    combo->EndCombo(3);
    EXPECT_EQ(badge->LocalScale().x, 0);
    // Past the 0.2 s pop and still in the hold, provided the timeline really began again.
    Seconds(0.3f);
    EXPECT_EQ(badge->LocalScale().x, ComboUI::BadgeScale);
    EXPECT_EQ(BadgeText(), "x3");
}

TEST_F(ComboTest, TheBadgesOutlineLabelsShowTheCountInTheirOwnColour) {
    combo->EndCombo(3);
    const auto* outline = world.ActiveScene().Find("Combo/Badge/Outline")->GetComponent<Engine::UI::Text>();
    EXPECT_EQ(outline->GetText(), "x3");
    // 16 is the hexadecimal 10 of the outline's "#101010" in the badge data.
    EXPECT_EQ(outline->GetColor(), Engine::Color::FromRgba8(16, 16, 16)) << "the combo colour is the label's only";
    EXPECT_EQ(TextColor(), (Engine::Color{0, 1, 0, 1}));
    combo->EndCombo(7);
    EXPECT_EQ(outline->GetText(), "x7");
}

TEST_F(ComboTest, ABadgeDestroyedDuringItsCountIsLeftAlone) {
    combo->StartCombo();
    Kill(3);
    // The count is still running here and would end during the second that follows; a count that
    // outlived its badge would log a second line.
    world.Destroy(&combo->GetNode());
    Frames(1);
    Seconds(1);
    EXPECT_EQ(ComboLines().size(), 1u) << "only the start was logged";
}

TEST(ComboColors, IndexBySize) {
    // The index is the combo less two, held at the last of the four colours: 4 gives 2, 5 gives 3,
    // and 40 stays at 3.
    const std::pair<int, int> cases[] = {{2, 0}, {3, 1}, {4, 2}, {5, 3}, {6, 3}, {40, 3}};
    for (const auto& [count, index] : cases) {
        EXPECT_EQ(ComboUI::ColorIndexFor(count), index) << count;
    }
}

}  // namespace
