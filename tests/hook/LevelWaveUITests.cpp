// LevelWaveUITests.cpp -- the wave progress row: one marker per wave of the loaded level, the current
// one moving along as waves complete; and the hand-laid progress markers.
#include <string>
#include <vector>

#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "hook/LevelProgressItem.h"
#include "hook/LevelWaveUI.h"
#include "levels/LevelWave.h"
#include "ui/ScreenTestSupport.h"

namespace {

using Game::UI::Models::LevelWaveUI;

// The swatches carry the look of each state: a colour and a size.
constexpr const char* RowLayout = R"([
  { "name": "Canvas", "components": [ { "type": "Canvas" }, { "type": "GameView" } ], "children": [
    { "name": "Row", "components": [
        { "type": "RectTransform", "anchoredPosition": [0, 700], "sizeDelta": [100, 40] },
        { "type": "HorizontalLayoutGroup", "spacing": 10 },
        { "type": "ContentSizeFitter", "horizontalFit": "PreferredSize" },
        { "type": "LevelWaveUI", "_templateImage": "@Canvas/Row/Marker", "_completedSprite": "@Canvas/Swatches/Done",
          "_currentSprite": "@Canvas/Swatches/Now", "_uncompletedSprite": "@Canvas/Swatches/Later" } ],
      "children": [ { "name": "Marker", "active": false,
                      "components": [ { "type": "RectTransform", "sizeDelta": [80, 30] }, { "type": "Image" } ] } ] },
    { "name": "Swatches", "active": false, "children": [
        { "name": "Done", "components": [ { "type": "RectTransform", "sizeDelta": [80, 30] },
                                          { "type": "Image", "color": "#00FF00", "sprite": "done" } ] },
        { "name": "Now", "components": [ { "type": "RectTransform", "sizeDelta": [120, 50] },
                                         { "type": "Image", "color": "#FFFF00", "sprite": "now" } ] },
        { "name": "Later", "components": [ { "type": "RectTransform", "sizeDelta": [60, 20] },
                                           { "type": "Image", "color": "#FFFFFF", "sprite": "later" } ] } ] },
    { "name": "Item", "components": [ { "type": "RectTransform", "sizeDelta": [10, 10] }, { "type": "Image" },
        { "type": "LevelProgressItem", "_imageComponent": "@Canvas/Item", "_completedSprite": "@Canvas/Swatches/Done",
          "_currentSprite": "@Canvas/Swatches/Now", "_uncompletedSprite": "@Canvas/Swatches/Later" } ] } ] } ])";

// Loads a row layout over a level with a chosen number of waves and reads the markers back as a
// string of letters, so a test can state the whole row at once. Start must run first: it loads the
// scene, hangs the waves under the current level, announces them and fetches the row that States
// and the tests read. The three swatches have different sprites, colours and sizes, which is how a
// marker's state is told from outside.
class LevelWaveUITest : public Testing::ScreenSceneTest {
protected:
    /// Loads the row over a level of `waves` waves, built as the scene loads and announced the way the
    /// level manager announces it.
    void Start(int waves) {
        // ASSERT_TRUE returns from the enclosing function, so Start has to stay void.
        ASSERT_TRUE(Load(RowLayout));
        Engine::Node& levelNode = levelManager->CurrentLevel->GetNode();
        // The waves become children of the current level's node, and they have to be there before
        // the event below, since the row is expected to show markers for them.
        for (int i = 0; i < waves; ++i)
            world.ActiveScene()
                .CreateNode("Wave_" + std::to_string(i), &levelNode)
                ->AddComponent<Game::LevelSystem::LevelWave>()
                ->WaveId = i;
        // With no waves nothing is announced, so a test can build its own waves later and raise
        // the event itself.
        if (waves > 0) levelManager->OnLevelInitialized.Invoke();
        Run(1);
        row = Get<LevelWaveUI>("Canvas/Row");
    }
    /// "D" done, "C" current, "U" coming, marker by marker.
    std::string States() const {
        std::string states;
        // An unexpected sprite becomes a question mark, which keeps one letter per marker and
        // shows in a failed comparison which marker is wrong.
        for (const Engine::UI::Image* marker : row->WaveImages())
            states += marker->Sprite() == "done" ? 'D' : marker->Sprite() == "now" ? 'C' : marker->Sprite() == "later" ? 'U' : '?';
        return states;
    }

    LevelWaveUI* row = nullptr;
};

TEST_F(LevelWaveUITest, FourWavesGiveFourMarkersAndTheCurrentOneMovesAlong) {
    Start(4);
    ASSERT_EQ(row->WaveImages().size(), 4u);
    EXPECT_EQ(States(), "CUUU");
    EXPECT_EQ(row->CurrentImage(), row->WaveImages()[0]);
    // White is the colour of the swatch for coming waves, so a marker takes over the swatch's tint
    // along with its sprite.
    EXPECT_EQ(row->WaveImages()[1]->GetColor(), (Engine::Color{1, 1, 1, 1}));

    // Side by side, left to right, in wave order.
    float previousX = -1e9f;
    for (const Engine::UI::Image* marker : row->WaveImages()) {
        EXPECT_TRUE(marker->GetNode().ActiveInHierarchy());
        // The start value of -1e9 lets the first marker pass; from then on each centre must lie
        // strictly to the right of the one before, which also rules out markers stacked on one
        // spot.
        const float x = marker->GetRectTransform()->ScreenRect().Center().x;
        EXPECT_GT(x, previousX);
        previousX = x;
    }

    // Each completion turns the current marker to done and the next coming one to current: CUUU
    // becomes DCUU. The fourth has no next marker, so DDDC becomes DDDD.
    const char* after[] = {"DCUU", "DDCU", "DDDC", "DDDD"};
    for (const char* expected : after) {
        levelManager->OnStageCompleted.Invoke();
        EXPECT_EQ(States(), expected);
    }
    EXPECT_EQ(row->CurrentImage(), nullptr) << "after the fourth wave no marker is current";
    EXPECT_EQ(row->WaveImages()[3]->GetColor(), (Engine::Color{0, 1, 0, 1}));
    // A completion beyond the last wave must change nothing and must not step past the end of the
    // markers.
    levelManager->OnStageCompleted.Invoke();
    EXPECT_EQ(States(), "DDDD");
}

TEST_F(LevelWaveUITest, ALevelBuiltAfterTheRowsFirstFrameStillGetsItsMarkers) {
    // The row lives through its first frame without waves and without an announcement, so its
    // markers can only come from the later event.
    Start(0);
    EXPECT_TRUE(row->WaveImages().empty());
    Engine::Node& levelNode = levelManager->CurrentLevel->GetNode();
    for (int i = 0; i < 3; ++i)
        world.ActiveScene().CreateNode("Wave_" + std::to_string(i), &levelNode)->AddComponent<Game::LevelSystem::LevelWave>();
    // No frame runs between the event and the check, so the markers must be built while the event
    // is being raised.
    levelManager->OnLevelInitialized.Invoke();
    EXPECT_EQ(States(), "CUU");
}

TEST_F(LevelWaveUITest, ARebuildReplacesTheMarkersAndALevelWithoutWavesShowsNone) {
    Start(2);
    // This is the second build over the same two waves, the first having come with Start.
    row->InitializeUI();
    Run(1);
    EXPECT_EQ(row->WaveImages().size(), 2u);
    // Markers left over from the first build would show here as five children: the template, two
    // old and two new.
    EXPECT_EQ(Find("Canvas/Row")->ChildCount(), 3u) << "the template and two markers";

    // Without a current level the rebuild must still drop the old markers and the current one,
    // instead of keeping those of the level before.
    levelManager->CurrentLevel = nullptr;
    row->InitializeUI();
    EXPECT_TRUE(row->WaveImages().empty());
    EXPECT_EQ(row->CurrentImage(), nullptr);
    // No expectation follows: the check is that a completion with no markers at all runs through.
    levelManager->OnStageCompleted.Invoke();
}

TEST_F(LevelWaveUITest, AHandLaidMarkerTakesEachLookWithItsSize) {
    // The hand-laid item is driven by its own setters, so the level needs no waves.
    Start(0);
    auto* item = Get<Game::UI::Models::LevelProgressItem>("Canvas/Item");
    auto* image = Get<Engine::UI::Image>("Canvas/Item");
    struct Case {
        // A pointer to the member function lets one loop run all three setters.
        void (Game::UI::Models::LevelProgressItem::*Set)();
        const char* Sprite;
        Engine::Vector2 Size;
    };
    // The item starts at 10 by 10 and each case asks for a size unlike the one before, so a setter
    // that left the size alone would fail at its own step.
    const Case cases[] = {{&Game::UI::Models::LevelProgressItem::SetCurrent, "now", {120, 50}},
                          {&Game::UI::Models::LevelProgressItem::SetCompleted, "done", {80, 30}},
                          {&Game::UI::Models::LevelProgressItem::SetUnCompleted, "later", {60, 20}}};
    for (const Case& c : cases) {
        (item->*c.Set)();
        EXPECT_EQ(image->Sprite(), c.Sprite);
        EXPECT_EQ(image->GetRectTransform()->Size().x, c.Size.x) << c.Sprite;
        EXPECT_EQ(image->GetRectTransform()->Size().y, c.Size.y) << c.Sprite;
    }
}

}  // namespace
