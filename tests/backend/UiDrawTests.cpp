// UiDrawTests.cpp -- canvases drawn over the 3D frame: shapes, fills, text, the skin (display face, outlines,
// shadows, borders, icons, pressed buttons, shines), order, batching, missing font.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <algorithm>
#include <memory>

#include "OffscreenWindow.h"
#include "TestHud.h"
#include "engine/backend/gl/FontLocator.h"
#include "engine/backend/gl/GlRenderer.h"
#include "engine/backend/gl/GlUiRenderer.h"
#include "engine/backend/sdl/SdlInput.h"
#include "engine/input/PointerInput.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Thumbnails.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/HeadlessTextMeasurer.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/TextMeasurer.h"

namespace Testing {
namespace {

using Engine::Color;
using Engine::Vector2;
using Engine::UI::TextAnchor;

/// A box of screen pixels (origin bottom-left), inclusive.
struct PixelBox {
    // The defaults make an empty box: X1 = -1 lies left of X0 = 0. Because the ends are inclusive,
    // a single pixel has X0 == X1 and a width of 1.
    int X0 = 0, Y0 = 0, X1 = -1, Y1 = -1;
    bool Empty() const { return X1 < X0; }
    int Width() const { return X1 - X0 + 1; }
    int Height() const { return Y1 - Y0 + 1; }
};

/// A world with a camera over black, drawn by the GL renderer into a 540 x 960 offscreen window; the
/// canvases scale the 1080 x 1920 reference layout by one half.
class UiDrawTest : public OffscreenWindowTest {
protected:
    // The camera's screen size is static and is set before Start creates a camera. A width of 540
    // against the 1080 reference units gives the factor of one half used in the pixel sums below.
    void SetUp() override {
        OffscreenWindowTest::SetUp();
        OpenWindow();
        Engine::Camera::SetScreenSize(540, 960);
    }
    // The order matters. The current measurer is a global pointer into the renderer, so it is
    // cleared first. The world's RenderSystem holds a raw pointer to the renderer, so the world
    // goes next, then the renderer, and the window it draws in last.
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
        // On failure this returns from Start, not from the test, so _world would still be null in
        // the lines that follow the call.
        ASSERT_TRUE(_renderer->Initialize(error, fontFolders)) << error;
        // The measurer is null when no font was found; layout then falls back to the headless
        // metrics, as the test without a font checks.
        Engine::UI::TextMeasurer::SetCurrent(_renderer->TextMeasurer());
        _world = std::make_unique<Engine::World>();
        _world->GetSystem<Engine::RenderSystem>().SetRenderer(_renderer.get());
        BlackCamera(_world->ActiveScene().CreateNode("Eye"));
        _world->GetSystem<Engine::UI::EventSystem>().SetScreenSize(540, 960);
    }

    // The builder holds just a reference to the world, so returning it by value is cheap. Start
    // must have run, since _world is null until then.
    UiBuilder Ui() { return UiBuilder(*_world); }

    /// Only DejaVu's folder: the fallback pair (a regular and a bold cut), whatever else is installed.
    static std::vector<std::filesystem::path> DejaVuOnly() {
        const auto found = Engine::FontLocator::Find(Engine::FontLocator::RegularFile, Engine::FontLocator::DefaultFolders());
        return {found.parent_path()};
    }

    // Runs one world frame, which lays out and renders through the RenderSystem, then copies the
    // result into _rgba. At, Lit and Ink read that copy, so a change to the scene stays invisible
    // to them until the next Draw.
    void Draw() {
        _world->Frame(1.0f / 60);
        ASSERT_TRUE(_renderer->ReadPixels(_rgba, _width, _height));
    }

    /// The pixel at screen position (x, y), origin bottom-left.
    Color At(int x, int y) const {
        // _rgba has its top row first, so y is flipped: y = 0 reads row 959 of 960. Alpha is
        // dropped, and the returned colour has the default one.
        const uint8_t* p = &_rgba[(static_cast<size_t>(_height - 1 - y) * _width + x) * 4];
        return Color::FromRgba8(p[0], p[1], p[2]);
    }
    bool Lit(int x, int y) const {
        const Color c = At(x, y);
        // The three channels are summed, so the limit is low but not zero: a grey of 21/255 sums
        // to 0.247 and counts as black, 22/255 sums to 0.259 and counts as lit. The faintest edge
        // pixels are left out this way.
        return c.r + c.g + c.b > 0.25f;
    }
    /// The bounding box of non-black pixels inside `area`, and their count.
    PixelBox Ink(PixelBox area, int* count = nullptr) const {
        // Starts inside out, with the minima past the far side and the maxima at -1, so the first
        // lit pixel sets all four ends.
        PixelBox ink{area.X1 + 1, area.Y1 + 1, -1, -1};
        int lit = 0;
        for (int y = area.Y0; y <= area.Y1; ++y)
            for (int x = area.X0; x <= area.X1; ++x) {
                if (!Lit(x, y)) continue;
                ++lit;
                ink = {std::min(ink.X0, x), std::min(ink.Y0, y), std::max(ink.X1, x), std::max(ink.Y1, y)};
            }
        if (count) *count = lit;
        // Without a lit pixel the inside-out start values must not leak out, so the default empty
        // box is returned instead.
        return lit ? ink : PixelBox{};
    }

    // Declared before the world, so that the world, which points to the renderer, is also
    // destroyed first if the fixture goes away without TearDown.
    std::unique_ptr<Engine::GlRenderer> _renderer;
    std::unique_ptr<Engine::World> _world;
    std::vector<uint8_t> _rgba;
    int _width = 0, _height = 0;
};

// The largest difference in a single colour channel, with alpha ignored. A limit of 1.5f / 255
// therefore accepts a rounding error of one 8-bit step and refuses two.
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
    // Children are placed from their parent's bottom-left corner, so the centre (200, 100) with
    // size 400 x 200 covers this group exactly. The group itself is centred at pixel (270, 250).
    Engine::Node& faded = ui.Element(root, "Faded", {540, 500}, {400, 200});
    faded.AddComponent<Engine::UI::CanvasGroup>()->SetAlpha(0.5f);
    ui.Image(faded, "White", {200, 100}, {400, 200}, Color::White());
    Draw();

    EXPECT_LT(Distance(At(270, 480), Color::FromRgba8(40, 90, 200)), 1.5f / 255);
    EXPECT_LT(Distance(At(172, 480), Color::FromRgba8(40, 90, 200)), 1.5f / 255) << "straight sides reach the edge";
    // Pixel (170, 430) is the bottom-left one of the rectangle. It lies inside the bounds but
    // outside the corner's arc, so it stays black, while (172, 480) above is on a straight side
    // and has the full colour.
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
    // One way of filling, with points that must be lit and points that must stay black. Empty
    // lists are allowed and simply check nothing.
    struct Case {
        const char* Name;
        FillMethod Method;
        int Origin;
        bool Clockwise;
        float Amount;
        std::vector<Vector2> Filled;  // offsets from the centre, pixels
        std::vector<Vector2> Empty;
    };
    // Origin 0 means left or bottom and 1 means right or top for straight fills; for radial fills
    // 0 is the bottom, 1 the right and 2 the top. A left quarter of the 100 pixels spans offsets
    // -50 to -25, so -30 is lit and -20 is not. An eighth clockwise from the right covers 45
    // degrees downwards: (40, -10) is 14 degrees down and lit, (10, -40) is 76 degrees down and
    // not.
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
        // The same image serves for every case, so all four fill settings are written each time;
        // one left out would carry over from the case before.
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

// The ink positions below are DejaVu Sans's metrics.
TEST_F(UiDrawTest, TextInkSitsWhereItsAlignmentPutsItAndIsAsWideAsLayoutMeasured) {
    Start(DejaVuOnly());
    ASSERT_TRUE(_renderer->TextMeasurer());
    EXPECT_EQ(&Engine::UI::TextMeasurer::Current(), _renderer->TextMeasurer());
    UiBuilder ui = Ui();
    // A 1000 x 300 unit box at (540, 960): pixels 20..520 by 405..555; 80 units are 40 pixels.
    Engine::UI::Text& text = ui.Text(ui.Canvas("Canvas").GetNode(), "Label", {540, 960}, {1000, 300}, "Hook 42", 80,
                                     TextAnchor::UpperLeft);
    // Layout measures in reference units; half of that is the width in window pixels.
    const float measured = text.PreferredWidth() * 0.5f;
    EXPECT_NE(text.PreferredWidth(), 7 * 80 * 0.5f) << "measured with the font, not the fixed headless advance";
    // Reaches 25 pixels above and below the text's box, so ink that strays out of it is still seen
    // and spoils the positions checked below.
    const PixelBox area{0, 380, 539, 580};
    // Realigns the one label and draws again, so the boxes compared below come from the same
    // glyphs and differ in placement alone.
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
    // The box is 500 pixels wide, so right alignment moves the ink by the whole spare room, 500 -
    // measured, and centring by half of it.
    EXPECT_NEAR(lowerRight.X0 - upperLeft.X0, 500 - measured, 1.5f);
    EXPECT_EQ(lowerRight.Width(), upperLeft.Width());
    // Vertically: capitals start just below the line's top; the empty descent stays under "42".
    const float line = text.PreferredHeight() * 0.5f;
    EXPECT_LT(555 - upperLeft.Y1, 0.2f * line);
    EXPECT_GT(555 - upperLeft.Y1, 0.0f);
    EXPECT_NEAR(lowerRight.Y0 - 405, 0.2f * line, 3) << "the baseline sits the font's descent above the bottom";
    // These characters do not reach into the descent, which stays empty below them. When the whole
    // line is centred, its ink therefore sits a little above the box's middle at 480.
    EXPECT_NEAR((middleCenter.Y0 + middleCenter.Y1) / 2.0f, 480 + 0.04f * line, 3);
}

TEST_F(UiDrawTest, GlyphsBakedBeforeTheAtlasGrowsDrawTheSameAfterIt) {
    Start();
    UiBuilder ui = Ui();
    Engine::Node& root = ui.Canvas("Canvas").GetNode();
    ui.Text(root, "Small", {540, 1500}, {1000, 200}, "Hook 42", 60, TextAnchor::MiddleCenter);
    Draw();
    const int before = _renderer->UiAtlasHeight();
    const PixelBox area{0, 700, 539, 800};
    int inkBefore = 0;
    const PixelBox boxBefore = Ink(area, &inkBefore);
    ASSERT_GT(inkBefore, 0);
    // Keeps the whole frame, not just the ink's box and count: those could stay equal while glyphs
    // were swapped or slightly blurred.
    const std::vector<uint8_t> frameBefore = _rgba;

    // Every printable character at the largest size: more than the texture held, so it grows.
    std::string everything;
    // Characters 33 to 126, which is 94 glyphs; at size 220 they are baked at 110 pixels.
    for (char c = 33; c < 127; ++c) everything += c;
    // The box is 20000 units wide to leave room for the text on one line. It runs from 540 - 10000
    // = -9460 to 10540, far past both sides of the canvas.
    Engine::UI::Text& big = ui.Text(root, "Big", {540, 400}, {20000, 300}, everything, 220, TextAnchor::MiddleLeft);
    Draw();
    EXPECT_GT(_renderer->UiAtlasHeight(), before);
    // With the big label hidden, the frame again holds the small text alone and can be compared
    // with the one from before the atlas grew.
    big.GetNode().SetActive(false);
    Draw();
    int inkAfter = 0;
    const PixelBox boxAfter = Ink(area, &inkAfter);
    EXPECT_EQ(inkAfter, inkBefore);
    EXPECT_EQ(boxAfter.X0, boxBefore.X0);
    EXPECT_EQ(boxAfter.X1, boxBefore.X1);
    EXPECT_EQ(_rgba, frameBefore) << "the small text's glyphs moved into the taller texture unchanged";
}

// Bold needs a family with a bold cut: DejaVu's.
TEST_F(UiDrawTest, RichTextRunsKeepTheirColourSizeAndWeight) {
    Start(DejaVuOnly());
    UiBuilder ui = Ui();
    Engine::Node& root = ui.Canvas("Canvas").GetNode();
    ui.Text(root, "Plain", {540, 1600}, {1000, 200}, "Bold", 80, TextAnchor::MiddleLeft);
    ui.Text(root, "Bold", {540, 1300}, {1000, 200}, "<b>Bold</b>", 80, TextAnchor::MiddleLeft);
    ui.Text(root, "Colour", {540, 1000}, {1000, 200}, "<color=#FF0000>Red</color> White", 80, TextAnchor::MiddleLeft);
    ui.Text(root, "Sizes", {540, 600}, {1000, 300}, "a<size=160>a</size>", 80, TextAnchor::LowerLeft);
    Draw();

    int plain = 0, bold = 0;
    // The labels are centred at y = 1600 and 1300 units with a height of 200, so their boxes cover
    // pixel rows 750 to 849 and 600 to 699, and the two counts cannot mix.
    const PixelBox plainInk = Ink({0, 750, 539, 849}, &plain);
    const PixelBox boldInk = Ink({0, 600, 539, 699}, &bold);
    EXPECT_GT(bold, plain * 1.2) << "bold strokes cover more";
    EXPECT_GT(boldInk.Width(), plainInk.Width()) << "and advance further";

    int red = 0, white = 0;
    for (int y = 450; y < 550; ++y)
        for (int x = 0; x < 540; ++x) {
            const Color c = At(x, y);
            // Both limits accept nearly pure colours alone, so blended pixels at the glyph edges
            // count as neither red nor white.
            if (c.r > 0.9f && c.g < 0.1f && c.b < 0.1f) ++red;
            if (c.r > 0.9f && c.g > 0.9f && c.b > 0.9f) ++white;
        }
    EXPECT_GT(red, 100);
    EXPECT_GT(white, 100);

    // Two "a"s on one baseline, the second twice the size: its ink is about twice as tall.
    const PixelBox small = Ink({0, 225, 40, 375});
    // The split between columns 40 and 41 separates the two letters. The area above has to end
    // before the larger letter begins, or its height would be measured as the small one's.
    const PixelBox large = Ink({41, 225, 200, 375});
    ASSERT_FALSE(small.Empty());
    ASSERT_FALSE(large.Empty());
    EXPECT_NEAR(static_cast<float>(large.Height()) / small.Height(), 2.0f, 0.25f);
    EXPECT_NEAR(large.Y0, small.Y0, 2) << "one baseline";
}

TEST_F(UiDrawTest, TheRoundedDisplayFaceIsPreferredAndDejaVuStandsInWithoutIt) {
    using Engine::FontLocator;
    const auto system = FontLocator::DefaultFolders();
    const std::filesystem::path display = FontLocator::Find(FontLocator::DisplayFile, system);
    const std::filesystem::path regular = FontLocator::Find(FontLocator::RegularFile, system);
    const std::filesystem::path bold = FontLocator::Find(FontLocator::BoldFile, system);
    ASSERT_FALSE(regular.empty());
    // Two font folders of our own: both faces, and DejaVu alone.
    const std::filesystem::path both = _folder / "both", fallback = _folder / "fallback";
    // Links to the installed fonts, rather than copies, make folders whose contents are known.
    // FontLocator goes by file name, so the links keep the original names.
    for (const auto& folder : {both, fallback}) {
        std::filesystem::create_directories(folder);
        std::filesystem::create_symlink(regular, folder / regular.filename());
        if (!bold.empty()) std::filesystem::create_symlink(bold, folder / bold.filename());
    }
    // The display face goes into one folder only; its absence from the other is what forces the
    // fallback.
    if (!display.empty()) std::filesystem::create_symlink(display, both / display.filename());
    std::string error;

    // The UI renderer is created directly, without Start, and uses the window that SetUp opened.
    // The fallback is checked first so that it is still covered when the display face is missing
    // and the test skips.
    Engine::GlUiRenderer withoutDisplay;
    const std::vector<std::filesystem::path> fallbackOnly = {fallback};
    ASSERT_TRUE(withoutDisplay.Initialize(fallbackOnly, error)) << error;
    EXPECT_EQ(std::filesystem::path(withoutDisplay.FontPath()).filename(), FontLocator::RegularFile);
    ASSERT_TRUE(withoutDisplay.Measurer());

    if (display.empty()) GTEST_SKIP() << FontLocator::DisplayFile << " is not installed; DejaVu stood in";
    Engine::GlUiRenderer withDisplay;
    const std::vector<std::filesystem::path> bothFaces = {both};
    ASSERT_TRUE(withDisplay.Initialize(bothFaces, error)) << error;
    EXPECT_EQ(std::filesystem::path(withDisplay.FontPath()).filename(), FontLocator::DisplayFile);
    const Engine::UI::TextMeasurer& metrics = *withDisplay.Measurer();
    EXPECT_EQ(metrics.Width("LEVEL 7", 80, true), metrics.Width("LEVEL 7", 80, false)) << "one weight, bold runs included";
    // Different widths for the same string show that the two renderers really measure with
    // different faces, not just that they report different paths.
    EXPECT_NE(metrics.Width("LEVEL 7", 80, false), withoutDisplay.Measurer()->Width("LEVEL 7", 80, false));
}

TEST_F(UiDrawTest, OutlinesAndShadowsSurroundTheGlyphsFadeWithTheTextAndLeaveTheMeasureAlone) {
    Start();
    UiBuilder ui = Ui();
    // 1000 x 300 units at (540, 960): pixels 20..520 by 405..555; the text is 60 pixels tall.
    Engine::UI::Text& text =
        ui.Text(ui.Canvas("Canvas").GetNode(), "Label", {540, 960}, {1000, 300}, "HOOK 7", 120, TextAnchor::MiddleCenter);
    // Taken before the outline and shadow are set: layout must not move when a label gets either,
    // so the size afterwards has to be identical.
    const Vector2 measured = text.PreferredSize();
    text.SetOutline(Color{1, 0, 0, 1}, 8);                // 4 pixels of red
    text.SetShadow(Color{0, 0, 1, 1}, {0, -20});           // blue, 10 pixels down
    EXPECT_EQ(text.PreferredSize(), measured);
    Draw();

    const PixelBox area{0, 380, 539, 580};
    // Like Ink, but for pixels that satisfy a given colour test. If none does, the start values
    // remain with X1 = -1, which Empty() recognises, so no separate count is needed.
    auto inkOf = [&](auto isColour) {
        PixelBox ink{area.X1 + 1, area.Y1 + 1, -1, -1};
        for (int y = area.Y0; y <= area.Y1; ++y)
            for (int x = area.X0; x <= area.X1; ++x)
                if (isColour(At(x, y))) ink = {std::min(ink.X0, x), std::min(ink.Y0, y), std::max(ink.X1, x), std::max(ink.Y1, y)};
        return ink;
    };
    // The limits are strict, so pixels where two colours blend fall into none of the three boxes.
    // That shifts the measured edges slightly, which is why the distances below allow 1.5 pixels.
    const PixelBox white = inkOf([](Color c) { return c.r > 0.9f && c.g > 0.9f && c.b > 0.9f; });
    const PixelBox red = inkOf([](Color c) { return c.r > 0.9f && c.g < 0.1f && c.b < 0.1f; });
    const PixelBox blue = inkOf([](Color c) { return c.b > 0.9f && c.r < 0.1f && c.g < 0.1f; });
    ASSERT_FALSE(white.Empty());
    ASSERT_FALSE(red.Empty());
    ASSERT_FALSE(blue.Empty());
    EXPECT_NEAR(white.X0 - red.X0, 4, 1.5f) << "the outline rings the glyphs";
    EXPECT_NEAR(red.X1 - white.X1, 4, 1.5f);
    EXPECT_NEAR(red.Y1 - white.Y1, 4, 1.5f);
    // The shadow is cast by the outlined text, so its lower end is compared with the red box, not
    // the white one: 20 units down is 10 pixels.
    EXPECT_NEAR(red.Y0 - blue.Y0, 10, 1.5f) << "the shadow is the outlined text, lower";
    EXPECT_LE(blue.Y1, red.Y1) << "and drawn under it";

    text.SetAlpha(0);
    Draw();
    EXPECT_TRUE(Ink(area).Empty()) << "a faded label takes its outline and shadow with it";
}

TEST_F(UiDrawTest, ImagesCastSoftShadowsAndCarryBordersAndShade) {
    Start();
    UiBuilder ui = Ui();
    Engine::Node& root = ui.Canvas("Canvas").GetNode();
    // Each image is 400 x 200 units: 200 x 100 pixels, x 170..370.
    auto& shaded = ui.Image(root, "Shaded", {540, 1400}, {400, 200}, Color{0.5f, 0.5f, 0.5f, 1});  // y 650..750
    shaded.SetShade(1);
    auto& hollow = ui.Image(root, "Hollow", {540, 960}, {400, 200}, Color::Clear());  // y 430..530
    hollow.SetBorder(Color::White(), 10);
    auto& casting = ui.Image(root, "Casting", {540, 400}, {400, 200}, Color{0, 0, 1, 1});  // y 150..250
    // The image covers y 150 to 250. An offset of -60 units moves its shadow 30 pixels down, to
    // 120 to 220, and a blur of 40 units is 20 pixels wide.
    casting.SetShadow(Color{1, 0, 0, 1}, {0, -60}, 40);
    Draw();

    EXPECT_GT(At(270, 745).r, At(270, 700).r + 0.08f) << "lighter at the top";
    EXPECT_LT(At(270, 655).r, At(270, 700).r - 0.08f) << "darker at the bottom";
    EXPECT_NEAR(At(270, 700).r, 0.5f, 0.03f);

    // The border of 10 units is 5 pixels wide and lies inside the image's edge at x = 170, so x =
    // 173 is well within it.
    EXPECT_EQ(At(173, 480), Color::White()) << "the border just inside the edge";
    EXPECT_EQ(At(270, 480), Color::Black()) << "over a clear fill the border is a hollow outline";
    EXPECT_EQ(At(270, 428), Color::Black()) << "nothing outside the edge";

    EXPECT_EQ(At(270, 200), (Color{0, 0, 1, 1})) << "the image covers its own shadow";
    // The shadow's body is at y 120..220, blurred over 20 pixels around its edge.
    EXPECT_GT(At(270, 135).r, 0.95f);
    // The blur is centred on the edge at y = 120 and reaches 10 pixels each way, from 110 to 130.
    // So 135 is solid, 120 is about half, 114 is faint and 105 is black.
    const float edge = At(270, 120).r, fading = At(270, 114).r;
    EXPECT_NEAR(edge, 0.5f, 0.1f) << "half-way at the shadow's edge";
    EXPECT_LT(fading, edge - 0.15f);
    EXPECT_GT(fading, 0.05f) << "soft, not cut";
    EXPECT_EQ(At(270, 105), Color::Black());
    EXPECT_EQ(_renderer->LastUiDrawCalls(), 1);
}

TEST_F(UiDrawTest, IconsAreDrawnFromTheirShapesWithAnOutlineInOneDraw) {
    Start();
    UiBuilder ui = Ui();
    // 200 x 200 units at (540, 960): 100 pixels, centred at (270, 480); an icon unit is 50 pixels.
    Engine::UI::Image& image = ui.Image(ui.Canvas("Canvas").GetNode(), "Icon", {540, 960}, {200, 200}, Color::White());
    using Engine::UI::Icon;
    struct Case {
        Icon Shape;
        std::vector<Vector2> Filled;  // offsets from the centre, pixels
        std::vector<Vector2> Empty;
    };
    // The points are chosen to pin down the features of a shape as well as which way up it is. For
    // the gear, (0, 0) is the hole, (38, 0) a tooth and (36, 15) a gap between teeth; for the
    // magnet, (0, 33) is the bend at the top and (0, -20) the opening between its legs.
    const Case cases[] = {
        {Icon::Coin, {{0, 0}, {40, 0}, {0, -40}}, {{40, 40}, {-40, -40}}},
        {Icon::Gear, {{22, 0}, {0, -22}, {38, 0}, {0, 38}}, {{0, 0}, {36, 15}, {48, 48}}},
        {Icon::Shirt, {{0, -20}, {-36, 18}, {36, 18}}, {{0, 42}, {-40, -30}, {40, -30}}},
        {Icon::Magnet, {{-27, -20}, {27, -20}, {0, 33}}, {{0, -20}, {0, 5}}},
        {Icon::Play, {{0, 0}, {-15, 22}, {-15, -22}}, {{30, 30}, {-35, 0}, {30, -30}}},
        {Icon::Star, {{0, 0}, {0, 40}, {38, 12}}, {{0, -40}, {40, -40}}},
    };
    for (const Case& c : cases) {
        image.SetIcon(c.Shape);
        Draw();
        // The enum value is the index into the name list, so the list must keep the order of the
        // enum for the messages to name the right icon.
        const char* name = Engine::UI::IconNameList[static_cast<int>(c.Shape)];
        for (const Vector2& p : c.Filled)
            EXPECT_TRUE(Lit(270 + static_cast<int>(p.x), 480 + static_cast<int>(p.y))) << name << " at " << p.x << ", " << p.y;
        for (const Vector2& p : c.Empty)
            EXPECT_FALSE(Lit(270 + static_cast<int>(p.x), 480 + static_cast<int>(p.y))) << name << " at " << p.x << ", " << p.y;
        EXPECT_EQ(_renderer->LastUiDrawCalls(), 1) << name;
    }

    // A coin (radius 46 pixels) in yellow with 8 units (4 pixels) of red around it.
    image.SetIcon(Icon::Coin);
    image.SetColor(Color{1, 1, 0, 1});
    // On an icon the border lies outside the shape, not inside as on a rectangle: it covers 46 to
    // 50 pixels from the centre. So 40 is still yellow, 48 is red and 53 is past it.
    image.SetBorder(Color{1, 0, 0, 1}, 8);
    Draw();
    EXPECT_LT(Distance(At(270 + 40, 480), Color{1, 1, 0, 1}), 0.02f);
    EXPECT_LT(Distance(At(270 + 48, 480), Color{1, 0, 0, 1}), 0.02f) << "the outline just outside the coin";
    EXPECT_EQ(At(270 + 53, 480), Color::Black());
}

TEST_F(UiDrawTest, APressedButtonSinksOntoItsShadowAndDarkensUntilReleased) {
    Start();
    UiBuilder ui = Ui();
    // 400 x 200 units at (540, 960): y 430..530; the label is a white bar at its centre.
    auto& body = ui.Image(ui.Canvas("Canvas").GetNode(), "Button", {540, 960}, {400, 200}, Color{0, 0, 1, 1});
    // With a blur of 0 the shadow has a hard edge that can be located to the pixel: 30 units are
    // 15 pixels, so it starts at 430 - 15 = 415.
    body.SetShadow(Color{0, 1, 0, 1}, {0, -30}, 0);
    auto* button = body.GetNode().AddComponent<Engine::UI::Button>();
    ui.Image(body.GetNode(), "Label", {200, 100}, {200, 40}, Color::White());  // y 470..490
    // Walks up the column x = 270 and returns the first row that matches, or -1 if none does. Here
    // the column meets shadow, body and label in that order.
    auto lowest = [&](auto isColour) {
        for (int y = 380; y < 560; ++y)
            if (isColour(At(270, y))) return y;
        return -1;
    };
    // Blue is accepted from 0.5 upwards so that the body is still found when the press darkens it.
    // The low limit on green keeps the white label from matching.
    auto blue = [](Color c) { return c.b > 0.5f && c.g < 0.1f; };
    auto green = [](Color c) { return c.g > 0.9f && c.b < 0.1f; };
    auto white = [](Color c) { return c.r > 0.9f && c.g > 0.9f; };
    Draw();
    const int bodyUp = lowest(blue), labelUp = lowest(white), shadowUp = lowest(green);
    EXPECT_EQ(bodyUp, 430);
    EXPECT_EQ(shadowUp, 415);

    Engine::UI::PointerEventData press;
    // Calls the handler directly, without the pointer and the event system, so the test covers the
    // button's look alone.
    button->OnPointerDown(press);
    ASSERT_TRUE(button->IsPressed());
    Draw();
    EXPECT_EQ(lowest(blue), bodyUp - 4) << "8 units down";
    EXPECT_EQ(lowest(white), labelUp - 4) << "what is on the button goes with it";
    EXPECT_EQ(lowest(green), shadowUp) << "the shadow stays put";
    // Row 500 is above the label, which spans 470 to 490 at rest and 466 to 486 when pressed, so
    // this reads the body itself.
    EXPECT_NEAR(At(270, 500).b, 0.85f, 0.01f) << "darker while held";
    EXPECT_EQ(At(270, 480), Color::White()) << "its label keeps its colour";

    button->OnPointerUp(press);
    Draw();
    EXPECT_EQ(lowest(blue), bodyUp);
    EXPECT_EQ(At(270, 500), (Color{0, 0, 1, 1}));
}

TEST_F(UiDrawTest, AShineShowsOnlyOverItsParentAsASlantedBand) {
    Start();
    UiBuilder ui = Ui();
    // The button: 400 x 200 units at (540, 960), pixels 170..370 by 430..530, dark grey.
    auto& body = ui.Image(ui.Canvas("Canvas").GetNode(), "Button", {540, 960}, {400, 200}, Color{0.2f, 0.2f, 0.2f, 1});
    Engine::UI::Image& shine = ui.Image(body.GetNode(), "Shine", {200, 100}, {80, 200}, Color::White());
    shine.SetShine(true);
    // Finds the brightest column of a row and how bright it is. The strict comparison keeps the
    // leftmost of equal columns, and a black row gives -1 and 0. The scan starts and ends 70
    // pixels outside the button.
    auto brightestAt = [&](int y) {
        int best = -1;
        float most = 0;
        for (int x = 100; x < 440; ++x)
            if (At(x, y).r > most) most = At(x, y).r, best = x;
        return std::pair{best, most};
    };
    Draw();
    // The band's middle runs through the button's centre with a slant of 0.35: 28 pixels across 80.
    const auto [bottomX, bottomLight] = brightestAt(440);
    const auto [topX, topLight] = brightestAt(520);
    EXPECT_GT(bottomLight, 0.8f);
    EXPECT_NEAR(topX - bottomX, 28, 3);
    EXPECT_NEAR((topX + bottomX) / 2.0f, 270, 2);
    // Ten pixels from the band's middle is half of its 20 pixel side, so half of the white is
    // blended over the grey: 0.2 + 0.8 * 0.5 = 0.6. At 21 pixels the band has ended and the grey
    // is back.
    EXPECT_NEAR(At(270 + 10, 480).r, 0.2f + 0.8f * 0.5f, 0.06f) << "fading to its sides (20 px wide halves)";
    EXPECT_NEAR(At(270 + 21, 480).r, 0.2f, 0.02f);

    // Slid half off the button's left side: nothing of it shows beyond the button.
    shine.GetRectTransform()->SetAnchoredPosition({0, 100});
    Draw();
    EXPECT_GT(At(171, 480).r, 0.6f);
    for (int y = 425; y <= 535; ++y)
        for (int x = 130; x < 170; ++x) ASSERT_EQ(At(x, y), Color::Black()) << x << ", " << y;
    EXPECT_EQ(At(170, 430), Color::Black()) << "cut round at the corner";
}

TEST_F(UiDrawTest, CanvasesStackBySortOrderAndTheWholeUiIsOneDraw) {
    Start();
    UiBuilder ui = Ui();
    // The red canvas is created first but has the higher order, so the red pixel expected below
    // must come from the sort order and not from the order of creation.
    Engine::UI::Canvas& red = ui.Canvas("Red", 1);
    Engine::UI::Canvas& blue = ui.Canvas("Blue", 0);
    ui.Image(red.GetNode(), "Fill", {540, 960}, {600, 600}, Color{1, 0, 0, 1});
    ui.Image(blue.GetNode(), "Fill", {540, 960}, {600, 600}, Color{0, 0, 1, 1});
    // Images and labels alternate on purpose: if shapes and glyphs needed separate state, this mix
    // would break up into many draws.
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

    // Covers both ways to hide a canvas: disabling the component and deactivating its node.
    blue.SetEnabled(false);
    red.GetNode().SetActive(false);
    Draw();
    EXPECT_EQ(At(270, 480), Color::Black());
    EXPECT_EQ(_renderer->LastUiDrawCalls(), 0) << "nothing to draw, no draw call";
}

TEST_F(UiDrawTest, WithoutTheFontTheUiDrawsShapesAndNoTextAndSaysSoOnce) {
    Engine::Log::Clear();
    // The test's own folder holds no fonts, and passing it replaces the system's font folders.
    // Start must still succeed, since a missing font costs the text and not the whole renderer.
    Start({_folder});
    EXPECT_EQ(_renderer->TextMeasurer(), nullptr);
    EXPECT_NE(dynamic_cast<const Engine::UI::HeadlessTextMeasurer*>(&Engine::UI::TextMeasurer::Current()), nullptr)
        << "layout keeps the headless metrics";
    UiBuilder ui = Ui();
    Engine::Node& root = ui.Canvas("Canvas").GetNode();
    ui.Image(root, "Panel", {540, 1400}, {400, 200}, Color::White());
    ui.Text(root, "Label", {540, 960}, {1000, 300}, "No font here", 80, TextAnchor::MiddleCenter);
    Draw();
    // The second frame shows that the warning is not repeated from frame to frame.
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
    // A local that is destroyed at the end of the test body, before TearDown drops the world whose
    // PointerInput it was given.
    Engine::SdlInput input(_world->GetSystem<Engine::PointerInput>());
    // Drains what SDL queued while the window opened; with no input attached, none of it reaches
    // the pointer.
    _window->PumpEvents(nullptr);

    // Leaves `which` at 0, an ordinary mouse. SDL_TOUCH_MOUSEID there would mark the click as a
    // touch's mirror image, and SdlInput drops those.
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
    // Press and release arrive in one frame and two pixels apart, and still make exactly one
    // click.
    push(SDL_MOUSEBUTTONUP, 272, 478);
    _window->PumpEvents(&input);
    _world->Frame(1.0f / 60);
    EXPECT_EQ(clicks, 1);
    // Row 100 from the top is about y = 860 from the bottom, while the button covers 430 to 530.
    // The release follows a frame later, so the press has already been recorded as not on the UI.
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
    // If the environment variable is set, the picture is also copied to the path it names,
    // replacing an older one; otherwise it stays in the test's folder.
    if (const char* keep = std::getenv("GRAPNEL_KEEP_SCREENSHOT")) std::filesystem::copy_file(png, keep, std::filesystem::copy_options::overwrite_existing);
    // The health bar is 70 % filled: green at 60 % of its width, the dark back at 90 %.
    const Color green = At(static_cast<int>((330 - 250 + 500 * 0.6f) * 0.5f), 820);
    const Color back = At(static_cast<int>((330 - 250 + 500 * 0.9f) * 0.5f), 820);
    EXPECT_GT(green.g, 0.8f);
    EXPECT_LT(back.g, 0.1f);
}

}  // namespace
}  // namespace Testing

namespace Testing {
namespace {

TEST_F(UiDrawTest, AnImageNamedAfterAPictureShowsTheModelRenderedIntoIt) {
    Start();
    // The model stays inactive: it is seen only in its picture, never in the 3D frame.
    Engine::Node* model = _world->ActiveScene().CreateNode("Model");
    model->SetActive(false);
    auto* box = _world->ActiveScene().CreateNode("Box", model)->AddComponent<Engine::MeshRenderer>();
    box->SetSize({1, 1, 1});
    box->GetMaterial().SetColor(Color::FromRgba8(220, 30, 30));
    // The return value tells whether the name was newly requested. The request is made before the
    // frame that shows it, and that one Draw is enough for the picture to appear.
    ASSERT_TRUE(_world->GetSystem<Engine::RenderSystem>().GetThumbnails().Request("pic/red", *model));
    EXPECT_FALSE(_world->GetSystem<Engine::RenderSystem>().GetThumbnails().Request("pic/red", *model))
        << "a picture is rendered once";

    auto ui = Ui();
    Engine::Node& root = ui.Canvas("Canvas").GetNode();
    ui.Image(root, "Picture", {540, 960}, {400, 400}, Color::White()).SetSprite("pic/red");  // x 170..370, y 380..580
    ui.Image(root, "Unknown", {540, 300}, {200, 200}, Color{0, 0, 1, 1}).SetSprite("pic/none");  // y 100..200
    Draw();
    // Lighting changes the box's shade, so its red is tested by dominance over green and not
    // against the material's exact colour.
    const Color centre = At(270, 480);
    EXPECT_GT(centre.r, 0.3f) << "the box's lit red";
    EXPECT_LT(centre.g, centre.r * 0.5f);
    // Two pixels inside the image's top-left corner, which the box does not reach. If the picture
    // had an opaque background, or the image its plain white fill, this pixel would be lit.
    EXPECT_FALSE(Lit(172, 578)) << "the picture's clear background shows what is under it";
    EXPECT_GT(At(270, 150).b, 0.9f) << "a sprite no picture has is a plain shape in its colour";
    // The next frame has nothing to render, and the picture stays.
    Draw();
    EXPECT_GT(At(270, 480).r, 0.3f);
}

}  // namespace
}  // namespace Testing
