// TutorialTests.cpp -- the tutorial banner and the first level's script: the pulse and upper case, which
// event shows which text, hiding at the level's end, missing collaborators, and the shipped banner.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/ShippedSession.h"
#include "LevelTestSupport.h"
#include "app/Options.h"
#include "app/Session.h"
#include "engine/localization/Localization.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "hook/HookController.h"
#include "levels/Level1Tutorial.h"
#include "levels/TutorialController.h"
#include "levels/TutorialPointer.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/scene/Node.h"
#include "hook/Hook.h"
#include "hook/HookBehaviour.h"
#include "levels/LevelWave.h"
#include "obstacles/ObstacleBase.h"
#include "publisher/AdManager.h"
#include "startup/GameInstaller.h"
#include "ui/GameView.h"
#include "ui/LevelSuccessView.h"

namespace {

using Game::Tutorial::Level1Tutorial;
using Game::Tutorial::TutorialController;
using Game::Tutorial::TutorialPointer;
using nlohmann::json;

// The time from the small scale to the large one, or back again; a full pulse takes twice as long.
constexpr float Pulse = TutorialController::PulseHalfPeriod;

/// The banner as the screen layout builds it: a fitted panel around one label, hidden at scale 0.
json BannerNode() {
    // The "@Canvas/..." references are paths from the scene's root, so this node works only under
    // a node named "Canvas". The side paddings of 56 are counted again by the test that measures
    // the panel's width.
    return json::parse(R"({
      "name": "Tutorial",
      "transform": {"s": [0, 0, 0]},
      "components": [
        {"type": "RectTransform", "anchorMin": [0.5, 1], "anchorMax": [0.5, 1], "anchoredPosition": [0, -620],
         "sizeDelta": [800, 220]},
        {"type": "Image", "color": "#0A1428B4", "raycastTarget": false},
        {"type": "HorizontalLayoutGroup", "paddingLeft": 56, "paddingRight": 56, "paddingTop": 32,
         "paddingBottom": 32, "childAlignment": "MiddleCenter", "childControlWidth": true, "childControlHeight": true},
        {"type": "ContentSizeFitter", "horizontalFit": "PreferredSize", "verticalFit": "PreferredSize"},
        {"type": "TutorialController", "_messageText": "@Canvas/Tutorial/Message", "_layout": "@Canvas/Tutorial"}
      ],
      "children": [{"name": "Message", "components": [
        {"type": "RectTransform", "sizeDelta": [700, 160]},
        {"type": "Text", "fontSize": 64, "alignment": "MiddleCenter", "raycastTarget": false}]}]
    })");
}

/// A play scene with the game's installer, a level manager, a hook controller and the banner; the
/// level at index 0 carries Level1Tutorial unless a test says otherwise. The app-wide container holds
/// a table with lower-case texts, so the upper-casing shows.
class TutorialTest : public Testing::LevelTest {
protected:
    // Both parts are present by default. Tests leave one out by name, as in {.Hooks = false}, and
    // keep the other.
    struct SceneParts {
        bool Banner = true;
        bool Hooks = true;
    };

    // The base writes a plain "NewLevels_1" first; writing the scene again afterwards replaces it
    // with the one that has a canvas, a banner and hooks.
    void SetUp() override {
        LevelTest::SetUp();
        WriteTutorialScene({});
    }

    void WriteTutorialScene(SceneParts parts) {
        json roots = json::array({
            {{"name", "SceneContext"}, {"components", {{{"type", "GameInstaller"}}, {{"type", "LevelTestInstaller"}}}}},
            {{"name", "LevelManager"}, {"components", {{{"type", "LevelManager"}}}}},
            {{"name", "GameView"}, {"components", {{{"type", "GameView"}}}}},
            {{"name", "Dimmer"}, {"components", {{{"type", "Image"}}, {{"type", "Dimmer"}}}}},
        });
        if (parts.Hooks) roots.push_back({{"name", "Hooks"}, {"components", {{{"type", "HookController"}}}}});
        json canvas = {{"name", "Canvas"}, {"components", {{{"type", "Canvas"}}}}, {"children", json::array()}};
        // The banner has to go in before the canvas is added to the roots, because push_back
        // copies the json as it is at that moment.
        if (parts.Banner) canvas["children"].push_back(BannerNode());
        roots.push_back(canvas);
        WriteFile("scenes/NewLevels_1.json", json{{"name", "NewLevels_1"}, {"roots", roots}}.dump(2));
    }
    void BindTexts(const json& table) {
        // The table is captured by value, so the factory does not depend on the caller's json
        // still being alive when it runs. A table that fails to load is reported, but the object
        // is returned all the same.
        world.ProjectContainer().BindSingle<Engine::Localization>([table](Engine::Di::Container&) {
            auto texts = std::make_unique<Engine::Localization>();
            std::string error;
            EXPECT_TRUE(texts->LoadJson(table, "en", "test table", error)) << error;
            return texts;
        });
    }

    /// Builds the level and runs its first frame, where the tutorial subscribes; binds the test table
    /// first unless `withTexts` was cleared.
    void BuildTutorialLevel(const std::vector<Testing::WaveSpec>& waves, bool withTutorial = true) {
        // The app-wide container outlives a scene load, so a test that plays two levels must not
        // bind the table a second time.
        if (withTexts && !world.ProjectContainer().HasBinding<Engine::Localization>())
            BindTexts(json{{"tutorial_text_1", "tap an enemy"}, {"tutorial_text_2", "swipe <b>him</b> away"}});
        // Takes the ordinary level text apart again to add the script to the root node, so the
        // waves are the same as in a level without a tutorial.
        json level = json::parse(Testing::LevelJson(waves));
        if (withTutorial) level["components"].push_back({{"type", "Level1Tutorial"}});
        WriteFile("levels/Level_0.json", level.dump());
        LoadPlayScene();
        ASSERT_NE(manager->CurrentLevel, nullptr) << manager->LoadError();
        // Passing true also finds a component on a switched-off node. The three pointers belong to
        // the scene and are looked up at every build; each is null when the scene or level was
        // written without that part.
        banner = world.ActiveScene().FindComponent<TutorialController>(true);
        hooks = world.ActiveScene().FindComponent<Game::Hook::HookController>(true);
        tutorial = manager->CurrentLevel->GetNode().GetComponent<Level1Tutorial>();
        RunFrames(1);
    }
    /// BuildTutorialLevel, then the start the menu's tap makes.
    void PlayTutorialLevel(const std::vector<Testing::WaveSpec>& waves, bool withTutorial = true) {
        BuildTutorialLevel(waves, withTutorial);
        // A failed ASSERT inside the build returns only from that helper, so this guard keeps a
        // broken level from being started through a null pointer.
        if (manager && manager->CurrentLevel) manager->StartLevel();
    }

    // Gives nullptr when the scene has no banner or it was destroyed. BannerScale and BannerActive
    // use the result unchecked and need a banner in the scene.
    Engine::Node* BannerNodeInScene() { return world.ActiveScene().Find("Canvas/Tutorial"); }
    Engine::UI::Text* Message() {
        Engine::Node* node = world.ActiveScene().Find("Canvas/Tutorial/Message");
        return node ? node->GetComponent<Engine::UI::Text>() : nullptr;
    }
    // Compares the text without its rich-text tags. A missing label gives a readable marker, so
    // the comparison fails with a message instead of crashing.
    std::string Shown() { return Message() ? Message()->PlainText() : "<no message element>"; }
    float BannerScale() { return BannerNodeInScene()->LocalScale().x; }
    bool BannerActive() { return BannerNodeInScene()->ActiveSelf(); }
    // Raises the controller's event directly, with no tap, flight or collision, so a test can
    // place a catch at an exact moment. It needs a scene with a hook controller.
    void Hook() { hooks->OnObstacleHooked.Invoke(); }

    TutorialController* banner = nullptr;
    Game::Hook::HookController* hooks = nullptr;
    Level1Tutorial* tutorial = nullptr;
    bool withTexts = true;
};

TEST_F(TutorialTest, AMessageShowsUpperCaseAtOnceInAPanelThatFitsItAndPulsesWithoutEnd) {
    // The level is built without its script, so the messages come from this test alone and no wave
    // start overwrites them.
    PlayTutorialLevel({{0}}, false);
    ASSERT_NE(banner, nullptr);
    auto* panel = BannerNodeInScene()->GetComponent<Engine::UI::RectTransform>();

    banner->ShowMessage("tap an enemy to throw your hook");
    EXPECT_EQ(Shown(), "TAP AN ENEMY TO THROW YOUR HOOK");
    ASSERT_FALSE(Message()->Runs().empty());
    EXPECT_TRUE(Message()->Runs()[0].Bold);
    EXPECT_FLOAT_EQ(BannerScale(), TutorialController::MessageScale);
    // Fitted before any frame: the label's width plus the panel's padding.
    EXPECT_FLOAT_EQ(panel->Size().x, Message()->PreferredWidth() + 2 * 56);
    const float longWidth = panel->Size().x;

    // Up for one half period, back down for the next, and on like that for as long as the level lasts.
    RunFor(Pulse);
    EXPECT_NEAR(BannerScale(), TutorialController::PulseScale, 1e-4f);
    RunFor(Pulse);
    EXPECT_NEAR(BannerScale(), TutorialController::MessageScale, 1e-4f);
    float low = 1, high = 0;
    // 1200 frames, or 20 seconds, sampled one by one: long enough to expose a pulse that stops,
    // drifts or grows past its limits.
    for (int i = 0; i < 60 * 20; ++i) {
        RunFrames(1);
        low = std::min(low, BannerScale());
        high = std::max(high, BannerScale());
    }
    EXPECT_NEAR(low, TutorialController::MessageScale, 1e-3f);
    EXPECT_NEAR(high, TutorialController::PulseScale, 1e-3f);
    EXPECT_TRUE(banner->ScaleAnim().IsActive());

    // A new message mid-pulse starts over from the small scale with a single pulse on the banner.
    RunFor(Pulse / 2);
    // The handle is copied before ShowMessage replaces it, as this is the only way to ask later
    // whether the old pulse was stopped.
    const Engine::Tween previous = banner->ScaleAnim();
    banner->ShowMessage("swipe");
    EXPECT_EQ(Shown(), "SWIPE");
    EXPECT_FLOAT_EQ(BannerScale(), TutorialController::MessageScale);
    EXPECT_FALSE(previous.IsActive());
    EXPECT_LT(panel->Size().x, longWidth) << "the panel shrinks to the shorter text";
    // A single pulse begun at the small scale is at its peak exactly now. A leftover one, a
    // quarter cycle ahead, would pull the scale away from it.
    RunFor(Pulse);
    EXPECT_NEAR(BannerScale(), TutorialController::PulseScale, 1e-4f) << "one pulse, not two fighting";
}

// Needs no scene or fixture, because the conversion is a static function from string to string.
TEST(TutorialUpperCase, LettersAreUpperCasedAndRichTextTagsKeepWorking) {
    struct Case {
        const char* Message;
        const char* Shown;
    };
    // Tags have to survive unchanged, including the lower-case letters in a colour value, while
    // the text around them is converted. Angle brackets that enclose no tag, as in "a < b and c >
    // d", do not protect the letters between them. In the escaped line \xC3\xA9 becomes \xC3\x89,
    // but \xC3\xB7 stays as it is. Empty input gives empty output.
    const Case cases[] = {
        {"tap an enemy", "TAP AN ENEMY"},
        {"Swipe to throw him! 2x", "SWIPE TO THROW HIM! 2X"},
        {"tap\nthen swipe", "TAP\nTHEN SWIPE"},
        {"swipe <b>now</b>", "SWIPE <b>NOW</b>"},
        {"<color=#ff8800>hot</color> <size=50%>small</size>", "<color=#ff8800>HOT</color> <size=50%>SMALL</size>"},
        {"a < b and c > d", "A < B AND C > D"},
        {"<>", "<>"},
        {"caf\xC3\xA9 \xC3\xA0 la cr\xC3\xA8me \xC3\xB7", "CAF\xC3\x89 \xC3\x80 LA CR\xC3\x88ME \xC3\xB7"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TutorialController::ToUpperKeepingTags(c.Message), c.Shown) << c.Message;
}

TEST_F(TutorialTest, EveryWaveStartShowsTheFirstTextAndEveryHookTheSecond) {
    // Only built, not started, so the state before the first message can be checked.
    BuildTutorialLevel({{0}, {1}});
    ASSERT_NE(tutorial, nullptr);
    EXPECT_FLOAT_EQ(BannerScale(), 0) << "hidden until its first message";
    EXPECT_EQ(Shown(), "");

    manager->StartLevel();
    // No frame has run since StartLevel: the wave start reaches the script and the banner within
    // the call.
    EXPECT_EQ(Shown(), "TAP AN ENEMY");
    EXPECT_FLOAT_EQ(BannerScale(), TutorialController::MessageScale);

    // Moves the pulse away from its starting size, so that the scale checked after the hook can
    // only come from a restart.
    RunFor(0.3f);
    Hook();
    EXPECT_EQ(Shown(), "SWIPE HIM AWAY") << "the table's own tag still reads as a tag";
    EXPECT_FLOAT_EQ(BannerScale(), TutorialController::MessageScale) << "each message starts its pulse afresh";
    // A second catch in the same wave repeats the second text; the script does not count hooks.
    Hook();
    EXPECT_EQ(Shown(), "SWIPE HIM AWAY");

    // Completing directly saves the one-second wait, and 0.6 seconds then cover the half second
    // before wave 1 starts.
    Wave(0)->Complete();
    RunFor(0.6f);
    ASSERT_EQ(stageStartFrames.size(), 2u);
    EXPECT_EQ(Shown(), "TAP AN ENEMY") << "the next wave brings the first text back";
    EXPECT_TRUE(BannerActive());
}

TEST_F(TutorialTest, AReleasedHookClearsTheBannerUntilTheNextMessage) {
    PlayTutorialLevel({{0}});
    Hook();
    ASSERT_EQ(Shown(), "SWIPE HIM AWAY");
    hooks->OnHookReleased.Invoke();  // what a swipe's throw does
    EXPECT_FLOAT_EQ(BannerScale(), 0) << "done: out of the way of the flight";
    // A pulse still running would have raised the scale again within this second. The check for
    // tweens rules out one that only happens to pass through zero.
    RunFor(1);
    EXPECT_FALSE(Engine::Tweens::IsTweening(BannerNodeInScene())) << "no pulse brings it back";
    EXPECT_FLOAT_EQ(BannerScale(), 0);
    EXPECT_TRUE(BannerActive()) << "cleared, not switched off";
    // The node stayed active while the banner was cleared, so the next message needs nothing more
    // than its text and scale.
    Hook();
    EXPECT_FLOAT_EQ(BannerScale(), TutorialController::MessageScale);
    EXPECT_EQ(Shown(), "SWIPE HIM AWAY");
}

// The parameter is true for a failed level and false for a completed one; both endings have to
// hide the banner in the same way.
class TutorialEndingTest : public TutorialTest, public ::testing::WithParamInterface<bool> {};

TEST_P(TutorialEndingTest, TheLevelsEndHidesTheBannerForGood) {
    const bool failed = GetParam();
    PlayTutorialLevel({{0}, {1}});
    Hook();
    ASSERT_TRUE(BannerActive());
    if (failed) manager->LevelFailed();
    else manager->LevelCompleted();
    // Checked before any frame runs, so the banner is already gone when the ending call returns.
    EXPECT_FALSE(BannerActive());

    // Revived after a failure the player plays on into the next wave; neither it nor a hook brings the
    // banner back.
    if (failed) {
        manager->RevivePlayer();
        // Killing the enemies after the revival leads to wave 1 by the normal route, which raises
        // the very event that showed the first text before.
        ClearWave(0);
        // 1.7 seconds cover the second until completion and the half second until wave 1 starts,
        // with 0.2 to spare.
        RunFor(1.1f + 0.6f);
        EXPECT_EQ(stageStartFrames.size(), 2u);
    }
    Hook();
    RunFor(1);
    EXPECT_FALSE(BannerActive());
    EXPECT_TRUE(world.ActiveScene().FindComponent<TutorialController>(true)) << "hidden, not destroyed";
}

// The names replace the bare parameter index in the test's name, so a failing run tells which
// ending broke.
INSTANTIATE_TEST_SUITE_P(BothEndings, TutorialEndingTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "FailedThenRevived" : "Completed");
                         });

TEST_F(TutorialTest, ALevelWithoutTheTutorialNeverShowsTheBanner) {
    // The banner is in the scene but the script is not, and the same events are raised as in the
    // tests above: two wave starts, two hooks and a completion.
    PlayTutorialLevel({{0}, {1}}, false);
    Hook();
    Wave(0)->Complete();
    RunFor(0.6f);
    ASSERT_EQ(stageStartFrames.size(), 2u);
    Hook();
    manager->LevelCompleted();
    RunFor(1);
    EXPECT_FLOAT_EQ(BannerScale(), 0);
    // Reads the raw text, tags included, so even an empty-looking message made of tags would be
    // noticed.
    EXPECT_EQ(Message()->GetText(), "");
    EXPECT_TRUE(BannerActive()) << "nobody touched it";
    EXPECT_FALSE(Engine::Tweens::IsTweening(BannerNodeInScene()));
}

TEST_F(TutorialTest, WithoutAHookControllerTheWavesStillSpeak) {
    // Has to come before the level is played, since the scene file is read when it loads. The
    // banner remains, as only Hooks is cleared.
    WriteTutorialScene({.Hooks = false});
    PlayTutorialLevel({{0}});
    EXPECT_EQ(hooks, nullptr);
    EXPECT_EQ(Shown(), "TAP AN ENEMY");
    // The script must still listen to the level's end, even though it found no hooks to listen to.
    manager->LevelFailed();
    EXPECT_FALSE(BannerActive());
}

TEST_F(TutorialTest, WithoutABannerTheInstallerSaysSoAndTheLevelPlays) {
    WriteTutorialScene({.Banner = false});
    PlayTutorialLevel({{0}});
    // TryResolve answers with nullptr for a type that is not bound, which is what the script has
    // to cope with in such a scene.
    EXPECT_EQ(Game::Installers::GameInstaller::MainContainer->TryResolve<TutorialController>(), nullptr);
    const auto diagnostics = Engine::Log::RecentDiagnostics(Engine::Log::RingCapacity);
    // Counting to exactly 1 checks two things: the gap is reported, and it is not reported over
    // and over.
    EXPECT_EQ(std::count(diagnostics.begin(), diagnostics.end(),
                         "[error] Scene 'NewLevels_1' has no TutorialController to bind"),
              1);
    // The script is alive with nowhere to show its text, so a hook must pass without effect and
    // the level still be winnable.
    Hook();
    ClearWave(0);
    RunFor(1.6f);
    EXPECT_EQ(levelCompleted, 1);
}

TEST_F(TutorialTest, WithoutATextTableTheBannerShowsTheTermsAndSaysWhy) {
    // Must be cleared before the level is built, because the test table is bound there.
    withTexts = false;
    PlayTutorialLevel({{0}});
    // The lookup falls back to the term itself, which then goes through the same upper-casing as a
    // real text: "tutorial_text_1" appears as TUTORIAL_TEXT_1.
    EXPECT_EQ(Shown(), "TUTORIAL_TEXT_1");
    Hook();
    EXPECT_EQ(Shown(), "TUTORIAL_TEXT_2");
    const auto diagnostics = Engine::Log::RecentDiagnostics(Engine::Log::RingCapacity);
    // Two messages were looked up without a table, yet the reason is logged once.
    EXPECT_EQ(std::count_if(diagnostics.begin(), diagnostics.end(),
                            [](const std::string& line) { return line.find("no Localization") != std::string::npos; }),
              1);
}

TEST_F(TutorialTest, NeitherTheScriptNorTheBannerIsReachedAfterItDied) {
    PlayTutorialLevel({{0}, {1}});
    ASSERT_EQ(Shown(), "TAP AN ENEMY");
    // Destroys the script component alone; the level's node lives on and keeps raising its events.
    world.Destroy(tutorial);
    RunFrames(1);
    ASSERT_EQ(manager->CurrentLevel->GetNode().GetComponent<Level1Tutorial>(), nullptr);
    Hook();
    manager->LevelFailed();
    // The old text staying up is the proof. A callback that still ran would have changed it on the
    // hook or hidden the banner on the failure.
    EXPECT_EQ(Shown(), "TAP AN ENEMY") << "its callbacks died with it";
    EXPECT_TRUE(BannerActive());

    // The other way round: a live script whose banner is gone does nothing.
    PlayTutorialLevel({{0}, {1}});
    world.Destroy(BannerNodeInScene());
    RunFrames(1);
    ASSERT_EQ(BannerNodeInScene(), nullptr);
    Hook();
    // With the hook above and the completion below, this sends the script each kind of event it
    // reacts to while its banner is gone.
    Wave(0)->Complete();
    RunFor(0.6f);
    manager->LevelCompleted();
    EXPECT_EQ(levelCompleted, 1);
}

/// A real session on the shipped data at level 1, started as the menu starts it. The level object gets
/// a Level1Tutorial unless its data already carries one.
class ShippedTutorialTest : public ::testing::Test {
protected:
    // Each step depends on the one before, and an ASSERT that fails stops the test body from
    // running. TearDown is still called then, so it has to cope with a session that was never
    // created.
    void SetUp() override {
        Engine::Log::SetEcho(false);
        folder = Testing::FreshTestFolder("grapnel-tutorial");
        App::Options options = Testing::ShippedDataOptions(folder, 5, 1);
        options.AbOverrides = {{"ui_v0", 1}};
        std::string error;
        session = App::Session::Start(options, error);
        ASSERT_TRUE(session) << error;
        // The first frames let the session load its scene, so the level manager and its level can
        // be looked up afterwards.
        session->StepFrames(2);
        manager = session->World().FindObjectOfType<Game::Managers::LevelManager>(true);
        ASSERT_TRUE(manager && manager->CurrentLevel) << (manager ? manager->LoadError() : "no level manager");
        bannerNode = session->World().ActiveScene().Find("Canvas/Tutorial");
        ASSERT_NE(bannerNode, nullptr);
        texts = session->World().ProjectContainer().TryResolve<Engine::Localization>();
        ASSERT_NE(texts, nullptr);
    }
    // The session is closed before its folder is deleted, so nothing in it is still using the
    // files.
    void TearDown() override {
        Publisher::AdManager::Instance().Reset();
        session.reset();
        std::filesystem::remove_all(folder);
    }

    void StartWithTutorial() {
        Engine::Node& level = manager->CurrentLevel->GetNode();
        // A second script on the same level would answer each event twice, so one is added only
        // where the data has none.
        if (!level.GetComponent<Level1Tutorial>()) level.AddComponent<Level1Tutorial>();
        // The script subscribes in its first frame. Starting the level any earlier would raise the
        // first wave's event with nobody listening.
        session->StepFrames(1);
        manager->StartLevel();
    }
    // Adding a half rounds to the nearest whole frame for positive times: 1.9 seconds give 114.5,
    // cut to 114.
    void RunFor(float seconds) { session->StepFrames(static_cast<int64_t>(seconds * 60 + 0.5f)); }
    std::string Shown() {
        Engine::Node* node = bannerNode->Find("Message");
        auto* text = node ? node->GetComponent<Engine::UI::Text>() : nullptr;
        return text ? text->PlainText() : "<no message element>";
    }
    // A missing node is recorded as a failure and an empty rectangle returned, so the remaining
    // checks of the test still run.
    Engine::UI::Rectangle ScreenRect(const std::string& path) {
        Engine::Node* node = session->World().ActiveScene().Find(path);
        EXPECT_NE(node, nullptr) << path;
        auto* rect = node ? node->GetComponent<Engine::UI::RectTransform>() : nullptr;
        return rect ? rect->ScreenRect() : Engine::UI::Rectangle{};
    }
    // Drops the depth and keeps the point in pixels, the same space as ScreenRect and ScreenPivot.
    // It needs a main camera in the scene.
    static Engine::Vector2 ScreenOf(Engine::Vector3 world) {
        const Engine::Vector3 screen = Engine::Camera::Main()->WorldToScreenPoint(world);
        return {screen.x, screen.y};
    }
    Engine::Node* PointerNode() { return session->World().ActiveScene().Find("Canvas/TutorialPointer"); }
    template <class View>
    View* GetView(Game::UI::ViewType type) {
        // Gives nullptr when the scene has no GameView, so callers assert on the result before
        // using it.
        auto* gameView = session->World().FindObjectOfType<Game::UI::GameView>(true);
        return gameView ? gameView->GetView<View>(type) : nullptr;
    }

    std::filesystem::path folder;
    std::unique_ptr<App::Session> session;
    Game::Managers::LevelManager* manager = nullptr;
    Engine::Node* bannerNode = nullptr;
    Engine::Localization* texts = nullptr;
};

// The level is not started here. The test drives the banner itself to measure each message at its
// largest.
TEST_F(ShippedTutorialTest, TheBannerIsBoundHiddenAndItsMessagesFitUnderTheWaveRow) {
    auto* banner = bannerNode->GetComponent<TutorialController>();
    ASSERT_NE(banner, nullptr);
    ASSERT_NE(Game::Installers::GameInstaller::MainContainer, nullptr);
    EXPECT_EQ(Game::Installers::GameInstaller::MainContainer->TryResolve<TutorialController>(), banner);
    EXPECT_TRUE(bannerNode->ActiveInHierarchy());
    EXPECT_FLOAT_EQ(bannerNode->LocalScale().x, 0) << "nothing shows before the first message";
    EXPECT_LE(ScreenRect("Canvas/Tutorial").width, 0);

    // Taps on the banner must still reach the hook: nothing on it catches the pointer.
    for (const char* path : {"Canvas/Tutorial", "Canvas/Tutorial/Message"}) {
        Engine::Node* node = session->World().ActiveScene().Find(path);
        // Asks for the common Graphic type, so one loop covers the panel's Image and the label's
        // Text.
        auto* graphic = node ? node->GetComponent<Engine::UI::Graphic>() : nullptr;
        ASSERT_NE(graphic, nullptr) << path;
        EXPECT_FALSE(graphic->RaycastTarget()) << path;
    }

    const float screenWidth = static_cast<float>(session->ScreenWidth());
    const float screenHeight = static_cast<float>(session->ScreenHeight());
    // Taken once, before the loop, as the row does not depend on the message shown.
    const Engine::UI::Rectangle waveRow = ScreenRect("Canvas/Hud/WaveRow");
    for (const char* term : {Level1Tutorial::WaveStartTerm, Level1Tutorial::HookedTerm}) {
        SCOPED_TRACE(term);
        ASSERT_TRUE(texts->HasTerm(term));
        banner->ShowMessage(texts->GetTranslation(term));
        // A half period after the message the scale is at its peak, so the rectangles read below
        // are the largest the banner reaches.
        RunFor(Pulse);  // the largest the pulse makes it
        ASSERT_NEAR(bannerNode->LocalScale().x, TutorialController::PulseScale, 1e-3f);
        const Engine::UI::Rectangle panel = ScreenRect("Canvas/Tutorial");
        const Engine::UI::Rectangle label = ScreenRect("Canvas/Tutorial/Message");
        EXPECT_GT(panel.x, 0);
        EXPECT_LT(panel.x + panel.width, screenWidth);
        EXPECT_TRUE(panel.Contains(label.Min()) && panel.Contains(label.Max())) << "the text sits on its panel";
        // Screen y grows upwards here: the panel's upper edge is y + height and has to stay under
        // the lower edge of the wave row.
        EXPECT_LT(panel.y + panel.height, waveRow.y) << "below the wave row, not over it";
        EXPECT_GT(panel.y, screenHeight * 0.25f) << "above the glove's fist";
        // Below the feet of everyone at the first stand, so that a man tossed up is never behind it.
        for (const Game::Obstacles::ObstacleBase* enemy : manager->CurrentLevel->CurrentWave->GetActiveObstacles())
            EXPECT_LT(panel.y + panel.height, ScreenOf(enemy->GetNode().Position()).y) << enemy->GetNode().Name();
    }
}

// The expected strings are made from the shipped table by the same conversion the banner uses, so
// rewording a text does not break the test.
TEST_F(ShippedTutorialTest, TheFirstWaveAndTheFirstHookShowTheShippedTexts) {
    StartWithTutorial();
    EXPECT_EQ(Shown(), TutorialController::ToUpperKeepingTags(texts->GetTranslation(Level1Tutorial::WaveStartTerm)));
    EXPECT_GT(bannerNode->LocalScale().x, 0);
    // The event is raised by hand; catching the enemy with a real tap is covered by the next test.
    session->World().FindObjectOfType<Game::Hook::HookController>(true)->OnObstacleHooked.Invoke();
    EXPECT_EQ(Shown(), TutorialController::ToUpperKeepingTags(texts->GetTranslation(Level1Tutorial::HookedTerm)));
}

TEST_F(ShippedTutorialTest, TheHandPressesOnTheEnemyThenSwipesFromTheCatchAndTheThrowClearsBoth) {
    ASSERT_NE(PointerNode(), nullptr);
    EXPECT_FALSE(PointerNode()->ActiveSelf()) << "no hand before the first message";
    StartWithTutorial();
    auto* pointer = PointerNode()->GetComponent<TutorialPointer>();
    ASSERT_NE(pointer, nullptr);
    ASSERT_EQ(pointer->Current(), TutorialPointer::Gesture::Tap);
    const std::vector<Game::Obstacles::ObstacleBase*> enemies = manager->CurrentLevel->CurrentWave->GetActiveObstacles();
    // With exactly one enemy there is no doubt about whom the hand has to point at.
    ASSERT_EQ(enemies.size(), 1u);
    Engine::Node& enemy = enemies[0]->GetNode();
    // The collider's centre is given relative to the enemy, so it goes through his transform into
    // the world and from there through the camera to pixels.
    const Engine::Vector2 centre =
        ScreenOf(enemy.TransformPoint(enemy.GetComponent<Engine::Collider>()->Center()));
    auto* hand = PointerNode()->Find("Hand")->GetComponent<Engine::UI::RectTransform>();
    // A point within the tap gesture where the finger rests on its target, so the hand can be
    // compared with the enemy's centre to within 2 pixels.
    RunFor(TutorialPointer::TapPeriod * 0.4f);  // the finger is down
    EXPECT_NEAR(hand->ScreenPivot().x, centre.x, 2);
    EXPECT_NEAR(hand->ScreenPivot().y, centre.y, 2);

    // A real tap where the finger showed catches him, and the hand turns to the swipe from him.
    auto* hookController = session->World().FindObjectOfType<Game::Hook::HookController>(true);
    // The same point is passed twice, so the tap carries no movement. It goes through the
    // controller's own aiming instead of raising the event by hand.
    hookController->HandleTap({centre.x, centre.y, 0}, {centre.x, centre.y, 0});
    // Gives the hook time to fly and catch him; the checks below rely on the catch having
    // happened.
    RunFor(0.5f);
    Game::Hook::Hook* hook = hookController->GetHookBehaviour()->Hooks()[0];
    ASSERT_EQ(hook->HookedObstacle, enemies[0]);
    EXPECT_EQ(Shown(), TutorialController::ToUpperKeepingTags(texts->GetTranslation(Level1Tutorial::HookedTerm)));
    EXPECT_EQ(pointer->Current(), TutorialPointer::Gesture::Swipe);
    // Measured now and compared half a swipe later, so the check is about movement across the
    // screen and not about a fixed place.
    const float start = hand->ScreenPivot().x;
    RunFor(TutorialPointer::SwipePeriod * 0.5f);
    EXPECT_GT(hand->ScreenPivot().x, start + 60) << "dragging across";

    hookController->Pull(hook, 0);  // what the throw does
    // No frame runs after the pull, so banner and hand must both be gone as soon as the call
    // returns.
    EXPECT_FLOAT_EQ(bannerNode->LocalScale().x, 0);
    EXPECT_FALSE(PointerNode()->ActiveSelf());
}

TEST_F(ShippedTutorialTest, FailingHidesTheBannerBeforeTheFailScreenShows) {
    StartWithTutorial();
    RunFor(0.5f);
    ASSERT_TRUE(bannerNode->ActiveInHierarchy());
    // The title is scaled up when the fail screen opens, so its scale serves as the sign that the
    // screen is showing.
    Engine::Node* title = session->World().ActiveScene().Find("Canvas/LevelFail/Title");
    ASSERT_NE(title, nullptr);

    ASSERT_NE(PointerNode(), nullptr);
    ASSERT_TRUE(PointerNode()->ActiveSelf());
    manager->LevelFailed();
    // Hidden within the LevelFailed call itself, long before the fail screen, so the two are never
    // on screen together.
    EXPECT_FALSE(bannerNode->ActiveInHierarchy());
    EXPECT_FALSE(PointerNode()->ActiveSelf()) << "the hand goes with the banner";
    // 1.9 seconds stay just short of the two-second wait; the 0.6 that follow reach 2.5, when the
    // title has begun to grow.
    RunFor(1.9f);
    EXPECT_FLOAT_EQ(title->LocalScale().x, 0) << "the fail screen waits two seconds";
    RunFor(0.6f);
    EXPECT_GT(title->LocalScale().x, 0);
    EXPECT_FALSE(bannerNode->ActiveInHierarchy());
}

TEST_F(ShippedTutorialTest, CompletingHidesTheBannerAsTheSuccessScreenOpens) {
    StartWithTutorial();
    RunFor(0.5f);
    auto* success = GetView<Game::UI::Views::LevelSuccessView>(Game::UI::ViewType::LevelSuccess);
    ASSERT_NE(success, nullptr);
    // Makes sure the view was closed before, or its being open later would prove nothing about the
    // completion.
    ASSERT_FALSE(success->IsOpen);

    manager->LevelCompleted();
    // The view opens and the banner goes within one call, unlike a failure, where the screen
    // follows two seconds later.
    EXPECT_TRUE(success->IsOpen);
    EXPECT_FALSE(bannerNode->ActiveInHierarchy());
    // Two further seconds show that no late tween or wave event brings the banner back under the
    // open success screen.
    RunFor(2);
    EXPECT_FALSE(bannerNode->ActiveInHierarchy());
}

}  // namespace
