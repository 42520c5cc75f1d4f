// RagdollAndPushTests.cpp -- the ragdoll death switches, the blast slide and the layer switch.
#include <gtest/gtest.h>

#include "engine/animation/ActiveRagdoll.h"
#include "engine/log/Log.h"
#include "engine/physics/Physics.h"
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

constexpr float FrameTime = 1.0f / 60;

class RagdollAndPushTest : public ::testing::Test {
protected:
    RagdollAndPushTest() { Engine::Log::SetEcho(false); }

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
    other->OnChanged.Subscribe([&] {
        if (other->State() == RagdollState::Dead) modeWhenDead = other->Mode();
    });
    RagdollDeath::Apply(other, true);
    EXPECT_EQ(modeWhenDead, RagdollMode::Active) << "physics drives the body before it is marked dead";

    RagdollDeath::Apply(nullptr, true);
}

TEST_F(RagdollAndPushTest, SlideCoversFiveUnitsInTwoSecondsEasingOut) {
    Engine::Node* enemy = world.ActiveScene().CreateNode("Enemy");
    enemy->SetPosition({1, 2, 3});
    ExplosionPush::Slide(*enemy, {0, 3, 4}, false);

    Seconds(1);
    // The default easing (out-quad) has covered three quarters of the way at half time.
    EXPECT_NEAR((enemy->Position() - Vector3{1, 2, 3}).Magnitude(), 3.75f, 0.1f);
    Seconds(1.1f);
    EXPECT_NEAR(enemy->Position().x, 1, 1e-4f);
    EXPECT_NEAR(enemy->Position().y, 5, 1e-4f);
    EXPECT_NEAR(enemy->Position().z, 7, 1e-4f);
}

TEST_F(RagdollAndPushTest, FlattenedSlideLeavesTheHeightToPhysics) {
    Engine::Node* enemy = world.ActiveScene().CreateNode("Enemy");
    enemy->SetPosition({1, 2, 3});
    ExplosionPush::Slide(*enemy, {3, 40, 0}, true);

    Seconds(1);
    enemy->SetPosition({enemy->Position().x, 0.5f, enemy->Position().z});  // the body falls meanwhile
    Seconds(1.1f);
    EXPECT_NEAR(enemy->Position().x, 6, 1e-4f) << "5 units along the flattened direction, not the steep one";
    EXPECT_FLOAT_EQ(enemy->Position().y, 0.5f);
    EXPECT_NEAR(enemy->Position().z, 3, 1e-4f);
}

TEST_F(RagdollAndPushTest, SlideWithoutDirectionAndSlideOfADestroyedNodeDoNothing) {
    Engine::Node* enemy = world.ActiveScene().CreateNode("Enemy");
    enemy->SetPosition({1, 2, 3});
    ExplosionPush::Slide(*enemy, {0, 9, 0}, true);
    Seconds(0.5f);
    EXPECT_EQ(enemy->Position(), (Vector3{1, 2, 3}));

    ExplosionPush::Slide(*enemy, {1, 0, 0}, false);
    Seconds(0.5f);
    world.Destroy(enemy);
    Seconds(2);
    EXPECT_EQ(world.ActiveScene().Find("Enemy"), nullptr);
}

TEST_F(RagdollAndPushTest, LayerSwitchByNameLogsUnknownNames) {
    Engine::Physics::RegisterLayers();
    Engine::Node* enemy = world.ActiveScene().CreateNode("Enemy");
    ObstacleLayers::MoveTo(*enemy, ObstacleLayers::Character);
    EXPECT_EQ(enemy->Layer(), Engine::Layers::NameToLayer("Character"));
    ObstacleLayers::MoveTo(*enemy, ObstacleLayers::Hooked);
    EXPECT_EQ(enemy->Layer(), Engine::Layers::NameToLayer("Hooked"));

    Engine::Log::Clear();
    ObstacleLayers::MoveTo(*enemy, "NoSuchLayer");
    EXPECT_EQ(enemy->Layer(), Engine::Layers::NameToLayer("Hooked"));
    const auto lines = Engine::Log::RecentDiagnostics(1);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("NoSuchLayer"), std::string::npos);
}

}  // namespace
