// ShadowDrawTests.cpp -- blob shadows drawn by the GL renderer onto the ground in an offscreen window.
#include <gtest/gtest.h>

#include "OffscreenWindow.h"
#include "engine/backend/gl/GlRenderer.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/World.h"

namespace Testing {
namespace {

/// A camera 3 m up looking down at a grey ground plane, over black, with casters standing on it.
class ShadowDrawTest : public RenderWindowTest {
protected:
    // The eye is pitched 35 degrees down from 3 m, so the middle of the view meets the ground at
    // about z = 3 / tan 35 = 4.3. The test points at z = 6 to 12 lie beyond that.
    void Start() {
        OpenRenderer();
        Engine::Scene& scene = _world->ActiveScene();
        Engine::Node* eye = scene.CreateNode("Eye");
        eye->SetPosition({0, 3, 0});
        eye->SetEulerAngles({35, 0, 0});
        _camera = BlackCamera(eye);
        auto* ground = scene.CreateNode("Ground")->AddComponent<Engine::MeshRenderer>();
        ground->SetShape(Engine::PrimitiveShape::Plane);
        ground->SetSize({40, 1, 40});
        ground->GetMaterial().SetColor(Engine::Color::FromRgba8(140, 145, 150));
    }

    // The node stands 1 m above the feet and the rest height is 1 as well, so the shadow falls on
    // the ground at `feet`. The returned component belongs to its node.
    Engine::BlobShadow* Caster(const Engine::Vector3& feet) {
        Engine::Node* node = _world->ActiveScene().CreateNode("Caster");
        node->SetPosition(feet + Engine::Vector3{0, 1, 0});
        auto* shadow = node->AddComponent<Engine::BlobShadow>();
        shadow->SetRestHeight(1);
        shadow->SetSize({1, 1});
        shadow->SetOpacity(0.6f);
        return shadow;
    }

    /// Summed channels (0..765) of the pixel over a world point.
    int Brightness(const Engine::Vector3& world) const {
        const Engine::Vector3 screen = _camera->WorldToScreenPoint(world);
        // WorldToScreenPoint counts y from the bottom and PixelFromTop counts rows from the top,
        // so y is flipped: y = 0 becomes the last row, _height - 1.
        const int x = static_cast<int>(screen.x), row = _height - 1 - static_cast<int>(screen.y);
        const uint8_t* p = PixelFromTop(x, row);
        return p[0] + p[1] + p[2];
    }

    Engine::Camera* _camera = nullptr;
};

TEST_F(ShadowDrawTest, AShadowDarkensTheGroundUnderItsCasterSoftlyAndNowhereElse) {
    Start();
    Draw();
    const Engine::Vector3 under{0, 0, 6}, edge{0.4f, 0, 6}, beside{1.5f, 0, 6}, far{-2, 0, 9};
    // Measured before a caster exists, so later comparisons are against the ground's own shading
    // at the same pixel, which may differ from point to point.
    const int plainUnder = Brightness(under), plainBeside = Brightness(beside), plainFar = Brightness(far);
    const int callsWithout = _renderer->LastStats().DrawCalls;

    Caster(under);
    Draw();
    EXPECT_LT(Brightness(under), plainUnder * 0.6f) << "dark in the middle";
    EXPECT_LT(Brightness(edge), plainUnder);
    EXPECT_GT(Brightness(edge), Brightness(under)) << "lighter toward the rim";
    EXPECT_EQ(Brightness(beside), plainBeside) << "no shadow half a metre past its rim";
    EXPECT_EQ(Brightness(far), plainFar);
    EXPECT_EQ(_renderer->LastStats().DrawCalls, callsWithout + 1);

    // More casters share the one draw.
    Caster({-2, 0, 9});
    // This caster's own darkness is not checked; it is there so that the draw count is tested with
    // three shadows at different places.
    Caster({2, 0, 12});
    Draw();
    EXPECT_LT(Brightness(far), plainFar * 0.6f);
    EXPECT_EQ(_renderer->LastStats().DrawCalls, callsWithout + 1) << "all shadows in one draw call";
}

TEST_F(ShadowDrawTest, AMeshInFrontHidesTheShadowBehindIt) {
    Start();
    const Engine::Vector3 under{0, 0, 6};
    Caster(under);
    Engine::Node* wall = _world->ActiveScene().CreateNode("Wall");
    // The line from the eye (0, 3, 0) to the point (0, 0, 6) passes z = 4 at height 3 - 3 * 4 / 6
    // = 1, the centre of the wall, so the sampled pixel shows the wall.
    wall->SetPosition({0, 1, 4});
    auto* mesh = wall->AddComponent<Engine::MeshRenderer>();
    mesh->SetSize({3, 3, 0.2f});
    mesh->GetMaterial().SetColor(Engine::Color::FromRgba8(200, 60, 60));
    Draw();
    const int withShadow = Brightness(under);
    // Switching off the shadow alone keeps the rest of the scene the same, which lets the two
    // readings be compared exactly.
    _world->ActiveScene().Find("Caster")->GetComponent<Engine::BlobShadow>()->SetEnabled(false);
    Draw();
    EXPECT_EQ(Brightness(under), withShadow) << "the wall in front is not darkened by the shadow behind it";
}

}  // namespace
}  // namespace Testing
