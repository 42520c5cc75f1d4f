// RectTransformTests.cpp -- anchor and pivot maths on screens of several sizes, and cache invalidation.
#include <gtest/gtest.h>

#include "engine/scene/Node.h"
#include "engine/ui/UITestSupport.h"

namespace Engine::UI::Testing {
namespace {

// Works out an element's rectangle from anchors, pivot, position and size, and checks it in
// pixels, in reference units and through the scene node. The table cases build a canvas, a parent
// and a child with the fixture's helpers and require all three views to agree. Several later tests
// read a rectangle, change a parent, the node or the screen size, and read it again, since a stale
// cached value can only show on a second read. Coordinates start at the bottom-left corner and y
// grows upwards.
struct ElementSpec {
    Vector2 AnchorMin;
    Vector2 AnchorMax;
    Vector2 Pivot;
    Vector2 Position;
    Vector2 SizeDelta;
};

/// Covers the whole canvas.
constexpr ElementSpec FullScreen{{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}};

// Screen is in pixels, while both specs are in reference units, so the expected rectangle already
// includes the canvas scale. In TopRightCornerOnSquareWindow the right edge is 1080 - 20 * 0.75 =
// 1065, and a width of 300 * 0.75 = 225 puts x at 840.
struct RectCase {
    const char* Name;
    Vector2 Screen;
    ElementSpec Parent;
    ElementSpec Child;
    Rectangle ExpectedScreen;  // pixels
};

// 540 x 960 scales by 0.5; 1080 x 1080 by sqrt(1 * 0.5625) = 0.75 over a 1440 x 1440 unit canvas.
const RectCase RectCases[] = {
    {"StretchedAtReference", {1080, 1920}, FullScreen, FullScreen, {0, 0, 1080, 1920}},
    {"StretchedAtHalf", {540, 960}, FullScreen, FullScreen, {0, 0, 540, 960}},
    {"StretchedOnSquareWindow", {1080, 1080}, FullScreen, FullScreen, {0, 0, 1080, 1080}},
    {"StretchedWithInsets", {1080, 1920}, FullScreen, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-100, -200}},
     {50, 100, 980, 1720}},
    {"CentredAtReference", {1080, 1920}, FullScreen, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}},
     {440, 910, 200, 100}},
    {"CentredAtHalf", {540, 960}, FullScreen, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}},
     {220, 455, 100, 50}},
    {"CentredOnSquareWindow", {1080, 1080}, FullScreen,
     {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}}, {465, 502.5f, 150, 75}},
    {"TopRightCorner", {1080, 1920}, FullScreen, {{1, 1}, {1, 1}, {1, 1}, {-20, -40}, {300, 120}},
     {760, 1760, 300, 120}},
    {"TopRightCornerOnSquareWindow", {1080, 1080}, FullScreen, {{1, 1}, {1, 1}, {1, 1}, {-20, -40}, {300, 120}},
     {840, 960, 225, 90}},
    {"BottomLeftCornerAtHalf", {540, 960}, FullScreen, {{0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}},
     {5, 10, 50, 25}},
    {"BottomBarStretchedAcross", {1080, 1920}, FullScreen, {{0, 0}, {1, 0}, {0.5f, 0}, {0, 30}, {0, 150}},
     {0, 30, 1080, 150}},
    {"PivotOffCentre", {1080, 1920}, FullScreen, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.25f, 1}, {0, 0}, {400, 100}},
     {440, 860, 400, 100}},
    // Parent: 600 x 400 with its bottom-left corner at the screen centre; child centred on its top-right corner.
    {"NestedOnParentCorner", {1080, 1920}, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {600, 400}},
     {{1, 1}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {100, 100}}, {1090, 1310, 100, 100}},
    {"NestedStretchedInParentAtHalf", {540, 960}, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {600, 400}},
     {{0, 0}, {1, 1}, {0.5f, 0.5f}, {10, 0}, {-40, -40}}, {285, 490, 280, 180}},
};

// Joins the UI fixture to the table parameter, so each row runs in a fresh world.
class RectMath : public UITest, public ::testing::WithParamInterface<RectCase> {};

// The parent must exist before the child, because the child's anchors are fractions of the
// parent's rectangle. In NestedStretchedInParentAtHalf the child is 600 - 40 by 400 - 40 units,
// which is 280 x 180 pixels at scale 0.5.
TEST_P(RectMath, ScreenRectFollowsAnchorsPivotAndCanvasScale) {
    const RectCase& c = GetParam();
    Canvas& canvas = MakeCanvas(c.Screen.x, c.Screen.y);
    const ElementSpec& p = c.Parent;
    const ElementSpec& e = c.Child;
    RectTransform& parent = MakeRect(canvas.GetNode(), "Parent", p.AnchorMin, p.AnchorMax, p.Pivot, p.Position, p.SizeDelta);
    RectTransform& child = MakeRect(parent.GetNode(), "Child", e.AnchorMin, e.AnchorMax, e.Pivot, e.Position, e.SizeDelta);

    const Rectangle screen = child.ScreenRect();
    EXPECT_TRUE(RectNear(screen, c.ExpectedScreen));
    EXPECT_TRUE(RectNear(child.WorldRect(), c.ExpectedScreen));

    // The same rectangle seen from the parent: pivot-relative, in reference units.
    const float scale = canvas.ScaleFactor();
    // A local rectangle is measured from the parent's pivot, not from its corner. For
    // CentredAtHalf the parent pivot is (270, 480) and the local rectangle is (-100, -50, 200,
    // 100), so scaling by 0.5 gives (220, 455, 100, 50).
    const Vector2 parentPivot = parent.ScreenPivot();
    const Rectangle local = child.Rect();
    EXPECT_TRUE(RectNear({parentPivot.x + local.x * scale, parentPivot.y + local.y * scale, local.width * scale,
                          local.height * scale},
                         c.ExpectedScreen));

    // The node follows: its world position is the pivot in screen pixels.
    const Vector3 world = child.GetNode().Position();
    const Vector2 pivot = child.ScreenPivot();
    EXPECT_NEAR(world.x, pivot.x, 1e-2f);
    EXPECT_NEAR(world.y, pivot.y, 1e-2f);
    // The pivot is a fraction of the element's own size. PivotOffCentre gives x = 440 + 0.25 * 400
    // = 540 and y = 860 + 1 * 100 = 960, the screen centre it is anchored to.
    EXPECT_NEAR(pivot.x, c.ExpectedScreen.x + e.Pivot.x * c.ExpectedScreen.width, 1e-3f);
    EXPECT_NEAR(pivot.y, c.ExpectedScreen.y + e.Pivot.y * c.ExpectedScreen.height, 1e-3f);
}

// GoogleTest builds the test names from these strings, so each row's Name must be unique and hold
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(UI, RectMath, ::testing::ValuesIn(RectCases),
                         [](const ::testing::TestParamInfo<RectCase>& info) { return std::string(info.param.Name); });

class UIRectTransform : public UITest {};

TEST_F(UIRectTransform, CanvasRectCoversTheScreenInReferenceUnits) {
    Canvas& canvas = MakeCanvas(1080, 1080);
    // MakeCanvas adds just a Canvas, so this rectangle has to come with it.
    RectTransform* rect = canvas.GetRectTransform();
    ASSERT_TRUE(rect);
    EXPECT_TRUE(RectNear(rect->Rect(), {0, 0, 1440, 1440}));
    EXPECT_TRUE(RectNear(rect->ScreenRect(), {0, 0, 1080, 1080}));
    // The canvas applies its scale through its own node, which is how 1440 units become 1080
    // pixels for the whole subtree.
    EXPECT_FLOAT_EQ(canvas.GetNode().LocalScale().x, 0.75f);
}

TEST_F(UIRectTransform, ChildRectsFollowChangesAboveThem) {
    Canvas& canvas = MakeCanvas();
    RectTransform& panel = MakeRect(canvas.GetNode(), "Panel", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 400});
    RectTransform& bar = MakeRect(panel.GetNode(), "Bar", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 50});
    // The panel spans 340 to 740 across and 760 to 1160 up, so a bar hanging 50 down from its top
    // edge starts at y 1110. This first read also gives the later changes an earlier result to
    // invalidate.
    ASSERT_TRUE(RectNear(bar.ScreenRect(), {340, 1110, 400, 50}));

    panel.SetSizeDelta({600, 400});
    EXPECT_TRUE(RectNear(bar.ScreenRect(), {240, 1110, 600, 50})) << "the stretched bar widens with its parent";

    panel.SetAnchoredPosition({100, -100});
    EXPECT_TRUE(RectNear(bar.ScreenRect(), {340, 1010, 600, 50}));

    // The panel's pivot is now at (640, 860). The bar's corner lies (-300, 150) from it, and half
    // of that, (-150, 75), leads to (490, 935).
    panel.GetNode().SetLocalScale({0.5f, 0.5f, 1});
    EXPECT_TRUE(RectNear(bar.ScreenRect(), {490, 935, 300, 25}))
        << "node scale shrinks the subtree around the panel's pivot";

    // The node scale goes back to 1 first, so the halved result below comes from the screen size
    // alone.
    panel.GetNode().SetLocalScale({1, 1, 1});
    Events().SetScreenSize(540, 960);
    EXPECT_TRUE(RectNear(bar.ScreenRect(), {170, 505, 300, 25})) << "a new screen size reaches every rectangle";

    // With zero scale the bar's rectangle collapses onto a point, and even that point must not
    // count as a hit.
    panel.GetNode().SetLocalScale({0, 0, 1});
    EXPECT_FALSE(bar.Contains(bar.ScreenPivot())) << "an element scaled to nothing contains no point";
}

TEST_F(UIRectTransform, OutsideMovesOfTheNodeBecomeTheAnchoredPosition) {
    Canvas& canvas = MakeCanvas();
    RectTransform& panel = MakeRect(canvas.GetNode(), "Panel", {0, 0}, {0, 0}, {0, 0}, {100, 100}, {500, 500});
    RectTransform& icon = MakeRect(panel.GetNode(), "Icon", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {50, 50});
    ASSERT_TRUE(RectNear(icon.ScreenRect(), {325, 325, 50, 50}));

    // A move tween writes the node's local position (relative to the parent's pivot, here its corner).
    icon.GetNode().SetLocalPosition({100, 400, 7});
    // The anchor is the middle of the 500 x 500 panel, (250, 250) from its corner, so a node at
    // (100, 400) is (-150, 150) away from it.
    EXPECT_EQ(icon.AnchoredPosition(), (Vector2{-150, 150}));
    EXPECT_TRUE(RectNear(icon.ScreenRect(), {175, 475, 50, 50}));
    EXPECT_FLOAT_EQ(icon.GetNode().LocalPosition().z, 7) << "depth is left alone";

    // Re-parenting with the world position kept keeps the element where it is on screen.
    RectTransform& other = MakeRect(canvas.GetNode(), "Other", {1, 1}, {1, 1}, {1, 1}, {0, 0}, {300, 300});
    // The icon's centre stays at (200, 500) while its anchor moves to the middle of the new
    // parent, (930, 1770). The anchored position therefore becomes (-730, -1270).
    icon.GetNode().SetParent(&other.GetNode(), true);
    EXPECT_TRUE(RectNear(icon.ScreenRect(), {175, 475, 50, 50}));

    // Without it the anchored position is kept and the element moves with its new parent.
    const Vector2 anchored = icon.AnchoredPosition();
    EXPECT_EQ(anchored, (Vector2{-730, -1270}));
    icon.GetNode().SetParent(&panel.GetNode(), false);
    EXPECT_EQ(icon.AnchoredPosition(), anchored);
    // The panel's middle is at (350, 350), so the centre lands at (-380, -920), and half the
    // icon's size comes off to reach the corner.
    EXPECT_TRUE(RectNear(icon.ScreenRect(), {-405, -945, 50, 50}));
}

TEST_F(UIRectTransform, SetSizeWithCurrentAnchorsKeepsStretchedAnchors) {
    Canvas& canvas = MakeCanvas();
    RectTransform& strip = MakeRect(canvas.GetNode(), "Strip", {0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {0, 0}, {-80, 100});
    // The horizontal anchors already span the canvas's 1080 units, so a width of 500 needs a size
    // delta of 500 - 1080 = -580. The vertical anchors coincide, and there the delta is the height
    // itself.
    strip.SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 500);
    strip.SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, 40);
    EXPECT_EQ(strip.AnchorMin(), (Vector2{0, 0.5f}));
    EXPECT_EQ(strip.AnchorMax(), (Vector2{1, 0.5f}));
    EXPECT_EQ(strip.SizeDelta(), (Vector2{-580, 40}));
    EXPECT_TRUE(RectNear(strip.ScreenRect(), {290, 940, 500, 40}));
}

TEST_F(UIRectTransform, ElementOutsideACanvasIsLaidOutInPixelsFromTheOrigin) {
    Node* loose = _world.ActiveScene().CreateNode("Loose");
    auto* rect = loose->AddComponent<RectTransform>();
    rect->SetAnchoredPosition({30, 40});
    // Nothing but the position is set, so this also pins the defaults: a 100 x 100 element with a
    // central pivot, whose corner is 50 below (30, 40) on each axis.
    EXPECT_TRUE(RectNear(rect->ScreenRect(), {-20, -10, 100, 100}));
    EXPECT_EQ(rect->RootCanvas(), nullptr);
}

}  // namespace
}  // namespace Engine::UI::Testing
