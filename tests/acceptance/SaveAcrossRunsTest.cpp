// SaveAcrossRunsTest.cpp -- what one run stores in its data folder is what the next run starts from.
#include <gtest/gtest.h>

#include "AcceptanceSupport.h"
#include "GameProcess.h"
#include "TempFolder.h"

namespace Testing {
namespace {

// Checks that the level and the player data outlast the process that stored them, and that a level
// id opens the right scene. The restart tests run one process to its end and then start another on
// the same folder without --level, so whatever the second reports must have come from the store.
// State is read at frame 0 to see what was loaded, and again after a few steps, once the play
// scene is up. The scene test uses a fresh folder for each id instead, so no case sees another's
// save.
constexpr const char* StateCommand = R"({"cmd":"state"})";
constexpr const char* QuitCommand = R"({"cmd":"quit"})";

// No --level is set unless the caller passes it in extra, which is how a run is made to fall back
// on the stored level.
std::vector<std::string> AutomationArguments(const TempFolder& data, std::vector<std::string> extra = {}) {
    std::vector<std::string> arguments = {"--headless", "--automation", "--data-dir", data.String(), "--seed", "1"};
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    return arguments;
}

// Searches depth first for a string value equal to the whole of text. Iterating an object yields
// its values, so keys are not compared.
bool HoldsString(const Json& document, const std::string& text) {
    if (document.is_string()) return document.get<std::string>() == text;
    if (document.is_structured())
        for (const auto& item : document)
            if (HoldsString(item, text)) return true;
    return false;
}

TEST(SaveAcrossRuns, LevelAndUserDataSurviveARestartInTheSameDataFolder) {
    TempFolder data;
    // Lives outside the blocks so that the second run and the store file can both be compared with
    // it.
    std::string userData;
    {
        GameProcess game(AutomationArguments(data, {"--level", "13"}), data.Path() / "first.stderr");
        const Json boot = Ask(game, StateCommand);
        // Nothing has been stepped yet, so the game is still in its boot scene at frame 0.
        EXPECT_EQ(boot["scene"], "Boot");
        EXPECT_EQ(boot["frame"], 0);
        EXPECT_TRUE(boot["user_data"].is_null()) << "a fresh data folder has no player data yet";

        EXPECT_EQ(Ask(game, R"({"cmd":"step","frames":3})")["ok"], true);
        const Json state = Ask(game, StateCommand);
        EXPECT_EQ(state["ok"], true);
        EXPECT_EQ(state["frame"], 3);
        EXPECT_EQ(state["scene"], "NewLevels_2");
        EXPECT_EQ(state["level_id"], 13);
        EXPECT_EQ(state["level_index"], 12);
        ASSERT_TRUE(state["user_data"].is_string()) << state.dump();
        userData = state["user_data"].get<std::string>();

        // With exceptions off, bad text gives a discarded value, which fails the object check
        // below with the text printed.
        const Json document = Json::parse(userData, nullptr, false);
        ASSERT_TRUE(document.is_object()) << userData;
        // Parsing and dumping again must give the same text, which rules out extra whitespace.
        EXPECT_EQ(document.dump(), userData) << "the stored player data is compact JSON";
        ASSERT_TRUE(document.contains("Money")) << userData;
        EXPECT_TRUE(document["Money"].is_number_integer());
        EXPECT_EQ(document["Money"], 0);
        EXPECT_EQ(document["KeyCount"], 0);

        EXPECT_EQ(Ask(game, QuitCommand)["ok"], true);
        EXPECT_EQ(game.Wait(), 0);
    }
    {
        GameProcess game(AutomationArguments(data), data.Path() / "second.stderr");
        const Json boot = Ask(game, StateCommand);
        EXPECT_EQ(boot["level_id"], 13) << "the level comes from the store, not from a default";
        EXPECT_EQ(boot["user_data"], userData) << "the player data is loaded before the first frame";

        EXPECT_EQ(Ask(game, R"({"cmd":"step","frames":3})")["ok"], true);
        const Json state = Ask(game, StateCommand);
        EXPECT_EQ(state["scene"], "NewLevels_2");
        EXPECT_EQ(state["level_id"], 13);
        EXPECT_EQ(state["user_data"], userData);

        EXPECT_EQ(Ask(game, QuitCommand)["ok"], true);
        EXPECT_EQ(game.Wait(), 0);
    }
    // Both processes have ended by now, so the file is read in its final state.
    const std::filesystem::path storeFile = data.Path() / "prefs.json";
    ASSERT_TRUE(std::filesystem::is_regular_file(storeFile));
    const Json store = Json::parse(ReadText(storeFile), nullptr, false);
    ASSERT_FALSE(store.is_discarded()) << "the store file is not JSON:\n" << ReadText(storeFile);
    // Parsing has already undone the escaping, so the stored string can be compared directly with
    // what the game reported.
    EXPECT_TRUE(HoldsString(store, userData)) << "the store file holds the player data verbatim";
}

TEST(SaveAcrossRuns, FramesRunStoresTheLevelAndPlayerData) {
    TempFolder data;
    // This run is sent no commands and needs no quit: it has to end by itself after its 5 frames.
    GameProcess framesRun({"--headless", "--frames", "5", "--level", "41", "--data-dir", data.String()});
    ASSERT_EQ(framesRun.Wait(), 0);

    GameProcess game(AutomationArguments(data));
    const Json boot = Ask(game, StateCommand);
    EXPECT_EQ(boot["level_id"], 41);
    EXPECT_TRUE(boot["user_data"].is_string()) << boot.dump();
    EXPECT_EQ(Ask(game, R"({"cmd":"step","frames":2})")["ok"], true);
    EXPECT_EQ(Ask(game, StateCommand)["scene"], "NewLevels_4");
    EXPECT_EQ(Ask(game, QuitCommand)["ok"], true);
    EXPECT_EQ(game.Wait(), 0);
}

TEST(SaveAcrossRuns, EachLevelIdOpensItsPlayScene) {
    struct Case {
        int LevelId;
        int LevelIndex;
        const char* Scene;
    };
    // Both edges of every scene's range, and ids past 100 wrapping round.
    const Case cases[] = {
        {1, 0, "NewLevels_1"},     {12, 11, "NewLevels_1"},   {13, 12, "NewLevels_2"}, {22, 21, "NewLevels_2"},
        {23, 22, "NewLevels_3"},   {40, 39, "NewLevels_3"},   {41, 40, "NewLevels_4"}, {56, 55, "NewLevels_4"},
        {57, 56, "NewLevels_5"},   {70, 69, "NewLevels_5"},   {71, 70, "AirportScene"}, {86, 85, "AirportScene"},
        {87, 86, "SnowScene"},     {100, 99, "SnowScene"},    {101, 0, "NewLevels_1"},  {213, 12, "NewLevels_2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("level id " + std::to_string(c.LevelId));
        TempFolder data;
        GameProcess game(AutomationArguments(data, {"--level", std::to_string(c.LevelId)}));
        EXPECT_EQ(Ask(game, R"({"cmd":"step","frames":2})")["ok"], true);
        const Json state = Ask(game, StateCommand);
        EXPECT_EQ(state["frame"], 2);
        EXPECT_EQ(state["scene"], c.Scene);
        EXPECT_EQ(state["level_id"], c.LevelId);
        // The id is reported as given while the index wraps at 100: for 213, 213 - 1 = 212, which
        // leaves 12, the same index and scene as id 13.
        EXPECT_EQ(state["level_index"], c.LevelIndex);
        EXPECT_EQ(Ask(game, QuitCommand)["ok"], true);
        EXPECT_EQ(game.Wait(), 0);
    }
}

}  // namespace
}  // namespace Testing
