// RopeDrawTests.cpp -- ropes drawn as lit tubes by the GL renderer in an offscreen window.
#include <gtest/gtest.h>

#include "OffscreenWindow.h"
#include "engine/backend/sdl/GlRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/rope/Rope.h"
#include "engine/scene/World.h"

namespace Testing {
namespace {

class RopeDrawTest : public OffscreenWindowTest {
protected:
    void TearDown() override {
        // GL objects go before the context that owns them.
        _world.reset();
        _renderer.reset();
        OffscreenWindowTest::TearDown();
    }

    void Draw() {
        _world->Frame(1.0f / 60);
        ASSERT_TRUE(_renderer->ReadPixels(_rgba, _width, _height));
    }

    /// Pixels in the column `x` (from the left) that are not the black background.
    int LitInColumn(int x) const {
        int lit = 0;
        for (int row = 0; row < _height; ++row) {
            const uint8_t* p = &_rgba[(static_cast<size_t>(row) * _width + x) * 4];
            if (p[0] + p[1] + p[2] > 30) ++lit;
        }
        return lit;
    }

    std::unique_ptr<Engine::GlRenderer> _renderer;
    std::unique_ptr<Engine::World> _world;
    std::vector<uint8_t> _rgba;
    int _width = 0, _height = 0;
};

TEST_F(RopeDrawTest, TwoRopesAcrossTheViewAreTubesDrawnInOneCall) {
    OpenWindow();
    std::string error;
    _renderer = std::make_unique<Engine::GlRenderer>();
    ASSERT_TRUE(_renderer->Initialize(error)) << error;
    Engine::Camera::SetScreenSize(_window->DrawableWidth(), _window->DrawableHeight());
    _world = std::make_unique<Engine::World>();
    _world->GetSystem<Engine::RenderSystem>().SetRenderer(_renderer.get());
    Engine::Scene& scene = _world->ActiveScene();
    auto* camera = scene.CreateNode("Eye")->AddComponent<Engine::Camera>();
    camera->SetClearMode(Engine::CameraClear::SolidColor);
    camera->SetBackgroundColor(Engine::Color::Black());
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

}  // namespace
}  // namespace Testing
