// HookBlinkTests.cpp -- the rim-glow blink: which meshes, its rhythm, stopping, and an owner dying mid-way.
#include <gtest/gtest.h>

#include <vector>

#include "engine/log/Log.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/World.h"
#include "obstacles/HookBlink.h"
#include "obstacles/ObstacleBase.h"

namespace {

using Engine::Material;
using Engine::MeshRenderer;
using Game::Obstacles::HookBlink;

constexpr float FrameTime = 1.0f / 60;

/// An enemy rig: the animated body with a "Skins" child holding two meshes (one of them nested and
/// switched off), and a weapon mesh beside it that never blinks.
class HookBlinkTest : public ::testing::Test {
protected:
    HookBlinkTest() {
        Engine::Log::SetEcho(false);
        Engine::Scene& scene = world.ActiveScene();
        body = scene.CreateNode("Body");
        Engine::Node* skins = scene.CreateNode("Skins", body);
        torso = scene.CreateNode("Torso", skins)->AddComponent<MeshRenderer>();
        Engine::Node* legs = scene.CreateNode("Legs", skins);
        legs->SetActive(false);
        boots = scene.CreateNode("Boots", legs)->AddComponent<MeshRenderer>();
        weapon = scene.CreateNode("Weapon", body)->AddComponent<MeshRenderer>();
    }

    static float Fresnel(const MeshRenderer* renderer) { return renderer->GetMaterial().GetFloat(Material::Fresnel); }

    /// Frames until the torso's value changes (at most `limit`); -1 when it never does.
    int FramesUntilToggle(int limit = 30) {
        const float before = Fresnel(torso);
        for (int frame = 1; frame <= limit; ++frame) {
            world.Frame(FrameTime);
            if (Fresnel(torso) != before) return frame;
        }
        return -1;
    }

    Engine::World world;
    Engine::Node* body = nullptr;
    MeshRenderer* torso = nullptr;
    MeshRenderer* boots = nullptr;
    MeshRenderer* weapon = nullptr;
};

TEST_F(HookBlinkTest, BlinksTheSkinsEveryTenthOfASecond) {
    HookBlink blink;
    blink.Collect(*body);
    EXPECT_EQ(blink.Meshes().Count(), 2u) << "inactive meshes under Skins blink too; the weapon does not";

    blink.Start();
    EXPECT_FLOAT_EQ(Fresnel(torso), 1) << "on at once";
    EXPECT_FLOAT_EQ(Fresnel(boots), 1);
    for (int toggle = 0; toggle < 8; ++toggle) {
        const int frames = FramesUntilToggle();
        // 0.1 s is six 1/60 s frames; a timer fires on the first frame at or past its time.
        EXPECT_GE(frames, 6) << "toggle " << toggle;
        EXPECT_LE(frames, 7) << "toggle " << toggle;
        EXPECT_EQ(Fresnel(boots), Fresnel(torso));
    }
    EXPECT_FLOAT_EQ(Fresnel(weapon), 0);

    blink.Stop();
    EXPECT_FALSE(blink.IsRunning());
    EXPECT_FLOAT_EQ(Fresnel(torso), 0);
    EXPECT_EQ(FramesUntilToggle(60), -1) << "stopped for good";
}

TEST_F(HookBlinkTest, StartingTwiceLeavesOneRoutineToStop) {
    // Hooked and then connected: the blink starts twice. A second routine left running would glow forever.
    HookBlink blink;
    blink.Collect(*body);
    blink.Start();
    for (int i = 0; i < 3; ++i) world.Frame(FrameTime);
    blink.Start();
    for (int i = 0; i < 9; ++i) world.Frame(FrameTime);
    blink.Stop();
    EXPECT_EQ(FramesUntilToggle(60), -1);
    EXPECT_FLOAT_EQ(Fresnel(torso), 0);
}

TEST_F(HookBlinkTest, WithoutSkinsNothingBlinksAndNothingFails) {
    Engine::Node* bare = world.ActiveScene().CreateNode("Bare");
    HookBlink blink;
    blink.Collect(*bare);
    blink.Start();
    for (int i = 0; i < 30; ++i) world.Frame(FrameTime);
    blink.Stop();
    EXPECT_EQ(blink.Meshes().Count(), 0u);
}

TEST_F(HookBlinkTest, OwnerDestroyedMidBlinkEndsTheRoutine) {
    // The blink is a member of the ragdoll enemy, started when it is hooked.
    class BlinkingEnemy : public Game::Obstacles::ObstacleBase {
    public:
        HookBlink Blink;
        void Hooked(Game::Hook::Hook* hook) override {
            ObstacleBase::Hooked(hook);
            Blink.Start();
        }
    };
    auto* enemy = body->AddComponent<BlinkingEnemy>();
    enemy->Blink.Collect(*body);
    enemy->Hooked(nullptr);
    for (int i = 0; i < 8; ++i) world.Frame(FrameTime);  // in the off half, the next step pending
    world.Destroy(body);
    for (int i = 0; i < 60; ++i) world.Frame(FrameTime);  // the pending steps find nothing to touch
    EXPECT_EQ(world.ActiveScene().Find("Body"), nullptr);
}

TEST_F(HookBlinkTest, MeshDestroyedMidBlinkIsSkipped) {
    HookBlink blink;
    blink.Collect(*body);
    blink.Start();
    world.Destroy(&torso->GetNode());
    for (int i = 0; i < 30; ++i) world.Frame(FrameTime);
    blink.Stop();
    EXPECT_FLOAT_EQ(Fresnel(boots), 0);
}

}  // namespace
