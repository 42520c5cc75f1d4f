// DroneTests.cpp -- the drone's small blast, its laser and its spin on the rope.
#include <gtest/gtest.h>

#include "audio/AudioManager.h"
#include "engine/physics/Rigidbody.h"
#include "obstacles/Drone.h"
#include "obstacles/PropFixture.h"

namespace {

using Engine::Vector3;
using Game::Enemy::Drone;
using Testing::Victim;

// Puts a single drone in the wave and exercises its three behaviours: the blast when it dies, the
// timed laser and the reaction to a hook. Effects are read from the other side, through the blasts
// a victim records and the player's health.
class DroneTest : public Testing::PropFixture {
protected:
    // Registers the drone in the wave's list, then calls Initialize and WaveStart in that order,
    // so a test receives it ready to fire.
    Drone* AddDrone(const Vector3& position) {
        Engine::Node* node = Build(nlohmann::json::parse(R"({
          "name": "Drone",
          "components": [ {"type": "Rigidbody", "isKinematic": true, "useGravity": false},
                          {"type": "BoxCollider", "size": [1.2, 0.35, 1.2]},
                          {"type": "Drone", "MustDead": true, "_isMan": false, "Damage": 10, "_rigidbody": "@",
                           "_laserWeaponEffect": "@Laser"} ],
          "children": [ {"name": "Laser"} ] })"));
        node->SetParent(&wave->GetNode(), true);
        node->SetPosition(position);
        auto* drone = node->GetComponent<Drone>();
        wave->AllObstacles.emplace_back(drone);
        drone->Initialize();
        drone->WaveStart();
        return drone;
    }
};

TEST_F(DroneTest, ItsBlastReachesFourUnitsAndPushesByFour) {
    Drone* drone = AddDrone({0, 3, 15});
    // The victims stand 3.9 and 4.1 units away, either side of the reach of 4. The recorded push
    // is 4 rather than 3.9, so it does not scale with distance.
    Victim* inside = AddVictim("Inside", {3.9f, 3, 15});
    Victim* outside = AddVictim("Outside", {0, 3, 19.1f});
    drone->Dead();
    ASSERT_EQ(inside->Blasts.size(), 1u);
    EXPECT_NEAR(inside->Blasts[0].x, 4, 1e-4f) << "unit direction times four";
    EXPECT_TRUE(outside->Blasts.empty());
    drone->Dead();
    EXPECT_EQ(inside->Blasts.size(), 1u) << "one blast";
}

TEST_F(DroneTest, TheLaserReachesThePlayerInItsTimeAndHurtsOnce) {
    Drone* drone = AddDrone({0, 3, 15});
    drone->Fire();
    EXPECT_TRUE(audio->IsAudioPlaying(Game::Audio::AudioType::Laser)) << "the shot sounds";
    Seconds(Drone::LaserTime - 0.1f);
    EXPECT_FLOAT_EQ(player->Health, 100);
    // Now 0.05 s past LaserTime, so the drone's Damage of 10 has taken health from 100 to 90.
    Seconds(0.15f);
    EXPECT_FLOAT_EQ(player->Health, 90);
    EXPECT_FALSE(drone->GetNode().Find("Laser")->ActiveSelf()) << "the bolt goes out where it lands";
    Seconds(1);
    EXPECT_FLOAT_EQ(player->Health, 90);
}

TEST_F(DroneTest, HookedItSpinsInPlace) {
    Drone* drone = AddDrone({0, 3, 15});
    drone->Hooked(nullptr);
    auto* body = drone->GetNode().GetComponent<Engine::Rigidbody>();
    EXPECT_FALSE(body->IsKinematic());
    // Freezing position leaves rotation free, so the body, no longer kinematic, can turn without
    // drifting.
    EXPECT_EQ(body->Constraints(), Engine::RigidbodyConstraints::FreezePosition);
    Seconds(0.5f);
    EXPECT_LT((drone->GetNode().Position() - Vector3{0, 3, 15}).Magnitude(), 1e-3f);
}

}  // namespace
