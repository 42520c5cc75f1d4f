// BossLevelTest.cpp -- the bot wins a boss level through the binary, the boss losing a point per blast.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AcceptanceSupport.h"
#include "GameProcess.h"
#include "TempFolder.h"

namespace Testing {
namespace {

// Runs the bot once over level 21 in a headless process, checks the exit code and the win line on
// stdout, then searches the captured stderr for the boss's messages. The log is read after Wait
// has returned, so the game has finished writing it.
TEST(BossLevel, TheBotWinsItAndTheBossHealthFallsThreeTwoOneZero) {
    TempFolder data;
    GameProcess game({"--headless", "--bot", "--levels", "21", "--data-dir", data.String(), "--seed", "1"},
                     data.Path() / "bot.stderr");
    game.SetTimeout(std::chrono::minutes{10});
    EXPECT_EQ(game.Wait(), 0) << game.Unread();
    const std::string output = game.Unread();
    EXPECT_NE(output.find("level 21: won"), std::string::npos) << output;

    const std::string log = ReadText(data.Path() / "bot.stderr");
    size_t at = 0;
    for (const char* step : {"Boss => Health 2/3", "Boss => Health 1/3", "Boss => Health 0/3", "Boss => Dead!!"}) {
        const size_t found = log.find(step, at);
        ASSERT_NE(found, std::string::npos) << step << " after offset " << at;
        // Moving past the start of this match makes each later search, the final one included, see
        // only later text, which enforces the order.
        at = found + 1;
    }
    EXPECT_EQ(log.find("Boss => Health", at), std::string::npos) << "no blast after his death counts";
}

}  // namespace
}  // namespace Testing
