// HookLoopTest.cpp -- a two-wave level of riflemen played through the automation interface: won, lost, and
// the swipe and magnet cases that once stalled it.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "AcceptanceSupport.h"
#include "GameProcess.h"
#include "TempFolder.h"

namespace Testing {
namespace {

// Plays a two-wave level by sending automation commands to a headless game and reading its state
// back as JSON. Each test gets its own fixture object, and with it a new game process, save folder
// and copy of the data. The helpers turn commands and state queries into player actions that wait
// for their effect, and the tests combine these into a win, a death with revive and retry, an
// early swipe and a magnet run.
constexpr int Reward = 200;

/// The game's data with the fixture level as levels 1 and 2, so the level after a win loads too.
void PrepareAssets(const std::filesystem::path& assets) {
    namespace fs = std::filesystem;
    // The whole data folder is copied first, so overwriting the two levels leaves the source data
    // as it was.
    fs::copy(GRAPNEL_SOURCE_DATA_DIR, assets, fs::copy_options::recursive);
    const fs::path fixture = fs::path(GRAPNEL_ACCEPTANCE_FIXTURES) / "TwoWavesOfRiflemen.json";
    for (const char* level : {"Level_0.json", "Level_1.json"})
        fs::copy_file(fixture, assets / "levels" / level, fs::copy_options::overwrite_existing);
}

class HookLoop : public ::testing::Test {
protected:
    // The data must be in place before the game starts on it. The seed and the groups are fixed so
    // that every run gets the same variant, including the Main menu whose buttons the tests click.
    void SetUp() override {
        PrepareAssets(_assets.Path() / "data");
        _game = std::make_unique<GameProcess>(
            std::vector<std::string>{"--headless", "--automation", "--data-dir", _data.String(), "--assets",
                                     (_assets.Path() / "data").string(), "--seed", "7", "--ab", "ui_v0=1", "--ab",
                                     "next_button_v0=0", "--ab", "triple_rope_v1=1"},
            _data.Path() / "game.stderr");
    }

    // A refused command is recorded as a failure but doesn't stop the test; the caller still gets
    // the answer.
    Json Command(const std::string& line) {
        Json answer = Ask(*_game, line);
        EXPECT_EQ(answer["ok"], true) << line << " -> " << answer.dump();
        return answer;
    }
    Json State() { return Ask(*_game, R"({"cmd":"state"})"); }
    void Wait(double seconds) { Command(R"({"cmd":"wait","seconds":)" + std::to_string(seconds) + "}"); }

    /// Steps a tenth of a second at a time until `done` holds, at most `seconds`; the last state.
    Json WaitUntil(const std::function<bool(const Json&)>& done, double seconds, const std::string& what) {
        // The state is checked before the first step, so a condition that already holds costs no
        // game time. With a limit of 1 the loop takes eleven steps of 6 frames before it gives up.
        // Giving up records a failure and returns the last state, so callers run on and must cope
        // with a state that doesn't meet the condition.
        Json state = State();
        for (double waited = 0; !done(state); waited += 0.1) {
            if (waited > seconds) {
                ADD_FAILURE() << "gave up waiting for " << what << " after " << seconds << " s; state: " << state.dump();
                return state;
            }
            Command(R"({"cmd":"step","frames":6})");
            state = State();
        }
        return state;
    }

    // The result points into the given state, so that state must outlive its use. It is null when
    // no obstacle has the name.
    static const Json* Obstacle(const Json& state, const std::string& name) {
        for (const Json& obstacle : state["obstacles"])
            if (obstacle["name"] == name) return &obstacle;
        return nullptr;
    }
    // The first view of this type decides, and a type that isn't listed counts as closed.
    static bool ViewOpen(const Json& state, const std::string& type) {
        for (const Json& view : state["views"])
            if (view["type"] == type) return view["open"].get<bool>() && view["active"].get<bool>();
        return false;
    }
    static bool Holding(const Json& state, const std::string& name) {
        for (const Json& hook : state["hooks"])
            if (hook["holding"] == name) return true;
        return false;
    }
    static bool FreeHook(const Json& state) {
        for (const Json& hook : state["hooks"])
            if (hook["available"] == true) return true;
        return false;
    }
    static bool BulletInFlight(const Json& state) {
        for (const Json& obstacle : state["obstacles"])
            if (obstacle["type"] == "RiffleBullet" && obstacle["alive"] == true) return true;
        return false;
    }
    // user_data is a JSON document held as a string inside the state, so it needs a second parse.
    static int Money(const Json& state) { return Json::parse(state["user_data"].get<std::string>())["Money"].get<int>(); }

    void StartLevel() {
        Wait(1);
        Command(R"({"cmd":"click","view":"Main","element":"_tapToStartButton"})");
        // The empty check must come first, since indexing an empty const list is undefined.
        WaitUntil([](const Json& s) { return !s["waves"].empty() && s["waves"][0]["started"] == true; }, 1,
                  "the first wave to start");
    }

    /// Hooks the rifleman, flings it sideways and waits for its death.
    void HookAndFling(const std::string& name) {
        SCOPED_TRACE(name);
        // A tap with no hook in hand throws nothing; the last kill's hit-stop may still hold the hook's
        // way home for a few frames.
        WaitUntil([](const Json& s) { return FreeHook(s); }, 1, "a hook in hand");
        Command(R"({"cmd":"tap_object","name":")" + name + R"("})");
        WaitUntil([&](const Json& s) { return Holding(s, name); }, 2, name + " on a hook");
        // The swipe is scaled to the screen: at a width of 1000 it runs from x 300 to 750, level
        // at 45% of the height.
        const Json size = State()["screen_size"];
        const double w = size[0].get<double>(), h = size[1].get<double>();
        Command(R"({"cmd":"swipe","x0":)" + std::to_string(w * 0.3) + R"(,"y0":)" + std::to_string(h * 0.45) +
                R"(,"x1":)" + std::to_string(w * 0.75) + R"(,"y1":)" + std::to_string(h * 0.45) +
                R"(,"seconds":0.15})");
        WaitUntil(
            [&](const Json& s) {
                // The rifleman must still be listed with alive false; one missing from the list
                // doesn't count as dead.
                const Json* obstacle = Obstacle(s, name);
                return obstacle && (*obstacle)["alive"] == false;
            },
            3, name + " to die");
    }

    /// "press", "move" or "release" at a point given as fractions of the screen.
    void Pointer(const std::string& what, double x, double y) {
        const Json size = State()["screen_size"];
        Command(R"({"cmd":")" + what + R"(","x":)" + std::to_string(size[0].get<double>() * x) + R"(,"y":)" +
                std::to_string(size[1].get<double>() * y) + "}");
    }

    TempFolder _data;
    TempFolder _assets;
    // Declared last, so it is destroyed first: the process is ended before the folders it uses go
    // away.
    std::unique_ptr<GameProcess> _game;
};

TEST_F(HookLoop, HookingAndFlingingEveryRiflemanWinsTheLevelAndNoThanksPaysAndMovesOn) {
    StartLevel();
    // The reward is checked as a difference from this amount, not as a total.
    const int moneyBefore = Money(State());

    HookAndFling("Rifleman_A");
    HookAndFling("Rifleman_B");
    // The size check guards waves[1], which may be read only when a second wave is listed.
    Json state = WaitUntil([](const Json& s) { return s["waves"].size() == 2 && s["waves"][1]["started"] == true; },
                           10, "the run to the second wave");
    EXPECT_EQ(state["waves"][0]["completed"], true);
    EXPECT_EQ(state["player"]["dead"], false);

    HookAndFling("Rifleman_C");
    state = WaitUntil([](const Json& s) { return ViewOpen(s, "LevelSuccess"); }, 5, "the success screen");
    EXPECT_EQ(state["level_id"], 1) << "nothing is paid before the player chooses";

    Wait(4);  // the no-thanks button wakes up at the end of the screen's opening
    Command(R"({"cmd":"click","view":"LevelSuccess","element":"_noThanksButton"})");
    state = State();
    EXPECT_EQ(state["level_id"], 2);
    EXPECT_EQ(Money(state), moneyBefore + Reward);

    // level_index counts from 0, so 1 here goes with level_id 2. Requiring an unstarted first wave
    // shows that the new level is waiting for its start.
    state = WaitUntil(
        [](const Json& s) { return s["level_index"] == 1 && !s["waves"].empty() && s["waves"][0]["started"] == false; },
        3, "the next level's scene");
    EXPECT_EQ(state["scene"], "NewLevels_1");
    EXPECT_FALSE(ViewOpen(state, "LevelSuccess"));
    EXPECT_EQ(state["level_error"], "");
}

TEST_F(HookLoop, AnIdlePlayerIsShotDeadThenRevivedByAnAdvertAndRetryReloadsTheSameLevel) {
    Command(R"({"cmd":"ads","available":true,"reward":true})");
    StartLevel();

    // Both flags keep their value across polls, so a message counts even if it appears in only one
    // of the states read.
    bool warned = false;
    bool fired = false;
    Json state = WaitUntil(
        [&](const Json& s) {
            for (const Json& line : s["log"]) {
                const std::string text = line.get<std::string>();
                warned = warned || text.find("Fire!") != std::string::npos;
                fired = fired || text.find("Weapon Fired!") != std::string::npos;
            }
            return s["player"]["dead"] == true;
        },
        40, "the player's death");
    EXPECT_TRUE(warned);
    EXPECT_TRUE(fired);
    EXPECT_EQ(state["player"]["health"], 0);

    // The fail screen comes up 2 s after the death; until its buttons wake up a tap does nothing.
    Wait(1);
    // Command still expects ok here: the click itself is accepted although it has no effect, which
    // the next line checks.
    Command(R"({"cmd":"click","view":"LevelFail","element":"_skipButton"})");
    EXPECT_EQ(State()["player"]["dead"], true) << "revive answered before the fail screen came up";
    // Together with the first wait this makes 3 s since the death, past the 2 s after which the
    // screen comes up.
    Wait(2);
    EXPECT_TRUE(ViewOpen(State(), "LevelFail"));
    Command(R"({"cmd":"click","view":"LevelFail","element":"_skipButton"})");
    state = State();
    EXPECT_EQ(state["player"]["dead"], false);
    EXPECT_EQ(state["player"]["health"], 100);
    EXPECT_EQ(state["waves"][0]["completed"], false);
    Wait(1);
    state = State();
    EXPECT_GT(state["player"]["idle_timer"].get<double>(), 0.5) << "the wave goes on after the revive";
    EXPECT_FALSE(ViewOpen(state, "LevelFail"));

    state = WaitUntil([](const Json& s) { return s["player"]["dead"] == true; }, 40, "the second death");
    Wait(3);
    Command(R"({"cmd":"click","view":"LevelFail","element":"_tryAgainButton"})");
    // Checking the view as well as the player matters, because the fail screen must be gone too.
    state = WaitUntil([](const Json& s) { return s["player"]["dead"] == false && !ViewOpen(s, "LevelFail"); }, 2,
                      "the same level afresh");
    EXPECT_EQ(state["level_id"], 1);
    EXPECT_EQ(state["player"]["health"], 100);
    // An unstarted wave tells a reload from a revive, which carries on with the wave already
    // running.
    EXPECT_EQ(state["waves"][0]["started"], false);
}

TEST_F(HookLoop, ASwipeBegunWhileTheHookStillFliesTossesTheRiflemanTheWayTheFingerWent) {
    StartLevel();
    Command(R"({"cmd":"tap_object","name":"Rifleman_A"})");
    // The finger goes down again at once, low on the screen, while the hook is still on its way.
    Pointer("press", 0.5, 0.3);
    Command(R"({"cmd":"step","frames":1})");
    ASSERT_FALSE(Holding(State(), "Rifleman_A")) << "the press must come before the arrival";
    WaitUntil([](const Json& s) { return Holding(s, "Rifleman_A"); }, 2, "Rifleman_A on the hook");
    // Measured once he hangs on the hook, so the rise checked below comes from the swipe and not
    // from the pull.
    const double heightBefore = (*Obstacle(State(), "Rifleman_A"))["pos"][1].get<double>();

    // The finger goes from 0.3 through 0.5 to 0.7 of the height. y grows upwards, so this is an
    // upward swipe.
    Pointer("move", 0.5, 0.5);
    Command(R"({"cmd":"step","frames":2})");
    Pointer("release", 0.5, 0.7);
    Command(R"({"cmd":"step","frames":12})");
    const Json state = State();
    const Json* rifleman = Obstacle(state, "Rifleman_A");
    // The pointer is checked before it is dereferenced below, and state is a named variable so
    // that it stays valid.
    ASSERT_NE(rifleman, nullptr);
    EXPECT_FALSE(Holding(state, "Rifleman_A")) << "the swipe flung him";
    EXPECT_GT((*rifleman)["pos"][1].get<double>(), heightBefore + 0.3) << "an upward swipe tosses him up";
}

TEST_F(HookLoop, TheMenuMagnetLeavesABulletInFlightAloneAndTheWaveStillCompletes) {
    Command(R"({"cmd":"ads","available":true,"reward":true})");
    Wait(1);
    // The magnet is chosen in the menu, so this click has to come before StartLevel leaves it.
    Command(R"({"cmd":"click","view":"Main","element":"_magnetButton"})");
    StartLevel();
    // A bullet must be flying before the tap, or the check that the magnet spares it would prove
    // nothing.
    WaitUntil(BulletInFlight, 12, "a rifleman's shot");

    Command(R"({"cmd":"tap_object","name":"Rifleman_A"})");
    Json state = WaitUntil([](const Json& s) { return Holding(s, "Rifleman_A"); }, 2, "Rifleman_A on the hook");
    EXPECT_TRUE(BulletInFlight(state)) << "the magnet drew the bullet";
    EXPECT_EQ((*Obstacle(state, "Rifleman_B"))["hooked"], true) << "the magnet draws the other rifleman";

    // This is the swipe of HookAndFling, sent directly because the test waits for the whole wave
    // and not for one rifleman's death.
    const Json size = state["screen_size"];
    const double w = size[0].get<double>(), h = size[1].get<double>();
    Command(R"({"cmd":"swipe","x0":)" + std::to_string(w * 0.3) + R"(,"y0":)" + std::to_string(h * 0.45) +
            R"(,"x1":)" + std::to_string(w * 0.75) + R"(,"y1":)" + std::to_string(h * 0.45) + R"(,"seconds":0.15})");
    // Both riflemen go with the one swipe; the bullet keeps the wave open until it reaches the player.
    state = WaitUntil([](const Json& s) { return s["waves"][0]["completed"] == true; }, 8, "the first wave to complete");
    // A completed wave alone would not show this: each rifleman must be dead and also off the
    // hook.
    for (const char* name : {"Rifleman_A", "Rifleman_B"}) {
        const Json* rifleman = Obstacle(state, name);
        ASSERT_NE(rifleman, nullptr) << name;
        EXPECT_EQ((*rifleman)["alive"], false) << name;
        EXPECT_EQ((*rifleman)["hooked"], false) << name << " is left hanging";
    }
}

}  // namespace
}  // namespace Testing
