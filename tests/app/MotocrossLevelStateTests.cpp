// MotocrossLevelStateTests.cpp -- level 30 through the bot's eyes: bikes and riders report their phase,
// the truck and the kill zones their own state, and the bot wins it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "app/Bot.h"
#include "engine/log/Log.h"
#include "support/AutomatedSession.h"
#include "support/ShippedSession.h"

namespace {

using Json = nlohmann::json;

// The test plays level 30 with the automated bot and, through the bot's OnLook callback, gathers
// what each reported game state says about bikes, riders, the truck and the kill zones. The
// callback only collects phase names, the largest zone count and a flag, apart from checking the
// zone size on the spot. The claims about the gathered phases are checked after Run returns,
// because a phase may be visible in just a few of the looks.
constexpr int TruckLevel = 30;

TEST(MotocrossLevelState, BikesRidersTheTruckAndTheKillZonesReportTheirStateAndTheBotWins) {
    Engine::Log::SetEcho(false);
    App::Options options =
        Testing::ShippedDataOptions(Testing::FreshTestFolder("grapnel-motocross-state"), 4, TruckLevel);
    options.AbOverrides = {{"ui_v0", 1}, {"next_button_v0", 1}, {"triple_rope_v1", 1}};
    Testing::AutomatedSession game(options);
    ASSERT_TRUE(game.Ready());
    std::set<std::string> bikePhases, riderPhases, truckPhases;
    int zones = 0;
    bool stairsDown = false;
    App::Bot::Settings settings;
    settings.FirstLevel = settings.LastLevel = TruckLevel;
    // The callback holds the local sets, counter and flag by reference, so they must stay alive
    // until Run has returned.
    settings.OnLook = [&](const Json& state) {
        for (const Json& obstacle : state["obstacles"]) {
            if (obstacle["type"] == "Motocross") bikePhases.insert(obstacle.value("phase", "none"));
            if (obstacle["type"] == "MotocrossCharacter") riderPhases.insert(obstacle.value("phase", "none"));
        }
        int seenZones = 0;
        for (const Json& hazard : state.value("hazards", Json::array())) {
            if (hazard["kind"] == "truck") {
                truckPhases.insert(hazard["phase"].get<std::string>());
                // Once true, the flag stays true, so a single look with the foot close to height 0
                // is enough: 0.1 counts, 0.3 does not.
                stairsDown = stairsDown || std::abs(hazard["stairs_foot"][1].get<double>()) < 0.25;
            }
            if (hazard["kind"] == "kill_zone") {
                ++seenZones;
                EXPECT_EQ(hazard["size"], Json::array({3.0, 2.0, 8.0}));
            }
        }
        // The count starts again at every look and only the largest is kept, so 2 means two zones
        // in the same state, not one zone seen twice.
        zones = std::max(zones, seenZones);
    };
    std::ostringstream report;
    EXPECT_EQ(App::Bot(game.Automation(), std::move(settings)).Run(report), 0) << report.str();
    EXPECT_TRUE(bikePhases.count("riding")) << "the bikes ride in while the bot looks";
    EXPECT_TRUE(bikePhases.count("dead"));
    EXPECT_TRUE(riderPhases.count("on"));
    EXPECT_TRUE(riderPhases.count("dead"));
    // "none" is just the fallback of value() above, so finding it would mean that an entry came
    // without a phase.
    EXPECT_EQ(bikePhases.count("none") + riderPhases.count("none"), 0u) << "every entry tells its phase";
    EXPECT_EQ(truckPhases, std::set<std::string>{"open"}) << "open from its wave's start";
    EXPECT_TRUE(stairsDown) << "its stairs reach the street";
    EXPECT_EQ(zones, 2) << "both kill zones of the last wave";
}

}  // namespace
