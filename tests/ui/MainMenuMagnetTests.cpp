// MainMenuMagnetTests.cpp -- the main menu's magnet reward reaches the hooks of its scene.
#include <string>

#include "ScreenTestSupport.h"
#include "hook/HookController.h"
#include "startup/ConstValues.h"

namespace {

// The hooks live in a root of their own beside Canvas, and MainMenu's fields name only the magnet
// button. The reward therefore has to reach the HookController without a reference from the
// layout.
constexpr const char* MenuWithHooks = R"([
  { "name": "SceneHooks", "components": [ { "type": "ScreenTestInstaller" } ], "children": [
      { "name": "Hooks", "components": [ { "type": "HookController" }, { "type": "HookBehaviour" } ] } ] },
  { "name": "Canvas", "components": [ { "type": "Canvas" }, { "type": "GameView", "_allViews": ["@Canvas/MainMenu"] } ],
    "children": [
      { "name": "MainMenu", "components": [
          { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] },
          { "type": "MainMenu", "ViewType": "Main", "_magnetButton": "@Canvas/MainMenu/Magnet" } ],
        "children": [ { "name": "Magnet", "components": [ { "type": "RectTransform" }, { "type": "Image" },
                                                          { "type": "Button" } ] } ] },
      { "name": "Dimmer", "components": [ { "type": "RectTransform" }, { "type": "Image" }, { "type": "Dimmer" } ] } ] } ])";

// Adds nothing to the shared fixture; it gives these tests their own suite name.
class MainMenuMagnetTest : public Testing::ScreenSceneTest {};

TEST_F(MainMenuMagnetTest, TheRewardTurnsOnTheMagnetOfTheScenesHooks) {
    // Both rounds differ only in whether the advert pays, so the flag must follow the reward and
    // not the click.
    for (const bool rewarded : {false, true}) {
        SCOPED_TRACE(rewarded ? "rewarded" : "no reward");
        Publisher::Analytics::Groups().SetOverride(Game::ConstValues::UIAb, 1);
        ASSERT_TRUE(Load(MenuWithHooks));
        gameView->Initialize();
        auto* hooks = world.ActiveScene().FindComponent<Game::Hook::HookController>(true);
        // Starts from a known false, so a true value below can only have been set after this
        // point.
        hooks->SpecialPull = false;
        ScriptAds(true, rewarded);
        gameView->ShowPanel(Game::UI::ViewType::Main, 0, 1, nullptr);
        // Gives the menu time to open before the button is pressed.
        RunSeconds(0.5f);
        EXPECT_TRUE(Click("Canvas/MainMenu/Magnet"));
        EXPECT_EQ(hooks->SpecialPull, rewarded);
    }
}

}  // namespace
