// EnemyWarningTests.cpp -- the fire warning: the sign follows the player's idle timer, a full sign asks
// the level's fire pacing to fire, dead enemies never ask, and one permission serves one enemy.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/log/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderComponents.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneLoader.h"
#include "hook/EnemyWarningController.h"
#include "hook/InGameDisplayComponents.h"
#include "hook/PlayerController.h"
#include "levels/LevelFireManager.h"
#include "obstacles/ArmedEnemy.h"
#include "obstacles/ObstacleFixture.h"

namespace {

using Game::UI::Models::EnemyWarningController;

/// Counts the shots the fire pacing lets through.
class CountingArmedEnemy : public Game::Enemy::ArmedEnemy {
public:
    int Shots = 0;
    void Fire() override { ++Shots; }
};

/// The wave of ObstacleFixture with a player whose idle timer the test sets, the level's fire pacing,
/// and armed enemies built from data with their warning sign below them.
class EnemyWarningTest : public Testing::ObstacleFixture {
protected:
    EnemyWarningTest() : _resources(std::filesystem::temp_directory_path()), _loader(_registry, _resources) {
        Engine::RegisterRenderComponents(_registry);
        Game::Hook::RegisterInGameDisplayComponents(_registry);
        _registry.Register<CountingArmedEnemy>("CountingArmedEnemy");

        // The test drives the idle timer; the player's own update stays out of it.
        player = world.ActiveScene().CreateNode("Player")->AddComponent<Game::Controllers::PlayerController>();
        player->SetEnabled(false);
        fireManager = world.ActiveScene().CreateNode("Fire")->AddComponent<Game::Managers::LevelFireManager>();
        fireManager->Installer(levelManager);
        container.BindInstance<Game::Controllers::PlayerController>(player);
        container.BindInstance<Game::Managers::LevelFireManager>(fireManager);
        Frames(1);  // the fire pacing frees its permission on its first frame
    }

    /// An enemy of the wave with a warning on its node; `armed` false leaves the ArmedEnemy out. `badge`
    /// names the whole sign: "" for a bare sign renderer, "Badge" for a badge around it (the renderer
    /// its "Badge/Fill", beside a "Badge/Mark"), "@" for the enemy's own node (a data mistake).
    EnemyWarningController* AddWarnedEnemy(const std::string& name, bool armed = true, const std::string& badge = "") {
        nlohmann::json components = nlohmann::json::array();
        if (armed) components.push_back({{"type", "CountingArmedEnemy"}, {"MustDead", true}});
        nlohmann::json controller = {{"type", "EnemyWarningController"}, {"_warningRenderer", "@Sign"}};
        nlohmann::json sign = {{"name", "Sign"}, {"components", {{{"type", "MeshRenderer"}, {"shape", "plane"}}}}};
        if (badge == "@") controller["_warningSign"] = "@";
        else if (!badge.empty()) {
            controller["_warningRenderer"] = "@Badge/Fill";
            controller["_warningSign"] = "@Badge";
            sign = {{"name", "Badge"},
                    {"transform", {{"p", {0, 2.3, 0}}}},
                    {"children",
                     {{{"name", "Fill"}, {"components", {{{"type", "MeshRenderer"}, {"shape", "cylinder"}}}}},
                      {{"name", "Mark"}, {"components", {{{"type", "MeshRenderer"}, {"shape", "box"}}}}}}}};
        }
        components.push_back(controller);
        const nlohmann::json json = {{"name", name}, {"components", components}, {"children", {sign}}};
        std::string error;
        std::unique_ptr<Engine::Node> built = _loader.BuildNodeFromJson(json, "inline", error);
        EXPECT_TRUE(built) << error;
        Engine::Node* node = wave->GetNode().AddChild(std::move(built));
        if (auto* enemy = node->GetComponent<CountingArmedEnemy>()) {
            wave->AllObstacles.emplace_back(enemy);
            enemy->Initialize();
        }
        auto* warning = node->GetComponent<EnemyWarningController>();
        warning->Initialize();  // as the enemy does when its wave starts
        return warning;
    }
    static CountingArmedEnemy& Enemy(EnemyWarningController* warning) {
        return *warning->GetNode().GetComponent<CountingArmedEnemy>();
    }
    static Engine::MeshRenderer& Sign(EnemyWarningController* warning) {
        return *warning->GetNode().Find("Sign")->GetComponent<Engine::MeshRenderer>();
    }
    static float SignScale(EnemyWarningController* warning) {
        return Sign(warning).GetMaterial().GetFloat(Engine::Material::Scale);
    }
    /// Frames of `seconds` with the idle timer held at `idle`.
    void IdleFor(float idle, float seconds) {
        const int frames = static_cast<int>(std::lround(seconds / FrameTime));
        for (int i = 0; i < frames; ++i) {
            player->PlayerIdleTimer = idle;
            Frames(1);
            idle += FrameTime;
        }
    }

    Game::Controllers::PlayerController* player = nullptr;
    Game::Managers::LevelFireManager* fireManager = nullptr;

private:
    Engine::ComponentRegistry _registry;
    Engine::Resources _resources;
    Engine::SceneLoader _loader;
};

// Below the start time no sign shows; from it every armed enemy's sign grows; a reset of the idle
// timer (a shot, a hook) hides them all on the next frame.
TEST_F(EnemyWarningTest, SignsFollowTheIdleTimer) {
    EnemyWarningController* first = AddWarnedEnemy("First");
    EnemyWarningController* second = AddWarnedEnemy("Second");
    for (EnemyWarningController* warning : {first, second}) EXPECT_FALSE(Sign(warning).Enabled()) << "hidden from the start";

    player->PlayerIdleTimer = 2.9f;
    Frames(1);
    for (EnemyWarningController* warning : {first, second}) {
        EXPECT_FALSE(Sign(warning).Enabled());
        EXPECT_EQ(SignScale(warning), 0);
    }

    player->PlayerIdleTimer = 3.0f;
    Frames(1);
    for (EnemyWarningController* warning : {first, second}) {
        EXPECT_TRUE(Sign(warning).Enabled());
        EXPECT_TRUE(warning->WarningStarted());
    }
    IdleFor(3.0f, 1.0f);
    for (EnemyWarningController* warning : {first, second}) {
        EXPECT_GT(SignScale(warning), 0.2f);
        EXPECT_LT(SignScale(warning), 1.0f);
    }

    player->PlayerIdleTimer = 0;
    Frames(1);
    for (EnemyWarningController* warning : {first, second}) {
        EXPECT_FALSE(Sign(warning).Enabled());
        EXPECT_EQ(SignScale(warning), 0);
        EXPECT_FALSE(warning->WarningStarted());
    }
    IdleFor(0, 2.5f);
    EXPECT_EQ(Enemy(first).Shots + Enemy(second).Shots, 0) << "the reset growth never completed";
}

TEST_F(EnemyWarningTest, AFullSignAsksToFireAfterTheDuration) {
    EnemyWarningController* warning = AddWarnedEnemy("Rifleman");
    IdleFor(3.0f, 2.9f);
    EXPECT_EQ(Enemy(warning).Shots, 0);
    IdleFor(5.9f, 0.15f);
    EXPECT_EQ(Enemy(warning).Shots, 1);
    EXPECT_EQ(SignScale(warning), 1);
    IdleFor(6.1f, 3.0f);
    EXPECT_EQ(Enemy(warning).Shots, 1) << "one request per growth";
}

// Two signs that fill in the same frame both ask; the single permission lets one enemy fire.
TEST_F(EnemyWarningTest, TwoEnemiesFinishingTogetherGiveOneShot) {
    EnemyWarningController* first = AddWarnedEnemy("First");
    EnemyWarningController* second = AddWarnedEnemy("Second");
    IdleFor(3.0f, 3.2f);
    EXPECT_EQ(Enemy(first).Shots + Enemy(second).Shots, 1);
    EXPECT_FALSE(fireManager->CanFire);
}

TEST_F(EnemyWarningTest, ASignWhoseEnemyDiesNeverAsksToFire) {
    EnemyWarningController* dying = AddWarnedEnemy("Dying");
    EnemyWarningController* other = AddWarnedEnemy("Other");
    IdleFor(3.0f, 1.5f);
    Enemy(dying).Dead();
    EXPECT_FALSE(Sign(dying).Enabled()) << "hidden as the enemy dies";
    EXPECT_FALSE(dying->Enabled());
    IdleFor(4.5f, 3.0f);
    EXPECT_EQ(Enemy(dying).Shots, 0);
    EXPECT_EQ(Enemy(other).Shots, 1) << "the permission went to the living one";
    // Off for good: idling again shows nothing.
    IdleFor(0, 0.1f);
    IdleFor(3.0f, 0.5f);
    EXPECT_FALSE(Sign(dying).Enabled());
}

TEST_F(EnemyWarningTest, ANodeWithoutAnArmedEnemyNeverWarns) {
    EnemyWarningController* warning = AddWarnedEnemy("Crate", false);
    EXPECT_FALSE(warning->Enabled());
    IdleFor(3.0f, 4.0f);
    EXPECT_FALSE(Sign(warning).Enabled());
    EXPECT_FALSE(warning->WarningStarted());
}

// A new wave starts every sign afresh: a growth under way is dropped and starts again from the next
// frame the player idles long enough.
TEST_F(EnemyWarningTest, AWaveStartRestartsTheWarning) {
    EnemyWarningController* warning = AddWarnedEnemy("Rifleman");
    IdleFor(3.0f, 2.0f);
    levelManager->OnStageStarted.Invoke();
    EXPECT_FALSE(warning->WarningStarted());
    IdleFor(5.0f, 2.0f);
    EXPECT_EQ(Enemy(warning).Shots, 0) << "the growth started again at the wave start";
    IdleFor(7.0f, 1.2f);
    EXPECT_EQ(Enemy(warning).Shots, 1);
}

// A badge around the sign shows and hides with it as a whole, and while shown it turns its face to the
// camera wherever the enemy looks.
TEST_F(EnemyWarningTest, ABadgeShowsWholeWithItsFillAndFacesTheCamera) {
    Engine::Node* cameraNode = world.ActiveScene().CreateNode("Camera");
    cameraNode->SetPosition({4, 1.6f, -6});
    container.BindInstance<Engine::Camera>(cameraNode->AddComponent<Engine::Camera>());
    EnemyWarningController* warning = AddWarnedEnemy("Rifleman", true, "Badge");
    warning->GetNode().SetPosition({0, 0, 10});
    warning->GetNode().SetEulerAngles({0, 180, 0});
    Engine::Node* badge = warning->GetNode().Find("Badge");
    auto* fill = badge->Find("Fill")->GetComponent<Engine::MeshRenderer>();

    IdleFor(1, 0.2f);
    EXPECT_FALSE(badge->ActiveSelf()) << "hidden while the player acts";
    IdleFor(3, 1.5f);
    ASSERT_TRUE(badge->ActiveSelf());
    EXPECT_TRUE(fill->Enabled());
    const float filled = fill->GetMaterial().GetFloat(Engine::Material::Scale);
    EXPECT_GT(filled, 0.2f);
    EXPECT_LT(filled, 1);
    const Engine::Vector3 toCamera = (cameraNode->Position() - badge->Position()).Normalized();
    EXPECT_GT(Engine::Vector3::Dot(badge->Forward(), toCamera), 0.999f) << "its face turned to the camera";

    IdleFor(0, 0.1f);
    EXPECT_FALSE(badge->ActiveSelf());
    EXPECT_EQ(fill->GetMaterial().GetFloat(Engine::Material::Scale), 0) << "empty again for the next warning";
}

// A sign authored as the enemy's own node would hide the enemy with it: it is refused, loudly.
TEST_F(EnemyWarningTest, ABadgeThatHoldsTheEnemyIsRefused) {
    Engine::Log::SetEcho(false);
    Engine::Log::Clear();
    EnemyWarningController* warning = AddWarnedEnemy("Rifleman", true, "@");
    IdleFor(1, 0.2f);
    EXPECT_TRUE(warning->GetNode().ActiveSelf()) << "the enemy stays in play";
    const std::vector<std::string> lines = Engine::Log::RecentDiagnostics(Engine::Log::RingCapacity);
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.back().find("_warningSign"), std::string::npos) << lines.back();
    Engine::Log::SetEcho(true);
}

}  // namespace
