// RopeRenderTests.cpp -- what of the enabled ropes reaches the renderer's frame.
#include <gtest/gtest.h>

#include "engine/log/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/rope/Rope.h"
#include "engine/scene/World.h"

namespace Engine {
namespace {

TEST(RopeRenderTest, EnabledRopesReachTheFrameAsSpansOfTheirOwnPoints) {
    Log::SetEcho(false);
    World world;
    Scene& scene = world.ActiveScene();
    scene.CreateNode("Eye")->AddComponent<Camera>();
    Node* hand = scene.CreateNode("Hand");
    hand->SetPosition({-1, 0, 5});
    Node* hook = scene.CreateNode("Hook");
    hook->SetPosition({1, 0, 5});
    Rope* rope = scene.CreateNode("Rope")->AddComponent<Rope>();
    rope->SetStartNode(hand);
    rope->SetEndNode(hook);
    rope->SetRadius(0.05f);
    rope->SetColor(Color::FromRgba8(200, 40, 40));
    for (int i = 0; i < 5; ++i) world.Frame(1.0f / 60);

    const RenderFrame& frame = world.GetSystem<RenderSystem>().LastFrame();
    ASSERT_EQ(frame.Ropes.size(), 1u);
    EXPECT_EQ(frame.Ropes[0].Points.data(), rope->Points().data()) << "no copy of the points";
    EXPECT_EQ(frame.Ropes[0].Points.size(), rope->Points().size());
    EXPECT_EQ(frame.Ropes[0].Radius, 0.05f);
    EXPECT_EQ(frame.Ropes[0].TubeColor, Color::FromRgba8(200, 40, 40));

    rope->SetEnabled(false);
    world.Frame(1.0f / 60);
    EXPECT_TRUE(world.GetSystem<RenderSystem>().LastFrame().Ropes.empty());
}

/// A camera at the origin and a rope from a hand node to a hook node 2 m apart, 5 m ahead, without gravity.
struct RopeScene {
    World world;
    Node* hand = nullptr;
    Node* hook = nullptr;
    Rope* rope = nullptr;

    RopeScene() {
        Log::SetEcho(false);
        Scene& scene = world.ActiveScene();
        scene.CreateNode("Eye")->AddComponent<Camera>();
        hand = scene.CreateNode("Hand");
        hand->SetPosition({-1, 0, 5});
        hook = scene.CreateNode("Hook");
        hook->SetPosition({1, 0, 5});
        rope = scene.CreateNode("Rope")->AddComponent<Rope>();
        rope->SetStartNode(hand);
        rope->SetEndNode(hook);
        rope->SetGravity(Vector3::Zero());
        rope->SetRestLength(2);
        for (int i = 0; i < 5; ++i) world.Frame(1.0f / 60);
    }
    const RopeItem& Drawn() {
        world.GetSystem<RenderSystem>().OnRender();
        return world.GetSystem<RenderSystem>().LastFrame().Ropes[0];
    }
};

TEST(RopeRenderTest, TheDrawnRopeFollowsItsEndsBetweenStepsAndSurvivesAnEndDestroyed) {
    RopeScene scene;
    EXPECT_LT(scene.Drawn().StartShift.Magnitude(), 1e-4f);
    // The hand moves after the last step (a frame without a fixed step): the drawing catches up.
    scene.hand->SetPosition({-1, 0.3f, 5});
    const RopeItem& moved = scene.Drawn();
    EXPECT_NEAR(moved.StartShift.y, 0.3f, 1e-4f);
    EXPECT_LT(moved.EndShift.Magnitude(), 1e-4f);

    // Destroyed at the end of a frame, before that frame is drawn: the rope still holds the pointer.
    scene.world.Destroy(scene.hook);
    scene.world.Frame(1.0f / 60);
    ASSERT_EQ(scene.world.GetSystem<RenderSystem>().LastFrame().Ropes.size(), 1u);
    EXPECT_EQ(scene.world.GetSystem<RenderSystem>().LastFrame().Ropes[0].EndShift, Vector3::Zero());
}

TEST(RopeRenderTest, AChainMuchLongerThanItsRestLengthIsDrawnTaut) {
    struct Case {
        float restLength;
        float tightening;
    };
    // The chain spans 2 m: at rest, a little over (slack still shown), and being reeled in to a fraction.
    for (const Case& c : {Case{2, 0}, Case{1.9f, 0}, Case{1.0f, 1}, Case{0.1f, 1}}) {
        RopeScene scene;
        scene.rope->SetRestLength(c.restLength);
        EXPECT_NEAR(scene.Drawn().Tightening, c.tightening, 0.02f) << "rest length " << c.restLength;
    }
}

}  // namespace
}  // namespace Engine
