// RateUsAndSettingsTest.cpp -- through the binary: a new player at level 2 rates the game with five
// stars (the store link is recorded, not opened), turns the sound off in the settings, and after a
// restart the sound stays off and nothing plays, not even a thrown hook.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AcceptanceSupport.h"
#include "GameProcess.h"
#include "TempFolder.h"

namespace Testing {
namespace {

// Runs the game twice on one data folder to show that a setting changed in the first run holds in
// the second. The first run gives five stars and turns the sound off; the second checks the stored
// setting, then throws a hook to show that play stays silent too. Both runs build their arguments
// here, with the same seed and interface variant, and differ only in the extra ones. The first
// process has to quit before the second opens the folder, which the two blocks in the test ensure.
std::vector<std::string> Arguments(const TempFolder& data, std::vector<std::string> extra = {}) {
    std::vector<std::string> arguments = {"--headless", "--automation", "--data-dir", data.String(), "--seed",
                                          "1",          "--ab",         "ui_v0=1"};
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    return arguments;
}

// A refused command is recorded as a failure with its answer, but the test goes on.
void Command(GameProcess& game, const std::string& line) {
    const Json answer = Ask(game, line);
    EXPECT_EQ(answer["ok"], true) << line << " -> " << answer.dump();
}

TEST(RateUsAndSettings, FiveStarsGoToTheStoreAndSoundOffHoldsAcrossARestart) {
    TempFolder data;
    {
        // The level is given only in this run; the second has to find it in the save.
        GameProcess game(Arguments(data, {"--level", "2"}), data.Path() / "first.stderr");
        Command(game, R"({"cmd":"wait","seconds":0.6})");
        Json state = Ask(game, R"({"cmd":"state","keys":["popup","settings","links"]})");
        EXPECT_EQ(state["popup"], "RateUs");
        EXPECT_EQ(state["settings"], Json::parse(R"({"sound":true,"haptic":true})"));
        EXPECT_EQ(state["links"], Json::array());

        // The index counts from zero, so 4 is the fifth star.
        Command(game, R"({"cmd":"click","view":"RateUs","element":"_starButtons[4]"})");
        state = Ask(game, R"({"cmd":"state","keys":["links"]})");
        // Exactly one entry is expected: a link recorded twice would fail as well.
        EXPECT_EQ(state["links"], Json::array({"store"}));
        Command(game, R"({"cmd":"wait","seconds":1})");
        EXPECT_TRUE(Ask(game, R"({"cmd":"state","keys":["popup"]})")["popup"].is_null());

        Command(game, R"({"cmd":"click","view":"Main","element":"_settingsButton"})");
        Command(game, R"({"cmd":"wait","seconds":1})");
        EXPECT_EQ(Ask(game, R"({"cmd":"state","keys":["popup"]})")["popup"], "Settings");
        Command(game, R"({"cmd":"click","view":"Settings","element":"_soundButton"})");
        state = Ask(game, R"({"cmd":"state","keys":["settings","sounds","user_data"]})");
        EXPECT_EQ(state["settings"]["sound"], false);
        EXPECT_EQ(state["sounds"], Json::array());
        // Read while the game still runs, so the change must reach the player data before any
        // quit.
        EXPECT_EQ(Json::parse(state["user_data"].get<std::string>())["SoundState"], false) << "saved at once";
        Command(game, R"({"cmd":"quit"})");
        EXPECT_EQ(game.Wait(), 0);
    }
    {
        GameProcess game(Arguments(data), data.Path() / "second.stderr");
        Command(game, R"({"cmd":"wait","seconds":1})");
        Json state = Ask(game, R"({"cmd":"state","keys":["popup","settings","sounds"]})");
        EXPECT_EQ(state["level_id"], 2);
        EXPECT_EQ(state["settings"]["sound"], false);
        EXPECT_EQ(state["sounds"], Json::array());
        EXPECT_EQ(state["popup"], "RateUs") << "every load of level 2 asks again";

        // Closed, and the level played: a thrown hook makes no sound either.
        Command(game, R"({"cmd":"click","view":"RateUs","element":"_closeButton"})");
        Command(game, R"({"cmd":"wait","seconds":0.5})");
        Command(game, R"({"cmd":"click","view":"Main","element":"_tapToStartButton"})");
        Command(game, R"({"cmd":"wait","seconds":1.5})");
        state = Ask(game, R"({"cmd":"state","keys":["obstacles"]})");
        // Guards the [0] below, which needs at least one obstacle.
        ASSERT_FALSE(state["obstacles"].empty());
        Command(game, R"({"cmd":"tap_object","name":")" + state["obstacles"][0]["name"].get<std::string>() + R"("})");
        // Six frames give the hook time to leave the hand. The phase check below confirms that it
        // did; without it, an empty sound list would prove nothing about throwing.
        Command(game, R"({"cmd":"step","frames":6})");
        state = Ask(game, R"({"cmd":"state","keys":["settings","sounds","hooks"]})");
        EXPECT_EQ(state["settings"]["sound"], false);
        EXPECT_EQ(state["sounds"], Json::array());
        EXPECT_NE(state["hooks"][0]["phase"], "in_hand") << "the hook was thrown: " << state["hooks"].dump();
        Command(game, R"({"cmd":"quit"})");
        EXPECT_EQ(game.Wait(), 0);
    }
}

}  // namespace
}  // namespace Testing
