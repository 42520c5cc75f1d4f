// PlayerControllerTests.cpp -- health and death, the hand's triggers, and the idle timer's switches.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/Haptics.h"
#include "hook/HookTestSupport.h"

namespace {

using Engine::Vector3;

// Hits, revives and triggers the player and listens on two channels: the health values reported
// and the number of level failures. Both subscriptions are made in SetUp, before a test acts, so
// the lists and counts hold what the test itself caused.
class PlayerControllerTest : public Testing::HookSceneTest {
protected:
    void SetUp() override {
        HookSceneTest::SetUp();
        player->OnPlayerHealthChanged.Subscribe([this](float health) { reported.push_back(health); });
        manager->OnLevelFailed.Subscribe([this] { ++failures; });
    }

    std::vector<float> reported;
    int failures = 0;
};

// --- health -----------------------------------------------------------------------------------------

struct HitCase {
    // Used as the test's name suffix, so it must be unique and made of letters, digits or
    // underscores.
    const char* Name;
    float Start;
    float Damage;
    // The health expected after the hit, while Start is the health before it.
    float Health;
    bool Dies;
};

class PlayerHitTest : public PlayerControllerTest, public ::testing::WithParamInterface<HitCase> {};

TEST_P(PlayerHitTest, AHitLowersHealthToNoLessThanZeroAndKillsAtZero) {
    const HitCase& hit = GetParam();
    // Written straight to the field, which reports nothing; the single report expected below must
    // come from Kill.
    player->Health = hit.Start;
    player->Kill(hit.Damage);
    EXPECT_FLOAT_EQ(player->Health, hit.Health);
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_FLOAT_EQ(reported[0], hit.Health) << "the new health is what listeners hear";
    EXPECT_EQ(player->IsDead, hit.Dies);
    EXPECT_EQ(failures, hit.Dies ? 1 : 0);
    EXPECT_EQ(animator->WasTriggered("dead"), hit.Dies);
}

// Overkill would give 100 - 250 = -150 and must stop at zero. The thousandth case leaves a sliver
// of health that must not be rounded down to a death; its expected value is written as the same
// subtraction so that float rounding agrees.
INSTANTIATE_TEST_SUITE_P(Hits, PlayerHitTest,
                         ::testing::Values(HitCase{"Overkill", 100, 250, 0, true},
                                           HitCase{"ExactlyToZero", 40, 40, 0, true},
                                           HitCase{"LeavesAThousandth", 1, 0.999f, 1 - 0.999f, false},
                                           HitCase{"Graze", 100, 10, 90, false}),
                         [](const ::testing::TestParamInfo<HitCase>& info) { return info.param.Name; });

TEST_F(PlayerControllerTest, DeathClearsTheHandsTriggersFailsTheLevelOnceAndIgnoresLaterHits) {
    // Two triggers are left pending so that the death has something to clear.
    animator->SetTrigger("hold");
    animator->SetTrigger("shoot");
    player->Kill(150);
    EXPECT_TRUE(animator->IsTriggerSet("dead"));
    for (const char* trigger : {"run", "market_pose", "hold", "idle", "pull", "shoot"})
        EXPECT_FALSE(animator->IsTriggerSet(trigger)) << trigger;

    // One large and one small hit on a dead player: neither may report health, fail the level
    // again or repeat the death trigger.
    player->Kill(150);
    player->Kill(1);
    EXPECT_EQ(failures, 1);
    EXPECT_EQ(reported.size(), 1u) << "a dead player's health does not change";
    EXPECT_EQ(animator->TriggerCount("dead"), 1);
}

// A hit that hurts is felt and announced once, with its damage; one that changes nothing is not.
TEST_F(PlayerControllerTest, AHurtingHitPulsesAndIsAnnouncedOnce) {
    struct Case {
        const char* Name;
        float Start;
        float Damage;
        bool DeadBefore;
        std::vector<std::string> Pulses;
        std::vector<float> Announced;
    };
    // Surviving pulses medium and dying pulses heavy. The lethal case announces the full 45
    // although only 30 health was left, so listeners get the damage dealt and not the health lost.
    const Case cases[] = {
        {"survived", 100, 20, false, {"medium"}, {20}},
        {"lethal", 30, 45, false, {"heavy"}, {45}},
        {"harmless", 100, 0, false, {}, {}},
        {"already dead", 0, 20, true, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Revive comes first because it sets health to 100 and clears the death, which would
        // otherwise overwrite the case's own start values.
        player->Revive();
        player->Health = c.Start;
        player->IsDead = c.DeadBefore;
        std::vector<float> announced;
        // The listener writes to a vector that lives for one pass of the loop, so it is
        // unsubscribed before the pass ends.
        const auto id = player->OnPlayerHit.Subscribe([&announced](float damage) { announced.push_back(damage); });
        Engine::Haptics::SetEnabled(true);
        // Drops pulses recorded earlier, so that the list read after Kill holds this hit's alone.
        Engine::Haptics::TakeRecent();
        player->Kill(c.Damage);
        std::vector<std::string> pulses;
        for (Engine::HapticPulse pulse : Engine::Haptics::TakeRecent()) pulses.emplace_back(Engine::HapticPulseName(pulse));
        EXPECT_EQ(pulses, c.Pulses);
        EXPECT_EQ(announced, c.Announced);
        player->OnPlayerHit.Unsubscribe(id);
    }
    // The haptics state is static and outlives the fixture, so it is put back for the tests that
    // follow.
    Engine::Haptics::Reset();
}

TEST_F(PlayerControllerTest, ReviveRestoresAHundredWhateverTheStartingHealth) {
    // The starting health differs from 100, which tells a fixed restore from a return to the
    // earlier value.
    player->Health = 30;
    player->Kill(30);
    ASSERT_TRUE(player->IsDead);
    player->Revive();
    EXPECT_FALSE(player->IsDead);
    EXPECT_FLOAT_EQ(player->Health, 100);
    EXPECT_FLOAT_EQ(reported.back(), 100);
    // 99 of 100 leaves 1: the hit is taken, yet the player lives.
    player->Kill(99);
    EXPECT_FALSE(player->IsDead) << "hits count again after the revive";
}

TEST_F(PlayerControllerTest, DeathDropsTheCameraOntoTheAnchor) {
    Engine::Node& anchor = *world.ActiveScene().Find("Player/CameraAnchor");
    Engine::Node& camera = *world.ActiveScene().Find("Player/PlayerCamera");
    // The camera needs a tilt of its own, or its turn onto the anchor's rotation could not be
    // seen.
    camera.SetLocalEulerAngles({20, 30, 0});
    player->Kill(500);
    EXPECT_EQ(camera.Parent(), &anchor);
    // The position snaps at once, while the rotation takes time: after 0.15 s it is still more
    // than a degree off, and after 0.35 s it has settled.
    EXPECT_EQ(camera.LocalPosition(), Vector3::Zero());
    Seconds(0.15f);
    EXPECT_GT(Engine::Quaternion::Angle(camera.LocalRotation(), Engine::Quaternion::Identity()), 1.0f);
    Seconds(0.2f);
    EXPECT_LT(Engine::Quaternion::Angle(camera.LocalRotation(), Engine::Quaternion::Identity()), 1e-2f);

    // Dead, the camera rides the anchor as its child.
    anchor.SetLocalPosition({0, 0.5f, 0});
    Frames(1);
    EXPECT_LT(Vector3::Distance(camera.Position(), anchor.Position()), 1e-5f);
}

// --- the hand's triggers -----------------------------------------------------------------------------

TEST_F(PlayerControllerTest, AResetClearsEveryTriggerFirstWhileWithoutOneEarlierTriggersStay) {
    // Passing false skips the reset, so hold and idle are pending together before the run
    // animation clears them.
    player->HoldAnimation(false);
    player->HandIdleAnimation(false);
    EXPECT_TRUE(animator->IsTriggerSet("hold"));
    EXPECT_TRUE(animator->IsTriggerSet("idle"));
    player->RunAnimation(true);
    EXPECT_TRUE(animator->IsTriggerSet("run"));
    EXPECT_FALSE(animator->IsTriggerSet("hold"));
    EXPECT_FALSE(animator->IsTriggerSet("idle"));
    player->MarketPoseAnim(true);
    // Pulling without a reset adds its trigger to the market pose, which has itself just cleared
    // run.
    player->PullRopeAnimation(false);
    EXPECT_EQ(animator->LastTriggers().back(), "pull");
    EXPECT_TRUE(animator->IsTriggerSet("market_pose"));
    EXPECT_FALSE(animator->IsTriggerSet("run"));
}

// --- the idle timer -------------------------------------------------------------------------------------

enum class IdleEvent { StageStarted, StageCompleted, LevelFailed, ObstacleHooked, HookReleased };

// One event with the state before it and the state expected after. LevelOver goes into the
// manager's completed flag; TimerReset tells whether the count must drop to zero or stay as it
// was.
struct IdleCase {
    const char* Name;
    IdleEvent Event;
    bool LevelOver;
    bool TrackingBefore;
    bool Tracking;
    bool TimerReset;
};

class IdleTimerTest : public PlayerControllerTest, public ::testing::WithParamInterface<IdleCase> {};

TEST_P(IdleTimerTest, EachEventStartsStopsOrResetsTheTimer) {
    const IdleCase& c = GetParam();
    // A count other than zero is needed to tell a reset from a timer left alone.
    player->PlayerIdleTimer = 2;
    player->_trackPlayerIdleTime = c.TrackingBefore;
    manager->IsLevelCompleted = c.LevelOver;
    switch (c.Event) {
        case IdleEvent::StageStarted: manager->OnStageStarted.Invoke(); break;
        case IdleEvent::StageCompleted: manager->OnStageCompleted.Invoke(); break;
        case IdleEvent::LevelFailed: manager->OnLevelFailed.Invoke(); break;
        case IdleEvent::ObstacleHooked: controller->OnObstacleHooked.Invoke(); break;
        // Pulling the hook with a zero second argument stands for the release here.
        case IdleEvent::HookReleased: controller->Pull(HookAt(0), 0); break;
    }
    EXPECT_EQ(player->_trackPlayerIdleTime, c.Tracking);
    EXPECT_FLOAT_EQ(player->PlayerIdleTimer, c.TimerReset ? 0 : 2);
}

// Where an event must switch tracking, the case starts from the opposite value, so an event that
// did nothing would fail. A failed level still stops and resets the timer with the completed flag
// set; only hooking and releasing are ignored then. A release in a running level resumes the count
// at 2 instead of starting from zero.
INSTANTIATE_TEST_SUITE_P(
    Events, IdleTimerTest,
    ::testing::Values(IdleCase{"StageStarted", IdleEvent::StageStarted, false, false, true, true},
                      IdleCase{"StageCompleted", IdleEvent::StageCompleted, false, true, false, true},
                      IdleCase{"LevelFailed", IdleEvent::LevelFailed, true, true, false, true},
                      IdleCase{"ObstacleHooked", IdleEvent::ObstacleHooked, false, true, false, true},
                      IdleCase{"HookReleasedKeepsTheCount", IdleEvent::HookReleased, false, false, true, false},
                      // After the level's end neither hooking nor releasing touches the timer.
                      IdleCase{"ObstacleHookedAfterTheEnd", IdleEvent::ObstacleHooked, true, true, true, false},
                      IdleCase{"HookReleasedAfterTheEnd", IdleEvent::HookReleased, true, false, false, false}),
    [](const ::testing::TestParamInfo<IdleCase>& info) { return info.param.Name; });

TEST_F(PlayerControllerTest, TheTimerCountsFrameTimeOnlyWhileTracking) {
    // Starting the wave is what switches tracking on, so the count begins here.
    StartWave();
    Seconds(0.5f);
    EXPECT_NEAR(player->PlayerIdleTimer, 0.5f, 1e-3f);
    player->_trackPlayerIdleTime = false;
    // Another half second passes with tracking off, and the count must stay at 0.5 instead of
    // reaching 1.
    Seconds(0.5f);
    EXPECT_NEAR(player->PlayerIdleTimer, 0.5f, 1e-3f);
}

TEST_F(PlayerControllerTest, ReleasingAHookAfterTheLevelCompletedDoesNotRestartTheTimer) {
    auto* enemy = AddObstacle("Enemy", {0, 1.6f, 10});
    StartWave();
    Tap();
    // The hook has to hold the enemy before the level completes, or the pull below would release
    // nothing.
    ASSERT_TRUE(Arrive(HookAt(0)));
    ASSERT_EQ(HookAt(0)->HookedObstacle, enemy);
    EXPECT_FALSE(player->_trackPlayerIdleTime) << "holding an obstacle stops the timer";
    // The order matters: the level completes while the obstacle is still held, so the release
    // arrives after the end, when it may no longer start the timer.
    manager->LevelCompleted();
    controller->Pull(HookAt(0), 0);
    EXPECT_FALSE(player->_trackPlayerIdleTime);
    Seconds(0.5f);
    // The extra half second would show up as a count if tracking had come back on.
    EXPECT_FLOAT_EQ(player->PlayerIdleTimer, 0);
}

TEST_F(PlayerControllerTest, ANewLevelPutsTheRigBackWhereItStarted) {
    // Moves the rig away as a played level would, so that the return to its start can be seen.
    player->GetNode().SetPosition({3, 0, 40});
    manager->OnLevelInitialized.Invoke();
    EXPECT_EQ(player->GetNode().Position(), Vector3::Zero());
}

}  // namespace
