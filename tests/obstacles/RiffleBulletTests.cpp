// RiffleBulletTests.cpp -- a bullet caught in flight: who it goes for, what it spares, and how a bullet
// in the air holds its wave open in a real level.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio/AudioComponents.h"
#include "audio/AudioType.h"
#include "engine/animation/AnimationComponents.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "levels/LevelTestSupport.h"
#include "obstacles/RiflemanFixture.h"

namespace {

using Engine::Vector3;
using Game::Audio::AudioType;
using Game::Enemy::EnemyMan;
using Game::Obstacles::ObstacleBase;
using Game::Obstacles::RiffleBullet;

// Fires a rifleman's bullet, catches it in the air through Hooked and checks where it goes instead
// of the player. The wave's obstacle list is the shared state: bullets join it when fired, and
// living must-die entries in it are the possible new targets. BulletInFlight therefore clears the
// shooter and the anchor from the candidates before a test calls Hooked. BulletWaveTest checks the
// same list from the other side, loading a scene and a level from JSON files to see that a flying
// bullet delays the end of its wave.
class RiffleBulletTest : public Testing::RiflemanFixture {
protected:
    /// The shooter's bullet, 1 s into its flight, with the shooter dead since: the anchor aside, the
    /// wave holds only what the test adds.
    RiffleBullet* BulletInFlight(EnemyMan* shooter) {
        // Firing the rifle directly skips the rifleman's half-second wind-up, so the bullet is
        // already in the wave when Fire returns, and the last entry is the new one.
        Rifle(shooter)->Fire(shooter->Damage);
        RiffleBullet* bullet = Bullets().back();
        Seconds(1);
        shooter->Dead();
        anchor->MustDead = false;  // out of the candidates; nothing here waits for the wave to end
        return bullet;
    }
};

TEST_F(RiffleBulletTest, CaughtBulletKillsTheOtherEnemyAndSparesThePlayer) {
    EnemyMan* shooter = AddRifleman("Shooter", {0, 0, 10});
    EnemyMan* target = AddRifleman("Target", {4, 0, 12});
    RiffleBullet* bullet = BulletInFlight(shooter);
    // Read after the shooter's death, so that death is not counted. From here the caught bullet
    // adds one and the target, once hit, a second.
    const int deathsBefore = level->ObstacleDeaths;

    bullet->Hooked(nullptr);
    EXPECT_TRUE(bullet->IsDead) << "it stops counting for the wave at once";
    EXPECT_EQ(level->ObstacleDeaths, deathsBefore + 1);
    // The collider goes off while the node stays active, because the bullet still has to fly to
    // its target.
    EXPECT_FALSE(bullet->GetNode().GetComponent<Engine::Collider>()->Enabled());
    EXPECT_TRUE(bullet->GetNode().ActiveSelf());

    // The bullet aims half a unit above the target's root. Time is distance over speed, so 6 units
    // take 0.2 s; the two waits below look 0.05 s before and 0.05 s after that moment.
    const Vector3 aim = target->GetNode().Position() + Vector3{0, 0.5f, 0};
    const float flight = Vector3::Distance(bullet->GetNode().Position(), aim) / RiffleBullet::RedirectSpeed;
    Seconds(flight - 0.05f);
    EXPECT_FALSE(target->IsDead) << "30 units per second";
    Seconds(0.1f);
    EXPECT_TRUE(target->IsDead);
    EXPECT_FALSE(bullet->GetNode().ActiveSelf());
    EXPECT_NEAR(Vector3::Distance(bullet->GetNode().Position(), aim), 0, 1e-4f);

    // The shot at the player takes 5 s and 1 s of it had passed before the catch, so this wait
    // outlasts what was left of it.
    Seconds(5);
    EXPECT_FLOAT_EQ(player->Health, 100) << "the flight at the player was called off";
    EXPECT_FALSE(audio->IsAudioPlaying(AudioType::Bullet));
    EXPECT_EQ(level->ObstacleDeaths, deathsBefore + 2);
}

TEST_F(RiffleBulletTest, OnlyLivingMustDieObstaclesOtherThanItselfAreTargets) {
    // Whatever the draw, the only fit target is the live rifleman; the others must never be picked.
    for (uint64_t seed = 1; seed <= 8; ++seed) {
        SCOPED_TRACE(seed);
        Engine::Random::InitState(seed);
        EnemyMan* shooter = AddRifleman("Shooter", {0, 0, 10});
        EnemyMan* fallen = AddRifleman("Fallen", {-3, 0, 10});
        fallen->Dead();
        ObstacleBase* crate = AddObstacle("Crate", {3, 0, 10}, false);
        EnemyMan* target = AddRifleman("Target", {0, 0, 14});
        RiffleBullet* bullet = BulletInFlight(shooter);

        bullet->Hooked(nullptr);
        Seconds(0.5f);
        EXPECT_TRUE(target->IsDead);
        EXPECT_FALSE(crate->IsDead);
        // Leftovers of one seed must not become candidates for the next. The spent bullets stay in
        // the wave, which does no harm: they are dead, and BulletInFlight takes the newest one.
        for (Engine::Node* node : {&shooter->GetNode(), &fallen->GetNode(), &crate->GetNode(), &target->GetNode()})
            world.Destroy(node);
        Frames(1);
        // Puts back what BulletInFlight cleared, so that each seed starts with the same anchor.
        anchor->MustDead = true;
    }
}

TEST_F(RiffleBulletTest, CaughtBulletWithNothingLeftToHitJustVanishes) {
    EnemyMan* shooter = AddRifleman("Shooter", {0, 0, 10});
    RiffleBullet* bullet = BulletInFlight(shooter);
    bullet->Hooked(nullptr);
    EXPECT_TRUE(bullet->IsDead);
    // Unlike a bullet with a target, this one is hidden within the Hooked call itself; no frame
    // has run since.
    EXPECT_FALSE(bullet->GetNode().ActiveSelf());
    Seconds(5);
    EXPECT_FLOAT_EQ(player->Health, 100) << "a vanished bullet hurts nobody";
    EXPECT_FALSE(audio->IsAudioPlaying(AudioType::Bullet));
}

TEST_F(RiffleBulletTest, TargetThatDiedMeanwhileIsNotReportedAgain) {
    EnemyMan* shooter = AddRifleman("Shooter", {0, 0, 10});
    ObstacleBase* prop = AddObstacle("Barrel", {0, 0, 25});
    RiffleBullet* bullet = BulletInFlight(shooter);
    bullet->Hooked(nullptr);
    int reports = 0;
    // Subscribed before the kill, so the direct Dead is report one and a second could come from
    // the bullet's arrival. Flying at most about 25 units at 30 per second takes under 0.85 s, so
    // the bullet has arrived when the 1 s wait ends.
    prop->OnObstacleDead.Subscribe([&reports] { ++reports; });
    prop->Dead();
    Seconds(1);
    EXPECT_EQ(reports, 1);
    EXPECT_FALSE(bullet->GetNode().ActiveSelf());
}

/// A real play scene: the scene's installer binds the player, the fire gate and the sounds from its
/// hierarchy, and the level file holds one wave with one rifleman.
class BulletWaveTest : public Testing::LevelTest {
protected:
    // The scene and level files name their components by type, so the types are registered before
    // a test loads anything.
    BulletWaveTest() {
        Engine::RegisterAnimationComponents(_registry);
        Engine::Physics::RegisterComponents(_registry);
        Engine::Physics::RegisterLayers();
        Game::RegisterAudioComponents(_registry);
    }

    void SetUp() override {
        LevelTest::SetUp();
        nlohmann::json scene = {
            {"name", "NewLevels_1"},
            {"roots",
             {{{"name", "SceneContext"}, {"components", {{{"type", "GameInstaller"}}, {{"type", "LevelTestInstaller"}}}}},
              {{"name", "LevelManager"}, {"components", {{{"type", "LevelManager"}}}}},
              {{"name", "LevelFireManager"}, {"components", {{{"type", "LevelFireManager"}}}}},
              {{"name", "Player"}, {"transform", {{"p", {0, 1.6f, 0}}}}, {"components", {{{"type", "PlayerController"}}}}},
              {{"name", "AudioManager"}, {"components", {{{"type", "AudioManager"}}}}},
              {{"name", "GameView"}, {"components", {{{"type", "GameView"}}}}},
              {{"name", "Dimmer"}, {"components", {{{"type", "Image"}}, {{"type", "Dimmer"}}}}}}}};
        WriteFile("scenes/NewLevels_1.json", scene.dump(2));
        WriteFile("prefabs/enemies/Rifleman.json", Testing::RiflemanJson().dump(2));
        using nlohmann::json;
        json rifleman = {{"prefab", "enemies/Rifleman"}, {"transform", {{"p", {0, 0, 10}}}}};
        json wave = {{"name", "Wave_0"},
                     {"components", json::array({{{"type", "LevelWave"}, {"WaveId", 0}}})},
                     {"children", json::array({rifleman})}};
        json levelData = {{"name", "Level"},
                          {"components", json::array({{{"type", "Level"}}})},
                          {"children", json::array({wave})}};
        WriteFile("levels/Level_0.json", levelData.dump(2));
    }
};

TEST_F(BulletWaveTest, BulletInTheAirKeepsTheWaveOpenUntilItLands) {
    LoadPlayScene();
    ASSERT_NE(manager->CurrentLevel, nullptr) << manager->LoadError();
    manager->StartLevel();
    RunFrames(1);
    auto* enemy = manager->CurrentLevel->GetNode().GetComponentInChildren<EnemyMan>(true);
    ASSERT_NE(enemy, nullptr);

    enemy->Fire();
    RunFor(1);
    // The wind-up ended at 0.5 s, so 1 s after Fire the list holds the rifleman and his bullet.
    ASSERT_EQ(Wave(0)->AllObstacles.size(), 2u) << "the bullet joined the wave";
    enemy->Dead();
    // This reaches 3 s after Fire. The rifleman died at 1 s, so without the bullet the wave would
    // have completed at about 2 s.
    RunFor(2);
    EXPECT_TRUE(stageCompleteFrames.empty()) << "the bullet still counts";
    EXPECT_FALSE(Wave(0)->WaveCompleted);

    RunFor(2.6f);  // the bullet lands 5.5 s after Fire, the wave completes 1 s after that
    EXPECT_TRUE(stageCompleteFrames.empty());
    // From 5.6 s to 6.6 s, just past the expected completion at 6.5 s.
    RunFor(1);
    EXPECT_EQ(stageCompleteFrames.size(), 1u);
}

}  // namespace
