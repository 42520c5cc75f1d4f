// ImpactFeedbackTests.cpp -- what a kill does to time, the view and the hand: the hit-stop and its streaks,
// the pulses, the deaths that are no kills, a wave watched once (later waves from the start), and blasts by
// distance.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/Haptics.h"
#include "hook/HookTestSupport.h"
#include "hook/ImpactFeedback.h"
#include "obstacles/ExplosionSweep.h"
#include "startup/BNCoroutine.h"

namespace {

using Engine::HapticPulse;
using Game::Hook::ImpactFeedback;
using Game::Obstacles::ObstacleFamily;

/// An obstacle of a family other than the base tells from MustDead.
class FamilyObstacle : public Game::Obstacles::ObstacleBase {
public:
    ObstacleFamily Kind = ObstacleFamily::Enemy;
    ObstacleFamily Family() const override { return Kind; }
};

class ImpactFeedbackTest : public Testing::HookSceneTest {
protected:
    void SetUp() override {
        HookSceneTest::SetUp();
        for (int i = 0; i < 16; ++i)
            enemies.push_back(AddObstacle("Enemy_" + std::to_string(i), {static_cast<float>(i) * 2 - 3, 0, 10}));
        feedback = world.ActiveScene().CreateNode("ImpactFeedback")->AddComponent<ImpactFeedback>();
        feedback->Installer(manager, cameraController);
        StartWave();
        Frames(1);
        Engine::Haptics::TakeRecent();
    }

    /// The next enemy still standing.
    Game::Obstacles::ObstacleBase* NextEnemy() { return enemies[_killed++]; }
    /// Long enough for any hold, shake and streak to be over.
    void Settle() {
        Seconds(1);
        Engine::Haptics::TakeRecent();
    }

    /// The pulses of the frames since the last call.
    static std::vector<HapticPulse> Pulses() { return Engine::Haptics::TakeRecent(); }
    Engine::Time& Clock() { return world.GetTime(); }

    std::vector<Game::Obstacles::ObstacleBase*> enemies;
    ImpactFeedback* feedback = nullptr;

private:
    size_t _killed = 0;
};

TEST_F(ImpactFeedbackTest, AKillStopsGameTimeForFiftyMillisecondsShakesTheViewAndPulsesOnce) {
    const double before = Clock().TimeSinceStart();
    NextEnemy()->Dead();
    EXPECT_FLOAT_EQ(Clock().HoldRemaining(), ImpactFeedback::KillHoldSeconds);
    EXPECT_FLOAT_EQ(cameraController->ShakeStrength(), ImpactFeedback::KillShake);
    Frames(3);
    EXPECT_NEAR(Clock().TimeSinceStart(), before, 1e-6) << "three frames of standstill";
    EXPECT_EQ(Pulses(), std::vector<HapticPulse>{HapticPulse::Medium});
    Frames(1);
    EXPECT_NEAR(Clock().TimeSinceStart(), before + FrameTime, 1e-6) << "and then on as before";
    EXPECT_FLOAT_EQ(Clock().TimeScale(), 1);
}

TEST_F(ImpactFeedbackTest, KillsInAStreakHoldLongerShakeHarderAndPulseHeavy) {
    struct Case {
        const char* What;
        std::vector<int> FramesBetween;  // before each kill after the first; 0: the same frame
        std::vector<HapticPulse> Pulses;
        float LastHold;
    };
    const Case cases[] = {
        {"one kill", {}, {HapticPulse::Medium}, ImpactFeedback::KillHoldSeconds},
        {"a double kill on one impact", {0}, {HapticPulse::Heavy}, ImpactFeedback::MultiKillHoldSeconds},
        {"a double kill a moment apart", {12}, {HapticPulse::Medium, HapticPulse::Heavy},
         ImpactFeedback::MultiKillHoldSeconds},
        {"a triple kill", {6, 6}, {HapticPulse::Medium, HapticPulse::Heavy, HapticPulse::Heavy},
         ImpactFeedback::MultiKillHoldSeconds},
        {"two kills too far apart", {30}, {HapticPulse::Medium, HapticPulse::Medium}, ImpactFeedback::KillHoldSeconds},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        Settle();
        NextEnemy()->Dead();
        for (const int frames : c.FramesBetween) {
            Frames(frames);
            NextEnemy()->Dead();
        }
        EXPECT_NEAR(Clock().HoldRemaining(), c.LastHold, 1e-6f);
        const bool multi = c.LastHold == ImpactFeedback::MultiKillHoldSeconds;
        EXPECT_GE(cameraController->ShakeStrength(), multi ? ImpactFeedback::MultiKillShake : ImpactFeedback::KillShake * 0.99f);
        Frames(1);
        EXPECT_EQ(Pulses(), c.Pulses);
    }
}

TEST_F(ImpactFeedbackTest, ProjectilesPropsAndHostagesDyingAreNoKills) {
    const ObstacleFamily quiet[] = {ObstacleFamily::Projectile, ObstacleFamily::Prop, ObstacleFamily::Hostage};
    for (ObstacleFamily family : quiet) {
        SCOPED_TRACE(Game::Obstacles::ObstacleFamilyName(family));
        auto* obstacle = AddObstacle<FamilyObstacle>(std::string("Other_") + Game::Obstacles::ObstacleFamilyName(family),
                                                     {0, 0, 12});
        obstacle->Kind = family;
        feedback->ObstacleKilled(*obstacle);
        Frames(1);
        EXPECT_EQ(Clock().HoldRemaining(), 0);
        EXPECT_EQ(cameraController->ShakeStrength(), 0);
        EXPECT_TRUE(Pulses().empty());
        EXPECT_EQ(feedback->Streak(), 0);
    }
    auto* boss = AddObstacle<FamilyObstacle>("Boss", {0, 0, 12});
    boss->Kind = ObstacleFamily::Boss;
    feedback->ObstacleKilled(*boss);
    EXPECT_GT(Clock().HoldRemaining(), 0) << "a boss is a kill";
}

TEST_F(ImpactFeedbackTest, AWaveThatStartsAgainIsWatchedOnce) {
    // The revive flow raises the wave start again; a second subscription would make one death a streak.
    manager->OnStageStarted.Invoke();
    manager->OnStageStarted.Invoke();
    NextEnemy()->Dead();
    EXPECT_EQ(feedback->Streak(), 1);
    Frames(1);
    EXPECT_EQ(Pulses(), std::vector<HapticPulse>{HapticPulse::Medium});
}

TEST_F(ImpactFeedbackTest, LaterWavesAreWatchedFromTheFirstStartAndCountOnceTheyStart) {
    Game::LevelSystem::LevelWave* later = AddWave("Wave_1", 1);
    Game::Obstacles::ObstacleBase* early = AddObstacle("Early", {0, 0, 30}, later);
    Game::Obstacles::ObstacleBase* inTime = AddObstacle("InTime", {2, 0, 30}, later);
    level->Initialize();  // the level's waves, as a built level has them
    manager->OnStageStarted.Invoke();

    // A body flung into the waiting wave kills a man there: no kill of the player's yet.
    early->Dead();
    EXPECT_EQ(feedback->Streak(), 0);
    EXPECT_EQ(Clock().HoldRemaining(), 0);
    Settle();

    level->CurrentWave = later;
    later->StartWave();  // watched already: its start subscribes to nothing more
    inTime->Dead();
    EXPECT_EQ(feedback->Streak(), 1) << "one subscription, one kill";
    EXPECT_GT(Clock().HoldRemaining(), 0);
}

TEST_F(ImpactFeedbackTest, TheGamesTimersKeepTheirLengthInGameTimeThroughAHitStop) {
    // The combo's half-second count is such a timer: started on the kill's frame, it ends half a second
    // of game time later, which is three frames later than without the hit-stop.
    const double start = Clock().TimeSinceStart();
    const int64_t startFrame = Clock().FrameCount();
    double firedAt = -1;
    int64_t firedFrame = 0;
    NextEnemy()->Dead();
    Helpers::CoroutineUtils::BNCoroutine::Instance().Timer(0.5f, [&] {
        firedAt = Clock().TimeSinceStart();
        firedFrame = Clock().FrameCount();
    });
    Seconds(1);
    ASSERT_GE(firedAt, 0);
    EXPECT_NEAR(firedAt - start, 0.5, FrameTime + 1e-6);
    EXPECT_EQ(firedFrame - startFrame, 30 + 3);
}

TEST_F(ImpactFeedbackTest, ABlastShakesTheViewByHowNearItWentOff) {
    struct Case {
        float Distance;
        float Radius;
        float Share;  // of the full blast shake
    };
    const Case cases[] = {{2, 3, 1}, {6, 3, 1}, {12, 3, 0.5f}, {100, 3, 1.0f / 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Distance);
        Settle();
        const Engine::Vector3 player = cameraController->GetNode().Position();
        feedback->Blast(player + Engine::Vector3{0, 0, c.Distance}, c.Radius);
        EXPECT_NEAR(cameraController->ShakeStrength(), ImpactFeedback::BlastShake * c.Share, 1e-4f);
    }
}

TEST_F(ImpactFeedbackTest, AnExplosionSweepOfTheWaveShakesTheView) {
    Game::Installers::GameInstaller::MainContainer->BindInstance<ImpactFeedback>(feedback);
    Game::Obstacles::Blast blast;
    blast.Centre = enemies[0]->GetNode().Position();
    blast.Radius = 1;
    Game::Obstacles::ExplosionSweep::Sweep(manager, blast);
    EXPECT_GT(cameraController->ShakeStrength(), 0);
}

}  // namespace

namespace {

TEST_F(ImpactFeedbackTest, EveryBlastPulsesHeavyOnceAFrameEvenWithKillsInIt) {
    Settle();
    feedback->Blast({0, 0, 500}, 2);  // far off: a weak shake, still the heavy pulse
    feedback->Blast({0, 0, 10}, 2);
    Frames(1);
    EXPECT_EQ(Pulses(), std::vector<HapticPulse>{HapticPulse::Heavy});

    Settle();
    feedback->Blast({0, 0, 10}, 2);
    feedback->ObstacleKilled(*NextEnemy());  // a lone kill asks for medium: the blast's heavy wins
    Frames(1);
    EXPECT_EQ(Pulses(), std::vector<HapticPulse>{HapticPulse::Heavy});
}

}  // namespace
