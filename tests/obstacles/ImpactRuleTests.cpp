// ImpactRuleTests.cpp -- the hard-collision threshold and the two-way kill of ragdoll enemies.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/physics/PhysicsFixture.h"
#include "obstacles/EnemyBase.h"
#include "obstacles/ImpactRule.h"
#include "obstacles/ObstacleBase.h"

namespace {

using Engine::Collision;
using Engine::Vector3;
using Game::Obstacles::ImpactRule;
using Game::Obstacles::ImpactThreshold;
using Game::Obstacles::ObstacleBase;

/// A ragdoll enemy's collision handling, as the rifleman and the patrol enemy do it.
class RagdollEnemy : public Game::Enemy::EnemyBase {
public:
    // Counts only the calls to Dead that got past the guard below, so a death reported twice would
    // show as 2.
    int Deaths = 0;
    void Dead() override {
        // The test comes before the count because one hard collision is handled by both bodies,
        // and each may kill the other. Whichever call to Dead arrives second ends here without a
        // report.
        if (IsDead) return;
        ++Deaths;
        EnemyBase::Dead();
    }

protected:
    void OnCollisionEnter(const Collision& collision) override { ImpactRule::KillOnHardImpact(*this, collision); }
};

// Only Impulse is set. A test that needs another object in the collision fills in OtherCollider
// afterwards.
Collision WithImpulse(const Vector3& impulse) {
    Collision collision;
    collision.Impulse = impulse;
    return collision;
}

TEST(ImpactRuleTest, ThresholdsAtTheirBoundaries) {
    // A step of 1/16 s and impulses that are exact in binary make the quotient exactly what it says.
    constexpr float Step = 0.0625f;
    // 150 / 16 is 9.375 and 100 / 16 is 6.25, both exact in binary. Dividing by the step
    // multiplies by 16 again, so the rule sees 150 and 100 with no rounding.
    const float at150 = 150 * Step;
    const float at100 = 100 * Step;
    // The second argument of nextafter only gives the direction. The result is the neighbouring
    // float, the smallest change that can move a case across its threshold.
    const float above150 = std::nextafter(at150, 100.0f);
    const float below150 = std::nextafter(at150, 0.0f);
    const float above100 = std::nextafter(at100, 100.0f);
    struct Case {
        const char* Name;
        Vector3 Impulse;
        // The answer expected for each threshold. The first two can differ only at exactly 150,
        // which is why that value appears in two cases.
        bool Above150, AtLeast150, Above100;
    };
    // The diagonal case shows that the length of the impulse counts: 6 and 8 give 10, and 10 /
    // 0.0625 is 160. The larger component alone would give 128 and miss 150. The case pointing
    // down shows that the sign has no effect.
    const Case cases[] = {
        {"exactly 150", {0, at150, 0}, false, true, true},
        {"exactly 150, pointing down", {0, -at150, 0}, false, true, true},
        {"just above 150", {above150, 0, 0}, true, true, true},
        {"just below 150", {0, 0, below150}, false, false, true},
        {"exactly 100", {0, at100, 0}, false, false, false},
        {"just above 100", {0, above100, 0}, false, false, true},
        {"diagonal 3-4-5 of 160", {0.6f * 10, 0.8f * 10, 0}, true, true, true},
        {"nothing", {0, 0, 0}, false, false, false},
    };
    for (const Case& c : cases) {
        const Collision collision = WithImpulse(c.Impulse);
        EXPECT_EQ(ImpactRule::IsHard(collision, Step, ImpactThreshold::Above150), c.Above150) << c.Name;
        EXPECT_EQ(ImpactRule::IsHard(collision, Step, ImpactThreshold::AtLeast150), c.AtLeast150) << c.Name;
        EXPECT_EQ(ImpactRule::IsHard(collision, Step, ImpactThreshold::Above100), c.Above100) << c.Name;
    }
    // A plain division by a zero step would give infinity and count as hard, and a step of -1
    // would give -1000. Both must come out as no force.
    EXPECT_FALSE(ImpactRule::IsHard(WithImpulse({0, 1000, 0}), 0)) << "no step, no force";
    EXPECT_EQ(ImpactRule::ForceOf(WithImpulse({0, 1000, 0}), -1), 0);
}

class ImpactPhysicsTest : public Testing::PhysicsFixture {
protected:
    /// A 1 kg unit box whose bottom floats 5 mm above the floor, falling at `speed` without gravity,
    /// so the speed at the touch is the chosen one (the floor takes about 50 N per m/s over a 0.02 s step).
    RagdollEnemy* DropAt(float speed, const std::string& name) {
        // Half the height is 0.5, so a centre at 0.505 leaves the 5 mm gap above a floor whose top
        // is at 0. Even at 1 m/s the gap closes in 5 ms, well within the steps a test runs.
        Engine::Rigidbody* body = CreateBox({0, 0.505f, 0}, {1, 1, 1}, 1, name);
        body->SetUseGravity(false);
        RagdollEnemy* enemy = body->GetNode().AddComponent<RagdollEnemy>();
        body->SetVelocity({0, -speed, 0});
        return enemy;
    }

    /// A 1 kg unit box hanging in the air without gravity.
    template <class T>
    T* Floating(const Vector3& position, const std::string& name) {
        Engine::Rigidbody* body = CreateBox(position, {1, 1, 1}, 1, name);
        body->SetUseGravity(false);
        return body->GetNode().AddComponent<T>();
    }
};

TEST_F(ImpactPhysicsTest, LandingKillsOnlyAboveTheThreshold) {
    struct Case {
        float Speed;
        bool Dies;
    };
    // At about 50 N per m/s the landings come to 50, 140, 160 and 300 N. The middle two sit on
    // either side of 150 with some room, as a simulated contact is less exact than the impulses
    // made by hand.
    const Case cases[] = {{1.0f, false}, {2.8f, false}, {3.2f, true}, {6.0f, true}};
    for (const Case& c : cases) {
        RagdollEnemy* enemy = DropAt(c.Speed, "Enemy");
        Step(5);
        EXPECT_EQ(enemy->IsDead, c.Dies) << "landing at " << c.Speed << " m/s";
        EXPECT_EQ(enemy->Deaths, c.Dies ? 1 : 0);
        // The next case drops its box at the same place, so the old one has to be gone first. The
        // step after it lets the world finish the removal.
        world.Destroy(&enemy->GetNode());
        Step(1);
    }
}

TEST_F(ImpactPhysicsTest, ExactlyOneFiftyOverTheWorldStepDoesNotKill) {
    auto* enemy = Floating<RagdollEnemy>({0, 3, 0}, "Enemy");
    const float step = world.GetTime().FixedDeltaTime();
    const Collision atBoundary = WithImpulse({0, 3, 0});
    // Everything below relies on 3 / step being exactly 150, which holds for a step of 0.02 s.
    // With another fixed step the test stops here instead of checking the wrong boundary.
    ASSERT_EQ(ImpactRule::ForceOf(atBoundary, step), 150.0f);
    EXPECT_FALSE(ImpactRule::KillOnHardImpact(*enemy, atBoundary));
    EXPECT_FALSE(enemy->IsDead);
    // 3.001 / 0.02 is about 150.05, just over the limit. The return value tells whether the hit
    // was hard.
    EXPECT_TRUE(ImpactRule::KillOnHardImpact(*enemy, WithImpulse({0, 3.001f, 0})));
    EXPECT_TRUE(enemy->IsDead);
}

TEST_F(ImpactPhysicsTest, ThrownRagdollKillsTheEnemyItHitsOnTheSameCollision) {
    auto* thrown = Floating<RagdollEnemy>({-3, 3, 0}, "Thrown");
    auto* struck = Floating<RagdollEnemy>({0, 3, 0}, "Struck");
    auto* bystander = Floating<RagdollEnemy>({0, 3, 6}, "Bystander");
    // -1 means the struck enemy never reported a death, 0 that it died while the thrown one was
    // still alive, 1 that the thrown one was already dead.
    int struckAtStep = -1;
    struck->OnObstacleDead.Subscribe([&] { struckAtStep = thrown->IsDead ? 1 : 0; });
    // The centres are 3 apart, so the unit boxes have a gap of 2, closed at 12 m/s in about 0.17
    // s. The 30 steps below leave ample time, and the bystander is 6 units to the side of the
    // path.
    thrown->GetNode().GetComponent<Engine::Rigidbody>()->SetVelocity({12, 0, 0});

    Step(30);
    EXPECT_EQ(thrown->Deaths, 1);
    EXPECT_EQ(struck->Deaths, 1) << "both report once although each sees the collision";
    EXPECT_EQ(struckAtStep, 1) << "the thrower dies first, then the one it hit";
    EXPECT_FALSE(bystander->IsDead);
}

TEST_F(ImpactPhysicsTest, ThrownPropKillsTheEnemyAndIsKilledWithoutADeadTest) {
    auto* prop = Floating<ObstacleBase>({-3, 3, 0}, "Crate");
    auto* enemy = Floating<RagdollEnemy>({0, 3, 0}, "Enemy");
    int propDeaths = 0;
    prop->OnObstacleDead.Subscribe([&propDeaths] { ++propDeaths; });
    // Setting the flag directly raises no event, so propDeaths is still 0 when the collision comes
    // and the 1 below is due to the impact alone.
    prop->IsDead = true;  // its throw already counted it
    prop->GetNode().GetComponent<Engine::Rigidbody>()->SetVelocity({12, 0, 0});

    Step(30);
    EXPECT_TRUE(enemy->IsDead);
    EXPECT_EQ(propDeaths, 1) << "the other obstacle's Dead runs whatever its IsDead";
}

TEST_F(ImpactPhysicsTest, HardHitOnItsOwnLimbKillsOnce) {
    // A plain ObstacleBase is used on purpose: RagdollEnemy ignores a second Dead, so it would
    // hide a double kill.
    auto* enemy = Floating<ObstacleBase>({0, 3, 0}, "Enemy");
    Engine::Node* limb = CreateNode("Arm", {0, 3, 2}, &enemy->GetNode());
    auto* limbCollider = limb->AddComponent<Engine::BoxCollider>();
    int deaths = 0;
    enemy->OnObstacleDead.Subscribe([&deaths] { ++deaths; });

    Collision collision = WithImpulse({0, 100, 0});
    // The limb is a child of the enemy's node, so the obstacle found through this collider is the
    // enemy itself. The rule must not treat it as a second victim.
    collision.OtherCollider = limbCollider;
    EXPECT_TRUE(ImpactRule::KillOnHardImpact(*enemy, collision));
    EXPECT_EQ(deaths, 1) << "the base Dead does not test IsDead, so a second call would count again";

    // 1 / 0.02 is 50, far below the threshold, so the count has to stay where the hard hit left
    // it.
    Collision soft = WithImpulse({0, 1, 0});
    EXPECT_FALSE(ImpactRule::KillOnHardImpact(*enemy, soft));
    EXPECT_EQ(deaths, 1);
}

}  // namespace
