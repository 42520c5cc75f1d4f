// AutomationRolesTests.cpp -- the state tells what each obstacle is and which controls of each view act
// now, on the game's own layout, in every interface group.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/Automation.h"
#include "app/Session.h"
#include "engine/log/Log.h"
#include "engine/scene/World.h"
#include "levels/LevelManager.h"
#include "support/AutomatedSession.h"
#include "support/ShippedSession.h"

namespace {

using Json = nlohmann::json;

/// A headless session on the shipped data with the given groups, driven through automation commands.
class Game {
public:
    // Options is static, so it can run here, before the session it configures has been built.
    Game(const std::filesystem::path& folder, int levelId, int uiGroup, int nextGroup)
        : _game(Options(folder, levelId, uiGroup, nextGroup)) {}
    bool Started() const { return _game.Ready(); }
    Json Send(const std::string& line) { return _game.Send(line); }
    void Wait(double seconds) { Send(R"({"cmd":"wait","seconds":)" + std::to_string(seconds) + "}"); }
    // Asks only for what the helpers read: views for Buttons and ClickRole, obstacles for the
    // bullet search and user_data for Money.
    Json State() { return Send(R"({"cmd":"state","keys":["views","obstacles","user_data"]})"); }
    App::Session& Session() { return _game.Session(); }
    bool DismissPopups() { return _game.DismissPopups(); }

    /// "element:role" of each listed control of the view of `type`, in order.
    std::vector<std::string> Buttons(const std::string& type) {
        // Stays empty both when no view of the type is reported and when such a view lists no
        // control, so comparing with an empty list covers either.
        std::vector<std::string> listed;
        const Json state = State();
        for (const Json& view : state["views"])
            if (view["type"] == type)
                for (const Json& button : view["buttons"])
                    listed.push_back(button["element"].get<std::string>() + ":" + button["role"].get<std::string>());
        return listed;
    }
    /// Clicks the view's control listed with `role`, as the bot does.
    Json ClickRole(const std::string& type, const std::string& role) {
        // Takes the first control with the role and clicks it by its element name: "start" on
        // "Main" sends _tapToStartButton. When nothing matches, no command is sent and the result
        // still has an "ok" member, so callers check both outcomes the same way.
        const Json state = State();
        for (const Json& view : state["views"])
            if (view["type"] == type)
                for (const Json& button : view["buttons"])
                    if (button["role"] == role)
                        return Send(Json{{"cmd", "click"}, {"view", type}, {"element", button["element"]}}.dump());
        return Json{{"ok", false}};
    }

private:
    static App::Options Options(const std::filesystem::path& folder, int levelId, int uiGroup, int nextGroup) {
        App::Options options = Testing::ShippedDataOptions(folder, 3, levelId);
        // A group without the skin-progress popup: the success screen opens at once.
        options.AbOverrides = {{"ui_v0", uiGroup}, {"next_button_v0", nextGroup}, {"triple_rope_v1", 1}};
        return options;
    }

    Testing::AutomatedSession _game;
};

// user_data is a JSON document held in a string, so it is parsed a second time. Before the first
// save it is null and get would throw.
int Money(const Json& state) { return Json::parse(state["user_data"].get<std::string>())["Money"].get<int>(); }

using Listed = std::vector<std::string>;

TEST(AutomationRoles, EachViewListsTheControlsThatActNowWithWhatTheyCostInEveryGroup) {
    Engine::Log::SetEcho(false);
    // One row is a pair of groups and a level, with the lists expected at each stage of a run from
    // the menu to the success screen.
    struct Case {
        int UiGroup;
        int NextGroup;
        int LevelId;
        const char* Menu;
        Listed MenuButtons;
        Listed SuccessOpening;  // one second after the screen opens
        Listed SuccessOpen;     // once its opening has ended
    };
    // The lists are compared element by element, so the order of the controls counts as well as
    // their roles.
    const Listed mainMenu = {"_tapToStartButton:start", "_customizeButton:plain", "_settingsButton:plain",
                             "_magnetButton:advert"};
    const Listed otherMenu = {"_tapToStartButton:start", "_customizeButton:plain", "_settingsButton:plain"};
    const Listed claimOnly = {"_claimButton:advert"};
    const Listed claimOrNoThanks = {"_claimButton:advert", "_noThanksButton:plain"};
    const Listed nextOnly = {"_nextButton:plain"};
    // The next-button group alone does not settle the success screen: group 2 shows the next
    // button on levels 2 and 3 but the claim layout on level 4, while group 1 shows the claim
    // layout on level 2 already. The interface group decides the menu's type and whether the
    // magnet button is there.
    const Case cases[] = {
        {1, 1, 2, "Main", mainMenu, claimOnly, claimOrNoThanks},
        {1, 2, 2, "Main", mainMenu, nextOnly, nextOnly},
        {1, 2, 4, "Main", mainMenu, claimOnly, claimOrNoThanks},
        {2, 1, 2, "MainMenu_AB", otherMenu, claimOnly, claimOrNoThanks},
        {2, 2, 3, "MainMenu_AB", otherMenu, nextOnly, nextOnly},
        {2, 2, 4, "MainMenu_AB", otherMenu, claimOnly, claimOrNoThanks},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("ui_v0=" + std::to_string(c.UiGroup) + " next_button_v0=" + std::to_string(c.NextGroup) +
                     " level " + std::to_string(c.LevelId));
        // The folder name joins both groups and the level, 112 for the first row and 224 for the
        // last, so no case starts from another one's save.
        Game game(Testing::FreshTestFolder("grapnel-roles-" + std::to_string(c.UiGroup) + std::to_string(c.NextGroup) +
                                           std::to_string(c.LevelId)),
                  c.LevelId, c.UiGroup, c.NextGroup);
        ASSERT_TRUE(game.Started());
        game.Send(R"({"cmd":"step","frames":2})");
        EXPECT_EQ(game.Buttons(c.Menu), Listed()) << "nothing acts while the menu pops in";
        game.Wait(1.5);
        EXPECT_EQ(game.Buttons(c.Menu), c.MenuButtons);
        EXPECT_EQ(game.Buttons("LevelSuccess"), Listed()) << "a hidden screen offers nothing";

        // This has to succeed on levels 3 and 4 too, and it comes before the start click.
        ASSERT_TRUE(game.DismissPopups()) << "the rate-us popup of level 2 comes first";
        ASSERT_EQ(game.ClickRole(c.Menu, "start")["ok"], true);
        game.Wait(1);
        EXPECT_EQ(game.Buttons(c.Menu), Listed()) << "a closed menu offers nothing";
        // The level ends as when its last enemy dies.
        game.Session().World().FindObjectOfType<::Game::Managers::LevelManager>(true)->LevelCompleted();
        // The first look comes 1 s after the level ends and the second 4 s after. In between, the
        // claim layout gains its no-thanks button; the next-button layout stays as it was.
        game.Wait(1);
        EXPECT_EQ(game.Buttons("LevelSuccess"), c.SuccessOpening);
        game.Wait(3);
        EXPECT_EQ(game.Buttons("LevelSuccess"), c.SuccessOpen);

        // The role fits both layouts: it finds _noThanksButton beside the claim button, and
        // _nextButton where that stands alone.
        ASSERT_EQ(game.ClickRole("LevelSuccess", "plain")["ok"], true);
        game.Send(R"({"cmd":"step","frames":2})");
        const Json state = game.State();
        EXPECT_EQ(state["level_id"], c.LevelId + 1);
        EXPECT_EQ(Money(state), 200) << "the plain reward, not an advert's";
    }
}

TEST(AutomationRoles, ObstaclesComeWithTheirFamilyAndRoles) {
    Engine::Log::SetEcho(false);
    Game game(Testing::FreshTestFolder("grapnel-roles"), 2, 1, 1);
    ASSERT_TRUE(game.Started());
    game.Wait(1.5);
    ASSERT_TRUE(game.DismissPopups());
    ASSERT_EQ(game.ClickRole("Main", "start")["ok"], true);
    // Nobody hooks anything: the riflemen warn, then shoot.
    const Json* bullet = nullptr;
    // Declared outside the loop because `bullet` points into it. The loop ends as soon as a bullet
    // is found, so the state is not replaced while the pointer is in use.
    Json state;
    // 240 rounds of 5 frames are 1200 frames, which is 20 s at 60 frames a second.
    for (int i = 0; i < 20 * 12 && !bullet; ++i) {
        game.Send(R"({"cmd":"step","frames":5})");
        state = game.State();
        for (const Json& obstacle : state["obstacles"])
            if (obstacle["family"] == "projectile" && obstacle["alive"] == true) bullet = &obstacle;
    }
    ASSERT_NE(bullet, nullptr) << "no shot in 20 s";
    EXPECT_EQ((*bullet)["roles"], Json({"must_die", "projectile", "auto_pull"}));
    // Counted so that the role check cannot pass merely because no enemy was listed.
    int riflemen = 0;
    for (const Json& obstacle : state["obstacles"]) {
        if (obstacle["family"] != "enemy") continue;
        ++riflemen;
        EXPECT_EQ(obstacle["roles"], Json({"must_die"})) << obstacle["name"];
    }
    EXPECT_GT(riflemen, 0);
}

// The rate-us popup is reported as the popup that shows; its stars are a rating's marks, lowest first,
// and its close button is plain.
TEST(AutomationRoles, TheRateUsPopupListsItsStarsAsARating) {
    Engine::Log::SetEcho(false);
    Game game(Testing::FreshTestFolder("grapnel-roles-rate"), 2, 1, 1);
    ASSERT_TRUE(game.Started());
    // The popup is left open here, unlike in the other tests, because it is the view under test.
    game.Wait(1);
    EXPECT_EQ(game.Send(R"({"cmd":"state","keys":["popup"]})")["popup"], "RateUs");
    EXPECT_EQ(game.Buttons("RateUs"),
              (Listed{"_starButtons[0]:rating", "_starButtons[1]:rating", "_starButtons[2]:rating",
                      "_starButtons[3]:rating", "_starButtons[4]:rating", "_closeButton:plain"}));
    // The stars run from 0 to 4, so 5 is one past the end. Then come an empty index, one that is
    // no number, and an index on a control that is not a list. The error has to quote the element
    // it refused.
    for (const char* element : {"_starButtons[5]", "_starButtons[]", "_starButtons[x]", "_closeButton[0]"}) {
        const Json answer = game.Send(Json{{"cmd", "click"}, {"view", "RateUs"}, {"element", element}}.dump());
        EXPECT_EQ(answer["ok"], false) << element;
        EXPECT_NE(answer.value("error", "").find(element), std::string::npos) << answer.dump();
    }
    EXPECT_EQ(game.Send(R"({"cmd":"state","keys":["popup"]})")["popup"], "RateUs") << "a refused click taps nothing";
    // The stars all have the role "rating", so "plain" can only find the close button.
    ASSERT_EQ(game.ClickRole("RateUs", "plain")["ok"], true);
    game.Wait(0.5);
    EXPECT_TRUE(game.Send(R"({"cmd":"state","keys":["popup"]})")["popup"].is_null());
    EXPECT_EQ(game.Buttons("RateUs"), Listed());
}

}  // namespace
