// FirstStandTapTests.cpp -- taps near an enemy of a first stand hook him, played through automation on the
// shipped levels of the first chapter; and with two ropes out the camera keeps every target in frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/Automation.h"
#include "app/Session.h"
#include "engine/log/Log.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "support/AutomatedSession.h"
#include "support/ShippedSession.h"

namespace {

using Json = nlohmann::json;

/// How far from an enemy's centre a tap still has to catch him, in pixels of the 540 x 960 window.
constexpr float Forgiveness = 60;

/// The first active node called `name` below `node`, depth first.
const Engine::Node* FindActive(const Engine::Node& node, const std::string& name) {
    if (!node.ActiveInHierarchy()) return nullptr;
    if (node.Name() == name) return &node;
    for (size_t i = 0; i < node.ChildCount(); ++i)
        if (const Engine::Node* found = FindActive(*node.Child(i), name)) return found;
    return nullptr;
}

struct Enemy {
    std::string Name;
    float X = 0, Y = 0;  // the centre of his body on screen
};

/// One headless session on the shipped data at a level id, driven through automation commands.
class Play {
public:
    Play(const std::filesystem::path& folder, int levelId) : _game(Options(folder, levelId)) {}
    bool Ready() const { return _game.Ready(); }

    Json Send(const std::string& line) { return _game.Send(line); }
    void Wait(double seconds) { Send(R"({"cmd":"wait","seconds":)" + std::to_string(seconds) + "}"); }
    void Tap(float x, float y) {
        Send(R"({"cmd":"tap","x":)" + std::to_string(x) + R"(,"y":)" + std::to_string(y) + "}");
    }

    /// Through the menu into the first stand, the way a player starts.
    bool StartFirstStand() {
        Wait(1);
        if (!_game.DismissPopups()) return false;  // a player answers the start-of-level popups first
        Send(R"({"cmd":"click","view":"Main","element":"_tapToStartButton"})");
        for (int i = 0; i < 60; ++i) {
            const Json state = Send(R"({"cmd":"state","keys":["waves"]})");
            const Json& waves = state["waves"];
            if (!waves.empty() && waves[0]["started"] == true) {
                Wait(0.3);  // the rig settles
                return true;
            }
            Send(R"({"cmd":"step","frames":1})");
        }
        return false;
    }

    /// The living enemies of the current wave, each at the screen point of his body's centre.
    std::vector<Enemy> Enemies() {
        std::vector<Enemy> enemies;
        const Engine::Camera* camera = Engine::Camera::Main();
        const Json state = Send(R"({"cmd":"state","keys":["obstacles"]})");
        for (const Json& obstacle : state["obstacles"]) {
            if (obstacle["family"] != "enemy" || obstacle["alive"] != true || !camera) continue;
            const std::string name = obstacle["name"];
            const Engine::Scene& scene = _game.Session().World().ActiveScene();
            const Engine::Node* node = nullptr;
            for (size_t i = 0; i < scene.RootCount() && !node; ++i) node = FindActive(*scene.Root(i), name);
            const auto* body = node ? node->GetComponent<Engine::Collider>() : nullptr;
            if (!body) continue;
            const Engine::Vector3 screen = camera->WorldToScreenPoint(node->TransformPoint(body->Center()));
            enemies.push_back({name, screen.x, screen.y});
        }
        return enemies;
    }
    /// The name of what each hook holds, or empty.
    std::vector<std::string> Held() {
        std::vector<std::string> held;
        const Json state = Send(R"({"cmd":"state","keys":["hooks"]})");
        for (const Json& hook : state["hooks"])
            if (hook["holding"].is_string()) held.push_back(hook["holding"]);
        return held;
    }

private:
    static App::Options Options(const std::filesystem::path& folder, int levelId) {
        App::Options options = Testing::ShippedDataOptions(folder, 1, levelId);
        options.Automation = true;
        options.AbOverrides = {{"ui_v0", 1}};
        return options;
    }

    Testing::AutomatedSession _game;
};

bool Holds(const std::vector<std::string>& held, const std::string& name) {
    return std::find(held.begin(), held.end(), name) != held.end();
}

class FirstStandTapTest : public ::testing::TestWithParam<int> {
protected:
    std::filesystem::path Folder(int attempt) const {
        return Testing::FreshTestFolder("grapnel-taps-" + std::to_string(GetParam()) + "-" + std::to_string(attempt));
    }
};

TEST_P(FirstStandTapTest, ATapWithinSixtyPixelsOfAnEnemysCentreHooksHim) {
    const int levelId = GetParam();
    std::vector<Enemy> enemies;
    {
        Play look(Folder(0), levelId);
        ASSERT_TRUE(look.Ready());
        ASSERT_TRUE(look.StartFirstStand());
        enemies = look.Enemies();
    }
    ASSERT_FALSE(enemies.empty());

    // Sideways is where a man is thinnest; the first level also tries the diagonals and the ends.
    std::vector<std::pair<float, float>> directions = {{-1, 0}, {1, 0}};
    if (levelId == 1) {
        const float d = std::sqrt(0.5f);
        for (auto direction : {std::pair{0.f, 1.f}, {0.f, -1.f}, {d, d}, {-d, d}, {d, -d}, {-d, -d}})
            directions.push_back(direction);
    }
    int attempt = 0;
    for (const Enemy& enemy : enemies) {
        for (auto [dx, dy] : directions) {
            // A man at the screen's edge is tapped at the edge: automation refuses points off the screen.
            const float x = std::clamp(enemy.X + dx * Forgiveness, 0.0f, 540.0f);
            const float y = std::clamp(enemy.Y + dy * Forgiveness, 0.0f, 960.0f);
            // A tap nearer to a neighbour's centre is his, not this man's.
            bool nearerToAnother = false;
            for (const Enemy& other : enemies)
                nearerToAnother = nearerToAnother || (other.Name != enemy.Name &&
                                                      std::hypot(other.X - x, other.Y - y) < Forgiveness);
            if (nearerToAnother) continue;
            SCOPED_TRACE(enemy.Name + " tapped at (" + std::to_string(dx) + ", " + std::to_string(dy) + ") x 60 px");
            Play play(Folder(++attempt), levelId);
            ASSERT_TRUE(play.Ready());
            ASSERT_TRUE(play.StartFirstStand());
            play.Tap(x, y);
            play.Wait(0.5);
            EXPECT_TRUE(Holds(play.Held(), enemy.Name));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(FirstChapter, FirstStandTapTest, ::testing::Range(1, 13),
                         [](const ::testing::TestParamInfo<int>& info) { return "Level" + std::to_string(info.param); });

TEST(FirstStandTaps, ATapWellAwayFromTheOnlyEnemyHooksNobody) {
    Play play(Testing::FreshTestFolder("grapnel-taps-away"), 1);
    ASSERT_TRUE(play.Ready());
    ASSERT_TRUE(play.StartFirstStand());
    const std::vector<Enemy> enemies = play.Enemies();
    ASSERT_EQ(enemies.size(), 1u);
    play.Tap(enemies[0].X + 2.2f * Forgiveness, enemies[0].Y);
    play.Wait(0.5);
    EXPECT_TRUE(play.Held().empty()) << "the target is a little larger than the man, not a net";
}

class TwoRopesTest : public ::testing::TestWithParam<int> {};

TEST_P(TwoRopesTest, WithTheOutermostEnemiesOnTwoRopesTheCameraKeepsEveryoneInFrame) {
    Play play(Testing::FreshTestFolder("grapnel-ropes-" + std::to_string(GetParam())), GetParam());
    ASSERT_TRUE(play.Ready());
    ASSERT_TRUE(play.StartFirstStand());
    std::vector<Enemy> enemies = play.Enemies();
    ASSERT_GE(enemies.size(), 3u);
    std::sort(enemies.begin(), enemies.end(), [](const Enemy& a, const Enemy& b) { return a.X < b.X; });
    // One side first, then the other: the camera glances at the last catch.
    for (const Enemy* enemy : {&enemies.back(), &enemies.front()}) {
        play.Send(R"({"cmd":"tap_object","name":")" + enemy->Name + R"("})");
        play.Wait(0.5);
    }
    play.Wait(1.5);
    const std::vector<std::string> held = play.Held();
    ASSERT_TRUE(Holds(held, enemies.back().Name) && Holds(held, enemies.front().Name));
    for (const Enemy& enemy : play.Enemies()) {
        EXPECT_GT(enemy.X, 0) << enemy.Name;
        EXPECT_LT(enemy.X, 540) << enemy.Name;
    }
}

INSTANTIATE_TEST_SUITE_P(SecondRope, TwoRopesTest, ::testing::Range(10, 13),
                         [](const ::testing::TestParamInfo<int>& info) { return "Level" + std::to_string(info.param); });

}  // namespace
