// RenderScaleDrawTests.cpp -- a scene drawn at a smaller scale is stretched over the whole window; the UI over it stays at full resolution.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "OffscreenWindow.h"
#include "TestHud.h"
#include "engine/backend/gl/GlRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/World.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/TextMeasurer.h"

namespace Testing {
namespace {

/// A white slab over the left half of the view, over black; a white square of UI over the black right half.
class RenderScaleDrawTest : public RenderWindowTest {
protected:
    void Start() {
        OpenRenderer();
        Engine::UI::TextMeasurer::SetCurrent(_renderer->TextMeasurer());
        Engine::Scene& scene = _world->ActiveScene();
        BlackCamera(scene.CreateNode("Eye"));
        Engine::Node* slab = scene.CreateNode("Slab");
        slab->SetPosition({-2, 0, 5});
        slab->SetEulerAngles({0, 0, 10});
        auto* mesh = slab->AddComponent<Engine::MeshRenderer>();
        mesh->SetSize({4, 40, 0.1f});
        mesh->GetMaterial().SetColor(Engine::Color::White());
        _world->GetSystem<Engine::UI::EventSystem>().SetScreenSize(540, 960);
        UiBuilder ui(*_world);
        // 200 reference units at (810, 960) of the 1080 x 1920 layout: 100 pixels centred at (405, 480).
        ui.Image(ui.Canvas("Canvas").GetNode(), "Square", {810, 960}, {200, 200}, Engine::Color::White());
    }
    void TearDown() override {
        Engine::UI::TextMeasurer::SetCurrent(nullptr);
        RenderWindowTest::TearDown();
    }

    /// The frame at `scale`, RGBA with the top row first.
    std::vector<uint8_t> DrawAt(float scale) {
        _renderer->SetRenderScale(scale);
        Draw();
        EXPECT_EQ(_width, 540);
        EXPECT_EQ(_height, 960);
        return _rgba;
    }
    /// The first column from the left whose pixel on `row` is dark: the slab's right edge.
    int SlabEdge(int row) const {
        for (int x = 0; x < _width; ++x)
            if (PixelFromTop(x, row)[0] < 128) return x;
        return _width;
    }
};

TEST_F(RenderScaleDrawTest, AScaledSceneFillsTheWindowSoftenedWhileTheUiOverItStaysSharp) {
    Start();
    const std::vector<uint8_t> full = DrawAt(1.0f);
    EXPECT_EQ(_renderer->LastRenderScale(), 1.0f);
    std::vector<int> fullEdges;
    for (int row : {5, 480, 955}) fullEdges.push_back(SlabEdge(row));
    std::set<uint8_t> fullLevels;
    for (int x = 0; x < _width / 2 + 60; ++x) fullLevels.insert(PixelFromTop(x, 300)[0]);

    const std::vector<uint8_t> half = DrawAt(0.5f);
    EXPECT_EQ(_renderer->LastRenderScale(), 0.5f);
    // Stretched over the whole window, top to bottom: the slanted edge stands where it stood, within
    // a pixel of the smaller frame (two of the window's).
    const int rows[] = {5, 480, 955};
    for (size_t i = 0; i < 3; ++i) EXPECT_NEAR(SlabEdge(rows[i]), fullEdges[i], 2) << "row " << rows[i];
    std::set<uint8_t> halfLevels;
    for (int x = 0; x < _width / 2 + 60; ++x) halfLevels.insert(PixelFromTop(x, 300)[0]);
    EXPECT_GT(halfLevels.size(), fullLevels.size()) << "the stretched edge is blended over more pixels";

    // The UI is drawn after the stretch, at the window's own resolution: its pixels do not change.
    size_t uiDifferences = 0;
    for (int row = 420; row < 540; ++row)
        for (int x = 345; x < 465; ++x) {
            const size_t at = (static_cast<size_t>(row) * 540 + static_cast<size_t>(x)) * 4;
            for (int c = 0; c < 3; ++c) uiDifferences += full[at + c] != half[at + c];
        }
    EXPECT_EQ(uiDifferences, 0u);
    EXPECT_EQ(PixelFromTop(405, 480)[0], 255) << "the square is there";

    // Back at full size the frame is the first one again.
    EXPECT_EQ(DrawAt(1.0f), full);

    // Multisampled (as on a GPU), the samples are resolved into the smaller frame before the stretch.
    _renderer->SetAntiAliasing(Engine::GlRenderer::AntiAliasing::Multisample, 4);
    DrawAt(0.5f);
    EXPECT_EQ(_renderer->LastAntiAliasing(), Engine::GlRenderer::AntiAliasing::Multisample);
    EXPECT_EQ(_renderer->LastRenderScale(), 0.5f);
    for (size_t i = 0; i < 3; ++i) EXPECT_NEAR(SlabEdge(rows[i]), fullEdges[i], 2) << "multisampled, row " << rows[i];
    EXPECT_EQ(PixelFromTop(405, 480)[0], 255);
}

}  // namespace
}  // namespace Testing
