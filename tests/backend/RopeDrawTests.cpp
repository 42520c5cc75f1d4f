// RopeDrawTests.cpp -- ropes drawn as lit tubes by the GL renderer in an offscreen window.
#include <gtest/gtest.h>

#include "OffscreenWindow.h"
#include "engine/backend/gl/GlRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/rope/Rope.h"
#include "engine/scene/World.h"

namespace Testing {
namespace {

class RopeDrawTest : public RenderWindowTest {
protected:
    /// The window, the renderer and a world with a camera at the origin looking along +z over black.
    Engine::Scene& Start() {
        OpenRenderer();
        Engine::Scene& scene = _world->ActiveScene();
        _camera = BlackCamera(scene.CreateNode("Eye"));
        _camera->SetClipPlanes(0.1f, 300);
        return scene;
    }

    /// A weightless rope pulled straight between two fixed points, 9 mm thick like the player's.
    Engine::Rope* StraightRope(Engine::Scene& scene, const Engine::Vector3& from, const Engine::Vector3& to) {
        Engine::Node* hand = scene.CreateNode("Hand");
        hand->SetPosition(from);
        Engine::Node* hook = scene.CreateNode("Hook");
        hook->SetPosition(to);
        Engine::Rope* rope = scene.CreateNode("Rope")->AddComponent<Engine::Rope>();
        rope->SetStartNode(hand);
        rope->SetEndNode(hook);
        rope->SetGravity(Engine::Vector3::Zero());
        rope->SetRestLength(Engine::Vector3::Distance(from, to));
        rope->SetRadius(0.009f);
        rope->SetColor(Engine::Color::FromRgba8(232, 207, 160));
        return rope;
    }

    /// Pixels of the rows from `top` (counted from the top) to the bottom that are not the black background.
    int LitFromRow(int top) const {
        int lit = 0;
        for (int row = top; row < _height; ++row)
            for (int x = 0; x < _width; ++x) {
                const uint8_t* p = PixelFromTop(x, row);
                if (p[0] + p[1] + p[2] > 30) ++lit;
            }
        return lit;
    }

    Engine::Camera* _camera = nullptr;

    /// Pixels in the column `x` (from the left) that are not the black background.
    int LitInColumn(int x) const {
        int lit = 0;
        for (int row = 0; row < _height; ++row) {
            const uint8_t* p = PixelFromTop(x, row);
            if (p[0] + p[1] + p[2] > 30) ++lit;
        }
        return lit;
    }
};

TEST_F(RopeDrawTest, TwoRopesAcrossTheViewAreTubesDrawnInOneCall) {
    ASSERT_NO_FATAL_FAILURE(OpenRenderer());
    Engine::Scene& scene = _world->ActiveScene();
    BlackCamera(scene.CreateNode("Eye"));
    Draw();
    const int callsWithout = _renderer->LastStats().DrawCalls;
    EXPECT_EQ(LitInColumn(_width / 2), 0);

    for (const float height : {0.6f, -0.6f}) {
        Engine::Node* hand = scene.CreateNode("Hand");
        hand->SetPosition({-3, height, 6});
        Engine::Node* hook = scene.CreateNode("Hook");
        hook->SetPosition({3, height, 6});
        Engine::Rope* rope = scene.CreateNode("Rope")->AddComponent<Engine::Rope>();
        rope->SetStartNode(hand);
        rope->SetEndNode(hook);
        rope->SetRestLength(6);
        rope->SetRadius(0.08f);
        rope->SetColor(Engine::Color::FromRgba8(230, 200, 60));
    }
    for (int i = 0; i < 3; ++i) Draw();
    const int lit = LitInColumn(_width / 2);
    // Two tubes 0.16 m thick at 6 m: a band of pixels each, crossing the middle column.
    EXPECT_GT(lit, 8);
    EXPECT_LT(lit, 80);
    EXPECT_EQ(_renderer->LastStats().DrawCalls, callsWithout + 1) << "all ropes share one draw call";
}

TEST_F(RopeDrawTest, ARopeRunningBackPastTheCameraIsCutBeforeItCoversTheBottomOfTheScreen) {
    Engine::Scene& scene = Start();
    // From a hand low in front of the eye to a point behind the camera: the part beside the camera,
    // a few centimetres from the lens, would be a slab across the lower screen.
    StraightRope(scene, {0.1f, -0.25f, 0.7f}, {0.3f, -0.3f, -2});
    for (int i = 0; i < 3; ++i) Draw();
    EXPECT_GT(LitFromRow(_height / 2), 20) << "the rope still leaves the hand";
    EXPECT_EQ(LitFromRow(_height - 60), 0) << "nothing of it in the bottom 60 rows";
}

TEST_F(RopeDrawTest, AFarRopeThinsToALineInsteadOfBreakingUp) {
    Engine::Scene& scene = Start();
    // 9 mm thick at 40 m is a fifth of a pixel; every column across it still gets the rope.
    StraightRope(scene, {-3, 0, 40}, {3, 0, 40});
    for (int i = 0; i < 3; ++i) Draw();
    const Engine::Vector3 left = _camera->WorldToScreenPoint({-2.5f, 0, 40});
    const Engine::Vector3 right = _camera->WorldToScreenPoint({2.5f, 0, 40});
    int gaps = 0;
    for (int x = static_cast<int>(left.x); x <= static_cast<int>(right.x); ++x) gaps += LitInColumn(x) == 0 ? 1 : 0;
    EXPECT_EQ(gaps, 0);
    EXPECT_LE(LitInColumn(_width / 2), 3) << "a line, not a band";
}

}  // namespace
}  // namespace Testing
