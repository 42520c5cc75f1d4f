// ShieldedEnemyTests.cpp -- the armour takes the first blow of every kind; the second is the rifleman's.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/physics/Rigidbody.h"
#include "obstacles/GroundFixture.h"
#include "obstacles/ShieldedEnemy.h"
#include "startup/BNUtils.h"

namespace {

using Engine::Vector3;
using Game::Enemy::ShieldedEnemy;

class ShieldedEnemyTest : public Testing::GroundFixture {
protected:
    ShieldedEnemy* AddShielded(const std::string& name, const Vector3& at) {
        return AddCharacter<ShieldedEnemy>("enemies/ShieldedEnemy", name, at);
    }
    // Searches the scene and not the enemy, because a broken-off plate no longer hangs under it.
    // Plate names are the same for every enemy, so use this only in tests with a single one. Gives
    // null when there is no such node.
    Engine::Rigidbody* Plate(const std::string& name) {
        Engine::Node* node = world.ActiveScene().Find(name);
        return node ? node->GetComponent<Engine::Rigidbody>() : nullptr;
    }
};

TEST_F(ShieldedEnemyTest, EachKindOfBlowOnlyBreaksTheArmourAndTheSecondKills) {
    struct Case {
        const char* Name;
        // Takes the victim in every case so that one signature fits all; only the hard impact uses
        // it. Each blow is run twice on the same enemy, so it has to be repeatable: the throw
        // hooks again before it throws.
        std::function<void(ShieldedEnemy&, Testing::Victim&)> Blow;
    };
    const Case cases[] = {
        {"throw", [](ShieldedEnemy& e, Testing::Victim&) { e.Hooked(nullptr); e.Throw({0, 0, 8}); }},
        {"hard impact",
         [this](ShieldedEnemy& e, Testing::Victim& v) {
             // The contact is handed over directly instead of waiting for the physics to produce
             // one, which fixes its force at exactly 200.
             Testing::Touch(e, Testing::Struck(v.GetNode().GetComponent<Engine::BoxCollider>(), ImpulseFor(200)));
         }},
        {"blast", [](ShieldedEnemy& e, Testing::Victim&) { e.ExplosionDead({0, 0, 6}); }},
        {"kill", [](ShieldedEnemy& e, Testing::Victim&) { e.Dead(); }},
    };
    float x = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // The step is taken inside the argument, so the enemies stand at x 20, 40, 60 and 80 and
        // each victim, placed on the next line, 3 further on. The distance keeps the cases apart.
        ShieldedEnemy* enemy = AddShielded(std::string("Shielded ") + c.Name, {x += 20, 0, 12});
        Testing::Victim* victim = AddVictim(std::string("Victim ") + c.Name, {x + 3, 0, 12});
        ASSERT_TRUE(enemy);
        EXPECT_TRUE(enemy->ArmorActive());
        c.Blow(*enemy, *victim);
        EXPECT_FALSE(enemy->ArmorActive());
        EXPECT_EQ(enemy->Status().Armor, 0) << "as the state reports it";
        EXPECT_FALSE(enemy->IsDead) << "the armour took it";
        // A death may come on a timer, so the check just after the blow is not enough; a second is
        // given for it to run out.
        Seconds(1.0f);
        EXPECT_FALSE(enemy->IsDead) << "and no death timer follows";
        c.Blow(*enemy, *victim);
        Seconds(1.0f);
        EXPECT_TRUE(enemy->IsDead) << "the second is the rifleman's";
    }
}

TEST_F(ShieldedEnemyTest, ThrownInArmourOnlyThePlatesFlyAndItCanBeHookedAgain) {
    ShieldedEnemy* enemy = AddShielded("Shielded", {0, 0, 12});
    enemy->Hooked(nullptr);
    EXPECT_FALSE(enemy->CanBeHeld());
    enemy->Throw({0, 0, 8});
    auto* body = enemy->GetNode().GetComponent<Engine::Rigidbody>();
    EXPECT_FALSE(body->IsKinematic());
    // The body is no longer kinematic, yet it gets none of the swipe: the 8 along z shows up on
    // the chest plate instead.
    EXPECT_EQ(body->Velocity(), Vector3::Zero()) << "the enemy takes no velocity";
    Engine::Rigidbody* chest = Plate("ChestPlate");
    ASSERT_TRUE(chest);
    EXPECT_EQ(chest->GetNode().Parent(), nullptr) << "a body of its own";
    EXPECT_FALSE(chest->IsKinematic());
    EXPECT_NEAR(chest->Velocity().z, 8.0f, 1e-3f) << "the plates take the whole swipe";
    EXPECT_TRUE(enemy->CanBeHeld()) << "the bare rifleman may be caught again";
}

TEST_F(ShieldedEnemyTest, ArmourBrokenOnTheRopeLeavesItsHookSet) {
    ShieldedEnemy* enemy = AddShielded("Shielded", {0, 0, 12});
    enemy->Hooked(nullptr);
    // The blast comes while the hook is still set, unlike the throw in the test above, which lets
    // go of the enemy.
    enemy->ExplosionDead({6, 0, 0});
    EXPECT_FALSE(enemy->ArmorActive());
    EXPECT_NEAR(Plate("Helmet")->Velocity().x, 6.0f, 1e-3f) << "the plates fly along the blast";
    EXPECT_FALSE(enemy->CanBeHeld()) << "only a throw frees it for a second hook";
}

TEST_F(ShieldedEnemyTest, ItsDamageIsAuthoredAndItFiresAtOnce) {
    // Set before the enemy is made, so that any growth with the level would already show in its
    // damage.
    Helpers::BNUtils::SetLevelId(9);
    ShieldedEnemy* enemy = AddShielded("Shielded", {0, 0, 12});
    EXPECT_FLOAT_EQ(enemy->Damage, 20.0f) << "not grown with the level";
    // Counted around the call with no frame run in between, so a shot that came after a delay
    // would fail the test.
    const size_t before = Bullets().size();
    enemy->Fire();
    EXPECT_EQ(Bullets().size(), before + 1) << "no wind-up";
}

}  // namespace
