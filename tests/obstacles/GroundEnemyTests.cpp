// GroundEnemyTests.cpp -- the patroller's route and deaths, and the walker's approach and single strike.
#include <gtest/gtest.h>

#include <string>

#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "hook/PlayerController.h"
#include "obstacles/ExplosionPush.h"
#include "obstacles/GroundFixture.h"
#include "obstacles/PatrolEnemy.h"
#include "obstacles/WalkingEnemy.h"

namespace {

using Engine::Vector3;
using Game::Enemy::PatrolEnemy;
using Game::Enemy::WalkerPhase;
using Game::Enemy::WalkingEnemy;

// Checks how two ground enemies, one that patrols a route and one that walks at the player, move,
// get hooked and die. The helpers build them from their prefabs with chosen speeds and list them
// in a wave; StartStage announces a wave, and Seconds or Frames lets time pass before positions,
// phases and health are read. Collisions are handed over directly with Touch and Struck, so a test
// picks the exact force.
class GroundEnemyTest : public Testing::GroundFixture {
protected:
    // The route's far point sits 8 units along x, so one leg takes 8 / speed seconds: 4 s at the
    // default 2. A null wave means the fixture's first one, and a failed build comes back as null.
    PatrolEnemy* AddPatroller(const std::string& name, const Vector3& at, float speed = 2.0f,
                              Game::LevelSystem::LevelWave* in = nullptr) {
        PatrolEnemy* enemy = AddCharacter<PatrolEnemy>(
            "enemies/PatrolEnemy", name, at,
            {{"components", {{"PatrolEnemy", {{"_movementSpeed", speed}}}}},
             {"children", {{"Route/P1", {{"transform", {{"p", {8, 0, 0}}}}}}}}},
            in);
        return enemy;
    }
    // Damage is pinned to 15 so that the strike test can expect 100 - 15 = 85 whatever the prefab
    // holds.
    WalkingEnemy* AddWalker(const std::string& name, const Vector3& at, float delay = 0.0f, float speed = 2.0f) {
        return AddCharacter<WalkingEnemy>(
            "enemies/WalkingEnemy", name, at,
            {{"components",
              {{"WalkingEnemy", {{"_movementDelay", delay}, {"_movementSpeed", speed}, {"Damage", 15}}}}}});
    }
    float PlayerDistance(const WalkingEnemy* walker) const {
        Vector3 d = player->GetNode().Position() - walker->GetNode().Position();
        d.y = 0;
        return d.Magnitude();
    }
};

TEST_F(GroundEnemyTest, APatrollerWalksItsRouteForthAndBackOnlyInItsOwnWave) {
    Game::LevelSystem::LevelWave* second = SecondWave();
    PatrolEnemy* patroller = AddPatroller("Patroller", {0, 0, 12}, 2.0f, second);
    ASSERT_TRUE(patroller);
    EXPECT_FLOAT_EQ(patroller->Patrol().LegDuration(), 4.0f) << "8 units at 2 units per second";
    const Vector3 start = patroller->GetNode().Position();
    StartStage(wave);
    Seconds(1.0f);
    EXPECT_EQ(patroller->GetNode().Position(), start) << "not its wave";
    StartStage(second);
    // A full leg out, then a full leg back, then 1 s of the next lap: 8, 0 and 2 units from the
    // start. The 0.1 tolerance equals 0.05 s of walking at this speed.
    Seconds(4.0f);
    EXPECT_NEAR(Vector3::Distance(patroller->GetNode().Position(), start), 8.0f, 0.1f);
    Seconds(4.0f);
    EXPECT_NEAR(Vector3::Distance(patroller->GetNode().Position(), start), 0.0f, 0.1f);
    Seconds(1.0f);
    EXPECT_NEAR(Vector3::Distance(patroller->GetNode().Position(), start), 2.0f, 0.1f) << "out again";
}

TEST_F(GroundEnemyTest, AHookedPatrollerStopsAndIsThrownWithTheWholeSwipe) {
    PatrolEnemy* patroller = AddPatroller("Patroller", {0, 0, 12});
    StartStage(wave);
    Seconds(1.0f);
    patroller->Hooked(nullptr);
    EXPECT_FALSE(patroller->Patrol().IsWalking());
    EXPECT_STREQ(patroller->Status().Phase, "hooked");
    EXPECT_TRUE(patroller->Blink().IsRunning());
    auto* body = patroller->GetNode().GetComponent<Engine::Rigidbody>();
    EXPECT_TRUE(body->IsKinematic());
    patroller->Throw({0, 0, 10});
    EXPECT_NEAR(body->Velocity().z, 10.0f, 0.01f) << "the rifleman halves it, the patroller does not";
    EXPECT_FLOAT_EQ(patroller->GetNode().GetComponent<Engine::CapsuleCollider>()->Height(), 0.5f);
    Seconds(0.8f);
    EXPECT_TRUE(patroller->IsDead);
}

TEST_F(GroundEnemyTest, APatrollerKillsWhatItHitsHardAndBlastsKeepTheirLift) {
    PatrolEnemy* patroller = AddPatroller("Patroller", {0, 0, 12});
    Testing::Victim* victim = AddVictim("Victim", {3, 0, 12});
    // Only the patroller is told of the contact, so the victim's single death must come from the
    // patroller's own handling of it.
    Testing::Touch(*patroller, Testing::Struck(victim->GetNode().GetComponent<Engine::BoxCollider>(), ImpulseFor(151)));
    EXPECT_TRUE(patroller->IsDead);
    EXPECT_EQ(victim->Deaths, 1);

    PatrolEnemy* blasted = AddPatroller("Blasted", {20, 0, 12});
    blasted->ExplosionDead({0, 10, 10});
    EXPECT_TRUE(blasted->IsDead);
    auto* body = blasted->GetNode().GetComponent<Engine::Rigidbody>();
    // The bound lies above LiftSpeed alone, so a blast whose upward 10 was replaced by the plain
    // lift would fail here.
    EXPECT_GT(body->Velocity().y, Game::Obstacles::ExplosionPush::LiftSpeed + 1.0f) << "the upward part is kept";
}

TEST_F(GroundEnemyTest, AWalkerWaitsItsDelayThenWalksStraightAtThePlayer) {
    struct Case {
        float Delay;
        int StillFrames;  // frames after the stage start in which it has not moved
    };
    const Case cases[] = {{0.0f, 0}, {0.5f, 30}};
    float x = -20;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Delay);
        WalkingEnemy* walker = AddWalker("Walker_" + std::to_string(c.Delay), {x += 20, 0, 12}, c.Delay);
        const Vector3 start = walker->GetNode().Position();
        StartStage(wave);
        // With no delay this runs zero frames, and the checks see the walker straight after the
        // announcement: still Waiting, since the switch to Walking needs a frame. With 0.5 s it
        // runs 30.
        Frames(c.StillFrames);
        EXPECT_EQ(walker->GetNode().Position(), start);
        EXPECT_EQ(walker->Phase(), WalkerPhase::Waiting);
        Frames(1);
        EXPECT_NE(walker->GetNode().Position(), start) << "it walks on the first frame after its delay";
        EXPECT_EQ(walker->Phase(), WalkerPhase::Walking);
        EXPECT_EQ(walker->GetNode().Position().y, start.y) << "along the street";
        EXPECT_NEAR(walker->GetNode().Forward().z, -1.0f, 1e-4f) << "it never turns from its authored facing";
        world.Destroy(&walker->GetNode());
        Frames(1);
    }
}

TEST_F(GroundEnemyTest, AWalkerStrikesOnceWithinThreeUnitsAndTheBlowLandsOneSecondLater) {
    struct Case {
        const char* Name;
        bool KilledMeanwhile;
    };
    const Case cases[] = {{"standing", false}, {"killed during the swing", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // The same player serves both cases; without this the second would begin at 85.
        player->SetHealth(100);
        WalkingEnemy* walker = AddWalker(std::string("Walker ") + c.Name, {0, 0, 6}, 0.0f, 3.0f);
        StartStage(wave);
        int frames = 0;
        // The loop leaves on any other phase, so a wrong one shows up in the check below. The cap
        // of 600 frames ends the test if the walker never gets near.
        while (walker->Phase() == WalkerPhase::Walking || walker->Phase() == WalkerPhase::Waiting) {
            ASSERT_LT(++frames, 600);
            Frames(1);
        }
        EXPECT_EQ(walker->Phase(), WalkerPhase::Striking);
        EXPECT_STREQ(walker->Status().Phase, "striking") << "as the state reports it";
        EXPECT_LE(PlayerDistance(walker), WalkingEnemy::StrikeReach);
        // At 3 units per second a 1/60 s frame covers 0.05 units, so the first frame inside the
        // reach is still within 0.1 of it.
        EXPECT_GT(PlayerDistance(walker), WalkingEnemy::StrikeReach - 0.1f) << "it stops where it swings";
        // Death during the swing does not call off the blow: both cases expect the same loss of
        // 15.
        if (c.KilledMeanwhile) walker->Dead();
        // 0.9 s and then 1.1 s in total bracket the one-second delay, with room for frame
        // rounding.
        Seconds(0.9f);
        EXPECT_EQ(player->Health, 100) << "not yet";
        Seconds(0.2f);
        EXPECT_EQ(player->Health, 85);
        Seconds(3.0f);
        EXPECT_EQ(player->Health, 85) << "exactly one strike";
        world.Destroy(&walker->GetNode());
        Frames(1);
    }
}

TEST_F(GroundEnemyTest, AWalkerNearThePlayerBeforeItsWaveStartsDoesNotStrike) {
    // Two units is already inside the strike reach; only the missing StartStage keeps it from
    // swinging.
    WalkingEnemy* walker = AddWalker("Walker", {0, 0, 2});
    Seconds(2.0f);
    EXPECT_EQ(player->Health, 100);
    EXPECT_EQ(walker->Phase(), WalkerPhase::Waiting);
}

TEST_F(GroundEnemyTest, AThrownWalkerDiesOnImpactButSparesWhatItHit) {
    WalkingEnemy* walker = AddWalker("Walker", {0, 0, 12});
    Testing::Victim* victim = AddVictim("Victim", {3, 0, 12});
    walker->Hooked(nullptr);
    EXPECT_EQ(walker->Phase(), WalkerPhase::Hooked);
    EXPECT_FALSE(walker->CanMove());
    Testing::Touch(*walker, Testing::Struck(victim->GetNode().GetComponent<Engine::BoxCollider>(), ImpulseFor(151)));
    EXPECT_TRUE(walker->IsDead);
    EXPECT_EQ(victim->Deaths, 0);
}

TEST_F(GroundEnemyTest, AWalkerBlastedAwayIsPushedAlongTheStreetOnly) {
    WalkingEnemy* walker = AddWalker("Walker", {0, 0, 12});
    // The blast is mostly upward, 50 against 10 forward. Keeping that part would show as a large
    // v.y, while the limit of 25 leaves room for a modest lift.
    walker->ExplosionDead({0, 50, 10});
    EXPECT_TRUE(walker->IsDead);
    auto* body = walker->GetNode().GetComponent<Engine::Rigidbody>();
    const Vector3 v = body->Velocity();
    EXPECT_NEAR(v.x, 0.0f, 1e-4f);
    EXPECT_GT(v.z, 1.0f);
    EXPECT_LT(v.y, 50.0f * 0.5f) << "the blast's upward part is dropped";
}

}  // namespace
