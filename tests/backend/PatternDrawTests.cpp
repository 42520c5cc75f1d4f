// PatternDrawTests.cpp -- the procedural facade windows as the GL renderer draws them.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "OffscreenWindow.h"
#include "engine/backend/gl/GlRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/World.h"

namespace Testing {
namespace {

using Engine::Vector3;

class PatternDrawTest : public OffscreenWindowTest {
protected:
    void TearDown() override {
        // GL objects go before the context that owns them.
        _world.reset();
        _renderer.reset();
        OffscreenWindowTest::TearDown();
    }

    std::unique_ptr<Engine::GlRenderer> _renderer;
    std::unique_ptr<Engine::World> _world;
};

TEST_F(PatternDrawTest, AWindowsStoreyShowsFourPanesAcrossItsFrontBetweenSillAndHead) {
    OpenWindow();
    std::string error;
    _renderer = std::make_unique<Engine::GlRenderer>();
    ASSERT_TRUE(_renderer->Initialize(error)) << error;
    Engine::Camera::SetScreenSize(_window->DrawableWidth(), _window->DrawableHeight());
    _world = std::make_unique<Engine::World>();
    _world->GetSystem<Engine::RenderSystem>().SetRenderer(_renderer.get());
    auto* camera = _world->ActiveScene().CreateNode("Eye")->AddComponent<Engine::Camera>();
    camera->SetClearMode(Engine::CameraClear::SolidColor);
    camera->SetBackgroundColor(Engine::Color::Black());

    // One storey, 4 wide and 3 tall, its front face (mesh z = -0.5) square on to the camera: a red wall
    // with blue panes.
    Engine::Node* storey = _world->ActiveScene().CreateNode("Storey");
    storey->SetPosition({0, 0, 8});
    auto* mesh = storey->AddComponent<Engine::MeshRenderer>();
    mesh->SetSize({4, 3, 0.5f});
    mesh->GetMaterial().SetColor(Engine::Color::FromRgba8(200, 40, 30));
    mesh->GetMaterial().SetTexture(Engine::Material::MainTexture, "pattern/windows");
    mesh->GetMaterial().SetColor(Engine::Material::PatternColor, Engine::Color::FromRgba8(30, 60, 210));

    _world->Frame(1.0f / 60);
    std::vector<uint8_t> rgba;
    int width = 0, height = 0;
    ASSERT_TRUE(_renderer->ReadPixels(rgba, width, height));

    struct Sample {
        const char* Where;
        float X, Y;  // on the front face, in the mesh's unit space
        bool Pane;
    };
    const Sample samples[] = {
        {"the first bay's middle", -0.375f, 0.05f, true}, {"the second bay's middle", -0.125f, 0.05f, true},
        {"the third bay's middle", 0.125f, 0.05f, true},  {"the fourth bay's middle", 0.375f, 0.05f, true},
        {"just above the sill", 0.125f, -0.17f, true},    {"just below the head", 0.125f, 0.27f, true},
        {"between two bays", 0.0f, 0.05f, false},         {"a bay's edge, outside the pane", 0.28f, 0.05f, false},
        {"below the sill", 0.125f, -0.3f, false},         {"above the head", 0.125f, 0.4f, false},
    };
    for (const Sample& sample : samples) {
        const Vector3 world = storey->Position() + Vector3{sample.X * 4, sample.Y * 3, -0.25f};
        const Vector3 screen = camera->WorldToScreenPoint(world);
        // Screen y counts from the bottom; the read-back rows from the top.
        const int x = static_cast<int>(screen.x), row = height - 1 - static_cast<int>(screen.y);
        ASSERT_TRUE(x >= 0 && x < width && row >= 0 && row < height) << sample.Where;
        const uint8_t* p = &rgba[(static_cast<size_t>(row) * width + x) * 4];
        const bool blue = p[2] > p[0];
        EXPECT_EQ(blue, sample.Pane) << sample.Where << ": pixel " << int(p[0]) << " " << int(p[1]) << " " << int(p[2]);
    }
}

}  // namespace
}  // namespace Testing
