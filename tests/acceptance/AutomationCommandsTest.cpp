// AutomationCommandsTest.cpp -- the command channel refuses bad input without stopping the game.
#include <gtest/gtest.h>

#include <fstream>

#include "AcceptanceSupport.h"
#include "GameProcess.h"
#include "TempFolder.h"

namespace Testing {
namespace {

// Runs the real game headless and checks its command channel from outside, once over a live
// session and once from a script file. Both tests use a fresh data folder and a fixed seed, and
// compare frame numbers to prove which commands moved the game. This helper splits the script
// run's output into one answer per line; a final newline adds no empty entry.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

TEST(AutomationCommands, MalformedCommandsAreRefusedAndTheGameGoesOn) {
    struct Case {
        const char* Name;
        const char* Line;
        // Text that the error must contain, so that a refusal names the field or command at fault.
        const char* Mentions;
    };
    const Case cases[] = {
        {"not JSON", R"({"cmd":"step",)", ""},
        {"not an object", R"(["step", 1])", ""},
        {"a bare number", "42", ""},
        {"missing cmd", R"({"frames":1})", "cmd"},
        {"cmd not a string", R"({"cmd":7})", "cmd"},
        {"unknown cmd", R"({"cmd":"teleport"})", "teleport"},
        {"step without frames", R"({"cmd":"step"})", "frames"},
        {"step with negative frames", R"({"cmd":"step","frames":-1})", "frames"},
        {"step with fractional frames", R"({"cmd":"step","frames":1.5})", "frames"},
        {"step with frames as text", R"({"cmd":"step","frames":"3"})", "frames"},
        {"wait with a string", R"({"cmd":"wait","seconds":"2"})", "seconds"},
        {"wait with negative seconds", R"({"cmd":"wait","seconds":-0.5})", "seconds"},
        {"ab without group", R"({"cmd":"ab","test":"ui_v0"})", "group"},
        {"ads with nothing to set", R"({"cmd":"ads"})", ""},
        {"ads with a non-boolean", R"({"cmd":"ads","available":1})", "available"},
    };
    // Declared before the process, so it is destroyed after it and the folder outlives the game
    // that writes there.
    TempFolder data;
    GameProcess game({"--headless", "--automation", "--data-dir", data.String(), "--seed", "1"},
                     data.Path() / "game.stderr");
    // Moves the game to frame 2, the mark that the state check after the loop compares with.
    ASSERT_EQ(Ask(game, R"({"cmd":"step","frames":2})")["ok"], true);

    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const Json answer = Ask(game, c.Line);
        EXPECT_EQ(answer["ok"], false) << answer.dump();
        // Stops the test here when the error is missing or not text, because the get below would
        // throw on it.
        ASSERT_TRUE(answer.contains("error") && answer["error"].is_string()) << answer.dump();
        const std::string error = answer["error"].get<std::string>();
        EXPECT_FALSE(error.empty());
        EXPECT_NE(error.find(c.Mentions), std::string::npos) << error;
    }

    const Json state = Ask(game, R"({"cmd":"state"})");
    EXPECT_EQ(state["ok"], true);
    EXPECT_EQ(state["frame"], 2) << "no refused step or wait may move the game on";
    EXPECT_EQ(state["scene"], "NewLevels_1");
    EXPECT_EQ(Ask(game, R"({"cmd":"step","frames":1})")["ok"], true);
    // One accepted step takes frame 2 to 3, which shows that the channel still works after all the
    // refusals.
    EXPECT_EQ(Ask(game, R"({"cmd":"state"})")["frame"], 3);
    // Closing stdin without a quit is an ordinary end of the session.
    EXPECT_EQ(game.Wait(), 0);
}

TEST(AutomationCommands, ScriptFileAnswersEveryCommandOnItsOwnLine) {
    TempFolder data;
    const std::filesystem::path script = data.Path() / "run.jsonl";
    // The stream is a temporary, closed at the end of this statement, so the whole script is on
    // disk before the game starts.
    std::ofstream(script) << R"({"cmd":"step","frames":2})" "\n"
                          << R"({"cmd":"state"})" "\n"
                          << R"({"cmd":"jump"})" "\n"
                          << R"({"cmd":"wait","seconds":0.5})" "\n"
                          << R"({"cmd":"state"})" "\n"
                          << R"({"cmd":"quit"})" "\n";

    GameProcess game({"--headless", "--script", script.string(), "--data-dir", data.String(), "--seed", "1"},
                     data.Path() / "game.stderr");
    ASSERT_EQ(game.Wait(), 0);

    const std::vector<std::string> lines = Lines(game.Unread());
    // Six commands give six answers, with the refused one and the quit included. Any other line in
    // the output would break this count.
    ASSERT_EQ(lines.size(), 6u) << game.Unread();
    // Only the third command, "jump", is refused; the true values after it show that the script
    // carries on past a refusal.
    const bool expectedOk[] = {true, true, false, true, true, true};
    std::vector<Json> answers;
    for (size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE("answer " + std::to_string(i + 1) + ": " + lines[i]);
        // With exceptions off, a line that is not JSON becomes a discarded value, which the
        // is_object check below reports with its line number and text.
        answers.push_back(Json::parse(lines[i], nullptr, false));
        ASSERT_TRUE(answers.back().is_object());
        EXPECT_EQ(answers.back()["ok"], expectedOk[i]);
    }
    EXPECT_EQ(answers[1]["frame"], 2);
    EXPECT_EQ(answers[1]["scene"], "NewLevels_1");
    // 2 stepped frames plus 0.5 seconds at 60 frames a second make 2 + 30 = 32; the refused jump
    // adds none.
    EXPECT_EQ(answers[4]["frame"], 32) << "half a second is 30 fixed frames";
}

}  // namespace
}  // namespace Testing
