// HostageLevelTest.cpp -- the first ground level, whose first wave holds a hostage between two riflemen:
// the bot wins it without touching her, and a hook on her fails the level.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>

#include "AcceptanceSupport.h"
#include "GameProcess.h"
#include "TempFolder.h"

namespace Testing {
namespace {

// Plays level 23 through the real binary twice: once left to the bot, which must finish with exit
// code 0, and once driven step by step over JSON commands to hook the hostage on purpose. The
// driven test works on whole state snapshots, and the small helpers pick views, obstacles and
// coins out of them. Order matters there: the wave has to start before she is looked up, and the
// coins are read before the hook so that they can be compared after the failure.
constexpr int HostageLevel = 23;
constexpr const char* Hostage = "HostageWoman_0_1";

// The pointer leads into state itself, so it holds only while that document lives unchanged; null
// means that no obstacle of that name is listed.
const Json* Find(const Json& state, const std::string& name) {
    for (const Json& obstacle : state["obstacles"])
        if (obstacle["name"] == name) return &obstacle;
    return nullptr;
}

// A view counts only when it is both open and active, and a type that is not listed counts as
// closed.
bool ViewOpen(const Json& state, const std::string& type) {
    for (const Json& view : state["views"])
        if (view["type"] == type) return view["open"].get<bool>() && view["active"].get<bool>();
    return false;
}

// The buttons the fail screen shows (none while it is still coming up).
size_t FailButtons(const Json& state) {
    for (const Json& view : state["views"])
        if (view["type"] == "LevelFail") return view["buttons"].size();
    return 0;
}

// The player data is a string that itself holds JSON, hence the second parse.
int Money(const Json& state) { return Json::parse(state["user_data"].get<std::string>())["Money"].get<int>(); }

TEST(HostageLevel, TheBotWinsItWithoutTouchingHer) {
    TempFolder data;
    GameProcess bot({"--headless", "--bot", "--levels", std::to_string(HostageLevel) + "-" + std::to_string(HostageLevel),
                     "--data-dir", data.String(), "--seed", "5"},
                    data.Path() / "bot.stderr");
    bot.SetTimeout(std::chrono::minutes(3));
    // A hostage hurt fails the level, and the bot exits non-zero on a level it did not win.
    EXPECT_EQ(bot.Wait(), 0) << bot.Unread() << ReadText(data.Path() / "bot.stderr");
}

TEST(HostageLevel, HookingHerFailsTheLevelAtOnceAndTheFailScreenFollowsWithoutCoins) {
    TempFolder data;
    GameProcess game({"--headless", "--automation", "--data-dir", data.String(), "--level", std::to_string(HostageLevel),
                      "--seed", "1", "--ab", "ui_v0=1"},
                     data.Path() / "game.stderr");
    const auto command = [&](const std::string& line) {
        const Json answer = Ask(game, line);
        EXPECT_EQ(answer["ok"], true) << line << " -> " << answer.dump();
    };
    const auto state = [&] { return Ask(game, R"({"cmd":"state"})"); };
    // Polls in steps of 6 frames, counted as 0.1 s, and checks before the first step, so a
    // condition already met costs no time. Giving up records a failure without stopping the test
    // and returns the last state.
    const auto waitUntil = [&](const std::function<bool(const Json&)>& done, double seconds, const char* what) {
        Json now = state();
        for (double waited = 0; !done(now); waited += 0.1) {
            if (waited > seconds) {
                ADD_FAILURE() << "gave up waiting for " << what << "; state: " << now.dump();
                return now;
            }
            command(R"({"cmd":"step","frames":6})");
            now = state();
        }
        return now;
    };

    command(R"({"cmd":"wait","seconds":1})");
    command(R"({"cmd":"click","view":"Main","element":"_tapToStartButton"})");
    // The emptiness check comes first because indexing a missing element of a const Json array is
    // undefined.
    Json now = waitUntil([](const Json& s) { return !s["waves"].empty() && s["waves"][0]["started"] == true; }, 2,
                         "the first wave");
    const Json* hostage = Find(now, Hostage);
    ASSERT_TRUE(hostage) << now.dump();
    EXPECT_EQ((*hostage)["family"], "hostage");
    EXPECT_EQ((*hostage)["phase"], "standing");
    const int moneyBefore = Money(now);

    command(std::string(R"({"cmd":"tap_object","name":")") + Hostage + R"("})");
    // Assigning now ends the use of the hostage pointer, which led into the old state; she is
    // looked up afresh from here on.
    now = waitUntil([](const Json& s) { return Find(s, Hostage) && (*Find(s, Hostage))["alive"] == false; }, 2,
                    "the hook to reach her");
    EXPECT_EQ((*Find(now, Hostage))["phase"], "dead");
    EXPECT_TRUE(ViewOpen(now, "LevelFail")) << "the level fails at once";
    EXPECT_EQ(FailButtons(now), 0u) << "the screen shows itself 2 s after the failure";
    const double failedAt = now["time"].get<double>();
    now = waitUntil([](const Json& s) { return FailButtons(s) > 0; }, 4, "the fail screen's buttons");
    // It waits 2 s, then fades in over 1 s.
    EXPECT_GE(now["time"].get<double>() - failedAt, 1.95);
    // With polls 0.1 s apart, the 0.05 s of slack lets differences from 2.0 to 3.0 pass and stops
    // 1.9 and 3.1.
    EXPECT_LE(now["time"].get<double>() - failedAt, 3.05);
    EXPECT_FALSE(ViewOpen(now, "LevelSuccess"));
    EXPECT_EQ(Money(now), moneyBefore) << "no coins for a failed level";
    command(R"({"cmd":"quit"})");
    EXPECT_EQ(game.Wait(), 0);
}

}  // namespace
}  // namespace Testing
