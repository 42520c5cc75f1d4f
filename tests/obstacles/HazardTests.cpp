// HazardTests.cpp -- the kill zone and the stone ball kill whatever obstacle they touch, gently or not.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "obstacles/AutoKillCollider.h"
#include "obstacles/GroundFixture.h"
#include "obstacles/SkyWeight.h"
#include "obstacles/StoneBall.h"
#include "obstacles/Truck.h"
#include "hook/CollisionHelper.h"

namespace {

using Engine::Vector3;

// Checks the things that kill obstacles on contact (a trigger volume, a rolling ball and a dropped
// weight) and a truck that opens with its wave. The kill tests count how often a victim's Dead
// runs, and a victim already dead still counts another call. The first two let physics bring about
// the contact; the weight's is injected through its child's collision event. The truck tests
// announce a stage with StartStage and then look at the truck's state, doors and stairs.
class HazardTest : public Testing::GroundFixture {};

TEST_F(HazardTest, AKillZoneKillsEachObstacleThatFallsIntoItOnceOnEntering) {
    Engine::Node* zone = world.ActiveScene().CreateNode("KillZone");
    zone->SetPosition({0, 0.5f, 20});
    auto* volume = zone->AddComponent<Engine::BoxCollider>();
    // The zone covers x -3 to 3, y 0 to 1 and z 17 to 23, so the first two victims drop into it
    // and the one at x = 10 falls past it.
    volume->SetSize({6, 1, 6});
    volume->SetIsTrigger(true);
    zone->AddComponent<Game::Obstacles::AutoKillCollider>();

    Testing::Victim* fallen = AddVictim("Fallen", {0, 3, 20});
    // The victims have to be made non-kinematic, or gravity would leave them hanging above the
    // zone.
    fallen->GetNode().GetComponent<Engine::Rigidbody>()->SetIsKinematic(false);
    Testing::Victim* dead = AddVictim("AlreadyDead", {2, 3, 20});
    dead->GetNode().GetComponent<Engine::Rigidbody>()->SetIsKinematic(false);
    // This call is the first of the two deaths expected below; the zone adds the second.
    dead->Dead();
    Testing::Victim* outside = AddVictim("Outside", {10, 3, 20});
    outside->GetNode().GetComponent<Engine::Rigidbody>()->SetIsKinematic(false);
    Seconds(2.0f);
    EXPECT_EQ(fallen->Deaths, 1) << "once, however long it lies there";
    EXPECT_EQ(dead->Deaths, 2) << "a dead one is told again: its own Dead decides";
    EXPECT_EQ(outside->Deaths, 0);
}

TEST_F(HazardTest, ARollingStoneKillsWhatItTouchesHoweverSoftly) {
    Engine::Node* stone = world.ActiveScene().CreateNode("Stone");
    stone->SetPosition({0, 0.5f, 30});
    stone->AddComponent<Engine::SphereCollider>()->SetRadius(0.5f);
    auto* body = stone->AddComponent<Engine::Rigidbody>();
    stone->AddComponent<Game::Obstacles::StoneBall>();
    Testing::Victim* victim = AddVictim("Victim", {2, 0.5f, 30});
    Frames(1);
    // Added as a velocity, so the ball sets off at 1 unit per second and has 3 s to cover a gap of
    // less than 2 units.
    body->AddForce({1.0f, 0, 0}, Engine::ForceMode::VelocityChange);  // a slow roll
    Seconds(3.0f);
    EXPECT_EQ(victim->Deaths, 1);
}

TEST_F(HazardTest, ASkyWeightDropsWhenHookedAndItsIronKillsWhatItTouches) {
    nlohmann::json data = {
        {"name", "SkyWeight"},
        {"components", {{{"type", "SkyWeight"}, {"_ironWeight", "@Iron"}}, {{"type", "SphereCollider"}, {"isTrigger", true}}}},
        {"children",
         {{{"name", "Iron"},
           {"transform", {{"p", {0, -1, 0}}}},
           {"components",
            {{{"type", "Rigidbody"}, {"isKinematic", true}}, {{"type", "BoxCollider"}}, {{"type", "CollisionHelper"}}}}}}}};
    Engine::Node* node = Build(data);
    ASSERT_TRUE(node);
    node->SetParent(&wave->GetNode(), false);
    node->SetPosition({0, 6, 14});
    auto* weight = node->GetComponent<Game::Obstacles::SkyWeight>();
    // Position comes first: the raise is measured from where the node stands, here 6 up to 11.
    // WaveStart then brings it back to 6 within 2.1 s.
    weight->Initialize();
    EXPECT_FLOAT_EQ(node->Position().y, 11.0f) << "raised until its wave comes";
    weight->WaveStart();
    Seconds(2.1f);
    EXPECT_NEAR(node->Position().y, 6.0f, 1e-3f);
    EXPECT_FALSE(weight->Dropped());
    weight->Hooked(nullptr);
    EXPECT_TRUE(weight->Dropped());
    EXPECT_FALSE(weight->IsDead) << "it is a trigger, not a catch";

    Testing::Victim* victim = AddVictim("Victim", {0, 0, 14});
    victim->Dead();
    Engine::Collision touch = Testing::Struck(victim->GetNode().GetComponent<Engine::BoxCollider>(), 0.001f);
    // Raising the iron's event directly stands in for the contact, so neither the fall nor the
    // impact speed matters.
    node->Find("Iron")->GetComponent<Helpers::Collision::CollisionHelper>()->OnCollisionEnterEvent.Invoke(touch);
    EXPECT_EQ(victim->Deaths, 2) << "told to die whatever the force, dead or not";
}

TEST_F(HazardTest, ATruckStaysClosedUntilItsOwnWaveStartsThenOpensOnce) {
    Game::LevelSystem::LevelWave* second = SecondWave();
    // The truck is not added to the wave's obstacle list; its only link to that wave here is its
    // parent node.
    Engine::Node* node = world.ActiveScene().CreateNode("Truck", &second->GetNode());
    auto* truck = node->AddComponent<Game::Obstacles::Truck>();
    StartStage(wave);
    Seconds(0.5f);
    EXPECT_FALSE(truck->IsOpen()) << "another wave started: it keeps waiting";
    StartStage(second);
    // No frame runs in between: the truck must open inside the announcement itself.
    EXPECT_TRUE(truck->IsOpen());
}

TEST_F(HazardTest, TheShippedTruckSwingsItsDoorsOutAndLowersItsStairsOntoTheStreet) {
    // Woken under its wave, as a level builds it.
    Engine::Node* node = Build({{"prefab", "hazards/Truck"}, {"name", "Truck"}, {"active", false}});
    ASSERT_TRUE(node);
    node->SetParent(&wave->GetNode(), false);
    node->SetPosition({0, 0, 20});
    node->SetActive(true);
    auto* truck = node->GetComponent<Game::Obstacles::Truck>();
    ASSERT_TRUE(truck);
    EXPECT_LT(node->Find("Stairs")->LocalScale().y, 0.1f) << "folded under the floor's edge";
    StartStage(wave);
    Seconds(0.5f);
    ASSERT_TRUE(truck->IsOpen());
    // Each door's panel ends up beside the box, outside it, and nearer the player than the back.
    for (const char* door : {"LeftDoor/Panel", "RightDoor/Panel"}) {
        SCOPED_TRACE(door);
        const Vector3 panel = node->Find(door)->Position();
        // The absolute value lets one check serve both doors, which swing to opposite sides of the
        // box.
        EXPECT_GT(std::abs(panel.x), 1.2f);
        EXPECT_LT(panel.z, 20.0f);
    }
    const Vector3 foot = truck->StairsFoot();
    EXPECT_NEAR(foot.y, 0, 0.1f) << "the stairs reach the street";
    EXPECT_LT(foot.z, 19.0f) << "in front of the back, towards the player";
}

}  // namespace
