// RagdollAndPushTests.cpp -- the ragdoll death switches, the blast push and the layer switch.
#include <gtest/gtest.h>

#include "engine/animation/ActiveRagdoll.h"
#include "engine/log/Log.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/Layers.h"
#include "engine/scene/World.h"
#include "obstacles/ExplosionPush.h"
#include "obstacles/ObstacleLayers.h"
#include "obstacles/RagdollDeath.h"

namespace {

using Engine::ActiveRagdoll;
using Engine::RagdollMode;
using Engine::RagdollState;
using Engine::Vector3;
using Game::Obstacles::ExplosionPush;
using Game::Obstacles::ObstacleLayers;
using Game::Obstacles::RagdollDeath;

// Exercises RagdollDeath, ExplosionPush and ObstacleLayers in a bare world without a level or a
// wave. Each test puts its own nodes in the fixture's world, calls the helper directly and checks
// what it leaves behind. Ragdoll, velocity and layer are read straight after the call, while the
// push test has to run frames, because a body's motion shows up through physics steps.
constexpr float FrameTime = 1.0f / 60;

class RagdollAndPushTest : public ::testing::Test {
protected:
    RagdollAndPushTest() { Engine::Log::SetEcho(false); }

    // Rounds to the nearest whole frame: 0.5 s gives 30 frames. Without the added 0.5 the cast
    // would truncate, and a quotient a hair under 30 would lose a frame.
    void Seconds(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds / FrameTime + 0.5f); ++i) world.Frame(FrameTime);
    }

    Engine::World world;
};

TEST_F(RagdollAndPushTest, RagdollDeathSwitchesModeOnlyWhenAsked) {
    auto* ragdoll = world.ActiveScene().CreateNode("Rig")->AddComponent<ActiveRagdoll>();
    EXPECT_EQ(ragdoll->Mode(), RagdollMode::Kinematic) << "animation-driven while alive";

    RagdollDeath::Apply(ragdoll, false);
    EXPECT_EQ(ragdoll->State(), RagdollState::Dead);
    EXPECT_EQ(ragdoll->Mode(), RagdollMode::Kinematic);

    auto* other = world.ActiveScene().CreateNode("Rig2")->AddComponent<ActiveRagdoll>();
    RagdollMode modeWhenDead = RagdollMode::Disabled;
    // The final state can't show the order of the two changes, so the mode is sampled when a
    // notification finds the state Dead. Starting from Disabled makes a missing notification fail
    // the check too.
    other->OnChanged.Subscribe([&] {
        if (other->State() == RagdollState::Dead) modeWhenDead = other->Mode();
    });
    RagdollDeath::Apply(other, true);
    EXPECT_EQ(modeWhenDead, RagdollMode::Active) << "physics drives the body before it is marked dead";

    // No expectation follows: a null ragdoll has to be accepted, and the test passes by getting
    // past this call.
    RagdollDeath::Apply(nullptr, true);
}

TEST_F(RagdollAndPushTest, PushVelocityRunsAlongTheBlastWithALift) {
    struct Case {
        const char* Name;
        Vector3 Force;
        bool Flatten;
        Vector3 Expected;
    };
    const float push = ExplosionPush::PushSpeed, lift = ExplosionPush::LiftSpeed;
    // The first two cases use a 3-4-5 triangle: {3, 40, 4} flattened is {3, 0, 4} with length 5,
    // so x gets 0.6 and z 0.8 of the push speed. The last two leave nothing to normalise and must
    // yield the plain lift, not NaN.
    const Case cases[] = {
        {"flattened: the steep part is dropped", {3, 40, 4}, true, {push * 0.6f, lift, push * 0.8f}},
        {"whole direction", {0, 3, 4}, false, {0, push * 0.6f + lift, push * 0.8f}},
        {"straight up, flattened: the lift alone", {0, 9, 0}, true, {0, lift, 0}},
        {"no direction at all", {0, 0, 0}, false, {0, lift, 0}},
    };
    for (const Case& c : cases) {
        const Vector3 velocity = ExplosionPush::VelocityFor(c.Force, c.Flatten);
        EXPECT_NEAR(velocity.x, c.Expected.x, 1e-4f) << c.Name;
        EXPECT_NEAR(velocity.y, c.Expected.y, 1e-4f) << c.Name;
        EXPECT_NEAR(velocity.z, c.Expected.z, 1e-4f) << c.Name;
    }
}

TEST_F(RagdollAndPushTest, PushMovesDynamicBodiesByPhysicsAndLeavesKinematicOnesAlone) {
    Engine::Node* dynamicNode = world.ActiveScene().CreateNode("Dynamic");
    dynamicNode->SetPosition({0, 5, 0});
    auto* dynamicBody = dynamicNode->AddComponent<Engine::Rigidbody>();
    dynamicNode->AddComponent<Engine::SphereCollider>();
    Engine::Node* heldNode = world.ActiveScene().CreateNode("Held");
    heldNode->SetPosition({10, 5, 0});
    auto* heldBody = heldNode->AddComponent<Engine::Rigidbody>();
    heldBody->SetIsKinematic(true);
    heldNode->AddComponent<Engine::SphereCollider>();
    world.Frame(FrameTime);

    ExplosionPush::Push(nullptr, dynamicBody, {4, 0, 0}, true);
    ExplosionPush::Push(nullptr, heldBody, {4, 0, 0}, true);
    ExplosionPush::Push(nullptr, nullptr, {4, 0, 0}, true);
    // Passing 2 units in half a second takes an average above 4 units per second. The held body is
    // compared exactly, since it must not move at all.
    Seconds(0.5f);
    EXPECT_GT(dynamicNode->Position().x, 2.0f) << "the body itself flies: no tween holds it";
    EXPECT_EQ(heldNode->Position(), (Vector3{10, 5, 0}));
}

TEST_F(RagdollAndPushTest, LayerSwitchByNameLogsUnknownNames) {
    Engine::Physics::RegisterLayers();
    Engine::Node* enemy = world.ActiveScene().CreateNode("Enemy");
    ObstacleLayers::MoveTo(*enemy, ObstacleLayers::Character);
    EXPECT_EQ(enemy->Layer(), Engine::Layers::NameToLayer("Character"));
    ObstacleLayers::MoveTo(*enemy, ObstacleLayers::Hooked);
    EXPECT_EQ(enemy->Layer(), Engine::Layers::NameToLayer("Hooked"));

    // Emptied so that a diagnostic found below must come from the unknown name. The enemy has to
    // keep Hooked, its last valid layer.
    Engine::Log::Clear();
    ObstacleLayers::MoveTo(*enemy, "NoSuchLayer");
    EXPECT_EQ(enemy->Layer(), Engine::Layers::NameToLayer("Hooked"));
    const auto lines = Engine::Log::RecentDiagnostics(1);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("NoSuchLayer"), std::string::npos);
}

}  // namespace
