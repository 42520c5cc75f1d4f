// BlobShadowTests.cpp -- blob shadows authored in data: where they fall, how they fade, what reaches the renderer.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/log/Log.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/World.h"

namespace Engine {
namespace {

using nlohmann::json;

/// A camera 3 m up looking down the street at a caster standing on a kerb 0.2 m high, 8 m ahead; the
/// caster's node is its pelvis, 1 m above its feet.
class BlobShadowTest : public ::testing::Test {
protected:
    BlobShadowTest() : _resources(std::filesystem::temp_directory_path()), _loader(_registry, _resources) {
        RegisterRenderComponents(_registry);
        Log::SetEcho(false);
    }

    bool Activate(const std::string& shadowFields) {
        const json data = json::parse(R"({ "roots": [
            { "name": "Eye", "transform": { "p": [0, 3, 0], "r": [20, 0, 0] }, "components": [ { "type": "Camera" } ] },
            { "name": "Pelvis", "transform": { "p": [0, 1.2, 8] },
              "components": [ { "type": "BlobShadow", )" + shadowFields + R"( } ] } ] })");
        _error.clear();
        auto scene = _loader.LoadSceneFromJson(_world, "Test", data, "inline", _error);
        if (!scene) return false;
        _world.ActivateScene(std::move(scene));
        _world.Frame(1.0f / 60);
        return true;
    }
    Node& Caster() { return *_world.ActiveScene().Find("Pelvis"); }
    std::span<const ShadowItem> Drawn() {
        _world.Frame(1.0f / 60);
        return _world.GetSystem<RenderSystem>().LastFrame().Shadows;
    }

    ComponentRegistry _registry;
    World _world;
    Resources _resources;
    SceneLoader _loader;
    std::string _error;
};

TEST_F(BlobShadowTest, TheShadowLiesOnTheGroundTheCasterStartedOnAndFadesAndSpreadsAsItRises) {
    ASSERT_TRUE(Activate(R"("size": [0.8, 0.6], "opacity": 0.5, "restHeight": 1, "fadeHeight": 4)")) << _error;
    EXPECT_NEAR(Caster().GetComponent<BlobShadow>()->GroundHeight(), 0.2f, 1e-5f) << "the kerb it stood on";
    struct Case {
        float height;  // of the pelvis, world
        float opacity;
        float spread;
    };
    // Standing, thrown 2 m up (half the fade height), at the fade height, and sunk below the kerb.
    for (const Case& c : {Case{1.2f, 0.5f, 1}, Case{3.2f, 0.25f, 1.25f}, Case{5.2f, 0, 0}, Case{0.1f, 0, 0}}) {
        SCOPED_TRACE(c.height);
        Caster().SetPosition({0.5f, c.height, 8});
        const std::span<const ShadowItem> shadows = Drawn();
        if (c.opacity == 0) {
            EXPECT_TRUE(shadows.empty());
            continue;
        }
        ASSERT_EQ(shadows.size(), 1u);
        EXPECT_NEAR(shadows[0].Centre.x, 0.5f, 1e-5f);
        EXPECT_NEAR(shadows[0].Centre.y, 0.2f, 1e-5f);
        EXPECT_NEAR(shadows[0].Centre.z, 8, 1e-5f);
        EXPECT_NEAR(shadows[0].Opacity, c.opacity, 1e-4f);
        EXPECT_NEAR(shadows[0].HalfAxisX.Magnitude(), 0.4f * c.spread, 1e-4f);
        EXPECT_NEAR(shadows[0].HalfAxisZ.Magnitude(), 0.3f * c.spread, 1e-4f);
    }
}

TEST_F(BlobShadowTest, TheEllipseTurnsWithTheHeadingAndIsCulledOutOfView) {
    ASSERT_TRUE(Activate(R"("size": [1, 3], "restHeight": 1)")) << _error;
    // A car turned across the street: its long axis now runs along x.
    Caster().SetEulerAngles({0, 90, 0});
    std::span<const ShadowItem> shadows = Drawn();
    ASSERT_EQ(shadows.size(), 1u);
    EXPECT_NEAR(std::abs(shadows[0].HalfAxisZ.x), 1.5f, 1e-4f);
    EXPECT_NEAR(shadows[0].HalfAxisZ.z, 0, 1e-4f);
    EXPECT_NEAR(shadows[0].HalfAxisX.y, 0, 1e-6f);
    // Tipped onto its nose, the heading on the ground comes from its side instead (no degenerate ellipse).
    Caster().SetEulerAngles({90, 0, 0});
    shadows = Drawn();
    ASSERT_EQ(shadows.size(), 1u);
    EXPECT_NEAR(shadows[0].HalfAxisZ.Magnitude(), 1.5f, 1e-4f);
    EXPECT_NEAR(shadows[0].HalfAxisX.Magnitude(), 0.5f, 1e-4f);

    Caster().SetPosition({0, 1.2f, -10});
    EXPECT_TRUE(Drawn().empty()) << "behind the camera";
    Caster().SetPosition({0, 1.2f, 8});
    Caster().GetComponent<BlobShadow>()->SetEnabled(false);
    EXPECT_TRUE(Drawn().empty()) << "disabled";
}

TEST_F(BlobShadowTest, UnusableAuthoredValuesFallBackWithAnErrorNamingTheNodeAndField) {
    struct Case {
        const char* fields;
        const char* field;
    };
    for (const Case& c : {Case{R"("size": [0, 1])", "size"}, Case{R"("opacity": 3)", "opacity"},
                          Case{R"("fadeHeight": 0)", "fadeHeight"}}) {
        SCOPED_TRACE(c.fields);
        Log::Clear();
        ASSERT_TRUE(Activate(c.fields)) << _error;
        const auto errors = Log::RecentDiagnostics(10);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find("'Pelvis'"), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find(c.field), std::string::npos) << errors[0];
        const BlobShadow& shadow = *Caster().GetComponent<BlobShadow>();
        EXPECT_GT(shadow.Size().x, 0);
        EXPECT_LE(shadow.Opacity(), 1);
        EXPECT_GT(shadow.FadeHeight(), 0);
        EXPECT_EQ(Drawn().size(), 1u) << "still drawn, with the fallback";
    }
}

}  // namespace
}  // namespace Engine
