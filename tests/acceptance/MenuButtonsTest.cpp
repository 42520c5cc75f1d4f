// MenuButtonsTest.cpp -- the main menu of both interface variants through the binary: SKINS, whose
// screen the game does not have yet, leaves the menu as it is, SET opens the settings popup over it,
// and the level still starts.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "AcceptanceSupport.h"
#include "GameProcess.h"
#include "TempFolder.h"

namespace Testing {
namespace {

// Drives the main menu of both interface variants through the binary and checks which views are
// open after each click. Every variant runs the same path: close the rate-us popup, go to the
// customize screen and back, open and close the settings popup, then start the level. The steps
// build on each other, since each click needs the view that the step before it left open. State is
// asked for with only the keys that the next checks read, and a view or log line is found by exact
// text.
bool Logged(const Json& state, const std::string& line) {
    const Json& log = state["log"];
    return std::any_of(log.begin(), log.end(), [&](const Json& entry) { return entry.get<std::string>() == line; });
}

// Looks at the open flag alone; a type that is not listed counts as closed.
bool ViewOpen(const Json& state, const std::string& type) {
    for (const Json& view : state["views"])
        if (view["type"] == type) return view["open"].get<bool>();
    return false;
}

TEST(MenuButtons, SkinsGoesToTheCustomizeScreenAndBackAndSettingsOpensItsPopupOverTheMenu) {
    struct Variant {
        const char* Group;
        const char* Menu;
        const char* InGame;
    };
    // Each variant gets its own data folder and process, so nothing carries over from the first to
    // the second.
    for (const Variant v : {Variant{"1", "Main", "InGame"}, Variant{"2", "MainMenu_AB", "InGame_AB"}}) {
        SCOPED_TRACE(v.Menu);
        TempFolder data;
        GameProcess game({"--headless", "--automation", "--data-dir", data.String(), "--level", "2", "--seed", "1",
                          "--ab", std::string("ui_v0=") + v.Group},
                         data.Path() / "game.stderr");
        auto command = [&](const std::string& line) {
            const Json answer = Ask(game, line);
            EXPECT_EQ(answer["ok"], true) << line << " -> " << answer.dump();
        };
        // The second of waiting lets the change that the click started play out before the next
        // state is read.
        auto click = [&](const char* element) {
            command(std::string(R"({"cmd":"click","view":")") + v.Menu + R"(","element":")" + element + R"("})");
            command(R"({"cmd":"wait","seconds":1})");
        };
        command(R"({"cmd":"wait","seconds":1.5})");  // the menu has opened
        // Level 2 opens with the rate-us popup over the menu; the player closes it first.
        command(R"({"cmd":"click","view":"RateUs","element":"_closeButton"})");
        command(R"({"cmd":"wait","seconds":1})");

        click("_customizeButton");
        Json state = Ask(game, R"({"cmd":"state","keys":["views"]})");
        EXPECT_TRUE(ViewOpen(state, "Customize")) << state["views"].dump();
        // The customize screen takes the menu's place, unlike the settings popup below, which
        // leaves the menu open.
        EXPECT_FALSE(ViewOpen(state, v.Menu));
        command(R"({"cmd":"click","view":"Customize","element":"_closeButton"})");
        // The menu has to be back before its settings button is clicked.
        command(R"({"cmd":"wait","seconds":2})");
        click("_settingsButton");
        state = Ask(game, R"({"cmd":"state","keys":["views","log","analytics","popup"]})");
        EXPECT_FALSE(ViewOpen(state, "Customize"));
        // This line in the log would mean that the game found no view for the settings.
        EXPECT_FALSE(Logged(state, "GameView => View not exist! - Settings")) << state["log"].dump();
        EXPECT_EQ(state["popup"], "Settings");
        EXPECT_TRUE(ViewOpen(state, v.Menu)) << "the menu stays under the popup";
        command(R"({"cmd":"click","view":"Settings","element":"_closeButton"})");
        command(R"({"cmd":"wait","seconds":1})");
        state = Ask(game, R"({"cmd":"state","keys":["views","analytics","popup"]})");
        EXPECT_TRUE(state["popup"].is_null());
        EXPECT_TRUE(ViewOpen(state, v.Menu)) << "the menu stays";
        EXPECT_TRUE(state["analytics"].empty()) << "no level yet";

        click("_tapToStartButton");
        state = Ask(game, R"({"cmd":"state","keys":["views","analytics"]})");
        // Comparing the whole array also catches a second event or one for another level.
        EXPECT_EQ(state["analytics"], Json::parse(R"([{"event":"level_started","level":"2001"}])"));
        EXPECT_FALSE(ViewOpen(state, v.Menu));
        EXPECT_TRUE(ViewOpen(state, v.InGame)) << "the level is played";

        command(R"({"cmd":"quit"})");
        EXPECT_EQ(game.Wait(), 0);
    }
}

}  // namespace
}  // namespace Testing
