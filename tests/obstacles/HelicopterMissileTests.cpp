// HelicopterMissileTests.cpp -- the missile's straight stretch, its homing, the hit and the hooked missile.
#include <gtest/gtest.h>

#include "engine/physics/Collider.h"
#include "obstacles/BossFixture.h"

namespace {

using Engine::Vector3;
using Game::Obstacles::HelicopterMissile;
using Game::Obstacles::MissilePhase;

// Follows a missile from launch to its end: a straight stretch without a collider, then homing
// until it hits the player or is hooked. LaunchAt poses a template and launches from it; the tests
// step time and watch phase, collider, position and player health. The default speed is 6 units
// per second, which the distance check in the straight stretch relies on.
class HelicopterMissileTest : public Testing::BossFixture {
protected:
    /// A missile launched from a template at `position` facing `forward`.
    HelicopterMissile* LaunchAt(const Vector3& position, const Vector3& forward, float speed = 6, float turn = 2) {
        Engine::Node* templateNode = Build(Testing::MissileJson(speed, turn));
        templateNode->SetPosition(position);
        templateNode->SetRotation(Engine::Quaternion::LookRotation(forward));
        return HelicopterMissile::Launch(*templateNode->GetComponent<HelicopterMissile>(), "test");
    }
};

TEST_F(HelicopterMissileTest, ForItsFirstStretchItHasNoColliderAndFliesStraightThroughABox) {
    HelicopterMissile* missile = LaunchAt({0, 3, 20}, {1, 0, 0});
    Engine::Node* wall = world.ActiveScene().CreateNode("Wall");
    wall->SetPosition({4, 3, 20});
    Solidify(*wall, false)->SetUseGravity(false);
    auto* collider = missile->GetNode().GetComponent<Engine::Collider>();

    EXPECT_TRUE(missile->MustDead);
    EXPECT_EQ(missile->Phase(), MissilePhase::Launch);
    // 1.6 s at 6 units per second is 9.6, well beyond the wall at x = 4. The change to homing then
    // has to fall between 1.6 s and 1.75 s.
    Seconds(1.6f);
    EXPECT_FALSE(collider->Enabled());
    EXPECT_FALSE(missile->IsHoming());
    EXPECT_FALSE(missile->IsDead);
    EXPECT_NEAR(missile->GetNode().Position().x, 6 * 1.6f, 0.15f) << "straight on, through the wall";
    EXPECT_NEAR(missile->GetNode().Position().y, 3, 1e-3f);
    Seconds(0.15f);
    EXPECT_TRUE(collider->Enabled());
    EXPECT_EQ(missile->Phase(), MissilePhase::Homing);
}

TEST_F(HelicopterMissileTest, HomingBringsItFromTheSpawnToThePlayerAndItHitsOnce) {
    struct Case {
        const char* Name;
        Vector3 Spawn, Forward;
    };
    for (const Case& c : {Case{"facing away, high", {0, 16, 30}, {0, 0, 1}}, Case{"side on", {-10, 12, 25}, {1, 0, 0}},
                          Case{"facing the player", {5, 15, 35}, {0, -0.3f, -1}}}) {
        // Health is refilled per case, so one hit of 10 must leave 90 each time and not add up.
        player->Revive();
        HelicopterMissile* missile = LaunchAt(c.Spawn, c.Forward);
        float elapsed = 0;
        // The 15 s cap only keeps a missile that never arrives from looping forever; the real
        // limit is the 12 s checked below.
        while (!missile->IsDead && elapsed < 15) {
            Frames(1);
            elapsed += FrameTime;
        }
        EXPECT_TRUE(missile->IsDead) << c.Name;
        EXPECT_LT(elapsed, 12) << c.Name;
        EXPECT_FLOAT_EQ(player->Health, 90) << c.Name << ": one hit of Damage";
        EXPECT_FALSE(missile->GetNode().ActiveSelf()) << c.Name;
        Seconds(1);
        EXPECT_FLOAT_EQ(player->Health, 90) << c.Name << ": never twice";
    }
}

TEST_F(HelicopterMissileTest, HookedItStopsForGoodAndDiesOnTheNextTouch) {
    HelicopterMissile* missile = LaunchAt({0, 8, 30}, {0, 0, -1});
    // Long enough to be past the launch stretch, so homing is already on when the hook takes hold.
    Seconds(2);
    missile->Hooked(nullptr);
    const Vector3 caught = missile->GetNode().Position();
    EXPECT_EQ(missile->Phase(), MissilePhase::Hooked);
    Seconds(1);
    EXPECT_LT((missile->GetNode().Position() - caught).Magnitude(), 0.05f) << "homing stays on, flying does not";
    EXPECT_TRUE(missile->IsHoming());
    EXPECT_FALSE(missile->IsDead);

    // No collider and no force at all: a hooked missile needs nothing more to die.
    Testing::Touch(*missile, Testing::Struck(nullptr, 0));
    EXPECT_TRUE(missile->IsDead);
    EXPECT_FALSE(missile->GetNode().ActiveSelf());
    EXPECT_FLOAT_EQ(player->Health, 100) << "its blast harms nobody";
}

}  // namespace
