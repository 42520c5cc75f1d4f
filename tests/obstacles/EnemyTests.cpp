// EnemyTests.cpp -- the enemy and armed-enemy slots, the owner lookup and the registered data names.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/JsonFieldReader.h"
#include "engine/scene/JsonFieldWriter.h"
#include "hook/EnemyWarningController.h"
#include "hook/PlayerController.h"
#include "obstacles/ArmedEnemy.h"
#include "obstacles/EnemyBase.h"
#include "obstacles/ObstacleComponents.h"
#include "obstacles/ObstacleFixture.h"
#include "obstacles/ObstacleLookup.h"
#include "obstacles/WeaponBase.h"

namespace {

using Game::Enemy::ArmedEnemy;
using Game::Enemy::EnemyBase;
using Game::Obstacles::ObstacleBase;
using Game::Obstacles::ObstacleLookup;

// Takes the place of a real weapon and keeps the number of shots and the last damage, so a test
// can see exactly what the enemy hands over when it fires.
class RecordingWeapon : public Game::Weapons::WeaponBase {
public:
    int Shots = 0;
    float LastDamage = 0;
    void Fire(float damage) override {
        ++Shots;
        LastDamage = damage;
    }
};

class EnemyTest : public Testing::ObstacleFixture {};

TEST_F(EnemyTest, EnemyDiesAndReportsOnlyOnce) {
    auto* enemy = AddObstacle<EnemyBase>("Rifleman");
    int deaths = 0;
    // The counter is captured by reference and has to outlive the subscription's use, which it
    // does as a local of the test.
    enemy->OnObstacleDead.Subscribe([&deaths] { ++deaths; });
    enemy->Dead();
    enemy->Dead();
    EXPECT_TRUE(enemy->IsDead);
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(level->ObstacleDeaths, 1);
}

TEST_F(EnemyTest, ArmedEnemyFiresItsWeaponWithItsDamage) {
    auto* enemy = AddObstacle<ArmedEnemy>("Rifleman");
    enemy->Damage = 12.5f;
    enemy->Fire();  // unarmed: nothing happens

    auto* weapon = world.ActiveScene().CreateNode("Rifle", &enemy->GetNode())->AddComponent<RecordingWeapon>();
    // A leading "@" marks a reference to a node by its path. Damage is given as 20 while the enemy
    // holds 12.5, so the shot below also shows that the loaded value replaced the old one.
    const nlohmann::json data = {{"_weapon", "@" + weapon->GetNode().Path()}, {"Damage", 20}, {"_isMan", false}};
    std::vector<Engine::JsonFieldReader::PendingReference> pending;
    Engine::JsonFieldReader reader(data, "", pending);
    // Plain values are written at once, but the weapon reference is just noted in the pending
    // list. Until it is bound, the enemy is still unarmed.
    enemy->VisitFields(reader);
    // Has to follow VisitFields, since a member counts as known once the component has asked for
    // it.
    reader.CheckUnknownMembers("ArmedEnemy");
    ASSERT_FALSE(reader.Failed()) << reader.FirstError().Message;
    ASSERT_EQ(pending.size(), 1u);
    // Bind is given the node and not the weapon: it looks up the matching component there and
    // stores it in the enemy's slot, failing when the node has none.
    ASSERT_TRUE(pending[0].Bind(pending[0].Slot, &weapon->GetNode())) << "the reference takes the node's weapon";

    enemy->Fire();
    EXPECT_EQ(weapon->Shots, 1);
    EXPECT_FLOAT_EQ(weapon->LastDamage, 20);
}

TEST_F(EnemyTest, WaveStartWakesTheFireWarningOnTheEnemysNode) {
    auto* player = world.ActiveScene().CreateNode("Player")->AddComponent<Game::Controllers::PlayerController>();
    // The player is bound before enemy and warning are added, so the warning can find him when it
    // needs his idle time.
    container.BindInstance<Game::Controllers::PlayerController>(player);
    auto* enemy = AddObstacle<ArmedEnemy>("Rifleman");
    auto* warning = enemy->GetNode().AddComponent<Game::UI::Models::EnemyWarningController>();
    player->PlayerIdleTimer = 10;  // long past any warning's start
    // The idle time is already far beyond the threshold, so the only thing holding the warning
    // back in these frames is that its wave has not started.
    Frames(2);
    EXPECT_FALSE(warning->WarningStarted()) << "asleep until its wave starts";

    enemy->WaveStart();
    // WaveStart just wakes the warning; it takes one update for it to read the idle time and
    // start.
    Frames(1);
    EXPECT_TRUE(warning->WarningStarted());
    AddObstacle<EnemyBase>("Unmarked", {3, 0, 0})->WaveStart();  // an enemy without a marker simply wakes
}

TEST_F(EnemyTest, RegisteredTypesWriteTheirAuthoredNames) {
    Engine::ComponentRegistry registry;
    Game::Obstacles::RegisterObstacleComponents(registry);
    struct Case {
        const char* Type;
        // Sized for the longest list, EnemyMan with 13 names. Shorter lists are filled up with
        // null pointers, which the loop below skips; a longer one needs a larger array.
        const char* Fields[13];
    };
    const Case cases[] = {
        {"ObstacleBase", {"ForceToHook", "MustDead", "MultipleHook", "HookZ"}},
        {"EnemyBase", {"ForceToHook", "MustDead", "MultipleHook", "HookZ", "_isMan"}},
        {"ArmedEnemy", {"ForceToHook", "MustDead", "MultipleHook", "HookZ", "_isMan", "_weapon", "Damage"}},
        {"EnemyMan",
         {"ForceToHook", "MustDead", "MultipleHook", "HookZ", "_isMan", "_weapon", "Damage", "_deadParticle", "StartPath",
          "EnemyRb", "_animator", "_ragdoll", "_mainRigidbody"}},
        {"RiffleWeapon", {"_muzzleEffect", "_bullet"}},
        {"RiffleBullet", {"ForceToHook", "MustDead", "MultipleHook", "HookZ"}},
    };
    for (const Case& c : cases) {
        // Each type is made through the registry by its name, so a type that is not registered
        // fails here as well. Only listed names are checked: a field written in addition does not
        // fail the test.
        auto component = registry.Create(c.Type);
        ASSERT_NE(component, nullptr) << c.Type;
        nlohmann::json object;
        Engine::JsonFieldWriter writer(object);
        component->VisitFields(writer);
        for (const char* field : c.Fields) {
            if (field) {
                EXPECT_TRUE(object.contains(field)) << c.Type << " lacks " << field;
            }
        }
    }
    // A freshly created enemy writes its defaults, so this reads the value a prefab gets when it
    // leaves the field out.
    nlohmann::json enemy;
    Engine::JsonFieldWriter writer(enemy);
    registry.Create("EnemyBase")->VisitFields(writer);
    EXPECT_EQ(enemy["_isMan"], true) << "enemies are men unless authored otherwise";
}

TEST_F(EnemyTest, OwnerLookupTakesTheNearestObstacleUpTheChain) {
    auto* outer = AddObstacle<ObstacleBase>("Truck");
    // The chain is Truck, Cabin, Driver, Arm, Hand, with obstacles on Truck and Driver. That gives
    // the lookup a nearer and a farther owner to choose between.
    Engine::Node* cabin = world.ActiveScene().CreateNode("Cabin", &outer->GetNode());
    auto* driver = world.ActiveScene().CreateNode("Driver", cabin)->AddComponent<EnemyBase>();
    Engine::Node* arm = world.ActiveScene().CreateNode("Arm", &driver->GetNode());
    Engine::Node* hand = world.ActiveScene().CreateNode("Hand", arm);
    Engine::Node* scenery = world.ActiveScene().CreateNode("Rock");

    // From the hand the search passes the arm and stops at the driver, without going on to the
    // truck. The next two lines show that the starting node counts itself, and that a node above
    // the driver belongs to the truck.
    EXPECT_EQ(ObstacleLookup::IsCollideWithEnemy(*hand), driver);
    EXPECT_EQ(ObstacleLookup::IsCollideWithEnemy(driver->GetNode()), driver);
    EXPECT_EQ(ObstacleLookup::IsCollideWithEnemy(*cabin), outer);
    EXPECT_EQ(ObstacleLookup::IsCollideWithEnemy(*scenery), nullptr);
    EXPECT_EQ(ObstacleLookup::IsCollideWithEnemy(wave->GetNode()), nullptr) << "the wave itself is no obstacle";
}

}  // namespace
