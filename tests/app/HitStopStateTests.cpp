// HitStopStateTests.cpp -- a fling kill on the shipped third level as automation sees it: `time` stands
// still for the hit-stop while `frame` counts on, and the hand feels the kill.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "app/Automation.h"
#include "app/Session.h"
#include "engine/log/Log.h"
#include "support/AutomatedSession.h"
#include "support/ShippedSession.h"

namespace {

using Json = nlohmann::json;

class HitStopStateTest : public ::testing::Test {
protected:
    void SetUp() override {
        App::Options options = Testing::ShippedDataOptions(Testing::FreshTestFolder("grapnel-hit-stop"), 1, 3);
        options.AbOverrides = {{"ui_v0", 1}};
        game = std::make_unique<Testing::AutomatedSession>(options);
        ASSERT_TRUE(game->Ready());
    }
    void TearDown() override { game.reset(); }
    Json Send(const std::string& line) { return game->Send(line); }
    Json State() { return Send(R"({"cmd":"state","keys":["obstacles","hooks","haptics","views"]})"); }
    static int LivingEnemies(const Json& state) {
        int alive = 0;
        for (const Json& obstacle : state["obstacles"]) alive += obstacle["family"] == "enemy" && obstacle["alive"] == true;
        return alive;
    }

    std::unique_ptr<Testing::AutomatedSession> game;
};

TEST_F(HitStopStateTest, AFlingKillHoldsStateTimeWhileFramesCountOn) {
    Send(R"({"cmd":"wait","seconds":1.5})");
    ASSERT_EQ(Send(R"({"cmd":"click","view":"Main","element":"_tapToStartButton"})")["ok"], true);
    Send(R"({"cmd":"wait","seconds":0.5})");
    Json state = State();
    const int before = LivingEnemies(state);
    ASSERT_GE(before, 2);
    // The leftmost rifleman, flung sideways into the street.
    const Json* target = nullptr;
    for (const Json& obstacle : state["obstacles"])
        if (obstacle["family"] == "enemy" && (!target || obstacle["pos"][0] < (*target)["pos"][0])) target = &obstacle;
    const Json aim = (*target)["aim"];
    Send(R"({"cmd":"tap","x":)" + aim[0].dump() + R"(,"y":)" + aim[1].dump() + "}");
    Send(R"({"cmd":"wait","seconds":0.5})");
    Send(R"({"cmd":"swipe","x0":150,"y0":400,"x1":450,"y1":380,"seconds":0.1})");
    State();  // drops the pulses of the hook and the throw

    int frames = 0;
    for (state = State(); LivingEnemies(state) == before && frames < 120; ++frames) {
        Send(R"({"cmd":"step","frames":1})");
        state = State();
    }
    ASSERT_LT(LivingEnemies(state), before) << "the fling kills";
    // The thrown man often takes his neighbour with him: a double kill pulses heavy and holds longer
    // (80 ms: four whole frames of 1/60 s) than a single one (50 ms: three).
    const bool multiKill = before - LivingEnemies(state) >= 2;
    EXPECT_NE(state["haptics"].dump().find(multiKill ? "heavy" : "medium"), std::string::npos) << state["haptics"].dump();
    const double killedAt = state["time"].get<double>();
    const int64_t killFrame = state["frame"].get<int64_t>();
    const int heldFrames = multiKill ? 4 : 3;
    for (int held = 1; held <= heldFrames; ++held) {
        Send(R"({"cmd":"step","frames":1})");
        state = State();
        EXPECT_EQ(state["frame"].get<int64_t>(), killFrame + held);
        EXPECT_NEAR(state["time"].get<double>(), killedAt, 1e-6) << "held frame " << held;
    }
    Send(R"({"cmd":"step","frames":1})");
    EXPECT_GT(State()["time"].get<double>(), killedAt) << "and on after the hold";
}

}  // namespace
