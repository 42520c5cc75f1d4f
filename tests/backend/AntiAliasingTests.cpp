// AntiAliasingTests.cpp -- the 3D frame's anti-aliasing: multisampled where asked, plain otherwise, read back alike.
#include <gtest/gtest.h>

#include <set>

#include "OffscreenWindow.h"
#include "engine/backend/gl/GlRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/World.h"

namespace Testing {
namespace {

using AntiAliasing = Engine::GlRenderer::AntiAliasing;

/// A white box turned 30 degrees about the view axis over black: its slanted edges step on every row.
class AntiAliasingTest : public RenderWindowTest {
protected:
    void Start() {
        OpenRenderer();
        Engine::Scene& scene = _world->ActiveScene();
        BlackCamera(scene.CreateNode("Eye"));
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
        EXPECT_TRUE(_renderer->ReadPixels(_rgba, _width, _height));
        EXPECT_EQ(_width, 540);
        EXPECT_EQ(_height, 960);
        std::set<uint8_t> levels;
        for (int row = _height / 2 - 20; row < _height / 2 + 20; ++row)
            for (int x = 0; x < _width; ++x) levels.insert(PixelFromTop(x, row)[0]);
        return levels.size();
    }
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
