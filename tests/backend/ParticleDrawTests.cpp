// ParticleDrawTests.cpp -- particle sprites drawn by the GL renderer in an offscreen window.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "OffscreenWindow.h"
#include "engine/backend/gl/GlRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/World.h"

namespace Testing {
namespace {

using nlohmann::json;

/// A camera at the origin looking along +z over black, a grey box off to the side, and two particle
/// systems 6 m ahead: "Glow" (additive) and "Smoke" (alpha blended); neither plays until told to.
class ParticleDrawTest : public RenderWindowTest {
protected:
    void Start() {
        ASSERT_NO_FATAL_FAILURE(OpenRenderer());
        std::string error;
        Engine::ComponentRegistry registry;
        Engine::RegisterRenderComponents(registry);
        Engine::Resources resources(std::filesystem::temp_directory_path());
        Engine::SceneLoader loader(registry, resources);
        const json data = json::parse(R"({ "roots": [
            { "name": "Eye", "components": [ { "type": "Camera", "clearFlags": "SolidColor", "backgroundColor": "#000000" } ] },
            { "name": "Box", "transform": { "p": [1.2, -1.5, 6] }, "components": [ { "type": "MeshRenderer", "color": "#808080" } ] },
            { "name": "Glow", "transform": { "p": [0, 0, 6] }, "components": [ { "type": "ParticleSystem", "playOnAwake": false,
              "burstCount": 300, "emissionRate": 0, "startSpeed": [0, 0.4], "startLifetime": [10, 10], "startSize": [0.3, 0.6],
              "startColor": "#FFE080", "startColorTo": "#FF6010", "shape": "sphere", "shapeRadius": 0.6, "additive": true } ] },
            { "name": "Smoke", "transform": { "p": [0, 1.5, 6] }, "components": [ { "type": "ParticleSystem", "playOnAwake": false,
              "burstCount": 200, "emissionRate": 0, "startSpeed": [0, 0.2], "startLifetime": [10, 10], "startSize": [0.4, 0.8],
              "startColor": "#4060FF80", "shape": "sphere", "shapeRadius": 0.5 } ] } ] })");
        auto scene = loader.LoadSceneFromJson(*_world, "Test", data, "inline", error);
        ASSERT_TRUE(scene) << error;
        _world->ActivateScene(std::move(scene));
    }

    Engine::ParticleSystem& System(const char* name) {
        return *_world->ActiveScene().Find(name)->GetComponent<Engine::ParticleSystem>();
    }

    /// Summed brightness (0..3 per pixel) of a square of `half` pixels around the screen point (x, y from the top).
    float Brightness(int x, int y, int half) const {
        float sum = 0;
        for (int row = y - half; row <= y + half; ++row)
            for (int column = x - half; column <= x + half; ++column) {
                const uint8_t* p = PixelFromTop(column, row);
                sum += (p[0] + p[1] + p[2]) / 255.0f;
            }
        return sum;
    }
};

TEST_F(ParticleDrawTest, ABurstInFrontOfTheCameraLightsThePixelsThereInOneDrawCall) {
    Start();
    Draw();
    const float dark = Brightness(_width / 2, _height / 2, 20);
    const int callsWithout = _renderer->LastStats().DrawCalls;
    EXPECT_EQ(_renderer->LastParticleDrawCalls(), 0);
    EXPECT_LT(dark, 1.0f) << "only the black background there";

    System("Glow").Play();
    System("Smoke").Play();
    Draw();
    Draw();
    const float lit = Brightness(_width / 2, _height / 2, 20);
    EXPECT_GT(lit, 41 * 41 * 0.5f) << "the additive burst brightens the middle of the screen";
    EXPECT_EQ(_renderer->LastParticleDrawCalls(), 1) << "an additive and an alpha system share one draw";
    EXPECT_EQ(_renderer->LastStats().DrawCalls, callsWithout + 1);
    EXPECT_EQ(_renderer->LastStats().Particles, 500u);
    EXPECT_LT(Brightness(20, 20, 10), 1.0f) << "the corners stay black";

    System("Glow").Stop(true, true);
    System("Smoke").Stop(true, true);
    Draw();
    EXPECT_LT(Brightness(_width / 2, _height / 2, 20), 1.0f);
    EXPECT_EQ(_renderer->LastParticleDrawCalls(), 0);
}

TEST_F(ParticleDrawTest, SpritesBehindAMeshAreHiddenByIt) {
    Start();
    // The box stands between the camera and a burst placed right behind it.
    _world->ActiveScene().Find("Box")->SetPosition({0, 0, 4});
    Draw();
    const float boxOnly = Brightness(_width / 2, _height / 2, 10);
    System("Glow").Play();
    Draw();
    Draw();
    EXPECT_NEAR(Brightness(_width / 2, _height / 2, 10), boxOnly, 1.0f) << "depth-tested against the box";
}

}  // namespace
}  // namespace Testing
