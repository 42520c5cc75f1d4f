// CanvasTests.cpp -- canvas scaling to the window, draw order and group alpha.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/scene/Node.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/UITestSupport.h"

namespace Engine::UI::Testing {
namespace {

// A screen size and match value with the scale they must give. The expected numbers follow (width
// / 1080)^(1 - Match) * (height / 1920)^Match, so 0 looks at the width alone and 1 at the height
// alone.
struct ScaleCase {
    Vector2 Screen;
    float Match;
    float ExpectedScale;
};

class UICanvas : public UITest {};

// 2160 x 960 tells log blending from a plain average: the ratios 2 and 0.5 multiply to 1, while
// their mean would be 1.25. For 1080 x 1080 at 0.5 the result is sqrt(1 * 0.5625) = 0.75.
TEST_F(UICanvas, ScaleBlendsWidthAndHeightRatiosInLogSpace) {
    const ScaleCase cases[] = {
        {{1080, 1920}, 0.5f, 1.0f},
        {{540, 960}, 0.5f, 0.5f},
        {{1080, 1080}, 0.5f, 0.75f},
        {{2160, 960}, 0.5f, 1.0f},  // twice as wide, half as tall
        {{1080, 1080}, 0.0f, 1.0f},
        {{1080, 1080}, 1.0f, 0.5625f},
        {{720, 1280}, 0.5f, 2.0f / 3.0f},
    };
    Canvas& canvas = MakeCanvas();
    for (const ScaleCase& c : cases) {
        // One canvas serves all rows, and two neighbouring rows share 1080 x 1080, so the scale
        // has to follow a new match value even when the screen stays the same.
        canvas.SetMatchWidthOrHeight(c.Match);
        Events().SetScreenSize(c.Screen.x, c.Screen.y);
        EXPECT_NEAR(canvas.ScaleFactor(), c.ExpectedScale, 1e-5f) << c.Screen.x << " x " << c.Screen.y << " match " << c.Match;
        EXPECT_NEAR(canvas.CanvasSize().x * canvas.ScaleFactor(), c.Screen.x, 1e-2f);
    }
}

// Zero, negative and NaN sides each reject the whole size, also when the other side is valid, both
// through the event system and on the canvas itself. The last good size and its scale stay.
TEST_F(UICanvas, BadScreenSizesAreIgnored) {
    Canvas& canvas = MakeCanvas(540, 960);
    Events().SetScreenSize(0, 960);
    canvas.SetScreenSize(540, -1);
    canvas.SetScreenSize(std::nanf(""), 960);
    EXPECT_EQ(canvas.ScreenSize(), (Vector2{540, 960}));
    EXPECT_FLOAT_EQ(canvas.ScaleFactor(), 0.5f);
}

// The size is set before the canvas exists, and the scale is read without running a frame, so
// enabling alone must fetch it.
TEST_F(UICanvas, CanvasesEnabledLaterPickUpTheScreenSize) {
    Events().SetScreenSize(540, 960);
    Node* node = _world.ActiveScene().CreateNode("Late");
    auto* canvas = node->AddComponent<Canvas>();
    EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 0.5f);
}

TEST_F(UICanvas, DrawsInHierarchyOrderSkippingHiddenAndAppliesGroupAlpha) {
    Node* root = Build(R"({ "name": "Canvas", "components": [ { "type": "Canvas" } ], "children": [
        { "name": "Back", "components": [ { "type": "Image" } ], "children": [
            { "name": "BackChild", "components": [ { "type": "Image" } ] } ] },
        { "name": "Faded", "components": [ { "type": "CanvasGroup", "alpha": 0.5 } ], "children": [
            { "name": "Inner", "components": [ { "type": "CanvasGroup", "alpha": 0.5 }, { "type": "Image" } ] } ] },
        { "name": "Hidden", "active": false, "components": [ { "type": "Image" } ] },
        { "name": "Off", "components": [ { "type": "Image", "color": [1, 0, 0, 0.8] } ] },
        { "name": "Front", "components": [ { "type": "Image" } ] } ] })");
    ASSERT_TRUE(root);
    // Off tests a disabled component on an active node; Hidden tests an inactive node.
    root->Find("Off")->GetComponent<Image>()->SetEnabled(false);

    std::vector<Canvas::DrawItem> items;
    root->GetComponent<Canvas>()->CollectGraphics(items);
    std::vector<std::string> names;
    for (const auto& item : items) names.push_back(item.Item->GetNode().Name());
    EXPECT_EQ(names, (std::vector<std::string>{"Back", "BackChild", "Inner", "Front"}));
    ASSERT_EQ(items.size(), 4u);
    // Faded has no graphic and yields no item, yet its alpha still multiplies into Inner: 0.5 *
    // 0.5 = 0.25.
    EXPECT_FLOAT_EQ(items[2].GroupAlpha, 0.25f);
    EXPECT_FLOAT_EQ(items[2].Item->DrawColor().a, 0.25f);
    // Front comes after the faded subtree and must not inherit its alpha.
    EXPECT_FLOAT_EQ(items[3].GroupAlpha, 1.0f);
}

TEST_F(UICanvas, CanvasesAreOrderedBySortOrderThenEnablingOrder) {
    Canvas& first = MakeCanvas(1080, 1920, "First");
    Canvas& second = MakeCanvas(1080, 1920, "Second");
    Canvas& third = MakeCanvas(1080, 1920, "Third");
    EXPECT_EQ(Events().Canvases(), (std::vector<Canvas*>{&first, &second, &third}));

    first.SetSortOrder(5);
    third.SetSortOrder(-1);
    // Ascending order: -1, then the untouched second canvas, then 5.
    EXPECT_EQ(Events().Canvases(), (std::vector<Canvas*>{&third, &second, &first}));

    second.GetNode().SetActive(false);
    EXPECT_EQ(Events().Canvases(), (std::vector<Canvas*>{&third, &first}));
}

TEST_F(UICanvas, NestedCanvasIsPartOfItsOuterCanvas) {
    Node* root = Build(R"({ "name": "Canvas", "components": [ { "type": "Canvas" } ], "children": [
        { "name": "Popup", "components": [ { "type": "Canvas", "sortOrder": 10 },
            { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-100, -100] } ] } ] })");
    ASSERT_TRUE(root);
    // The popup's sortOrder of 10 gives it no entry of its own.
    EXPECT_EQ(Events().Canvases().size(), 1u);
    Canvas* popup = root->Find("Popup")->GetComponent<Canvas>();
    EXPECT_FALSE(popup->IsRootCanvas());
    // Stretched anchors with a sizeDelta of -100 leave 1080 - 100 by 1920 - 100, centred, hence
    // the 50 margin.
    EXPECT_TRUE(RectNear(popup->GetRectTransform()->ScreenRect(), {50, 50, 980, 1820}));
}

}  // namespace
}  // namespace Engine::UI::Testing
