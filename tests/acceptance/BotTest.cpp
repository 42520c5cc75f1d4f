// BotTest.cpp -- the bot plays levels by itself: each one won and paid plainly, the save moved on, a stall lost.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "AcceptanceSupport.h"
#include "GameProcess.h"
#include "TempFolder.h"

namespace Testing {
namespace {

namespace fs = std::filesystem;

constexpr int Reward = 200;
constexpr int LostExitCode = 3;
// The levels the growing run plays at most; the level validator covers the rest of the hundred.
constexpr int GrowingRunLevels = 12;
// A dozen levels under a sanitizer build take minutes, not the minute a single command may take.
constexpr std::chrono::minutes BotRunTimeout{15};

// A level the bot cannot win: its only must-die obstacle has no collider, so no tap can hook it.
constexpr const char* GhostLevel = R"({
  "name": "GhostTarget",
  "components": [ { "type": "Level" } ],
  "children": [
    { "name": "Wave_0", "components": [ { "type": "LevelWave", "WaveId": 0 } ],
      "children": [
        { "name": "Ghost", "transform": { "p": [0, 0.9, 10] },
          "components": [ { "type": "ObstacleBase", "MustDead": true } ] } ] } ]
})";

struct BotRun {
    int ExitCode = -1;
    std::vector<std::string> Lines;
    std::string Errors;
};

BotRun RunBot(const std::vector<std::string>& arguments, const fs::path& errorLog) {
    std::vector<std::string> all = {"--headless", "--bot"};
    all.insert(all.end(), arguments.begin(), arguments.end());
    GameProcess game(all, errorLog);
    game.SetTimeout(BotRunTimeout);
    BotRun run;
    run.ExitCode = game.Wait();
    std::istringstream output(game.Unread());
    for (std::string line; std::getline(output, line);) run.Lines.push_back(line);
    run.Errors = ReadText(errorLog);
    return run;
}

// The end of the game's log: where a lost level shows what happened last.
std::string Tail(const std::string& text) { return text.substr(text.size() - std::min<size_t>(text.size(), 3000)); }

std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

/// The stored level id and money, read by starting the game again on the same folders.
Json StoredState(const TempFolder& data, const fs::path& assets) {
    GameProcess game({"--headless", "--automation", "--data-dir", data.String(), "--assets", assets.string()},
                     data.Path() / "check.stderr");
    Json state = Ask(game, R"({"cmd":"state"})");
    Ask(game, R"({"cmd":"quit"})");
    game.Wait();
    return state;
}

int Money(const Json& state) {
    if (!state["user_data"].is_string()) return -1;
    return Json::parse(state["user_data"].get<std::string>())["Money"].get<int>();
}

/// Asserts one "won" line per level from `first` to `last`, in order, and the totals line after them.
void ExpectAllWon(const BotRun& run, int first, int last, int coins) {
    const std::regex won(R"(level (\d+): won in \d+\.\d s game time)");
    const size_t levels = static_cast<size_t>(last - first + 1);
    ASSERT_EQ(run.Lines.size(), levels + 1) << Joined(run.Lines);
    for (size_t i = 0; i < levels; ++i) {
        std::smatch match;
        ASSERT_TRUE(std::regex_match(run.Lines[i], match, won)) << run.Lines[i];
        EXPECT_EQ(std::stoi(match[1]), first + static_cast<int>(i));
    }
    const std::regex totals(R"(total: (\d+) of (\d+) levels won, \d+\.\d s game time, \d+\.\d\d s wall time, )"
                            R"(speed-up \d+x, coins now (\d+))");
    std::smatch match;
    ASSERT_TRUE(std::regex_match(run.Lines.back(), match, totals)) << run.Lines.back();
    EXPECT_EQ(std::stoul(match[1]), levels);
    EXPECT_EQ(std::stoul(match[2]), levels);
    EXPECT_EQ(std::stoi(match[3]), coins);
}

/// The game's data with `levelFiles` written over levels 0, 1, …
void PrepareAssets(const fs::path& assets, const std::vector<fs::path>& levelFiles) {
    fs::copy(GRAPNEL_SOURCE_DATA_DIR, assets, fs::copy_options::recursive);
    for (size_t i = 0; i < levelFiles.size(); ++i)
        fs::copy_file(levelFiles[i], assets / "levels" / ("Level_" + std::to_string(i) + ".json"),
                      fs::copy_options::overwrite_existing);
}

const fs::path RiflemenFixture = fs::path(GRAPNEL_ACCEPTANCE_FIXTURES) / "TwoWavesOfRiflemen.json";

TEST(Bot, WinsLevelAfterLevelInEveryMenuAndSuccessVariantWithThePlainRewardAndGoesOnFromTheSave) {
    TempFolder assetsFolder;
    const fs::path assets = assetsFolder.Path() / "data";
    PrepareAssets(assets, {RiflemenFixture, RiflemenFixture, RiflemenFixture});

    struct Variant {
        const char* Name;
        std::vector<std::string> Groups;
    };
    // ui_v0 chooses the menu (Main or MainMenu_AB); next_button_v0 group 2 shows the next button, at the
    // claim button's place, instead of no-thanks up to level 3.
    const Variant variants[] = {
        {"main menu, no-thanks", {"--ab", "ui_v0=1", "--ab", "next_button_v0=1"}},
        {"other menu, next button", {"--ab", "ui_v0=2", "--ab", "next_button_v0=2"}},
    };
    for (const Variant& variant : variants) {
        SCOPED_TRACE(variant.Name);
        TempFolder data;
        std::vector<std::string> arguments = {"--levels", "1-2", "--data-dir", data.String(), "--assets",
                                              assets.string(), "--seed", "7"};
        arguments.insert(arguments.end(), variant.Groups.begin(), variant.Groups.end());
        const BotRun run = RunBot(arguments, data.Path() / "bot.stderr");
        EXPECT_EQ(run.ExitCode, 0) << Joined(run.Lines) << Tail(run.Errors);
        ExpectAllWon(run, 1, 2, 2 * Reward);
        // An advert's payout would be twice the plain one.
        Json state = StoredState(data, assets);
        EXPECT_EQ(state["level_id"], 3);
        EXPECT_EQ(Money(state), 2 * Reward);

        // Without --levels the bot plays the level the save is on.
        arguments = {"--data-dir", data.String(), "--assets", assets.string(), "--seed", "7"};
        arguments.insert(arguments.end(), variant.Groups.begin(), variant.Groups.end());
        const BotRun more = RunBot(arguments, data.Path() / "more.stderr");
        EXPECT_EQ(more.ExitCode, 0) << Joined(more.Lines) << Tail(more.Errors);
        ExpectAllWon(more, 3, 3, 3 * Reward);
        state = StoredState(data, assets);
        EXPECT_EQ(state["level_id"], 4);
        EXPECT_EQ(Money(state), 3 * Reward);
    }
}

TEST(Bot, ALevelWithoutProgressIsLostWithItsReasonAndTheRunStopsThere) {
    TempFolder data;
    TempFolder assetsFolder;
    const fs::path assets = assetsFolder.Path() / "data";
    const fs::path ghost = assetsFolder.Path() / "GhostTarget.json";
    std::ofstream(ghost) << GhostLevel;
    PrepareAssets(assets, {ghost, RiflemenFixture});

    const BotRun run = RunBot(
        {"--levels", "1-2", "--data-dir", data.String(), "--assets", assets.string(), "--seed", "7"},
        data.Path() / "bot.stderr");
    EXPECT_EQ(run.ExitCode, LostExitCode);
    ASSERT_EQ(run.Lines.size(), 2u) << Joined(run.Lines);
    const std::regex stalled(R"(level 1: lost \(no progress for 60 s\) after \d+\.\d s game time)");
    EXPECT_TRUE(std::regex_match(run.Lines[0], stalled)) << run.Lines[0];
    EXPECT_TRUE(run.Lines[1].starts_with("total: 0 of 2 levels won, ")) << run.Lines[1];
    const Json state = StoredState(data, assets);
    EXPECT_EQ(state["level_id"], 1);
    EXPECT_EQ(Money(state), 0);
}

// Grows with the generated levels: every level file present from Level_0 on, up to a dozen.
TEST(Bot, WinsTheGameLevelsFromAFreshSave) {
    const fs::path assets = GRAPNEL_SOURCE_DATA_DIR;
    int levels = 0;
    while (levels < GrowingRunLevels && fs::exists(assets / "levels" / ("Level_" + std::to_string(levels) + ".json")))
        ++levels;
    ASSERT_GE(levels, 1) << "no level files in " << assets;

    TempFolder data;
    const BotRun run = RunBot({"--levels", "1-" + std::to_string(levels), "--data-dir", data.String(), "--assets",
                               assets.string(), "--seed", "7"},
                              data.Path() / "bot.stderr");
    EXPECT_EQ(run.ExitCode, 0) << Joined(run.Lines) << Tail(run.Errors);
    ExpectAllWon(run, 1, levels, levels * Reward);
    const Json state = StoredState(data, assets);
    EXPECT_EQ(state["level_id"], levels + 1);
    EXPECT_EQ(Money(state), levels * Reward);
}

// The memory soak's run: one process plays the range again and again, each round from its first level.
TEST(Bot, RepeatPlaysTheRangeAgainInOneProcess) {
    TempFolder assetsFolder;
    const fs::path assets = assetsFolder.Path() / "data";
    PrepareAssets(assets, {RiflemenFixture, RiflemenFixture});
    TempFolder data;
    const BotRun run = RunBot(
        {"--levels", "1-2", "--repeat", "2", "--seed", "1", "--data-dir", data.String(), "--assets", assets.string()},
        data.Path() / "bot.stderr");
    ASSERT_EQ(run.ExitCode, 0) << Joined(run.Lines) << Tail(run.Errors);
    ASSERT_EQ(run.Lines.size(), 6u) << Joined(run.Lines);
    for (size_t round : {0u, 3u}) {
        EXPECT_EQ(run.Lines[round].rfind("level 1: won", 0), 0u) << run.Lines[round];
        EXPECT_EQ(run.Lines[round + 1].rfind("level 2: won", 0), 0u) << run.Lines[round + 1];
        EXPECT_EQ(run.Lines[round + 2].rfind("total: 2 of 2 levels won", 0), 0u) << run.Lines[round + 2];
    }
    EXPECT_EQ(Money(StoredState(data, assets)), 4 * Reward);
}

}  // namespace
}  // namespace Testing
