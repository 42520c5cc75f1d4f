// AntiAliasingTests.cpp -- the 3D frame's anti-aliasing: multisampled where asked, plain otherwise, read back alike.
#include <gtest/gtest.h>

#include <set>

#include "OffscreenWindow.h"
#include "engine/backend/sdl/GlRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/World.h"

namespace Testing {
namespace {

using AntiAliasing = Engine::GlRenderer::AntiAliasing;

/// A white box turned 30 degrees about the view axis over black: its slanted edges step on every row.
class AntiAliasingTest : public OffscreenWindowTest {
protected:
    void TearDown() override {
        _world.reset();
        _renderer.reset();
        OffscreenWindowTest::TearDown();
    }

    void Start() {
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
        Engine::Node* box = scene.CreateNode("Box");
        box->SetPosition({0, 0, 5});
        box->SetEulerAngles({0, 0, 30});
        auto* mesh = box->AddComponent<Engine::MeshRenderer>();
        mesh->SetSize({2, 2, 0.1f});
        mesh->GetMaterial().SetColor(Engine::Color::White());
    }

    /// Distinct grey levels (red channel) in the middle rows, which cross the box's slanted edges.
    size_t Levels() {
        _world->Frame(1.0f / 60);
        std::vector<uint8_t> rgba;
        int width = 0, height = 0;
        EXPECT_TRUE(_renderer->ReadPixels(rgba, width, height));
        EXPECT_EQ(width, 540);
        EXPECT_EQ(height, 960);
        std::set<uint8_t> levels;
        for (int row = height / 2 - 20; row < height / 2 + 20; ++row)
            for (int x = 0; x < width; ++x) levels.insert(rgba[(static_cast<size_t>(row) * width + x) * 4]);
        return levels.size();
    }

    std::unique_ptr<Engine::GlRenderer> _renderer;
    std::unique_ptr<Engine::World> _world;
};

TEST_F(AntiAliasingTest, MultisamplingSoftensEdgesAndEveryMethodReadsBackTheWholeFrame) {
    Start();
    // This machine's GL is a software rasterizer: the game's default there is no multisampling.
    EXPECT_LE(Levels(), 3u);
    EXPECT_EQ(_renderer->LastAntiAliasing(), AntiAliasing::None);
    EXPECT_EQ(_renderer->MultisampleCount(), 0);

    _renderer->SetAntiAliasing(AntiAliasing::Multisample, 4);
    EXPECT_GE(Levels(), 4u) << "edge pixels between the box's lit face and the background";
    EXPECT_EQ(_renderer->LastAntiAliasing(), AntiAliasing::Multisample);
    EXPECT_EQ(_renderer->MultisampleCount(), 4);

    // More samples than any context offers: clamped, still drawn.
    _renderer->SetAntiAliasing(AntiAliasing::Multisample, 1000);
    EXPECT_GE(Levels(), 4u);
    EXPECT_GT(_renderer->MultisampleCount(), 1);
    EXPECT_LT(_renderer->MultisampleCount(), 1000);

    // One sample is no multisampling: the frame is drawn plainly, as where the context has none.
    _renderer->SetAntiAliasing(AntiAliasing::Multisample, 1);
    EXPECT_LE(Levels(), 3u);
    EXPECT_EQ(_renderer->LastAntiAliasing(), AntiAliasing::None);
}

}  // namespace
}  // namespace Testing
