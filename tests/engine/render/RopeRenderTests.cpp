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

}  // namespace
}  // namespace Engine
