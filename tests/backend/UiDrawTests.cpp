// UiDrawTests.cpp -- canvases drawn over the 3D frame: shapes, fills, text, order, batching, missing font.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <algorithm>
#include <memory>

#include "OffscreenWindow.h"
#include "TestHud.h"
#include "engine/backend/sdl/GlRenderer.h"
#include "engine/backend/sdl/SdlInput.h"
#include "engine/input/PointerInput.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/HeadlessTextMeasurer.h"
#include "engine/ui/TextMeasurer.h"

namespace Testing {
namespace {

using Engine::Color;
using Engine::Vector2;
using Engine::UI::TextAnchor;

/// A box of screen pixels (origin bottom-left), inclusive.
struct PixelBox {
    int X0 = 0, Y0 = 0, X1 = -1, Y1 = -1;
    bool Empty() const { return X1 < X0; }
    int Width() const { return X1 - X0 + 1; }
    int Height() const { return Y1 - Y0 + 1; }
};

/// A world with a camera over black, drawn by the GL renderer into a 540 x 960 offscreen window; the
/// canvases scale the 1080 x 1920 reference layout by one half.
class UiDrawTest : public OffscreenWindowTest {
protected:
    void SetUp() override {
        OffscreenWindowTest::SetUp();
        OpenWindow();
        Engine::Camera::SetScreenSize(540, 960);
    }
    void TearDown() override {
        Engine::UI::TextMeasurer::SetCurrent(nullptr);
        _world.reset();
        _renderer.reset();
        OffscreenWindowTest::TearDown();
    }

    /// `fontFolders` empty: the system's fonts.
    void Start(std::vector<std::filesystem::path> fontFolders = {}) {
        _renderer = std::make_unique<Engine::GlRenderer>();
        std::string error;
        ASSERT_TRUE(_renderer->Initialize(error, fontFolders)) << error;
        Engine::UI::TextMeasurer::SetCurrent(_renderer->TextMeasurer());
        _world = std::make_unique<Engine::World>();
        _world->GetSystem<Engine::RenderSystem>().SetRenderer(_renderer.get());
        Engine::Node* eye = _world->ActiveScene().CreateNode("Eye");
        auto* camera = eye->AddComponent<Engine::Camera>();
        camera->SetClearMode(Engine::CameraClear::SolidColor);
        camera->SetBackgroundColor(Color::Black());
        _world->GetSystem<Engine::UI::EventSystem>().SetScreenSize(540, 960);
    }

    UiBuilder Ui() { return UiBuilder(*_world); }

    void Draw() {
        _world->Frame(1.0f / 60);
        ASSERT_TRUE(_renderer->ReadPixels(_rgba, _width, _height));
    }

    /// The pixel at screen position (x, y), origin bottom-left.
    Color At(int x, int y) const {
        const uint8_t* p = &_rgba[(static_cast<size_t>(_height - 1 - y) * _width + x) * 4];
        return Color::FromRgba8(p[0], p[1], p[2]);
    }
    bool Lit(int x, int y) const {
        const Color c = At(x, y);
        return c.r + c.g + c.b > 0.25f;
    }
    /// The bounding box of non-black pixels inside `area`, and their count.
    PixelBox Ink(PixelBox area, int* count = nullptr) const {
        PixelBox ink{area.X1 + 1, area.Y1 + 1, -1, -1};
        int lit = 0;
        for (int y = area.Y0; y <= area.Y1; ++y)
            for (int x = area.X0; x <= area.X1; ++x) {
                if (!Lit(x, y)) continue;
                ++lit;
                ink = {std::min(ink.X0, x), std::min(ink.Y0, y), std::max(ink.X1, x), std::max(ink.Y1, y)};
            }
        if (count) *count = lit;
        return lit ? ink : PixelBox{};
    }

    std::unique_ptr<Engine::GlRenderer> _renderer;
    std::unique_ptr<Engine::World> _world;
    std::vector<uint8_t> _rgba;
    int _width = 0, _height = 0;
};

float Distance(const Color& a, const Color& b) {
    return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

TEST_F(UiDrawTest, ImagesAreRoundedRectanglesInTheirColourWithAlphaAndGroupAlphaBlended) {
    Start();
    UiBuilder ui = Ui();
    Engine::Node& root = ui.Canvas("Canvas").GetNode();
    // 400 x 200 reference units at (540, 960): pixels 170..370 by 430..530.
    ui.Image(root, "Solid", {540, 960}, {400, 200}, Color::FromRgba8(40, 90, 200));
    ui.Image(root, "Glass", {540, 1400}, {400, 200}, Color{1, 1, 1, 0.5f});
    Engine::Node& faded = ui.Element(root, "Faded", {540, 500}, {400, 200});
    faded.AddComponent<Engine::UI::CanvasGroup>()->SetAlpha(0.5f);
    ui.Image(faded, "White", {200, 100}, {400, 200}, Color::White());
    Draw();

    EXPECT_LT(Distance(At(270, 480), Color::FromRgba8(40, 90, 200)), 1.5f / 255);
    EXPECT_LT(Distance(At(172, 480), Color::FromRgba8(40, 90, 200)), 1.5f / 255) << "straight sides reach the edge";
    EXPECT_EQ(At(170, 430), Color::Black()) << "the corner is cut round (6 px radius)";
    EXPECT_EQ(At(369, 529), Color::Black());
    EXPECT_EQ(At(270, 428), Color::Black()) << "nothing outside the rectangle";
    EXPECT_NEAR(At(270, 700).r, 0.5f, 2.0f / 255) << "half-transparent white over black";
    EXPECT_NEAR(At(270, 250).g, 0.5f, 2.0f / 255) << "a canvas group halves its children";
    EXPECT_EQ(_renderer->LastUiDrawCalls(), 1) << "all images in one draw";
}

TEST_F(UiDrawTest, FilledImagesShowOnlyTheirFilledPart) {
    Start();
    UiBuilder ui = Ui();
    // 200 x 200 reference units at (540, 960): 100 pixels wide, centred at (270, 480).
    Engine::UI::Image& image = ui.Image(ui.Canvas("Canvas").GetNode(), "Fill", {540, 960}, {200, 200}, Color::White());
    image.SetType(Engine::UI::ImageType::Filled);
    using Engine::UI::FillMethod;
    struct Case {
        const char* Name;
        FillMethod Method;
        int Origin;
        bool Clockwise;
        float Amount;
        std::vector<Vector2> Filled;  // offsets from the centre, pixels
        std::vector<Vector2> Empty;
    };
    const Case cases[] = {
        {"left quarter", FillMethod::Horizontal, 0, true, 0.25f, {{-40, 0}, {-30, 40}}, {{-20, 0}, {30, 0}}},
        {"right quarter", FillMethod::Horizontal, 1, true, 0.25f, {{40, 0}, {30, -40}}, {{20, 0}, {-30, 0}}},
        {"bottom half", FillMethod::Vertical, 0, true, 0.5f, {{0, -10}, {30, -40}}, {{0, 10}, {-30, 40}}},
        {"top half", FillMethod::Vertical, 1, true, 0.5f, {{0, 10}}, {{0, -10}}},
        {"from the top, clockwise, a quarter", FillMethod::Radial360, 2, true, 0.25f, {{20, 20}, {40, 5}, {5, 40}},
         {{-20, 20}, {20, -20}, {-20, -20}}},
        {"from the top, anticlockwise, a quarter", FillMethod::Radial360, 2, false, 0.25f, {{-20, 20}},
         {{20, 20}, {-20, -20}}},
        {"from the bottom, clockwise, a half", FillMethod::Radial360, 0, true, 0.5f, {{-20, 20}, {-20, -20}},
         {{20, 20}, {20, -20}}},
        {"from the right, clockwise, an eighth", FillMethod::Radial360, 1, true, 0.125f, {{40, -10}}, {{40, 10}, {10, -40}}},
        {"from the top, clockwise, three quarters", FillMethod::Radial360, 2, true, 0.75f, {{20, 20}, {20, -20}, {-20, -20}},
         {{-20, 20}}},
        {"radial, nothing", FillMethod::Radial360, 2, true, 0.0f, {}, {{20, 20}, {-20, -20}, {0, 0}}},
        {"radial, full", FillMethod::Radial360, 2, true, 1.0f, {{20, 20}, {-20, 20}, {-20, -20}, {20, -20}}, {}},
    };
    for (const Case& c : cases) {
        image.SetFillMethod(c.Method);
        image.SetFillOrigin(c.Origin);
        image.SetFillClockwise(c.Clockwise);
        image.SetFillAmount(c.Amount);
        Draw();
        for (const Vector2& p : c.Filled)
            EXPECT_TRUE(Lit(270 + static_cast<int>(p.x), 480 + static_cast<int>(p.y))) << c.Name << " at " << p.x << ", " << p.y;
        for (const Vector2& p : c.Empty)
            EXPECT_FALSE(Lit(270 + static_cast<int>(p.x), 480 + static_cast<int>(p.y))) << c.Name << " at " << p.x << ", " << p.y;
    }
}

TEST_F(UiDrawTest, TextInkSitsWhereItsAlignmentPutsItAndIsAsWideAsLayoutMeasured) {
    Start();
    ASSERT_TRUE(_renderer->TextMeasurer());
    EXPECT_EQ(&Engine::UI::TextMeasurer::Current(), _renderer->TextMeasurer());
    UiBuilder ui = Ui();
    // A 1000 x 300 unit box at (540, 960): pixels 20..520 by 405..555; 80 units are 40 pixels.
    Engine::UI::Text& text = ui.Text(ui.Canvas("Canvas").GetNode(), "Label", {540, 960}, {1000, 300}, "Hook 42", 80,
                                     TextAnchor::UpperLeft);
    const float measured = text.PreferredWidth() * 0.5f;
    EXPECT_NE(text.PreferredWidth(), 7 * 80 * 0.5f) << "measured with the font, not the fixed headless advance";
    const PixelBox area{0, 380, 539, 580};
    auto inkFor = [&](TextAnchor alignment) {
        text.SetAlignment(alignment);
        Draw();
        return Ink(area);
    };
    const PixelBox upperLeft = inkFor(TextAnchor::UpperLeft);
    const PixelBox middleCenter = inkFor(TextAnchor::MiddleCenter);
    const PixelBox lowerRight = inkFor(TextAnchor::LowerRight);
    ASSERT_FALSE(upperLeft.Empty());
    // The ink sits inside the measured advance by the side bearings of 'H' and '2' (a few pixels).
    EXPECT_LE(upperLeft.Width(), measured);
    EXPECT_GE(upperLeft.Width(), measured - 10);
    EXPECT_GE(upperLeft.X0, 20);
    EXPECT_LE(upperLeft.X0, 24);
    // Moving between alignments shifts the same ink by exactly the spare room.
    EXPECT_NEAR(middleCenter.X0 - upperLeft.X0, (500 - measured) / 2, 1.5f);
    EXPECT_NEAR(lowerRight.X0 - upperLeft.X0, 500 - measured, 1.5f);
    EXPECT_EQ(lowerRight.Width(), upperLeft.Width());
    // Vertically: capitals start just below the line's top; the empty descent stays under "42".
    const float line = text.PreferredHeight() * 0.5f;
    EXPECT_LT(555 - upperLeft.Y1, 0.2f * line);
    EXPECT_GT(555 - upperLeft.Y1, 0.0f);
    EXPECT_NEAR(lowerRight.Y0 - 405, 0.2f * line, 3) << "the baseline sits the font's descent above the bottom";
    EXPECT_NEAR((middleCenter.Y0 + middleCenter.Y1) / 2.0f, 480 + 0.04f * line, 3);
}

TEST_F(UiDrawTest, RichTextRunsKeepTheirColourSizeAndWeight) {
    Start();
    UiBuilder ui = Ui();
    Engine::Node& root = ui.Canvas("Canvas").GetNode();
    ui.Text(root, "Plain", {540, 1600}, {1000, 200}, "Bold", 80, TextAnchor::MiddleLeft);
    ui.Text(root, "Bold", {540, 1300}, {1000, 200}, "<b>Bold</b>", 80, TextAnchor::MiddleLeft);
    ui.Text(root, "Colour", {540, 1000}, {1000, 200}, "<color=#FF0000>Red</color> White", 80, TextAnchor::MiddleLeft);
    ui.Text(root, "Sizes", {540, 600}, {1000, 300}, "a<size=160>a</size>", 80, TextAnchor::LowerLeft);
    Draw();

    int plain = 0, bold = 0;
    const PixelBox plainInk = Ink({0, 750, 539, 849}, &plain);
    const PixelBox boldInk = Ink({0, 600, 539, 699}, &bold);
    EXPECT_GT(bold, plain * 1.2) << "bold strokes cover more";
    EXPECT_GT(boldInk.Width(), plainInk.Width()) << "and advance further";

    int red = 0, white = 0;
    for (int y = 450; y < 550; ++y)
        for (int x = 0; x < 540; ++x) {
            const Color c = At(x, y);
            if (c.r > 0.9f && c.g < 0.1f && c.b < 0.1f) ++red;
            if (c.r > 0.9f && c.g > 0.9f && c.b > 0.9f) ++white;
        }
    EXPECT_GT(red, 100);
    EXPECT_GT(white, 100);

    // Two "a"s on one baseline, the second twice the size: its ink is about twice as tall.
    const PixelBox small = Ink({0, 225, 40, 375});
    const PixelBox large = Ink({41, 225, 200, 375});
    ASSERT_FALSE(small.Empty());
    ASSERT_FALSE(large.Empty());
    EXPECT_NEAR(static_cast<float>(large.Height()) / small.Height(), 2.0f, 0.25f);
    EXPECT_NEAR(large.Y0, small.Y0, 2) << "one baseline";
}

TEST_F(UiDrawTest, CanvasesStackBySortOrderAndTheWholeUiIsOneDraw) {
    Start();
    UiBuilder ui = Ui();
    Engine::UI::Canvas& red = ui.Canvas("Red", 1);
    Engine::UI::Canvas& blue = ui.Canvas("Blue", 0);
    ui.Image(red.GetNode(), "Fill", {540, 960}, {600, 600}, Color{1, 0, 0, 1});
    ui.Image(blue.GetNode(), "Fill", {540, 960}, {600, 600}, Color{0, 0, 1, 1});
    for (int i = 0; i < 10; ++i) {
        ui.Image(blue.GetNode(), "Chip", {100.0f + 90 * i, 200}, {80, 80}, Color::White());
        ui.Text(blue.GetNode(), "Label", {100.0f + 90 * i, 300}, {80, 80}, std::to_string(i), 40, TextAnchor::MiddleCenter);
    }
    Draw();
    EXPECT_EQ(At(270, 480), (Color{1, 0, 0, 1})) << "the higher sort order on top";
    EXPECT_EQ(_renderer->LastUiDrawCalls(), 1);
    EXPECT_EQ(_renderer->LastStats().DrawCalls, 1) << "no meshes, no sky: the UI's one draw";

    red.SetSortOrder(-1);
    Draw();
    EXPECT_EQ(At(270, 480), (Color{0, 0, 1, 1}));

    blue.SetEnabled(false);
    red.GetNode().SetActive(false);
    Draw();
    EXPECT_EQ(At(270, 480), Color::Black());
    EXPECT_EQ(_renderer->LastUiDrawCalls(), 0) << "nothing to draw, no draw call";
}

TEST_F(UiDrawTest, WithoutTheFontTheUiDrawsShapesAndNoTextAndSaysSoOnce) {
    Engine::Log::Clear();
    Start({_folder});
    EXPECT_EQ(_renderer->TextMeasurer(), nullptr);
    EXPECT_NE(dynamic_cast<const Engine::UI::HeadlessTextMeasurer*>(&Engine::UI::TextMeasurer::Current()), nullptr)
        << "layout keeps the headless metrics";
    UiBuilder ui = Ui();
    Engine::Node& root = ui.Canvas("Canvas").GetNode();
    ui.Image(root, "Panel", {540, 1400}, {400, 200}, Color::White());
    ui.Text(root, "Label", {540, 960}, {1000, 300}, "No font here", 80, TextAnchor::MiddleCenter);
    Draw();
    Draw();
    EXPECT_TRUE(Lit(270, 700));
    EXPECT_TRUE(Ink({0, 380, 539, 580}).Empty());
    int warnings = 0;
    for (const std::string& line : Engine::Log::RecentDiagnostics(50))
        if (line.find("without text") != std::string::npos) ++warnings;
    EXPECT_EQ(warnings, 1);
}

TEST_F(UiDrawTest, TheWindowsPointerReachesTheUiAndClicksAButton) {
    Start();
    UiBuilder ui = Ui();
    Engine::UI::Image& image = ui.Image(ui.Canvas("Canvas").GetNode(), "Button", {540, 960}, {400, 200}, Color::White());
    int clicks = 0;
    image.GetNode().AddComponent<Engine::UI::Button>()->OnClick.AddListener([&clicks] { ++clicks; });
    Engine::SdlInput input(_world->GetSystem<Engine::PointerInput>());
    _window->PumpEvents(nullptr);

    auto push = [](Uint32 type, int x, int y) {
        SDL_Event event{};
        event.type = type;
        event.button.button = SDL_BUTTON_LEFT;
        event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.button.x = x;
        event.button.y = y;
        ASSERT_EQ(SDL_PushEvent(&event), 1);
    };
    // Window coordinates are y down: (270, 480) is the screen centre either way; (270, 100) is near
    // the top, far from the button.
    // The window posts into the world's pointer; the next frame's input phase hands it to the UI.
    push(SDL_MOUSEBUTTONDOWN, 270, 480);
    push(SDL_MOUSEBUTTONUP, 272, 478);
    _window->PumpEvents(&input);
    _world->Frame(1.0f / 60);
    EXPECT_EQ(clicks, 1);
    push(SDL_MOUSEBUTTONDOWN, 270, 100);
    _window->PumpEvents(&input);
    _world->Frame(1.0f / 60);
    EXPECT_FALSE(_world->GetSystem<Engine::UI::EventSystem>().PressStartedOnUI());
    push(SDL_MOUSEBUTTONUP, 270, 480);
    _window->PumpEvents(&input);
    _world->Frame(1.0f / 60);
    EXPECT_EQ(clicks, 1) << "a press elsewhere released on the button does not click";
    EXPECT_TRUE(_world->GetSystem<Engine::PointerInput>().Pointer().WentUp()) << "the game still sees the pointer";
}

TEST_F(UiDrawTest, TheTestHudDrawsInOneCallAndSavesAScreenshot) {
    Start();
    BuildTestHud(*_world);
    Draw();
    EXPECT_EQ(_renderer->LastUiDrawCalls(), 1);
    std::string error;
    const std::filesystem::path png = _folder / "hud.png";
    ASSERT_TRUE(_renderer->SaveScreenshot(png.string(), error)) << error;
    if (const char* keep = std::getenv("GRAPNEL_KEEP_SCREENSHOT")) std::filesystem::copy_file(png, keep, std::filesystem::copy_options::overwrite_existing);
    // The health bar is 70 % filled: green at 60 % of its width, the dark back at 90 %.
    const Color green = At(static_cast<int>((330 - 250 + 500 * 0.6f) * 0.5f), 820);
    const Color back = At(static_cast<int>((330 - 250 + 500 * 0.9f) * 0.5f), 820);
    EXPECT_GT(green.g, 0.8f);
    EXPECT_LT(back.g, 0.1f);
}

}  // namespace
}  // namespace Testing
