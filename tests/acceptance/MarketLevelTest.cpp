// MarketLevelTest.cpp -- a market level played by the real binary: buy a glove, back out, wear it next level.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "AcceptanceSupport.h"
#include "GameProcess.h"
#include "TempFolder.h"

namespace Testing {
namespace {

// Checks that a purchase made in one run is worn and paid for in the next. A save with 1000 coins
// is written by hand, the bot plays level 19 on it, and a second process opens the same folder to
// report its state. The expected glove and balance are worked out from the catalogue rather than
// fixed here, so the test's choice has to match the bot's.
constexpr int MarketLevel = 19;
constexpr int StartMoney = 1000;
// What the success screen's plain button pays.
constexpr int Reward = 200;

// A new player's document with coins enough for any coin glove.
std::string RichNewPlayer() {
    return R"({"Money":)" + std::to_string(StartMoney) +
           R"(,"OwnedWatchIds":[-1],"OwnedGloveIds":["1default"],"OwnedArrowIds":["1Default"],"CurrentWatch":-1,)"
           R"("CurrentGlove":"1default","CurrentArrow":"1Default","KeyCount":0,"SoundState":true,"HapticState":true})";
}

// The cheapest glove sold for coins, from the shipped catalogue: what the bot buys.
Json CheapestCoinGlove() {
    const Json catalogue = Json::parse(ReadText(std::filesystem::path(GRAPNEL_SOURCE_DATA_DIR) / "skins/Gloves.json"));
    // Starts as null, which marks that no glove has qualified yet and is what the caller gets if
    // none does.
    Json best;
    for (const Json& glove : catalogue["Gloves"]) {
        if (glove["IsRewarded"].get<bool>() || glove["Price"].get<int>() <= 0) continue;
        // The strict comparison keeps the first of two equally cheap gloves.
        if (best.is_null() || glove["Price"].get<int>() < best["Price"].get<int>()) best = glove;
    }
    return best;
}

TEST(MarketLevel, AFreshSaveWithMoneyBuysAGloveBacksOutAndWearsItInTheNextLevel) {
    TempFolder data;
    {
        // The enclosing block closes the stream, so the save is written out before the bot starts.
        std::ofstream store(data.Path() / "prefs.json", std::ios::binary);
        // The player data goes in as a string, so its own JSON is escaped inside the outer
        // document.
        store << Json{{"int", Json::object()}, {"string", {{"user_data", RichNewPlayer()}}}}.dump(2);
    }
    {
        GameProcess bot(
            {"--headless", "--bot", "--levels", std::to_string(MarketLevel) + "-" + std::to_string(MarketLevel),
             "--data-dir", data.String(), "--seed", "3"},
            data.Path() / "bot.stderr");
        bot.SetTimeout(std::chrono::minutes(5));
        ASSERT_EQ(bot.Wait(), 0) << bot.Unread() << ReadText(data.Path() / "bot.stderr");
    }
    const Json glove = CheapestCoinGlove();
    ASSERT_FALSE(glove.is_null());
    std::string id = glove["Pattern"].get<std::string>();
    // Cuts the name at the suffix: Foo_Pattern leaves the id Foo.
    id.erase(id.find("_Pattern"));

    // There is no --level here: the level has to come from the save the bot left.
    GameProcess game({"--headless", "--automation", "--data-dir", data.String(), "--seed", "1"},
                     data.Path() / "game.stderr");
    ASSERT_EQ(Ask(game, R"({"cmd":"step","frames":2})")["ok"], true);
    const Json state = Ask(game, R"({"cmd":"state","keys":["skins","user_data"]})");
    EXPECT_EQ(state["level_id"], MarketLevel + 1);
    EXPECT_EQ(state["skins"]["worn"]["glove"], id) << state.dump();
    EXPECT_EQ(state["skins"]["owned"]["gloves"], Json::array({"1default", id}));
    const Json document = Json::parse(state["user_data"].get<std::string>());
    EXPECT_EQ(document["Money"].get<int>(), StartMoney + Reward - glove["Price"].get<int>())
        << "the level's reward in, the glove's price out";
    EXPECT_EQ(Ask(game, R"({"cmd":"quit"})")["ok"], true);
    EXPECT_EQ(game.Wait(), 0);
}

}  // namespace
}  // namespace Testing
