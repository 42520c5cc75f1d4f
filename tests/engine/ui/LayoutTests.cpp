// LayoutTests.cpp -- content fitting and row/column placement after an immediate layout rebuild.
#include <gtest/gtest.h>

#include "engine/scene/Node.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/Text.h"
#include "engine/ui/UITestSupport.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace Engine::UI::Testing {
namespace {

// The tests change text or children, force a rebuild on the outermost affected rectangle, then
// compare sizes and screen rectangles. The screen is 1080 x 1920 with y upwards, so a rectangle's
// y is its bottom edge.
class UILayout : public UITest {};

TEST_F(UILayout, FitterTakesItsTextsPreferredSizeAndGrowsFromThePivot) {
    Node* root = Build(R"({ "name": "Canvas", "components": [ { "type": "Canvas" } ], "children": [
        { "name": "Label", "components": [
            { "type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1],
              "anchoredPosition": [50, -50], "sizeDelta": [10, 10] },
            { "type": "Text", "text": "<size=80>GO</size>", "fontSize": 40 },
            { "type": "ContentSizeFitter", "horizontalFit": "PreferredSize", "verticalFit": "PreferredSize" } ] } ] })");
    ASSERT_TRUE(root);
    Node* label = root->Find("Label");
    auto* rect = label->GetComponent<RectTransform>();
    auto* text = label->GetComponent<Text>();

    // Changing the text does not resize anything by itself. No frame has run either, so the size
    // is still the sizeDelta from the layout.
    text->SetText("<size=80>GO</size> NOW");
    EXPECT_EQ(rect->Size(), (Vector2{10, 10})) << "layout waits for a rebuild";
    LayoutRebuilder::ForceRebuildLayoutImmediate(*rect);
    // The numbers imply an advance of half the font size per character: GO at 80 gives 2 * 40 =
    // 80, and " NOW" at 40 gives 4 * 20 = 80, space included. The height is 1.25 times the largest
    // size, 80.
    EXPECT_EQ(rect->Size(), (Vector2{80 + 80, 100}));
    // With pivot and anchors at the top left, the corner stays at (50, 1870), and growing to a
    // height of 100 moves the bottom edge to 1770.
    EXPECT_TRUE(RectNear(rect->ScreenRect(), {50, 1920 - 50 - 100, 160, 100})) << "the top-left corner stays put";
}

// A coin counter: icon and amount in a row inside padding; the panel is pinned at its right edge.
constexpr const char* CoinPanel = R"({ "name": "Canvas", "components": [ { "type": "Canvas" } ], "children": [
    { "name": "Panel", "components": [
        { "type": "RectTransform", "anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1],
          "anchoredPosition": [-40, -40], "sizeDelta": [10, 100] },
        { "type": "Image" },
        { "type": "HorizontalLayoutGroup", "paddingLeft": 20, "paddingRight": 30, "paddingTop": 10,
          "paddingBottom": 10, "spacing": 15, "childAlignment": "MiddleLeft", "childControlWidth": true },
        { "type": "ContentSizeFitter", "horizontalFit": "PreferredSize" } ], "children": [
        { "name": "Icon", "components": [
            { "type": "RectTransform", "sizeDelta": [60, 60] }, { "type": "Image" },
            { "type": "LayoutElement", "preferredWidth": 60 } ] },
        { "name": "Hidden", "active": false, "components": [ { "type": "RectTransform" }, { "type": "Image" } ] },
        { "name": "Amount", "components": [
            { "type": "RectTransform", "sizeDelta": [0, 50] }, { "type": "Text", "text": "100" } ] },
        { "name": "Badge", "components": [
            { "type": "RectTransform", "anchoredPosition": [5, 5], "sizeDelta": [20, 20] },
            { "type": "LayoutElement", "ignoreLayout": true } ] } ] } ] })";

TEST_F(UILayout, RowGroupPlacesChildrenAndTheFitterFollowsTheTextWidth) {
    Node* root = Build(CoinPanel);
    ASSERT_TRUE(root);
    _world.Frame(1.0f / 60.0f);  // groups and fitters lay out once when they start
    Node* panel = root->Find("Panel");
    auto* panelRect = panel->GetComponent<RectTransform>();
    // Left padding, icon, one gap, "100" at 20 per character, right padding: 185. Hidden and Badge
    // add neither width nor a gap; either one counted would bring a second 15.
    EXPECT_FLOAT_EQ(panelRect->Size().x, 20 + 60 + 15 + 60 + 30);

    // Five characters widen the text from 60 to 100, which the fitter must pass on to the panel.
    panel->Find("Amount")->GetComponent<Text>()->SetText("12345");
    LayoutRebuilder::ForceRebuildLayoutImmediate(*panelRect);
    EXPECT_EQ(panelRect->Size(), (Vector2{20 + 60 + 15 + 100 + 30, 100})) << "the height is not fitted";

    // Panel: right edge at 1040, top at 1880, so its left edge is at 815.
    const Rectangle panelScreen = panelRect->ScreenRect();
    EXPECT_TRUE(RectNear(panelScreen, {815, 1780, 225, 100}));
    // x is 815 + 20. Inside the paddings y runs from 1790 to 1870, and 60 of those 80 units leave
    // 10 below the icon.
    EXPECT_TRUE(RectNear(panel->Find("Icon")->GetComponent<RectTransform>()->ScreenRect(), {835, 1800, 60, 60}))
        << "after the left padding, centred in the 80-unit inner height";
    // x is 835 + 60 + 15 = 910, and the right end at 1010 leaves the right padding of 30. The
    // width replaces a sizeDelta of 0 because the group controls widths; heights are not
    // controlled, so 50 stays and is centred at 1805.
    EXPECT_TRUE(RectNear(panel->Find("Amount")->GetComponent<RectTransform>()->ScreenRect(), {910, 1805, 100, 50}))
        << "the width is the text's, the height its own";
    EXPECT_EQ(panel->Find("Badge")->GetComponent<RectTransform>()->AnchoredPosition(), (Vector2{5, 5}))
        << "an element that ignores layout is not moved";
}

// Builds the column in code instead of from JSON. The fitter works on the height alone, so the
// width of 400 has to survive the rebuild.
TEST_F(UILayout, ColumnGroupStacksDownwardsAndAFitterSumsTheHeights) {
    Canvas& canvas = MakeCanvas();
    Node* list = _world.ActiveScene().CreateNode("List", &canvas.GetNode());
    auto* listRect = list->AddComponent<RectTransform>();
    listRect->SetSizeDelta({400, 10});
    auto* column = list->AddComponent<VerticalLayoutGroup>();
    // The order is left, right, top, bottom; the unequal 20 and 30 would reveal a swap of top and
    // bottom.
    column->SetPadding(10, 10, 20, 30);
    column->SetSpacing(5);
    column->SetChildAlignment(TextAnchor::UpperRight);
    auto* fitter = list->AddComponent<ContentSizeFitter>();
    fitter->SetVerticalFit(FitMode::PreferredSize);
    // Different widths, not in sorted order, make the right alignment visible in every row's x.
    const float widths[] = {100, 300, 200};
    // All rows start at the same centred position, so any spread between them comes from the
    // group.
    for (float width : widths) MakeRect(*list, "Row", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {width, 40});

    LayoutRebuilder::ForceRebuildLayoutImmediate(*listRect);
    EXPECT_EQ(listRect->Size(), (Vector2{400, 20 + 3 * 40 + 2 * 5 + 30}));

    // The list is centred on screen: 400 x 180 from (340, 870).
    const float expectedTop[] = {1050 - 20, 1050 - 20 - 45, 1050 - 20 - 90};
    // Children stack in creation order, the first on top, each 40 + 5 below the one before. Right
    // edges meet at 740 - 10 = 730, so x is 630, 430 and 530. The last row's bottom is 900, which
    // is 30 above the list's lower edge at 870.
    for (size_t i = 0; i < 3; ++i) {
        const Rectangle row = list->Child(i)->GetComponent<RectTransform>()->ScreenRect();
        EXPECT_TRUE(RectNear(row, {740 - 10 - widths[i], expectedTop[i] - 40, widths[i], 40})) << "row " << i;
    }
}

}  // namespace
}  // namespace Engine::UI::Testing
