// BossLevelTests.cpp -- when a boss wave sends its next helicopter, and from which spawn point.
#include <gtest/gtest.h>

#include <set>

#include "engine/core/Random.h"
#include "obstacles/BossFixture.h"

namespace {

using Game::Enemy::Helicopter;
using Testing::Victim;

// Drives a boss wave by killing its members and counts the living helicopters that follow. Deaths
// start the spawn after a delay, and the tests vary who is left in the wave: an escort, a missile,
// a dead boss or no boss. The choice of spawn point is tested apart from that timing, by calling
// SpawnHeli directly.
class BossLevelTest : public Testing::BossFixture {};

TEST_F(BossLevelTest, TwoEscortsThenAHelicopterHalfASecondAfterTheSecondDies) {
    AddBoss();
    Victim* first = AddVictim("Escort1", {-2, 0, 15});
    Victim* second = AddVictim("Escort2", {2, 0, 15});

    first->Dead();
    Seconds(1);
    EXPECT_TRUE(Helicopters().empty()) << "the second escort still keeps the boss company";

    second->Dead();
    Seconds(0.45f);
    EXPECT_TRUE(Helicopters().empty()) << "not before 0.5 s";
    // The two waits add up to 0.55 s, which brackets the 0.5 s delay between 0.45 and 0.55.
    Seconds(0.1f);
    ASSERT_EQ(Helicopters().size(), 1u);
    Helicopter* helicopter = Helicopters()[0];
    EXPECT_FLOAT_EQ(helicopter->HookZ, -5.0f);
    EXPECT_TRUE(helicopter->GetNode().ActiveInHierarchy());
    EXPECT_FLOAT_EQ(helicopter->GetNode().Position().z, 30) << "at a spawn point";
    Seconds(2);
    EXPECT_EQ(Helicopters().size(), 1u) << "one helicopter at a time";
}

TEST_F(BossLevelTest, ThreeSpawnPointsAreUsedOnceEachBeforeAnyRepeats) {
    AddBoss();
    // Three spawns use up a whole cycle, so each seed begins on a fresh one and the fourth call
    // after the loop does too.
    for (unsigned seed : {1u, 7u, 42u}) {
        Engine::Random::InitState(seed);
        std::set<float> used;
        for (int i = 0; i < 3; ++i) {
            Helicopter* helicopter = bossLevel->SpawnHeli();
            ASSERT_NE(helicopter, nullptr);
            used.insert(helicopter->GetNode().Position().x);
        }
        // A set drops duplicates, so a repeated point would leave fewer than three values and fail
        // the comparison.
        EXPECT_EQ(used, (std::set<float>{-6, 0, 6})) << "seed " << seed;
    }
    Helicopter* fourth = bossLevel->SpawnHeli();
    ASSERT_NE(fourth, nullptr);
    EXPECT_TRUE(std::set<float>({-6, 0, 6}).count(fourth->GetNode().Position().x)) << "a new cycle";
}

TEST_F(BossLevelTest, AMissileInFlightDoesNotHoldBackTheNextHelicopter) {
    AddBoss();
    Helicopter* helicopter = AddHelicopter("First", {0, 10, 25});
    helicopter->Fire();
    ASSERT_EQ(Missiles().size(), 1u);
    helicopter->Dead();
    Seconds(0.6f);
    ASSERT_FALSE(Missiles()[0]->IsDead) << "still flying";
    // Helicopters() skips the dead, so the single entry has to be the replacement.
    ASSERT_EQ(Helicopters().size(), 1u);
    EXPECT_NE(Helicopters()[0], helicopter);
}

TEST_F(BossLevelTest, DeathsSpawnNothingWithoutALivingBoss) {
    struct Case {
        const char* Name;
        bool WithBoss;
        bool BossDeadFirst;
    };
    for (const Case& c : {Case{"a wave without a boss", false, false}, Case{"a dead boss", true, true}}) {
        Game::Enemy::Boss* boss = c.WithBoss ? AddBoss() : nullptr;
        if (c.BossDeadFirst) boss->Dead();
        AddVictim(std::string("Escort ") + c.Name, {0, 0, 15})->Dead();
        Seconds(1);
        EXPECT_TRUE(Helicopters().empty()) << c.Name;
        // Drops this case's boss and escort from the wave, so the next case starts with the anchor
        // alone.
        wave->AllObstacles.resize(1);  // the anchor stays
    }
}

}  // namespace
