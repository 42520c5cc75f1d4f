// RenderSceneTests.cpp -- render components authored in scene data, culling, and what reaches the renderer.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/log/Log.h"
#include "engine/math/MathAssertions.h"
#include "engine/render/Camera.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SceneTheme.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/World.h"

namespace Engine {
namespace {

using MathTest::Near;
using nlohmann::json;

/// A world with the render components registered; scenes come from inline JSON.
class RenderSceneTest : public ::testing::Test {
protected:
    // The render component types are registered here, before a test can call Activate, because
    // scene JSON names a component by its "type" and the loader looks that name up in this
    // registry.
    RenderSceneTest() : _resources(std::filesystem::temp_directory_path()), _loader(_registry, _resources) {
        RegisterRenderComponents(_registry);
        Log::SetEcho(false);
    }

    /// Builds and activates a scene whose roots are `roots` (a JSON array); false with `_error` filled.
    bool Activate(const std::string& roots) {
        // The root array is wrapped in an object to form a whole scene document. json::parse
        // throws on malformed text, so a typo in a test's literal surfaces as an exception, not as
        // a false return with `_error`.
        const json data = json::parse("{ \"roots\": " + roots + " }");
        // A test may call this twice, so the message of an earlier failed load must not remain to
        // satisfy a later check.
        _error.clear();
        auto scene = _loader.LoadSceneFromJson(_world, "Test", data, "inline", _error);
        // A scene that failed to load is never activated; the caller reads the reason from
        // `_error`.
        if (!scene) return false;
        _world.ActivateScene(std::move(scene));
        return true;
    }

    // Runs one world frame and hands back what the render system gathered in it. The result is a
    // reference, so a value that must outlast the next frame is copied out first, as the headless
    // test does with FrameNumber.
    const RenderFrame& RenderOnce() {
        _world.Frame(1.0f / 60);
        return _world.GetSystem<RenderSystem>().LastFrame();
    }

    /// Names of the nodes whose meshes reached the renderer in the last frame.
    std::vector<std::string> DrawnNames() {
        std::vector<std::string> names;
        std::vector<MeshRenderer*> renderers;
        _world.ActiveScene().FindComponents(renderers, true);
        // A render item carries no node name, so it is traced back through the address of its
        // material. This works only while each MeshRenderer owns its material: with a shared one,
        // a single item would add the names of all its users.
        for (const RenderItem& item : _world.GetSystem<RenderSystem>().LastFrame().Items)
            for (MeshRenderer* renderer : renderers)
                if (&renderer->GetMaterial() == item.MaterialData) names.push_back(renderer->GetNode().Name());
        // Sorting frees the expected lists from the order in which the items were gathered, so
        // tests write the names alphabetically.
        std::sort(names.begin(), names.end());
        return names;
    }

    ComponentRegistry _registry;
    World _world;
    Resources _resources;
    // Must stay declared after `_registry` and `_resources`: it is constructed from both, and
    // members are initialised in declaration order, whatever the constructor's list says.
    SceneLoader _loader;
    // Filled by a failed load and streamed into the assertions, so that a broken scene literal
    // explains itself in the test output.
    std::string _error;
};

// One root object without the enclosing brackets: a test puts "[" before it and continues with a
// comma and its own nodes. The view runs along +z from depth 0.5 to 100, with a half angle of 30
// degrees.
constexpr const char* CameraAtOrigin =
    R"({ "name": "Eye", "components": [ { "type": "Camera", "fieldOfView": 60, "nearClipPlane": 0.5, "farClipPlane": 100 } ] })";

TEST_F(RenderSceneTest, FieldsLoadFromDataByTheirNames) {
    // A field that was skipped would keep its default, so the values are chosen to be recognisable
    // when read back through the getters below.
    ASSERT_TRUE(Activate(R"([
        { "name": "Eye", "transform": { "p": [0, 1.6, 0] },
          "components": [ { "type": "Camera", "fieldOfView": 45, "nearClipPlane": 0.2, "farClipPlane": 250,
                            "clearFlags": "SolidColor", "backgroundColor": "#102030", "isMain": true } ] },
        { "name": "Sun", "components": [ { "type": "DirectionalLight", "color": "#FF0000", "intensity": 0.5,
                                           "ambientColor": [0.1, 0.2, 0.3, 1] } ] },
        { "name": "Sky", "components": [ { "type": "SceneTheme", "skyTopColor": "#0000FF", "skyHorizonColor": "#FFFFFF",
                                           "skyBelowColor": "#808080", "fog": false, "fogColor": "#00FF00",
                                           "fogStart": 5, "fogEnd": 50 } ] },
        { "name": "Barrel", "components": [ { "type": "MeshRenderer", "shape": "cylinder", "size": [0.8, 1.2, 0.8],
                                              "color": "#F08C28", "texture": "Patterns/Stripes" } ] }
    ])")) << _error;
    const Camera* camera = _world.ActiveScene().Find("Eye")->GetComponent<Camera>();
    EXPECT_EQ(camera->FieldOfView(), 45);
    // 0.2 has no exact binary form, so this check allows a few units of rounding, while 45, 250
    // and 0.5 are exact and are compared with plain equality.
    EXPECT_FLOAT_EQ(camera->NearClipPlane(), 0.2f);
    EXPECT_EQ(camera->FarClipPlane(), 250);
    EXPECT_EQ(camera->ClearMode(), CameraClear::SolidColor);
    // The hex string is read as red, green and blue pairs: "#102030" gives 0x10, 0x20 and 0x30,
    // with no alpha written.
    EXPECT_EQ(camera->BackgroundColor(), Color::FromRgba8(0x10, 0x20, 0x30));
    EXPECT_TRUE(camera->IsMain());

    const DirectionalLight* light = _world.ActiveScene().Find("Sun")->GetComponent<DirectionalLight>();
    EXPECT_EQ(light->LightColor(), Color::Red());
    EXPECT_EQ(light->Intensity(), 0.5f);
    // The ambient colour is authored as an array of four numbers, unlike the hex strings around
    // it, so this also shows that both notations load. Index 1 of the array is green.
    EXPECT_FLOAT_EQ(light->AmbientColor().g, 0.2f);

    const SkyGradient& sky = _world.ActiveScene().Find("Sky")->GetComponent<SceneTheme>()->Sky();
    EXPECT_EQ(sky.Top, Color::Blue());
    EXPECT_FALSE(sky.Fog);
    EXPECT_EQ(sky.FogEnd, 50);

    const MeshRenderer* barrel = _world.ActiveScene().Find("Barrel")->GetComponent<MeshRenderer>();
    EXPECT_EQ(barrel->Shape(), PrimitiveShape::Cylinder);
    // A tolerance of 0 demands that the authored size comes through unchanged.
    EXPECT_TRUE(Near(barrel->Size(), {0.8f, 1.2f, 0.8f}, 0));
    EXPECT_EQ(barrel->GetMaterial().GetColor(), Color::FromRgba8(0xF0, 0x8C, 0x28));
    // The texture is kept as the name that was written in the data; the getter returns that name
    // and not a loaded image.
    EXPECT_EQ(barrel->GetMaterial().GetTexture(Material::MainTexture), "Patterns/Stripes");
}

TEST_F(RenderSceneTest, BadDataFailsTheLoadWithAPreciseMessage) {
    // An unknown enum word fails the whole load. The message must carry the path to the field,
    // here the first root, its first component, and then "shape".
    EXPECT_FALSE(Activate(R"([ { "name": "A", "components": [ { "type": "MeshRenderer", "shape": "pyramid" } ] } ])"));
    EXPECT_NE(_error.find("/roots/0/components/0/shape"), std::string::npos) << _error;
    EXPECT_NE(_error.find("capsule"), std::string::npos) << "the message lists the shapes: " << _error;
    // The field is called "fieldOfView", so "fov" is an unknown member. It has to fail the load,
    // since a silently ignored misspelling would leave the default in place unnoticed.
    EXPECT_FALSE(Activate(R"([ { "name": "A", "components": [ { "type": "Camera", "fov": 60 } ] } ])"));
    EXPECT_NE(_error.find("fov"), std::string::npos) << _error;
}

// Unlike the malformed data above, these scenes have the right fields and types but values that
// cannot be used. The load succeeds, and each component replaces the bad value and logs it.
TEST_F(RenderSceneTest, UnusableAuthoredValuesFallBackWithAnError) {
    // Cleared before loading, so the count below covers only what this scene reports.
    Log::Clear();
    ASSERT_TRUE(Activate(R"([
        { "name": "Eye", "components": [ { "type": "Camera", "fieldOfView": 200, "nearClipPlane": 5, "farClipPlane": 1 } ] },
        { "name": "Flat", "components": [ { "type": "MeshRenderer", "size": [1, 0, 1] } ] },
        { "name": "Sky", "components": [ { "type": "SceneTheme", "fogStart": 50, "fogEnd": 10 } ] }
    ])")) << _error;
    const Camera* camera = _world.ActiveScene().Find("Eye")->GetComponent<Camera>();
    EXPECT_EQ(camera->FieldOfView(), Camera::DefaultFieldOfView);
    // The authored planes are reversed, near 5 and far 1. Only their order after the repair is
    // checked, not the values chosen.
    EXPECT_LT(camera->NearClipPlane(), camera->FarClipPlane());
    // A zero extent would flatten the box, so the authored {1, 0, 1} reads back as {1, 1, 1}.
    EXPECT_TRUE(Near(_world.ActiveScene().Find("Flat")->GetComponent<MeshRenderer>()->Size(), Vector3::One(), 0));
    // Fog that starts at 50 and ends at 10 has no usable range, so it is switched off rather than
    // reordered.
    EXPECT_FALSE(_world.ActiveScene().Find("Sky")->GetComponent<SceneTheme>()->Sky().Fog);
    const auto errors = Log::RecentDiagnostics(10);
    // Ten lines were requested so that a surplus message would show up here. Four are expected:
    // the camera's field of view and its clip planes, then the flat mesh, then the fog. The
    // indexes below rely on the oldest coming first.
    ASSERT_EQ(errors.size(), 4u);
    EXPECT_NE(errors[0].find("'Eye'"), std::string::npos) << errors[0];
    EXPECT_NE(errors[2].find("'Flat'"), std::string::npos) << errors[2];
}

TEST_F(RenderSceneTest, OnlyEnabledMeshesInsideTheViewReachTheRenderer) {
    ASSERT_TRUE(Activate(std::string("[") + CameraAtOrigin + R"(,
        { "name": "Ahead", "transform": { "p": [0, 0, 10] }, "components": [ { "type": "MeshRenderer" } ] },
        { "name": "EdgeOfView", "transform": { "p": [3.3, 0, 10] }, "components": [ { "type": "MeshRenderer" } ] },
        { "name": "Behind", "transform": { "p": [0, 0, -10] }, "components": [ { "type": "MeshRenderer" } ] },
        { "name": "FarSide", "transform": { "p": [20, 0, 10] }, "components": [ { "type": "MeshRenderer" } ] },
        { "name": "BeyondFar", "transform": { "p": [0, 0, 150] }, "components": [ { "type": "MeshRenderer" } ] },
        { "name": "Big", "transform": { "p": [0, 0, -3] }, "components": [ { "type": "MeshRenderer", "size": [10, 10, 10] } ] },
        { "name": "Hidden", "active": false, "transform": { "p": [0, 1, 10] }, "components": [ { "type": "MeshRenderer" } ] }
    ])")) << _error;
    // Portrait 540 x 960: at depth 10 the view reaches 10 * tan(30) * 0.5625 = 3.25 to the side, so a
    // unit box at x = 3.3 still pokes in; "Big" straddles the camera.
    RenderOnce();
    // Big is 10 deep around z = -3, so it reaches from -8 to 2, past the near plane at 0.5.
    // FarSide starts at x = 19.5 where the view ends at 3.25, and BeyondFar lies at 150, behind
    // the far plane at 100.
    EXPECT_EQ(DrawnNames(), (std::vector<std::string>{"Ahead", "Big", "EdgeOfView"}));
    // The count covers the enabled renderers, culled or not: seven are authored, and only the one
    // on the inactive node is left out.
    EXPECT_EQ(_world.GetSystem<RenderSystem>().RendererCount(), 6u);

    _world.ActiveScene().Find("Ahead")->GetComponent<MeshRenderer>()->SetEnabled(false);
    _world.ActiveScene().Find("Hidden")->SetActive(true);
    // The three changes cover a disabled component, an activated node and a destroyed node; the
    // next frame has to pick up all of them.
    _world.Destroy(_world.ActiveScene().Find("Big"));
    RenderOnce();
    EXPECT_EQ(DrawnNames(), (std::vector<std::string>{"EdgeOfView", "Hidden"}));
    // From 6, Ahead and Big drop out and Hidden joins: 6 - 2 + 1 = 5.
    EXPECT_EQ(_world.GetSystem<RenderSystem>().RendererCount(), 5u);
}

TEST_F(RenderSceneTest, TheFrameCarriesTheCameraLightSkyAndSizedMeshes) {
    ASSERT_TRUE(Activate(R"([
        { "name": "Eye", "transform": { "p": [1, 2, 3] }, "components": [ { "type": "Camera" } ] },
        { "name": "Sun", "transform": { "r": [90, 0, 0] },
          "components": [ { "type": "DirectionalLight", "intensity": 0.7, "ambientColor": "#336699" } ] },
        { "name": "Sky", "components": [ { "type": "SceneTheme", "skyTopColor": "#0000FF" } ] },
        { "name": "Wall", "transform": { "p": [1, 2, 13], "r": [0, 90, 0] },
          "components": [ { "type": "MeshRenderer", "shape": "box", "size": [4, 2, 1] } ] },
        { "name": "Guard", "transform": { "p": [1, 2, 8] },
          "components": [ { "type": "MeshRenderer", "shape": "capsule", "size": [0.6, 1.8, 0.6] } ] }
    ])")) << _error;
    // The camera stands at {1, 2, 3} and looks along +z, so the wall is 10 units ahead and the
    // guard 5, and neither is culled.
    const RenderFrame& frame = RenderOnce();
    ASSERT_TRUE(frame.HasCamera);
    EXPECT_TRUE(Near(frame.CameraPosition, {1, 2, 3}, 1e-5f));
    EXPECT_TRUE(Near(frame.LightDirection, Vector3::Down(), 1e-5f)) << "pitched 90 degrees: the light falls straight down";
    EXPECT_FLOAT_EQ(frame.LightIntensity, 0.7f);
    EXPECT_EQ(frame.Ambient, Color::FromRgba8(0x33, 0x66, 0x99));
    EXPECT_EQ(frame.Sky.Top, Color::Blue());
    // The culling test's arithmetic rests on this same size: 540 / 960 is the aspect of 0.5625
    // used there.
    EXPECT_EQ(frame.ScreenWidth, 540);
    EXPECT_EQ(frame.ScreenHeight, 960);
    ASSERT_EQ(frame.Items.size(), 2u);

    for (const RenderItem& item : frame.Items) {
        // Primitive meshes are shared, so the address tells the wall from the guard without
        // assuming an order of the items.
        if (item.MeshData == &PrimitiveMeshes::Get(PrimitiveShape::Box)) {
            // Yawed 90 degrees, the wall's 4 unit width runs along world z: its local +x end is at z = 13 - 2.
            EXPECT_TRUE(Near(item.MeshToWorld.MultiplyPoint3x4({0.5f, 0, 0}), {1, 2, 11}, 1e-4f));
            // Height 2 puts the top one unit above the centre, at y = 3, and the yaw leaves y
            // alone.
            EXPECT_TRUE(Near(item.MeshToWorld.MultiplyPoint3x4({0, 0.5f, 0}), {1, 3, 13}, 1e-4f));
        } else {
            // The capsule mesh keeps round ends: height / diameter 3, scaled evenly to 1.8 tall.
            EXPECT_EQ(item.MeshData, &PrimitiveMeshes::Capsule(3));
            // 1.8 / 0.6 = 3 selects the mesh, which is then scaled by 0.6 on every axis. Half of
            // 1.8 is 0.9, so the top is at 2 + 0.9 = 2.9.
            EXPECT_TRUE(Near(item.MeshToWorld.MultiplyPoint3x4({0, item.MeshData->BoundsMax.y, 0}), {1, 2.9f, 8}, 1e-4f));
            // The mesh radius of 0.5 becomes 0.5 * 0.6 = 0.3, which puts the side at x = 1.3.
            EXPECT_TRUE(Near(item.MeshToWorld.MultiplyPoint3x4({0.5f, 0, 0}), {1.3f, 2, 8}, 1e-4f));
        }
    }
    const RenderStats& stats = _world.GetSystem<RenderSystem>().Renderer().LastStats();
    EXPECT_EQ(stats.Items, 2u);
    // The expected sum is taken from the meshes themselves, so a finer tessellation does not break
    // the test.
    EXPECT_EQ(stats.Triangles, PrimitiveMeshes::Get(PrimitiveShape::Box).TriangleCount() + PrimitiveMeshes::Capsule(3).TriangleCount());
}

TEST_F(RenderSceneTest, WithoutACameraOnlyTheBackgroundIsDrawn) {
    ASSERT_TRUE(Activate(R"([ { "name": "Box", "transform": { "p": [0, 0, 5] }, "components": [ { "type": "MeshRenderer" } ] } ])"))
        << _error;
    const RenderFrame& frame = RenderOnce();
    EXPECT_FALSE(frame.HasCamera);
    // The box would be in front of a camera at the origin; without any camera there is no view to
    // gather it for, so the list stays empty.
    EXPECT_TRUE(frame.Items.empty());
}

TEST(Material, NamedPropertiesReadBackAndDefaultSensibly) {
    Material material;
    EXPECT_EQ(material.GetFloat(Material::Highlight), 0);
    EXPECT_EQ(material.GetFloat(Material::Fresnel), 0);
    // Scale is the exception among the float defaults: it multiplies, so its neutral value is 1
    // and not 0. White plays the same part for the colour multiplier below.
    EXPECT_EQ(material.GetFloat(Material::Scale), 1) << "an unscaled mesh";
    EXPECT_EQ(material.GetColor(Material::ColorMultiply), Color::White());
    // Reading a name that was never set yields 0 instead of failing.
    EXPECT_EQ(material.GetFloat("_Unknown"), 0);
    EXPECT_EQ(material.GetTexture(Material::MainTexture), "");

    struct FloatCase {
        std::string_view Name;
        float Value;
    };
    const FloatCase floats[] = {{Material::Highlight, 1}, {Material::Fresnel, 1}, {Material::Scale, 0.25f}, {"_Glow", 3}};
    for (const FloatCase& c : floats) material.SetFloat(c.Name, c.Value);
    // Reading starts only after all four writes, so a write that replaced an earlier property with
    // a different value would show. "_Glow" is a name of the test's own, stored alongside the
    // predefined ones.
    for (const FloatCase& c : floats) EXPECT_EQ(material.GetFloat(c.Name), c.Value) << c.Name;
    // The dedicated getters must agree with what was stored through the property names.
    EXPECT_EQ(material.HighlightValue(), 1);
    EXPECT_EQ(material.FresnelValue(), 1);
    EXPECT_EQ(material.ScaleValue(), 0.25f);
    material.SetFloat("_Glow", 4);
    EXPECT_EQ(material.GetFloat("_Glow"), 4) << "setting again replaces";

    const Color wreck{0, 0, 20 / 255.0f, 1};
    material.SetColor(Material::ColorMultiply, wreck);
    EXPECT_EQ(material.ColorMultiplyValue(), wreck);
    material.SetColor(Material::MainColor, Color::Green());
    EXPECT_EQ(material.GetColor(), Color::Green()) << "\"_Color\" is the main colour";
    material.SetTexture(Material::MainTexture, "Gloves/Stars");
    EXPECT_EQ(material.MainTextureName(), "Gloves/Stars");
}

TEST(Material, TheMainTextureNamesAProceduralPatternDrawnInThePatternColour) {
    // Only a known word after "pattern/" selects a pattern. An unknown word, a name without that
    // prefix and an empty name all give None.
    const std::pair<const char*, MeshPattern> cases[] = {
        {"pattern/stripes", MeshPattern::Stripes}, {"pattern/dots", MeshPattern::Dots},
        {"pattern/checker", MeshPattern::Checker}, {"pattern/zigzag", MeshPattern::Zigzag},
        {"pattern/windows", MeshPattern::Windows}, {"pattern/unknown", MeshPattern::None},
        {"Gloves/Stars", MeshPattern::None},       {"", MeshPattern::None},
    };
    for (const auto& [name, pattern] : cases) {
        // Each case gets a new material, so that a None result cannot be hidden by, or owed to,
        // the case before it.
        Material material;
        material.SetTexture(Material::MainTexture, name);
        EXPECT_EQ(material.Pattern(), pattern) << name;
    }
    Material material;
    EXPECT_EQ(material.PatternColorValue(), Color::White());
    material.SetColor(Material::PatternColor, Color::Red());
    EXPECT_EQ(material.GetColor(Material::PatternColor), Color::Red());
    EXPECT_EQ(material.PatternColorValue(), Color::Red());
}

TEST_F(RenderSceneTest, AHeadlessRunGathersNothingUntilARendererIsSet) {
    ASSERT_TRUE(Activate(std::string("[") + CameraAtOrigin + R"(,
        { "name": "Box", "transform": { "p": [0, 0, 5] }, "components": [ { "type": "MeshRenderer" } ] }
    ])")) << _error;
    RenderSystem& system = _world.GetSystem<RenderSystem>();
    const int64_t gathered = RenderOnce().FrameNumber;
    // With gathering switched off and no renderer of its own set, the world still runs its frame
    // but the frame number stands still.
    system.SetGatherWithoutRenderer(false);
    EXPECT_EQ(RenderOnce().FrameNumber, gathered) << "nobody would see the frame";
    NullRenderer looking;
    system.SetRenderer(&looking);
    EXPECT_GT(RenderOnce().FrameNumber, gathered);
    // Exactly one, because only the frame after SetRenderer could reach it; the gathering switch
    // is still off at this point.
    EXPECT_EQ(looking.FramesRendered(), 1) << "a renderer of its own always gets its frames";
    EXPECT_EQ(DrawnNames(), std::vector<std::string>{"Box"});
}

TEST_F(RenderSceneTest, EveryRendererHasItsOwnMaterial) {
    // Both boxes load the same colour, so materials shared because their values are equal would be
    // caught too.
    ASSERT_TRUE(Activate(std::string("[") + CameraAtOrigin + R"(,
        { "name": "A", "transform": { "p": [0, 0, 5] }, "components": [ { "type": "MeshRenderer", "color": "#FF0000" } ] },
        { "name": "B", "transform": { "p": [0, 0, 6] }, "components": [ { "type": "MeshRenderer", "color": "#FF0000" } ] }
    ])")) << _error;
    MeshRenderer* a = _world.ActiveScene().Find("A")->GetComponent<MeshRenderer>();
    MeshRenderer* b = _world.ActiveScene().Find("B")->GetComponent<MeshRenderer>();
    a->GetMaterial().SetFloat(Material::Highlight, 1);
    EXPECT_EQ(b->GetMaterial().GetFloat(Material::Highlight), 0);
    // Distinct addresses are also what DrawnNames depends on to tell the renderers apart.
    EXPECT_NE(&a->GetMaterial(), &b->GetMaterial());
}

}  // namespace
}  // namespace Engine
