// PlayerRigTests.cpp -- the shipped player rig prefab, loaded by the scene loader and played with the pointer.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/scene/Layers.h"
#include "hook/HookTestSupport.h"
#include "support/AllocationCounter.h"

namespace {

using Engine::Vector2;
using Engine::Vector3;
using Game::Hook::HookPhase;

/// The play scene's camera, input and sound prefabs around the shipped rig, on level 15 (three ropes).
class PlayerRigTest : public Testing::HookSceneTest {
protected:
    // The constructor runs before SetUp, so the level is already chosen when the base fixture
    // starts up. Level 15 opens all three ropes, which the first test relies on when it expects
    // every hook to be available.
    PlayerRigTest() { levelId = 15; }

    // The resources binding and the clips go in before the base SetUp is called, so whatever it
    // starts can already find them. Calling the base first would leave the rig starting without
    // its animations and sounds.
    void SetUp() override {
        world.ProjectContainer().BindInstance<Engine::Resources>(&resources);  // the hand's animations
        for (const char* clip : {"hook_throw", "rope_pull"}) world.GetSystem<Engine::AudioSystem>().Clips().Add(Clip(clip, 0.1));
        world.GetSystem<Engine::AudioSystem>().Clips().Add(Clip("hook_hanging", 0.5));
        HookSceneTest::SetUp();
    }

    // The rig is placed last, after the camera, input and audio roots. The swipe threshold given
    // here, 0.3 world units, replaces the component's own default of 20.
    nlohmann::json SceneJson() const override {
        return nlohmann::json::parse(R"({ "name": "HookScene", "roots": [
            { "name": "SceneContext", "components": [ { "type": "HookTestInstaller" } ] },
            { "name": "LevelManager", "components": [ { "type": "LevelManager" } ] },
            { "prefab": "scene/MainCamera" },
            { "name": "Input", "components": [
                { "type": "SwipeController", "minDistanceForSwipe": 0.3 },
                { "type": "LevelFireManager" }, { "type": "ComboUI" } ] },
            { "prefab": "scene/AudioManager" },
            { "prefab": "player/PlayerRig" } ] })");
    }

    /// Press, then release after `frames` frames, moving in a straight line.
    void Stroke(Vector2 from, Vector2 to, int frames) {
        Engine::PointerInput& pointer = world.GetSystem<Engine::PointerInput>();
        pointer.Press(from);
        Frames(1);
        // With `frames` = 3 the pointer is pressed for one frame, moves to 1/3 and then 2/3 of the
        // way, and is released at the end, so four frames run in total. With `frames` = 1 the loop
        // is skipped and the stroke is just press and release.
        for (int i = 1; i < frames; ++i) {
            // Both operands are cast because an integer division would give 0 for each step and
            // the pointer would stay at its start until the release.
            pointer.Move(from + (to - from) * (static_cast<float>(i) / static_cast<float>(frames)));
            Frames(1);
        }
        pointer.Release(to);
        Frames(1);
    }
};

TEST_F(PlayerRigTest, ThePrefabWiresTheHandTheHooksTheirRopesAndTheCamera) {
    EXPECT_EQ(player->GetNode().Position(), Vector3::Zero());
    EXPECT_FLOAT_EQ(player->Health, 100);
    EXPECT_FALSE(controller->SpecialPull) << "the magnet comes only from its rewards";
    EXPECT_NE(animator->PlayingController(), nullptr) << animator->ControllerError();
    EXPECT_FALSE(decal->ActiveSelf());
    EXPECT_FALSE(particle->ActiveSelf());
    EXPECT_NE(behaviour->GetNode().Parent(), &controller->GetNode()) << "the hook behaviour has a node of its own";

    const int ignoreRaycast = Engine::Layers::NameToLayer("Ignore Raycast");
    // An assertion rather than an expectation, since the loop below fetches hooks 0 to 2 by index
    // and must not run on a shorter list.
    ASSERT_EQ(behaviour->Hooks().size(), 3u);
    for (int i = 0; i < 3; ++i) {
        const Game::Hook::Hook* hook = HookAt(static_cast<size_t>(i));
        const std::string name = "Hook_" + std::to_string(i + 1);
        EXPECT_EQ(hook->GetNode().Name(), name);
        EXPECT_EQ(hook->GetNode().Parent(), &controller->GetNode());
        EXPECT_EQ(hook->GetNode().Layer(), ignoreRaycast) << name;
        EXPECT_TRUE(hook->IsAvailable) << name << " is open on level 15";
        ASSERT_NE(hook->GetRigidbody(), nullptr);
        EXPECT_FALSE(hook->GetRigidbody()->UseGravity());
        ASSERT_NE(hook->GetRope(), nullptr) << name;
        EXPECT_EQ(hook->GetRope()->EndNode(), &hook->GetNode());
        // Hook and hand point share a number: hook index 0 is Hook_1 and its rope starts at
        // HandPoint_1. A crossed pair in the prefab would still hold a valid rope, so the names
        // are compared.
        EXPECT_EQ(hook->GetRope()->StartNode()->Name(), "HandPoint_" + std::to_string(i + 1));
    }

    Engine::VirtualCamera* shot = world.ActiveScene().Find("Player/PlayerCamera")->GetComponent<Engine::VirtualCamera>();
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->Priority(), 10);
    EXPECT_FLOAT_EQ(shot->FieldOfView(), 60);
    // The glove sits low on the right of the view.
    const Vector3 glove = camera->WorldToScreenPoint(world.ActiveScene().Find("Player/Hand/Palm")->Position());
    // On a screen 540 wide and 960 high the middle is (270, 480) and y grows upwards, so these two
    // limits mean right of centre and below centre. The depth check after them matters because a
    // point behind the camera can project to similar screen coordinates.
    EXPECT_GT(glove.x, 270);
    EXPECT_LT(glove.y, 480);
    EXPECT_GT(glove.z, 0) << "in front of the camera";
}

// Follows one hook through its whole cycle: thrown by a tap, flying out, holding the enemy while
// the swipe detector is on, letting go on a swipe, and back in the hand. Each stage needs the one
// before, hence the assertions at the throw, the arrival and the return.
TEST_F(PlayerRigTest, ATapOnAnEnemyThrowsAHookThatHoldsItUntilASwipeFlingsIt) {
    // The box is centred at height 0.9 and is 1.8 high, so it stands on y = 0. It is 0.6 deep,
    // which puts its front face at 10 - 0.3 = 9.7, the z the arrived hook is compared with.
    auto* enemy = AddObstacle("Enemy", {0, 0.9f, 10}, nullptr, true, {0.6f, 1.8f, 0.6f});
    StartWave();
    Frames(2);

    // The finger drifts 10 pixels over three frames, which must still count as a tap and not as a
    // swipe.
    Stroke(ScreenOf({0, 0.9f, 10}), ScreenOf({0, 0.9f, 10}) + Vector2{10, 0}, 3);
    Game::Hook::Hook* hook = HookAt(0);
    ASSERT_EQ(hook->Phase(), HookPhase::FlyingOut);
    ASSERT_TRUE(Arrive(hook));
    EXPECT_EQ(hook->HookedObstacle, enemy);
    EXPECT_LT(std::abs(hook->GetNode().Position().z - 9.7f), 0.6f) << "at the enemy's front";
    EXPECT_TRUE(swipe->IsActive());
    EXPECT_TRUE(hook->IsHangingSoundPlaying());
    Frames(10);
    const auto points = hook->GetRope()->Points();
    // The last rope point has to sit on the hook and the first on the hand point, which is given
    // ten times the tolerance. The ten frames before this let the rope follow the hook after its
    // arrival.
    EXPECT_LT(Vector3::Distance(points.back(), hook->GetNode().Position()), 1e-3f);
    EXPECT_LT(Vector3::Distance(points.front(), hook->GetRope()->StartNode()->Position()), 1e-2f);
    EXPECT_LT(cameraController->GetNode().Forward().x, 0.2f) << "the rig turns to the enemy ahead";

    // A swipe up the screen: too long for a tap, so it reaches the hooks as a throw.
    Stroke({270, 300}, {270, 700}, 6);
    EXPECT_FALSE(enemy->IsHooked);
    EXPECT_FALSE(swipe->IsActive());
    EXPECT_NEAR(Game::Controllers::SwipeController::swipeDir.Magnitude(), 5, 1e-3f);
    // The flinging stroke passes through the same pointer as the tap that threw the first hook.
    // The second hook still being in the hand shows that the stroke was not also taken as a new
    // throw.
    EXPECT_EQ(HookAt(1)->Phase(), HookPhase::InHand) << "no second hook flew";

    // The base obstacle dies 0.7 s after its throw and its hook comes home by itself.
    ASSERT_TRUE(FramesUntil([hook] { return hook->Phase() == HookPhase::InHand; }, 120));
    EXPECT_TRUE(enemy->IsDead);
    EXPECT_TRUE(hook->IsAvailable);
}

// Counts allocations over 60 steady frames with a hook hanging on an enemy. The expected total is
// zero, so a single allocation in one of those frames fails the test.
TEST_F(PlayerRigTest, FramesWhileAHookHoldsAnEnemyAllocateNothing) {
    if (!Testing::AllocationCountingWorks()) GTEST_SKIP() << "allocations are not counted in this build";
    AddObstacle("Enemy", {0, 0.9f, 10}, nullptr, true, {0.6f, 1.8f, 0.6f});
    StartWave();
    Frames(2);
    Tap(ScreenOf({0, 0.9f, 10}));
    ASSERT_TRUE(Arrive(HookAt(0)));
    Seconds(1);  // the hand's blend, the rope's settling and the camera's turn reach their steady state
    // The counter is read after the throw, the arrival and the settling second, whose allocations
    // are therefore left out. Nothing but the measured frames may go between this reading and the
    // next.
    const long long before = Testing::AllocationCount.load();
    Frames(60);
    EXPECT_EQ(Testing::AllocationCount.load() - before, 0);
}

}  // namespace
