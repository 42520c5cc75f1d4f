// BossTests.cpp -- the boss's health bar under blasts and his launcher's wind-up.
#include <gtest/gtest.h>

#include "obstacles/BossFixture.h"
#include "obstacles/RPGWeapon.h"

namespace {

using Game::Enemy::Boss;

// Follows the boss from full health to death and times his launcher. Health falls by one per blast
// whatever its force, while the bar catches up over HealthBarTime, so the test waits before
// reading it. The launcher test samples the wave's missile list on both sides of the one-second
// wind-up.
class BossTest : public Testing::BossFixture {};

TEST_F(BossTest, WithMaxHealthThreeHeDiesOnTheThirdBlastHoweverWeakAndOnlyOnce) {
    Boss* boss = AddBoss();
    int deaths = 0;
    boss->OnObstacleDead.Subscribe([&deaths] { ++deaths; });
    EXPECT_EQ(boss->Family(), Game::Obstacles::ObstacleFamily::Boss);
    EXPECT_TRUE(boss->AutoPullBack());

    const float fills[] = {2.0f / 3, 1.0f / 3};
    for (float fill : fills) {
        boss->ExplosionDead({0.001f, 0, 0});
        EXPECT_FALSE(boss->IsDead);
        Seconds(Boss::HealthBarTime + 0.05f);
        EXPECT_NEAR(boss->HealthFill(), fill, 1e-4f);
        EXPECT_NEAR(boss->GetNode().Find("Health/Bar")->LocalScale().x, fill, 1e-4f);
    }
    EXPECT_EQ(boss->CurrentHealth(), 1);
    // Takes health from 1 to 0; the later blast and Dead() call must neither lower it further nor
    // announce a second death.
    boss->ExplosionDead({0.001f, 0, 0});
    EXPECT_TRUE(boss->IsDead);
    EXPECT_EQ(boss->CurrentHealth(), 0);
    EXPECT_FALSE(boss->GetNode().Find("Health")->ActiveSelf()) << "the bar goes with him";
    boss->ExplosionDead({5, 0, 0});
    boss->Dead();
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(boss->CurrentHealth(), 0);
}

TEST_F(BossTest, TheMissileLeavesOneSecondAfterFireOnlyWhileHeLives) {
    struct Case {
        const char* Name;
        float DieAfter;  // < 0: he lives
        size_t Missiles;
    };
    for (const Case& c : {Case{"alive", -1, 1}, Case{"dead in the wind-up", 0.5f, 0}}) {
        Boss* boss = AddBoss({0, 0, 20});
        boss->Fire();
        if (c.DieAfter >= 0) {
            Seconds(c.DieAfter);
            boss->Dead();
        }
        Seconds(0.9f);
        // For the living boss the samples fall at 0.9 s and 1.8 s after Fire, on either side of
        // the launch at 1 s.
        const size_t before = Missiles().size();
        Seconds(0.9f);
        EXPECT_EQ(Missiles().size() - before, c.Missiles) << c.Name;
        if (c.Missiles) {
            EXPECT_EQ(before, 0u) << "not before 1 s";
            EXPECT_EQ(Missiles().back()->Phase(), Game::Obstacles::MissilePhase::Launch);
        }
        // Missiles() reads this list, so the first case's missile must leave it before the second
        // case counts.
        wave->AllObstacles.resize(1);  // the anchor stays
    }
}

}  // namespace
