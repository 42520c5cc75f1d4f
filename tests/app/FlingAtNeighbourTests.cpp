// FlingAtNeighbourTests.cpp -- over every wave of the shipped chapter, under two seeds: hook a rifleman
// that has another within a throw, swipe sideways towards that one, and count how often he dies.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/Automation.h"
#include "app/Session.h"
#include "engine/log/Log.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "obstacles/ObstacleBase.h"
#include "support/AutomatedSession.h"
#include "support/ShippedSession.h"

namespace {

using Json = nlohmann::json;

/// Levels of the first chapter, and how near a neighbour counts as "within a throw".
constexpr int FirstLevel = 1;
constexpr int LastLevel = 12;
constexpr double ThrowReach = 3.0;
/// Long enough for every entry walk of a wave to have ended (they run from 0.5 s to 3.5 s after the
/// wave is made current), short of the first warning's shot.
constexpr double SettleSeconds = 3.6;
/// How long a flung body has to reach the neighbour.
constexpr int WatchFrames = 72;

struct Rifleman {
    std::string Name;
    double X = 0, Z = 0, ScreenX = 0;
    bool MultipleHook = false;
};

/// A play session driven as a player drives it, through automation commands.
class Play {
public:
    Play(const std::filesystem::path& folder, int levelId, int seed) : _game(Options(folder, levelId, seed)) {}
    bool Ok() const { return _game.Ready(); }

    Json Send(const Json& command) { return _game.Send(command.dump()); }
    Json State(const std::vector<std::string>& keys) { return Send({{"cmd", "state"}, {"keys", keys}}); }
    void Step(int frames) { Send({{"cmd", "step"}, {"frames", frames}}); }
    void Wait(double seconds) { Send({{"cmd", "wait"}, {"seconds", seconds}}); }

    /// Taps the menu's start control, then waits for the first wave's hooks.
    bool StartLevel() {
        Step(2);
        if (!_game.DismissPopups()) return false;  // a player answers the start-of-level popups first
        for (int tries = 0; tries < 120; ++tries) {
            const Json state = State({"views"});
            for (const Json& view : state["views"])
                for (const Json& button : view["buttons"])
                    if (button["role"] == "start") {
                        Send({{"cmd", "click"}, {"view", view["type"]}, {"element", button["element"]}});
                        return WaitForWave(0);
                    }
            Step(5);
        }
        return false;
    }

    /// Clears the current wave at once (every obstacle it counts dies) and waits for wave `next`.
    bool SkipTo(int next) {
        const Json state = State({"obstacles"});
        for (const Json& obstacle : state["obstacles"]) {
            if (!obstacle["alive"].get<bool>()) continue;
            if (Game::Obstacles::ObstacleBase* base = Obstacle(obstacle["name"])) base->Dead();
        }
        return WaitForWave(next);
    }

    /// The living riflemen of the wave on screen.
    std::vector<Rifleman> Riflemen() {
        std::vector<Rifleman> riflemen;
        const Json state = State({"obstacles"});
        for (const Json& obstacle : state["obstacles"])
            if (obstacle["type"] == "EnemyMan" && obstacle["alive"].get<bool>()) {
                const Game::Obstacles::ObstacleBase* base = Obstacle(obstacle["name"]);
                riflemen.push_back({obstacle["name"], obstacle["pos"][0], obstacle["pos"][2], obstacle["screen"][0],
                                    base && base->MultipleHook});
            }
        return riflemen;
    }

    bool Alive(const std::string& name) {
        const Json state = State({"obstacles"});
        for (const Json& obstacle : state["obstacles"])
            if (obstacle["name"] == name) return obstacle["alive"].get<bool>();
        return false;
    }

    /// Taps the rifleman and waits until a hook holds him.
    bool Hook(const std::string& name) {
        Send({{"cmd", "tap_object"}, {"name", name}});
        for (int frame = 0; frame < 90; ++frame) {
            const Json state = State({"hooks"});
            for (const Json& hook : state["hooks"])
                if (hook["holding"] == name) return true;
            Step(1);
        }
        return false;
    }

    /// Whether the hook holds `other` too, pulled along with the one it caught (one multi-hook group).
    bool HangsWith(const std::string& other) {
        const Game::Obstacles::ObstacleBase* base = Obstacle(other);
        return base && (base->IsConnectedToHook || base->IsHooked);
    }

private:
    /// The level's obstacle of that name (names are unique within a level).
    Game::Obstacles::ObstacleBase* Obstacle(const std::string& name) {
        _obstacles.clear();
        _game.Session().World().ActiveScene().FindComponents(_obstacles, true);
        for (Game::Obstacles::ObstacleBase* obstacle : _obstacles)
            if (obstacle->GetNode().Name() == name) return obstacle;
        return nullptr;
    }

    bool WaitForWave(int wave) {
        for (int frame = 0; frame < 60 * 20; frame += 6) {
            const Json state = State({"waves", "hooks"});
            const Json& waves = state["waves"];
            if (wave < static_cast<int>(waves.size()) && waves[wave]["started"].get<bool>() &&
                state["hooks"][0]["available"].get<bool>())
                return true;
            Step(6);
        }
        return false;
    }

    static App::Options Options(const std::filesystem::path& folder, int levelId, int seed) {
        App::Options options = Testing::ShippedDataOptions(folder, seed, levelId);
        options.Automation = true;
        options.AbOverrides = {{"ui_v0", 1}};
        return options;
    }

    Testing::AutomatedSession _game;
    std::vector<Game::Obstacles::ObstacleBase*> _obstacles;
};

/// Every rifleman, once, with the nearest neighbour within a throw that hooking him would not grab
/// along (a multi-hook group flies together).
std::vector<std::pair<Rifleman, Rifleman>> Pairs(const std::vector<Rifleman>& riflemen) {
    std::vector<std::pair<Rifleman, Rifleman>> pairs;
    for (const Rifleman& one : riflemen) {
        const Rifleman* nearest = nullptr;
        double nearestDistance = 0;
        for (const Rifleman& other : riflemen) {
            if (&other == &one) continue;
            const double distance = std::hypot(one.X - other.X, one.Z - other.Z);
            if (one.MultipleHook && distance <= Game::Obstacles::ObstacleBase::MultiHookRadius) continue;
            if (distance <= ThrowReach && (!nearest || distance < nearestDistance)) {
                nearest = &other;
                nearestDistance = distance;
            }
        }
        if (nearest) pairs.emplace_back(one, *nearest);
    }
    return pairs;
}

class FlingAtNeighbour : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Log::SetEcho(false);
        folder = Testing::FreshTestFolder("grapnel-fling");
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    std::filesystem::path folder;
};

TEST_F(FlingAtNeighbour, ASidewaysFlingAtARiflemanWithinAThrowKillsHimNearlyAlways) {
    // Each seed plays every level once, and in each wave flings one rifleman (drawn by the seed among
    // those with a neighbour within a throw) at that neighbour, then clears the wave and moves on.
    constexpr int Seeds = 2;
    int tries = 0, kills = 0;
    std::string misses;
    for (int seed = 1; seed <= Seeds; ++seed)
        for (int levelId = FirstLevel; levelId <= LastLevel; ++levelId) {
            std::filesystem::remove_all(folder);
            Play play(folder, levelId, seed);
            ASSERT_TRUE(play.Ok() && play.StartLevel()) << "level " << levelId;
            const int waves = static_cast<int>(play.State({"waves"})["waves"].size());
            for (int wave = 0; wave < waves; ++wave) {
                if (wave > 0) {
                    ASSERT_TRUE(play.SkipTo(wave)) << "level " << levelId << " wave " << wave;
                    play.Wait(SettleSeconds);  // the first wave has no entry walks
                }
                const auto pairs = Pairs(play.Riflemen());
                if (pairs.empty()) continue;
                std::mt19937 random(static_cast<unsigned>(seed * 1000 + levelId * 10 + wave));
                std::uniform_real_distribution<double> holdFor(0.1, 0.8), length(160, 260), drift(-20, 20),
                    stroke(0.1, 0.2), height(0.35, 0.55);
                const auto& [held, target] = pairs[std::uniform_int_distribution<size_t>(0, pairs.size() - 1)(random)];
                const std::string where = "L" + std::to_string(levelId) + "W" + std::to_string(wave) + " seed " +
                                          std::to_string(seed) + ": " + held.Name + " -> " + target.Name;
                ASSERT_TRUE(play.Hook(held.Name)) << where;
                if (play.HangsWith(target.Name)) continue;  // one group, flung together: not a throw at him
                play.Wait(holdFor(random));
                // Sideways across the screen towards him, as a thumb does it: never quite flat.
                const double towards = target.ScreenX > held.ScreenX ? 1 : -1;
                const double span = length(random), y = 960 * height(random);
                const double x0 = 270 - towards * span / 2;
                play.Send({{"cmd", "swipe"}, {"x0", x0}, {"y0", y}, {"x1", x0 + towards * span},
                           {"y1", y + drift(random)}, {"seconds", stroke(random)}});
                bool killed = false;
                for (int frame = 0; frame < WatchFrames && !killed; frame += 6) {
                    play.Step(6);
                    killed = !play.Alive(target.Name);
                }
                ++tries;
                if (killed) ++kills;
                else misses += "\n  " + where;
            }
        }
    std::printf("fling at a neighbour within %.0f units: %d of %d killed\n", ThrowReach, kills, tries);
    RecordProperty("kills", kills);
    RecordProperty("tries", tries);
    ASSERT_GE(tries, 40) << "the chapter's formations should give many neighbours within a throw";
    EXPECT_GE(kills * 10, tries * 8) << kills << " of " << tries << "; missed:" << misses;
}

}  // namespace
