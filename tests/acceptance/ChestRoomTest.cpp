// ChestRoomTest.cpp -- a player with two keys collects a third on a key level, is taken to the chest
// room, opens the free chest and leaves with no thanks for the next level, the save written at each step.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "AcceptanceSupport.h"
#include "GameProcess.h"
#include "TempFolder.h"

namespace Testing {
namespace {

namespace fs = std::filesystem;

/// The player's document and level id as the store file holds them now.
struct Saved {
    Json Data;
    int LevelId = 0;
};

Saved ReadSave(const fs::path& folder) {
    const Json store = Json::parse(ReadText(folder / "prefs.json"), nullptr, false);
    Saved saved;
    if (!store.is_object()) return saved;
    if (store["string"].contains("user_data"))
        saved.Data = Json::parse(store["string"]["user_data"].get<std::string>());
    saved.LevelId = store["int"].value("level_id", 1);
    return saved;
}

Json State(GameProcess& game) { return Ask(game, R"({"cmd":"state"})"); }

const Json* Named(const Json& list, const std::string& name) {
    for (const Json& entry : list)
        if (entry["name"] == name) return &entry;
    return nullptr;
}

bool ViewButton(const Json& state, const std::string& type, const std::string& element) {
    for (const Json& view : state["views"])
        if (view["type"] == type)
            for (const Json& button : view["buttons"])
                if (button["element"] == element) return true;
    return false;
}

void Wait(GameProcess& game, double seconds) { Ask(game, Json{{"cmd", "wait"}, {"seconds", seconds}}.dump()); }

void Fling(GameProcess& game) { Ask(game, R"({"cmd":"swipe","x0":130,"y0":430,"x1":410,"y1":420,"seconds":0.12})"); }

TEST(ChestRoom, ThreeKeysTakeAFreshPlayerToTheChestRoomAndOnToTheNextLevel) {
    TempFolder folders;
    const fs::path assets = folders.Path() / "data";
    fs::copy(GRAPNEL_SOURCE_DATA_DIR, assets, fs::copy_options::recursive);
    fs::copy_file(fs::path(GRAPNEL_ACCEPTANCE_FIXTURES) / "OneRiflemanAndAKey.json",
                  assets / "levels" / "Level_16.json", fs::copy_options::overwrite_existing);
    const fs::path data = folders.Path() / "save";
    fs::create_directories(data);
    // A new player's document, but with two keys already.
    const std::string document =
        R"({"Money":0,"OwnedWatchIds":[-1],"OwnedGloveIds":["1default"],"OwnedArrowIds":["1Default"],)"
        R"("CurrentWatch":-1,"CurrentGlove":"1default","CurrentArrow":"1Default","KeyCount":2,)"
        R"("SoundState":true,"HapticState":true})";
    std::ofstream(data / "prefs.json") << Json{{"int", Json::object()}, {"string", {{"user_data", document}}}}.dump();

    GameProcess game({"--headless", "--automation", "--data-dir", data.string(), "--assets", assets.string(), "--level",
                      "17", "--seed", "5", "--ab", "ui_v0=1"},
                     folders.Path() / "game.stderr");
    Wait(game, 1.5);
    ASSERT_TRUE(Ask(game, R"({"cmd":"click","view":"Main","element":"_tapToStartButton"})")["ok"]);
    Wait(game, 0.5);

    // The key: hooked off its zeppelin and flung, it is counted, saved and lights the third slot.
    ASSERT_TRUE(Ask(game, R"({"cmd":"tap_object","name":"Key_0"})")["ok"]);
    Wait(game, 0.8);
    Json state = State(game);
    const Json* key = Named(state["obstacles"], "Key_0");
    ASSERT_TRUE(key);
    ASSERT_TRUE((*key)["hooked"]) << state.dump();
    Fling(game);
    Wait(game, 0.8);
    state = State(game);
    EXPECT_EQ(state["keys"]["count"], 3);
    EXPECT_EQ(state["keys"]["slots_lit"], Json({true, true, true}));
    EXPECT_EQ(ReadSave(data).Data["KeyCount"], 3) << "the key is saved as it is counted";

    // The level: its one rifleman flung into the street.
    ASSERT_TRUE(Ask(game, R"({"cmd":"tap_object","name":"Rifleman_A"})")["ok"]);
    Wait(game, 0.8);
    Fling(game);
    for (int i = 0; i < 20 && !ViewButton(state, "LevelSuccess", "_noThanksButton"); ++i) {
        Wait(game, 0.5);
        state = State(game);
    }
    ASSERT_TRUE(ViewButton(state, "LevelSuccess", "_noThanksButton")) << state.dump();
    ASSERT_TRUE(Ask(game, R"({"cmd":"click","view":"LevelSuccess","element":"_noThanksButton"})")["ok"]);
    Wait(game, 0.5);

    // The chest room, the keys spent and saved, the level paid and advanced.
    state = State(game);
    ASSERT_EQ(state["scene"], "BoxScene");
    Saved saved = ReadSave(data);
    EXPECT_EQ(saved.Data["KeyCount"], 0);
    EXPECT_EQ(saved.Data["Money"], 200);
    EXPECT_EQ(saved.LevelId, 18);
    ASSERT_EQ(state["chests"].size(), 3u);
    for (const Json& chest : state["chests"]) EXPECT_FALSE(chest["opened"]);

    // The free chest pays 100 and offers another for an advert, which the player declines.
    ASSERT_TRUE(Ask(game, R"({"cmd":"tap_object","name":"Chest_2"})")["ok"]);
    Wait(game, 3.2);
    state = State(game);
    EXPECT_TRUE((*Named(state["chests"], "Chest_2"))["opened"]);
    EXPECT_EQ(ReadSave(data).Data["Money"], 300) << "the chest's coins are saved at once";
    EXPECT_TRUE(ViewButton(state, "ChestView", "RewardedButton"));
    EXPECT_FALSE(ViewButton(state, "ChestView", "NoThanksButton")) << "not usable yet";
    Wait(game, 3.0);
    state = State(game);
    ASSERT_TRUE(ViewButton(state, "ChestView", "NoThanksButton")) << state.dump();
    ASSERT_TRUE(Ask(game, R"({"cmd":"click","view":"ChestView","element":"NoThanksButton"})")["ok"]);
    Wait(game, 0.5);

    // On to level 18's scene, with everything kept.
    state = State(game);
    EXPECT_NE(state["scene"], "BoxScene");
    EXPECT_EQ(state["level_id"], 18);
    EXPECT_TRUE(state["level_error"].get<std::string>().empty()) << state["level_error"];
    saved = ReadSave(data);
    EXPECT_EQ(saved.Data["Money"], 300);
    EXPECT_EQ(saved.Data["KeyCount"], 0);
    EXPECT_EQ(saved.LevelId, 18);
    Ask(game, R"({"cmd":"quit"})");
    EXPECT_EQ(game.Wait(), 0);
}

}  // namespace
}  // namespace Testing
