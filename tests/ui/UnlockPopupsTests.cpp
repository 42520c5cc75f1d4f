// UnlockPopupsTests.cpp -- the skin-progress popup between a won level and the success screen, the
// new-character popup with its character and stats, the rope announcements and the new-item popup,
// on the game's own layout.
#include <cmath>
#include <string>

#include "PopupSessionFixture.h"
#include "engine/scene/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "hook/PlayerController.h"
#include "levels/LevelManager.h"
#include "ui/DoubleRopePopup.h"
#include "ui/NewCharacterUnlocked.h"
#include "ui/NewItemUnlockView.h"
#include "ui/NewSkinUnlockedView.h"

namespace {

using Game::UI::ViewType;
using Game::UI::Views::NewCharacterUnlocked;
using Game::UI::Views::NewSkinUnlockedView;

// Covers the popups that come between levels, first as plain arithmetic and then on the running
// game. Two table tests pin the functions that turn a level id into a bar share and a character
// index. The fixture tests start a level in a chosen group, let time pass, and read which popup is
// up, which nodes are active and which buttons can be pressed. Times run on from the start of the
// level, the win or the last click, so the order of the waits and the checks between them matters.
TEST(NewSkinProgress, AQuarterALevelUpToFourThenAFifthInCyclesOfFive) {
    struct Case {
        int LevelId;
        float Progress;
    };
    // Up to level 4 the share is id / 4. From level 5 it is (id % 5 + 1) / 5, so level 8 gives 4 /
    // 5 = 0.8, level 9 fills the bar and level 10 falls back to 0.2.
    const Case cases[] = {{1, 0.25f}, {2, 0.5f},  {3, 0.75f}, {4, 1.0f},  {5, 0.2f},  {6, 0.4f},  {8, 0.8f},
                          {9, 1.0f},  {10, 0.2f}, {14, 1.0f}, {15, 0.2f}, {99, 1.0f}, {100, 0.2f}};
    for (const Case c : cases) EXPECT_FLOAT_EQ(NewSkinUnlockedView::ProgressFor(c.LevelId), c.Progress) << c.LevelId;
}

TEST(NewCharacterChoice, CyclesThroughTheCharactersEveryFiveLevels) {
    struct Case {
        int LevelId;
        int Count;
        int Index;
    };
    // The index is (id / 5 - 1) % count: level 20 with 3 characters gives 3 % 3 = 0, the first one
    // again. With no characters the answer is -1, not a division by zero.
    const Case cases[] = {{5, 3, 0}, {10, 3, 1}, {15, 3, 2}, {20, 3, 0}, {25, 3, 1}, {10, 1, 0}, {5, 0, -1}};
    for (const Case c : cases)
        EXPECT_EQ(NewCharacterUnlocked::CharacterIndexFor(c.LevelId, c.Count), c.Index) << c.LevelId << "/" << c.Count;
}

class UnlockPopupsTest : public Testing::PopupSessionTest {
protected:
    /// The level ends as when its last enemy dies.
    void WinTheLevel() { World().FindObjectOfType<Game::Managers::LevelManager>(true)->LevelCompleted(); }
    // Asks for activity in the hierarchy, so a node under a hidden parent counts as not shown. A
    // path that finds no node also gives false.
    bool Shown(const std::string& path) {
        Engine::Node* node = Find(path);
        return node && node->ActiveInHierarchy();
    }
    float Fill() { return Get<Engine::UI::Image>("Canvas/NewSkinUnlocked/Bar/Fill")->FillAmount(); }
};

// Group 2, level 4 won: the bar fills to the end once the character has grown, then continue opens the
// success screen.
TEST_F(UnlockPopupsTest, TheProgressPopupFillsItsBarThenContinueOpensTheSuccessScreen) {
    // Level 4 ends the first cycle, 4 / 4, which is why the label must read 100% and the fill must
    // end on exactly 1.
    Start(4, 2);
    Wait(1);
    WinTheLevel();
    Step(1);
    EXPECT_EQ(Popup(), "NewSkinUnlocked");
    EXPECT_FALSE(Shown("Canvas/LevelSuccess")) << "the success screen waits";
    EXPECT_EQ(Get<Engine::UI::Text>("Canvas/NewSkinUnlocked/ProgressValue")->GetText(), "100%");
    Wait(0.35);
    EXPECT_FLOAT_EQ(Fill(), 0) << "the bar starts when the character has grown (0.4 s)";
    // About 0.85 s after the win by now. The fill starts at 0.4 s, so it has to finish in the
    // remaining 0.45 s.
    Wait(0.5);
    EXPECT_FLOAT_EQ(Fill(), 1);
    ASSERT_TRUE(Click("NewSkinUnlocked", "_continueButton"));
    EXPECT_TRUE(Popup().is_null());
    EXPECT_TRUE(Shown("Canvas/LevelSuccess"));
    EXPECT_EQ(State({"level_id"})["level_id"], 4) << "nothing is paid yet";
}

TEST_F(UnlockPopupsTest, WithoutGroupTwoTheSuccessScreenOpensAtOnce) {
    // Level 7 would show a bar at 3 / 5 in group 2, and it is no fifth level with a character of
    // its own, so the missing popup comes from the group alone.
    for (int group : {0, 1, 3}) {
        SCOPED_TRACE(group);
        Start(7, group);
        Wait(1);
        WinTheLevel();
        Step(1);
        EXPECT_TRUE(Popup().is_null());
        EXPECT_FALSE(Shown("Canvas/NewSkinUnlocked"));
        EXPECT_TRUE(Shown("Canvas/LevelSuccess"));
    }
}

// The character of each fifth level, its ropes and its stats; the bars scale from their laid-out width.
TEST_F(UnlockPopupsTest, TheNewCharacterPopupShowsTheCharacterOfTheLevelWithItsStats) {
    struct Case {
        int LevelId;
        const char* Character;
        bool AbilityPanel;
        const char* HookCount;
        int Power;
        int Accuracy;
    };
    // Level 20 brings Character_1 back with the same stats as level 5 but with the ability panel
    // on, so the panel depends on the level and not on the character.
    const Case cases[] = {{5, "Character_1", false, "x2 HOOK", 50, 55},
                          {10, "Character_2", true, "x2 HOOK", 60, 65},
                          {15, "Character_3", true, "x3 HOOK", 70, 75},
                          {20, "Character_1", true, "x2 HOOK", 50, 55}};
    for (const Case c : cases) {
        SCOPED_TRACE(c.LevelId);
        // This popup belongs to the start of a level, so no win is needed before it.
        Start(c.LevelId, 2);
        Wait(1);
        const std::string root = "Canvas/NewCharacterUnlocked/";
        EXPECT_EQ(Popup(), "NewCharacterUnlocked");
        for (const char* character : {"Character_1", "Character_2", "Character_3"})
            EXPECT_EQ(Shown(root + "Characters/" + character), std::string(character) == c.Character) << character;
        EXPECT_EQ(Shown(root + "AbilityPanel"), c.AbilityPanel);
        // The hook text is checked at level 5 too, where its panel is hidden: it must be filled in
        // either way.
        EXPECT_EQ(Get<Engine::UI::Text>(root + "AbilityPanel/HookCount")->GetText(), c.HookCount);
        // The expected colour is read from a swatch in the layout. The icon must match it at level
        // 15 and differ from it at the other levels.
        const Engine::Color triple = Get<Engine::UI::Image>(root + "Swatches/TripleRope")->GetColor();
        EXPECT_EQ(Get<Engine::UI::Image>(root + "AbilityPanel/RopeIcon")->GetColor() == triple, c.LevelId == 15);
        EXPECT_EQ(Get<Engine::UI::Text>(root + "PowerPanel/Value")->GetText(), std::to_string(c.Power) + "%");
        EXPECT_EQ(Get<Engine::UI::Text>(root + "AccuracyPanel/Value")->GetText(), std::to_string(c.Accuracy) + "%");
        // The power bar's width also serves as the measure for the accuracy bar below, so the
        // layout must keep both backs equally wide. On a back of 300, power 50 gives 150 and
        // accuracy 55 gives 165.
        const float laidOut = Get<Engine::UI::RectTransform>(root + "PowerPanel/BarBack")->Size().x;
        EXPECT_NEAR(Get<Engine::UI::RectTransform>(root + "PowerPanel/BarBack/Fill")->Size().x,
                    laidOut * c.Power / 100.0f, 0.01f);
        EXPECT_NEAR(Get<Engine::UI::RectTransform>(root + "AccuracyPanel/BarBack/Fill")->Size().x,
                    laidOut * c.Accuracy / 100.0f, 0.01f);
    }
}

// It shows alone: the screens and the player's hand go while it shows and come back when the player
// declines, which becomes possible only once the no-thanks has faded in after 3 s.
TEST_F(UnlockPopupsTest, TheNewCharacterPopupShowsAloneAndNoThanksWaitsThreeSeconds) {
    Start(10, 2);
    // Held across the whole test, because the same node must go inactive with the popup and come
    // back after it.
    Engine::Node& player = World().FindObjectOfType<Game::Controllers::PlayerController>(true)->GetNode();
    Wait(1);
    EXPECT_FALSE(Shown("Canvas/MainMenu"));
    EXPECT_FALSE(player.ActiveInHierarchy());
    // Compares the whole list, so a no-thanks button that could be pressed at 1 s would fail here.
    EXPECT_EQ(Buttons("NewCharacterUnlocked"), std::vector<std::string>{"_freeButton"});
    Wait(2.3);  // 3.3 s from the start: the fade of 0.2 s has ended
    EXPECT_TRUE(Listed("NewCharacterUnlocked", "_noThanksButton"));
    ASSERT_TRUE(Click("NewCharacterUnlocked", "_noThanksButton"));
    EXPECT_TRUE(Popup().is_null());
    EXPECT_TRUE(Shown("Canvas/MainMenu"));
    EXPECT_TRUE(player.ActiveInHierarchy());
    EXPECT_TRUE(Listed("Main", "_tapToStartButton")) << "the level can start";
}

TEST_F(UnlockPopupsTest, TheFreeCharacterClosesOnlyWhenTheAdvertPays) {
    struct Case {
        bool Available;
        bool Rewarded;
        bool Closes;
    };
    // The third case would pay a reward but has no advert to show, so the popup must stay open and
    // no placement may be recorded.
    for (const Case c : {Case{true, true, true}, Case{true, false, false}, Case{false, true, false}}) {
        SCOPED_TRACE(std::to_string(c.Available) + std::to_string(c.Rewarded));
        Start(5, 0);
        // The advert's answer has to be set before the click that asks for it.
        Send({{"cmd", "ads"}, {"available", c.Available}, {"reward", c.Rewarded}});
        Wait(1);
        ASSERT_TRUE(Click("NewCharacterUnlocked", "_freeButton"));
        EXPECT_EQ(Popup().is_null(), c.Closes);
        const auto& shown = Publisher::AdManager::Instance().ShownPlacements();
        // Each case expects its own count, so the record must begin empty after every Start: the
        // second case also shows one advert, not two.
        EXPECT_EQ(shown.size(), c.Available ? 1u : 0u);
        if (!shown.empty()) {
            EXPECT_EQ(shown.back(), NewCharacterUnlocked::Placement);
        }
    }
}

// The announcement shows without opening (no IsOpen, nothing notified) and stays until OK, which pops
// in last, 0.45 s after the start.
TEST_F(UnlockPopupsTest, ARopeAnnouncementStaysUntilOk) {
    for (const char* type : {"DoubleRope", "TripleRope"}) {
        SCOPED_TRACE(type);
        Start(std::string(type) == "DoubleRope" ? 10 : 15, 3);
        EXPECT_EQ(Popup(), type);
        // One view class serves both ropes, and the view type picks the instance.
        auto* view = Views().GetView<Game::UI::Views::DoubleRopePopup>(
            std::string(type) == "DoubleRope" ? ViewType::DoubleRope : ViewType::TripleRope);
        ASSERT_NE(view, nullptr);
        EXPECT_FALSE(view->IsOpen);
        Wait(0.4);
        EXPECT_FALSE(Listed(type, "_okButton")) << "OK pops in at 0.45 s";
        // By now 6.4 s have passed, long after OK appeared, so an announcement that closed on a
        // timer would be caught.
        Wait(6);
        EXPECT_EQ(Popup(), type) << "it waits for the player";
        ASSERT_TRUE(Click(type, "_okButton"));
        EXPECT_TRUE(Popup().is_null());
    }
}

TEST_F(UnlockPopupsTest, TheNewItemPopupShowsThePictureItIsGivenAndHidesHalfASecondAfterContinue) {
    Start(3, 1);
    Wait(1);
    auto* view = Views().GetView<Game::UI::Views::NewItemUnlockView>(ViewType::NewItemUnlock);
    ASSERT_NE(view, nullptr);
    Engine::UI::Image* picture = Get<Engine::UI::Image>("Canvas/MainMenu/TapToStart");
    // A colour set by the test itself, so that a match on the icon shows it was copied from this
    // picture and was not there from the layout.
    picture->SetColor(Engine::Color{0.1f, 0.6f, 0.9f, 1});
    view->Open(picture);
    EXPECT_TRUE(view->IsOpen);
    EXPECT_EQ(Get<Engine::UI::Image>("Canvas/NewItemUnlock/Icon")->GetColor(), picture->GetColor());
    Wait(0.6);
    ASSERT_TRUE(Click("NewItemUnlock", "_continueButton"));
    // The view counts as closed from the click on, while its node stays active until the shrinking
    // ends.
    EXPECT_FALSE(view->IsOpen);
    Wait(0.4);
    EXPECT_TRUE(Shown("Canvas/NewItemUnlock")) << "still shrinking";
    // 0.55 s after the click. With the check at 0.4 s this brackets the half second.
    Wait(0.15);
    EXPECT_FALSE(Shown("Canvas/NewItemUnlock"));
}

}  // namespace
