// SaveSafetyTest.cpp -- hostile saves, failed saves and a second game on one folder, on the real binary.
#include <gtest/gtest.h>

#include <fstream>

#include "AcceptanceSupport.h"
#include "GameProcess.h"
#include "TempFolder.h"

namespace Testing {
namespace {

namespace fs = std::filesystem;

// Puts the flags shared by every run in front of the ones that choose the mode, so two runs on one
// folder differ only in `mode`: {"--frames", "5"} gives --headless --data-dir <folder> --seed 1
// --frames 5.
std::vector<std::string> Headless(const TempFolder& data, std::vector<std::string> mode) {
    std::vector<std::string> arguments = {"--headless", "--data-dir", data.String(), "--seed", "1"};
    arguments.insert(arguments.end(), mode.begin(), mode.end());
    return arguments;
}

// The stream is a temporary, so it is flushed and closed when the statement ends and the file is
// complete before a caller starts a game on it.
void WriteText(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

size_t CountEntriesStartingWith(const fs::path& folder, const std::string& prefix) {
    size_t count = 0;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename().string().rfind(prefix, 0) == 0) ++count;
    return count;
}

// Every restart of a game whose save nests a hundred thousand deep used to crash; now each one starts,
// the store file is moved aside once and a bad player document is kept once.
TEST(SaveSafety, ADeeplyNestedSaveNeverStopsTheGameFromStarting) {
    // Well-formed JSON with 100000 arrays inside one another. It holds no quote or backslash, so
    // it can also stand inside a JSON string unescaped.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    // As JSON text inside the store's string: the player document itself nests.
    const std::string& deepDocument = deep;
    const std::string storeWithDeepDocument =
        R"({"int":{"level_id":2},"string":{"user_data":")" + deepDocument + R"("}})";
    const std::string deepStore = R"({"int":{"level_id":)" + deep + "}}";
    for (const std::string& store : {storeWithDeepDocument, deepStore}) {
        TempFolder data;
        WriteText(data.Path() / "prefs.json", store);
        // The first start meets the bad file, the next two meet what the first one left behind; a
        // copy made on every start would show up as a second one.
        for (int start = 0; start < 3; ++start) {
            SCOPED_TRACE("start " + std::to_string(start));
            GameProcess game(Headless(data, {"--frames", "5"}), data.Path() / "stderr.txt");
            EXPECT_EQ(game.Wait(), 0) << ReadText(data.Path() / "stderr.txt");
        }
        const std::string kept = ReadText(data.Path() / "prefs.json");
        // With exceptions off, a text that does not parse gives a discarded value, which is not an
        // object, so the assertion below prints the start of the file instead of the test
        // throwing.
        const Json saved = Json::parse(kept, nullptr, false);
        ASSERT_TRUE(saved.is_object()) << kept.substr(0, 200);
        // Here the store itself nests, so the whole file goes aside. In the other case the store
        // parses and only one string in it is bad, so the file stays and level_id keeps its 2.
        if (store == deepStore) {
            EXPECT_EQ(CountEntriesStartingWith(data.Path(), "prefs.json.unreadable-"), 1u);
        } else {
            EXPECT_EQ(saved["string"]["user_data_unreadable_1"], deepDocument);
            EXPECT_FALSE(saved["string"].contains("user_data_unreadable_2")) << "one copy per distinct document";
            EXPECT_EQ(saved["int"]["level_id"], 2);
        }
    }
}

TEST(SaveSafety, ARunThatCannotSaveSaysSoAndExitsNonZero) {
    TempFolder data;
    fs::create_directories(data.Path() / "prefs.json");  // unreadable and unwritable, for root as well
    {
        GameProcess game(Headless(data, {"--automation"}), data.Path() / "automation.txt");
        Ask(game, R"({"cmd":"step","frames":3})");
        const Json state = Ask(game, R"({"cmd":"state","keys":["save_error"]})");
        ASSERT_TRUE(state.contains("save_error") && state["save_error"].is_string()) << state.dump();
        EXPECT_EQ(Ask(game, R"({"cmd":"quit"})")["ok"], true);
        EXPECT_EQ(game.Wait(), 4);
        EXPECT_NE(ReadText(data.Path() / "automation.txt").find("progress could not be saved"), std::string::npos);
    }
    // The same failure without automation: nobody asks for save_error, so the exit code has to
    // carry it.
    GameProcess frames(Headless(data, {"--frames", "5"}), data.Path() / "frames.txt");
    EXPECT_EQ(frames.Wait(), 4) << ReadText(data.Path() / "frames.txt");
}

TEST(SaveSafety, ASecondGameOnOneDataFolderIsRefused) {
    TempFolder data;
    GameProcess first(Headless(data, {"--automation"}), data.Path() / "first.txt");
    // The answer shows that the first game is up before the second one starts; without it the two
    // would race for the folder.
    EXPECT_EQ(Ask(first, R"({"cmd":"step","frames":3})")["ok"], true);

    GameProcess second(Headless(data, {"--frames", "5"}), data.Path() / "second.txt");
    EXPECT_EQ(second.Wait(), 1);
    EXPECT_NE(ReadText(data.Path() / "second.txt").find("is in use by another running game"), std::string::npos)
        << ReadText(data.Path() / "second.txt");

    // The first game must still answer after the refusal, and waiting for its exit keeps the third
    // start from meeting it.
    EXPECT_EQ(Ask(first, R"({"cmd":"quit"})")["ok"], true);
    EXPECT_EQ(first.Wait(), 0);
    GameProcess third(Headless(data, {"--frames", "5"}), data.Path() / "third.txt");
    EXPECT_EQ(third.Wait(), 0) << "the folder is free once the first game has gone";
}

}  // namespace
}  // namespace Testing
