// MainMenuTests.cpp -- both main menus: opening and closing timelines, tap to start through the pointer,
// customize and settings, the magnet advert, and views that die with work still pending.
#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "ViewTestSupport.h"
#include "engine/log/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "startup/BNUtils.h"
#include "startup/ConstValues.h"
#include "ui/MainMenu.h"
#include "ui/MainMenu_AB.h"
#include "ui/UIEvents.h"

namespace {

using Game::UI::ViewType;
using Game::UI::Views::MainMenu;
using Game::UI::Views::MainMenu_AB;
using Testing::TestView;

// Both variants side by side, as a play scene carries them. Positions in reference units on the
// 1080 x 1920 canvas (one unit per pixel). The tap area covers the screen under the buttons.
constexpr const char* MenuLayout = R"([
  { "name": "Canvas", "components": [ { "type": "Canvas" },
      { "type": "GameView",
        "_allViews": ["@Canvas/MainMenu", "@Canvas/MainMenu_AB", "@Canvas/KeyMain", "@Canvas/KeyAB",
                      "@Canvas/CustomizeView", "@Canvas/SettingsView"],
        "_mainKeyView": "@Canvas/KeyMain", "_abKeyView": "@Canvas/KeyAB" } ],
    "children": [
      { "name": "MainMenu", "components": [
          { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] },
          { "type": "MainMenu", "ViewType": "Main", "_levelIdText": "@Canvas/MainMenu/LevelId",
            "_tapToStartButton": "@Canvas/MainMenu/TapToStart", "_customizeButton": "@Canvas/MainMenu/Customize",
            "_settingsButton": "@Canvas/MainMenu/Settings", "_userCoinPanel": "@Canvas/CoinPanel",
            "_magnetButton": "@Canvas/MainMenu/Magnet" } ],
        "children": [
          { "name": "LevelId", "components": [
              { "type": "RectTransform", "anchoredPosition": [0, 600], "sizeDelta": [800, 150] },
              { "type": "Text", "text": "", "fontSize": 100, "raycastTarget": false } ] },
          { "name": "TapToStart", "components": [
              { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] },
              { "type": "Image", "color": "#FFFFFF00" }, { "type": "UIEvents" } ] },
          { "name": "Customize", "components": [
              { "type": "RectTransform", "anchoredPosition": [-300, -700], "sizeDelta": [200, 200] },
              { "type": "Image" }, { "type": "Button" } ] },
          { "name": "Settings", "components": [
              { "type": "RectTransform", "anchoredPosition": [400, 800], "sizeDelta": [150, 150] },
              { "type": "Image" }, { "type": "Button" } ] },
          { "name": "Magnet", "components": [
              { "type": "RectTransform", "anchoredPosition": [300, -700], "sizeDelta": [200, 200] },
              { "type": "Image" }, { "type": "Button" } ] } ] },
      { "name": "MainMenu_AB", "components": [
          { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] },
          { "type": "MainMenu_AB", "ViewType": "MainMenu_AB", "_levelIdText": "@Canvas/MainMenu_AB/LevelId",
            "_tapToStartButton": "@Canvas/MainMenu_AB/TapToStart", "_customizeButton": "@Canvas/MainMenu_AB/Customize",
            "_settingsButton": "@Canvas/MainMenu_AB/Settings", "_moneyPanel": "@Canvas/AbMoney" } ],
        "children": [
          { "name": "LevelId", "components": [
              { "type": "RectTransform", "anchoredPosition": [0, 600], "sizeDelta": [800, 150] },
              { "type": "Text", "text": "", "raycastTarget": false } ] },
          { "name": "TapToStart", "components": [
              { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] },
              { "type": "Image", "color": "#FFFFFF00" }, { "type": "UIEvents" } ] },
          { "name": "Customize", "components": [
              { "type": "RectTransform", "anchoredPosition": [-300, -700], "sizeDelta": [200, 200] },
              { "type": "Image" }, { "type": "Button" } ] },
          { "name": "Settings", "components": [
              { "type": "RectTransform", "anchoredPosition": [400, 800], "sizeDelta": [150, 150] },
              { "type": "Image" }, { "type": "Button" } ] } ] },
      { "name": "KeyMain", "components": [ { "type": "RectTransform" }, { "type": "TestView", "ViewType": "KeyView" } ] },
      { "name": "KeyAB", "components": [ { "type": "RectTransform" }, { "type": "TestView", "ViewType": "KeyView" } ] },
      { "name": "CustomizeView", "components": [ { "type": "RectTransform" }, { "type": "TestView", "ViewType": "Customize" } ] },
      { "name": "SettingsView", "components": [ { "type": "RectTransform" }, { "type": "TestView", "ViewType": "Settings" } ] },
      { "name": "CoinPanel", "components": [
          { "type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1],
            "anchoredPosition": [40, -40], "sizeDelta": [100, 90] },
          { "type": "Image" }, { "type": "HorizontalLayoutGroup", "paddingLeft": 30, "paddingRight": 30, "childControlWidth": true },
          { "type": "ContentSizeFitter", "horizontalFit": "PreferredSize" },
          { "type": "UserCoinPanel", "_moneyText": "@Canvas/CoinPanel/Amount", "_panel": "@Canvas/CoinPanel" } ],
        "children": [ { "name": "Amount", "components": [ { "type": "RectTransform" },
                                                          { "type": "Text", "raycastTarget": false } ] } ] },
      { "name": "AbMoney", "components": [ { "type": "RectTransform", "anchoredPosition": [0, 850] } ] },
      { "name": "Dimmer", "components": [
          { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] },
          { "type": "Image", "color": "#00000000", "raycastTarget": false }, { "type": "Dimmer" } ] } ] } ])";

// Every test drives this fixture in the same order: Start loads and initializes, a menu is shown
// through gameView, then Run or RunSeconds steps simulated frames of 1/60 s. Nothing animates
// between those calls, so an expectation placed straight after ShowPanel or ClosePanel checks what
// happened synchronously.
class MainMenuTest : public Testing::ViewSceneTest {
protected:
    /// Loads the layout and initializes the views for "ui_v0" group `uiGroup`, as the scene start-up does.
    void Start(int uiGroup = 1) {
        // The override has to be in place before the layout loads and the views initialize, so
        // that whatever reads the group sees this one. Group 1 goes with MainMenu and group 2 with
        // MainMenu_AB throughout these tests.
        Publisher::Analytics::Groups().SetOverride(Game::ConstValues::UIAb, uiGroup);
        ASSERT_TRUE(Load(MenuLayout));
        gameView->Initialize();
    }
    /// Opens `menu` as the start-up does (0.5 s, time scale 1) and plays the whole opening.
    void OpenAndSettle(ViewType menu = ViewType::Main) {
        gameView->ShowPanel(menu, 0.5f, 1, nullptr);
        // The last control reaches full scale at 0.95 s, so 1.2 s ends the opening with a quarter
        // of a second to spare. Tests that measure time afterwards must subtract their own
        // starting time.
        RunSeconds(1.2f);
    }
    /// The menu layout without the named roots, and without them in the view list.
    static std::string LayoutWithout(const std::set<std::string>& names) {
        // Works on a freshly parsed copy, so MenuLayout itself stays whole for the other tests.
        // Names are those of direct children of Canvas; other references to a removed root, such
        // as _mainKeyView, are left as they are.
        nlohmann::json layout = nlohmann::json::parse(MenuLayout);
        nlohmann::json& canvas = layout[0];
        nlohmann::json children = nlohmann::json::array();
        for (const nlohmann::json& child : canvas["children"])
            if (!names.count(child["name"].get<std::string>())) children.push_back(child);
        canvas["children"] = children;
        for (nlohmann::json& component : canvas["components"]) {
            if (component["type"] != "GameView") continue;
            nlohmann::json views = nlohmann::json::array();
            // The list holds references, not names: "@Canvas/CustomizeView" loses its 8-character
            // prefix and is compared as "CustomizeView". Without this second filter the view list
            // would still refer to nodes that the loop above dropped.
            for (const nlohmann::json& ref : component["_allViews"])
                if (!names.count(ref.get<std::string>().substr(std::string("@Canvas/").size()))) views.push_back(ref);
            component["_allViews"] = views;
        }
        return layout.dump();
    }
    // Reads x alone as the scale of the whole element. The node is dereferenced unchecked, so the
    // path must exist.
    float Scale(const std::string& path) { return Find(path)->LocalScale().x; }
    TestView* View(const std::string& name) { return Get<TestView>("Canvas/" + name); }
    // Looks at the enabled flag of the UIEvents component, which is separate from the scale:
    // during the opening the area can be visibly growing and still be disabled.
    bool TapAreaEnabled(const std::string& menu) {
        return Get<Helpers::UI::UIEvents>("Canvas/" + menu + "/TapToStart")->Enabled();
    }

    /// When an element first grows above scale 0, and when it reaches full scale for good.
    struct Grow {
        // -1 means not seen yet. An element that never grows keeps it and so fails the later
        // comparison with its expected time.
        float Start = -1;
        float Full = -1;
    };
    /// Runs `frames` frames, calling `perFrame` after each, and records the growth of every path.
    std::map<std::string, Grow> WatchGrowth(const std::vector<std::string>& paths, int frames,
                                            const std::function<void()>& perFrame) {
        std::map<std::string, Grow> growth;
        // Each pass advances one frame before sampling, so a recorded time is that of the first
        // frame on which the change is visible, up to 1/60 s after it was due.
        for (int i = 0; i < frames; ++i) {
            Run(1);
            perFrame();
            for (const std::string& path : paths) {
                // The first access creates the entry with both times at -1, so every watched path
                // ends up in the result even if it never moves.
                Grow& g = growth[path];
                const float s = Scale(path);
                if (g.Start < 0 && s > 0) g.Start = Now();
                // Passing through 1 on the way to an overshoot must not count as full. With scales
                // 0.9, 1, 1.1, 1, 1 on successive frames, Full is set on the second, cleared on
                // the third and set for good on the fourth.
                if (s != 1.0f) g.Full = -1;
                else if (g.Full < 0) g.Full = Now();
            }
        }
        return growth;
    }
};

// Opened with delay 0.5 and time scale 1, the controls grow one after another and become usable once
// the last has grown.
TEST_F(MainMenuTest, OpeningTimelineOfBothVariants) {
    // Start and Full are seconds compared directly with Now(), without subtracting a starting
    // time, so the table relies on the clock standing at zero when the panel is shown.
    struct Row {
        const char* Element;
        float Start;
        float Full;
    };
    struct Variant {
        int Group;
        ViewType Type;
        const char* Menu;
        std::vector<Row> Rows;
    };
    // Each control takes 0.2 s to grow. After the 0.5 s delay they start at offsets 0, 0.1, 0.15
    // and 0.25, so TapToStart runs from 0.75 to 0.95. The AB menu has no magnet, yet its other
    // controls keep the same times.
    const Variant variants[] = {
        {1, ViewType::Main, "MainMenu",
         {{"Settings", 0.5f, 0.7f}, {"Customize", 0.6f, 0.8f}, {"Magnet", 0.65f, 0.85f}, {"TapToStart", 0.75f, 0.95f}}},
        {2, ViewType::MainMenu_AB, "MainMenu_AB",
         {{"Settings", 0.5f, 0.7f}, {"Customize", 0.6f, 0.8f}, {"TapToStart", 0.75f, 0.95f}}},
    };
    // Sampling once a frame can see an event up to 1/60 s late; the extra 1e-4 absorbs float
    // rounding in the accumulated time.
    constexpr float OneFrame = 1.0f / 60 + 1e-4f;
    for (const Variant& v : variants) {
        SCOPED_TRACE(v.Menu);
        Start(v.Group);
        int completions = 0;
        float completedAt = -1;
        float usableAt = -1;
        gameView->ShowPanel(v.Type, 0.5f, 1, [&] {
            ++completions;
            completedAt = Now();
        });
        EXPECT_TRUE(Find(std::string("Canvas/") + v.Menu)->ActiveSelf()) << "shown at once";
        std::vector<std::string> paths;
        for (const Row& row : v.Rows) paths.push_back(std::string("Canvas/") + v.Menu + "/" + row.Element);
        // No frame has run yet, so this proves that showing the panel collapses the controls
        // itself. Otherwise they would stand at full size during the 0.5 s delay.
        for (const std::string& path : paths) EXPECT_EQ(Scale(path), 0) << path;

        // 72 frames are 1.2 s, which leaves time after 0.95 s for a late scale change to clear
        // Full or for a second completion to be counted.
        const auto growth = WatchGrowth(paths, 72, [&] {
            if (usableAt < 0 && TapAreaEnabled(v.Menu)) usableAt = Now();
        });
        for (size_t i = 0; i < v.Rows.size(); ++i) {
            // paths was filled in the order of Rows, so one index serves both.
            const Grow& g = growth.at(paths[i]);
            EXPECT_NEAR(g.Start, v.Rows[i].Start, OneFrame) << v.Rows[i].Element;
            EXPECT_NEAR(g.Full, v.Rows[i].Full, OneFrame) << v.Rows[i].Element;
        }
        // Becoming usable and reporting completion both fall on the moment the last row is full,
        // not on the end of each control's own growth.
        EXPECT_NEAR(usableAt, 0.95f, OneFrame);
        EXPECT_NEAR(completedAt, 0.95f, OneFrame);
        EXPECT_EQ(completions, 1);
        EXPECT_TRUE(Get<Engine::UI::Button>(std::string("Canvas/") + v.Menu + "/Settings")->Interactable());
        EXPECT_TRUE(Get<Engine::UI::Button>(std::string("Canvas/") + v.Menu + "/Customize")->Interactable());
    }
}

TEST_F(MainMenuTest, ClosingTimelineShrinksInItsOrderAndKeepsTheMenuShown) {
    Start();
    OpenAndSettle();
    float completedAt = -1;
    float settingsScaleWhenNotified = -1;
    // Samples the scale inside the callback: a value of 1 shows it ran before any shrinking, while
    // the initial -1 would show it never ran.
    gameView->AddHideCallback(ViewType::Main, [&] { settingsScaleWhenNotified = Scale("Canvas/MainMenu/Settings"); });
    // The opening has already used up 1.2 s of the clock, so all closing times are taken relative
    // to this point.
    const float closeStart = Now();
    gameView->ClosePanel(ViewType::Main, 0, 1, [&] { completedAt = Now() - closeStart; });
    EXPECT_EQ(settingsScaleWhenNotified, 1) << "the hide callbacks run as the close starts";
    auto* menu = Get<MainMenu>("Canvas/MainMenu");
    // No frame has run since ClosePanel, so the flag, the tap area and the button must all change
    // within the call itself. That keeps a second press from acting on a menu that is already
    // closing.
    EXPECT_FALSE(menu->IsOpen) << "cleared when the close starts";
    EXPECT_FALSE(TapAreaEnabled("MainMenu"));
    EXPECT_FALSE(Get<Engine::UI::Button>("Canvas/MainMenu/Customize")->Interactable());

    // Seconds from the start of the close until the scale is 0. Customize waits 0.2 and shrinks
    // for 0.2, which gives 0.4; the magnet waits 0.3, goes last at 0.5 and so sets the length of
    // the whole close.
    const std::map<std::string, float> goneAt = {
        {"Settings", 0.2f}, {"TapToStart", 0.3f}, {"Customize", 0.4f}, {"Magnet", 0.5f}};
    std::map<std::string, float> seen;
    for (int i = 0; i < 45; ++i) {
        Run(1);
        // Only the first frame at scale 0 is kept for each element; later frames must not
        // overwrite it.
        for (const auto& [element, at] : goneAt)
            if (!seen.count(element) && Scale("Canvas/MainMenu/" + element) == 0) seen[element] = Now() - closeStart;
    }
    constexpr float OneFrame = 1.0f / 60 + 1e-4f;
    // An element that never vanished is missing from seen, and the lookup then yields 0, which is
    // too far from even the smallest expected time of 0.2 to pass.
    for (const auto& [element, at] : goneAt) EXPECT_NEAR(seen[element], at, OneFrame) << element;
    EXPECT_NEAR(completedAt, 0.5f, OneFrame);
    EXPECT_TRUE(Find("Canvas/MainMenu")->ActiveSelf()) << "the heading stays on screen";
}

TEST_F(MainMenuTest, TimeScaleZeroOpensAtOnce) {
    Start();
    // A time scale of 0 reduces every wait and growth to nothing, so one frame is enough for all
    // four controls to be full and the tap area enabled.
    gameView->ShowPanel(ViewType::Main, 0, 0, nullptr);
    Run(1);
    for (const char* element : {"Settings", "Customize", "Magnet", "TapToStart"})
        EXPECT_EQ(Scale(std::string("Canvas/MainMenu/") + element), 1) << element;
    EXPECT_TRUE(TapAreaEnabled("MainMenu"));
}

// The press goes through the event system to the tap area; the level starts only once the menu has
// closed, right after the key counter is shown again.
TEST_F(MainMenuTest, APressOnTheTapAreaClosesTheMenuThenShowsTheKeysAndStartsTheLevel) {
    Start();
    TestView* keys = View("KeyMain");
    // The key view is opened first so that there is something for the menu to hide. The assertion
    // below guards this, since the later check for a closed key view would otherwise pass without
    // proving anything.
    gameView->ShowPanel(ViewType::KeyView, 0, 1, nullptr);
    ASSERT_TRUE(keys->IsOpen);
    OpenAndSettle();
    EXPECT_FALSE(keys->IsOpen) << "hidden while the menu is open";

    // Press and release are sent separately because the close has to begin on the press, which is
    // checked before PointerUp.
    const bool onUI = Events().PointerDown(Centre("Canvas/MainMenu/TapToStart"));
    EXPECT_TRUE(onUI);
    EXPECT_FALSE(Get<MainMenu>("Canvas/MainMenu")->IsOpen) << "the press itself starts the close";
    Events().PointerUp(Centre("Canvas/MainMenu/TapToStart"));
    EXPECT_EQ(levelStarts, 0);

    int keysShownAtStart = -1;
    // Captures whether the keys are open at the very moment the level starts; looking afterwards
    // could not tell which came first. A value of -1 means the event never fired.
    levelManager->OnLevelStarted.Subscribe([&] { keysShownAtStart = keys->IsOpen ? 1 : 0; });
    // The close lasts 0.5 s, or 30 frames. After 29 the level must not have started, and after 31
    // it must have, which leaves one frame of tolerance on either side.
    Run(29);
    EXPECT_EQ(levelStarts, 0) << "not before the close has ended";
    Run(2);
    EXPECT_EQ(levelStarts, 1);
    EXPECT_EQ(keysShownAtStart, 1);

    // The tap area stays disabled for the rest of the scene.
    Events().PointerDown(Centre("Canvas/MainMenu/TapToStart"));
    Events().PointerUp(Centre("Canvas/MainMenu/TapToStart"));
    // A second is twice the length of a close, so a second start caused by this press would have
    // shown up by now.
    RunSeconds(1);
    EXPECT_EQ(levelStarts, 1);
}

TEST_F(MainMenuTest, PressesDuringTheOpeningDoNothing) {
    Start();
    gameView->ShowPanel(ViewType::Main, 0.5f, 1, nullptr);
    RunSeconds(0.85f);  // every control has started growing, none is usable yet
    Tap("Canvas/MainMenu/TapToStart");
    Tap("Canvas/MainMenu/Settings");
    Tap("Canvas/MainMenu/Customize");
    // Long enough for the opening to end at 0.95 s and for a 0.5 s close to follow, so a press
    // that was merely stored and acted on later would be caught too.
    RunSeconds(1.5f);
    EXPECT_EQ(levelStarts, 0);
    EXPECT_EQ(View("SettingsView")->Opens, 0);
    EXPECT_EQ(View("CustomizeView")->Opens, 0);
    EXPECT_TRUE(Get<MainMenu>("Canvas/MainMenu")->IsOpen);
}

TEST_F(MainMenuTest, CustomizeClosesTwiceAsFastThenOpensTheCustomizeScreen) {
    Start();
    OpenAndSettle();
    Tap("Canvas/MainMenu/Customize");
    TestView* customize = View("CustomizeView");
    // The close runs at time scale 0.5. Customize is gone at (0.2 + 0.2) · 0.5 = 0.2 s, or frame
    // 12, but the whole close ends at 0.25 s, or frame 15. Frame 14 lies between the two.
    Run(14);
    EXPECT_EQ(customize->Opens, 0);
    EXPECT_EQ(Scale("Canvas/MainMenu/Customize"), 0) << "customize pops out over 0.2 · 0.5 after 0.2 · 0.5";
    Run(2);  // the magnet, last to go, is gone at (0.3 + 0.2) · 0.5
    EXPECT_EQ(customize->Opens, 1);
    // Both this close and the one from the tap area end the menu, but only the latter may start
    // the level.
    EXPECT_EQ(levelStarts, 0);
}

TEST_F(MainMenuTest, SettingsOpensOverTheMenu) {
    Start();
    OpenAndSettle();
    Tap("Canvas/MainMenu/Settings");
    EXPECT_EQ(View("SettingsView")->Opens, 1);
    // Unlike customize, settings does not close the menu beneath it.
    EXPECT_TRUE(Get<MainMenu>("Canvas/MainMenu")->IsOpen);
    EXPECT_TRUE(gameView->IsAnyPopupOpen());
}

// Today's shipped layout has neither a customize nor a settings view: their buttons must leave the
// menu exactly as it was, so the level can still be started.
TEST_F(MainMenuTest, ButtonsWhoseViewIsMissingLeaveTheMenuAsItIs) {
    struct Variant {
        int Group;
        ViewType Type;
        const char* Menu;
    };
    for (const Variant v : {Variant{1, ViewType::Main, "MainMenu"}, Variant{2, ViewType::MainMenu_AB, "MainMenu_AB"}}) {
        SCOPED_TRACE(v.Menu);
        // Repeats the steps of Start by hand, because Start loads the full layout and this test
        // needs the reduced one.
        Publisher::Analytics::Groups().SetOverride(Game::ConstValues::UIAb, v.Group);
        ASSERT_TRUE(Load(LayoutWithout({"CustomizeView", "SettingsView"})));
        gameView->Initialize();
        OpenAndSettle(v.Type);
        const std::string menu = std::string("Canvas/") + v.Menu;

        // Drops the lines logged while loading and opening, so that the last two can only come
        // from the taps below. They are compared in tap order, customize first.
        Engine::Log::Clear();
        Tap(menu + "/Customize");
        Tap(menu + "/Settings");
        RunSeconds(1);
        EXPECT_EQ(Engine::Log::Recent(2), (std::vector<std::string>{"GameView => View not exist! - Customize",
                                                                     "GameView => View not exist! - Settings"}));
        // A customize press normally closes the menu before its screen opens. Here the menu must
        // stay open, at full scale and enabled, or the player would be left with no way to start
        // the level.
        EXPECT_TRUE(Get<Game::UI::Views::ViewBase>(menu)->IsOpen);
        for (const char* element : {"Customize", "Settings", "TapToStart"})
            EXPECT_EQ(Scale(menu + "/" + element), 1) << element;
        EXPECT_TRUE(TapAreaEnabled(v.Menu));
        EXPECT_TRUE(Get<Engine::UI::Button>(menu + "/Customize")->Interactable());

        Tap(menu + "/TapToStart");
        RunSeconds(1);
        // One start is expected on the second pass as well, so this relies on levelStarts counting
        // afresh after each Load.
        EXPECT_EQ(levelStarts, 1);
    }
}

TEST_F(MainMenuTest, HeadingShowsTheLevelIdAtInitializeAndAgainOnOpen) {
    // Set before Start because the heading is first written during Initialize. The later change to
    // 8 comes after that, so only a refresh on opening can show it.
    Helpers::BNUtils::SetLevelId(7);
    Start();
    auto* heading = Get<Engine::UI::Text>("Canvas/MainMenu/LevelId");
    EXPECT_EQ(heading->GetText(), "LEVEL 7");
    Helpers::BNUtils::SetLevelId(8);
    gameView->ShowPanel(ViewType::Main, 0, 1, nullptr);
    EXPECT_EQ(heading->GetText(), "LEVEL 8");
}

TEST_F(MainMenuTest, EachVariantMovesItsOwnCoinDisplayUnderItself) {
    Start(1);
    gameView->ShowPanel(ViewType::Main, 0, 1, nullptr);
    // Finding the panel by this path proves the move, since the layout places it directly under
    // Canvas.
    EXPECT_TRUE(Find("Canvas/MainMenu/CoinPanel"));
    // Loads the layout anew, which puts CoinPanel back under Canvas. Without that, the last check
    // would see the move made by the first menu.
    Start(2);
    gameView->ShowPanel(ViewType::MainMenu_AB, 0, 1, nullptr);
    EXPECT_TRUE(Find("Canvas/MainMenu_AB/AbMoney"));
    EXPECT_TRUE(Find("Canvas/CoinPanel")) << "the AB menu leaves the main counter alone";
}

TEST_F(MainMenuTest, MagnetAdvertRemovesTheButtonForTheRestOfTheScene) {
    Start();
    OpenAndSettle();
    Tap("Canvas/MainMenu/Magnet");
    EXPECT_EQ(Publisher::AdManager::Instance().ShownPlacements(), std::vector<std::string>{"magnet_button"});
    auto* magnet = Get<Engine::UI::Button>("Canvas/MainMenu/Magnet");
    EXPECT_FALSE(magnet->Interactable());
    // Six frames are 0.1 s, exactly the wait. The 13 that follow bring the total to about 0.32 s,
    // by which time the button must be gone.
    Run(6);
    EXPECT_EQ(Scale("Canvas/MainMenu/Magnet"), 1) << "waits 0.1 before shrinking";
    Run(13);
    EXPECT_EQ(Scale("Canvas/MainMenu/Magnet"), 0);

    // Back from the customize screen the menu opens again; the used magnet does not come back.
    gameView->ClosePanel(ViewType::Main, 0, 1, nullptr);
    RunSeconds(1);
    gameView->ShowPanel(ViewType::Main, 0, 1, nullptr);
    RunSeconds(1);
    EXPECT_EQ(Scale("Canvas/MainMenu/Magnet"), 0);
    // Settings back at full scale shows that the opening really ran, so the magnet's 0 is not just
    // a menu that failed to open.
    EXPECT_EQ(Scale("Canvas/MainMenu/Settings"), 1);
    EXPECT_FALSE(magnet->Interactable());
}

TEST_F(MainMenuTest, MagnetWithoutAnAdvertOrWithoutRewardChangesNothing) {
    struct Case {
        bool Available;
        bool Rewarded;
        size_t Shown;
    };
    // The first case scripts a reward but has no advert, so nothing is shown. The second shows one
    // advert that ends without a reward. Both must leave the button usable and at full size.
    for (const Case c : {Case{false, true, 0}, Case{true, false, 1}}) {
        SCOPED_TRACE(c.Available ? "no reward" : "no advert");
        Start();
        // Clears the placements and settings of the previous pass. It has to come before the two
        // setters, whose values it would otherwise wipe.
        Publisher::AdManager::Instance().Reset();
        Publisher::AdManager::Instance().SetAvailable(c.Available);
        Publisher::AdManager::Instance().SetScriptedReward(c.Rewarded);
        OpenAndSettle();
        Tap("Canvas/MainMenu/Magnet");
        RunSeconds(1);
        EXPECT_EQ(Publisher::AdManager::Instance().ShownPlacements().size(), c.Shown);
        EXPECT_TRUE(Get<Engine::UI::Button>("Canvas/MainMenu/Magnet")->Interactable());
        EXPECT_EQ(Scale("Canvas/MainMenu/Magnet"), 1);
    }
}

// The magnet answers as soon as it has grown, while the other controls still wait for the opening.
TEST_F(MainMenuTest, MagnetIsNotDisabledByTheOpening) {
    Start();
    gameView->ShowPanel(ViewType::Main, 0.5f, 1, nullptr);
    // 0.88 s falls between the magnet's full growth at 0.85 and the end of the opening at 0.95,
    // the only stretch where the two rules can be told apart.
    RunSeconds(0.88f);
    EXPECT_FALSE(TapAreaEnabled("MainMenu"));
    Tap("Canvas/MainMenu/Magnet");
    EXPECT_EQ(Publisher::AdManager::Instance().ShownPlacements().size(), 1u);
}

// Everything a menu leaves pending (its opening, its close before the level starts, an advert) may
// outlive it; none of it may touch the dead menu.
TEST_F(MainMenuTest, AMenuDestroyedWithWorkPendingIsLeftAlone) {
    Start();
    int completions = 0;
    gameView->ShowPanel(ViewType::Main, 0.5f, 1, [&] { ++completions; });
    // 40 frames are about 0.67 s: the magnet has just begun to grow and the tap area is still
    // waiting for 0.75, so running and unstarted steps are both pending when the menu is
    // destroyed.
    Run(40);
    world.Destroy(Find("Canvas/MainMenu"));
    RunSeconds(1.5f);
    EXPECT_EQ(completions, 0);
    Engine::Log::Clear();
    // The view list must treat the destroyed menu as absent and log it, rather than open a dead
    // object.
    gameView->ShowPanel(ViewType::Main, 0, 1, nullptr);
    EXPECT_EQ(Engine::Log::Recent(1), std::vector<std::string>{"GameView => View not exist! - Main"});
    EXPECT_FALSE(gameView->IsAnyPopupOpen());

    Start();
    OpenAndSettle();
    Tap("Canvas/MainMenu/TapToStart");
    // About 0.17 s into the 0.5 s close, so the level start that waits for its end is still
    // outstanding.
    Run(10);
    world.Destroy(Find("Canvas/MainMenu"));
    RunSeconds(1);
    EXPECT_EQ(levelStarts, 0);

    Start();
    std::function<void(bool)> finishAdvert;
    // Keeps the advert's answer instead of giving it, so the test can destroy the menu while the
    // advert is still on screen and answer afterwards.
    Publisher::AdManager::Instance().SetPresenter(
        [&](const std::string&, std::function<void(bool)> finish) { finishAdvert = std::move(finish); });
    OpenAndSettle();
    Tap("Canvas/MainMenu/Magnet");
    // Must hold before the call below, as calling an empty std::function throws.
    ASSERT_TRUE(finishAdvert);
    world.Destroy(Find("Canvas/MainMenu"));
    Run(1);
    // A reward is the answer that would disable and shrink the button, so it is the one that
    // reaches for the menu. The frames after it let any delayed shrink run; the test passes by
    // getting through them.
    finishAdvert(true);
    Run(30);
}

}  // namespace
