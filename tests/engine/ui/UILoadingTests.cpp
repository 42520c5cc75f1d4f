// UILoadingTests.cpp -- a screen authored as JSON: fields by their data names, lookup and a click by path.
#include <gtest/gtest.h>

#include "engine/scene/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UILookup.h"
#include "engine/ui/UITestSupport.h"

namespace Engine::UI::Testing {
namespace {

// Loads UI screens from JSON text and checks that field values, names and paths arrive in the live
// components. The fixture's Build parses the text, creates the nodes through the loader and adopts
// them into the active scene, after which the tests read components back and tap the screen. Bad
// values go to the loader directly, because Build itself reports a failed load as a test failure.
// This screen holds out-of-range and differently written values on purpose, such as a fill amount
// of 1.7 and colours given both as hex and as numbers.
constexpr const char* FailScreen = R"({ "name": "Canvas", "components": [ { "type": "Canvas", "sortOrder": 2 } ],
  "children": [
    { "name": "Panel", "components": [
        { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] },
        { "type": "Image", "color": "#00000080", "raycastTarget": false } ], "children": [
        { "name": "Title", "components": [
            { "type": "RectTransform", "anchorMin": [0.5, 1], "anchorMax": [0.5, 1], "pivot": [0.5, 1],
              "anchoredPosition": [0, -200], "sizeDelta": [900, 300] },
            { "type": "Text", "text": "<size=100>LEVEL 3</size>\nFAILED", "fontSize": 60,
              "alignment": "MiddleCenter", "color": [1, 0.8, 0] } ] },
        { "name": "Health", "components": [
            { "type": "RectTransform", "anchoredPosition": [0, 300], "sizeDelta": [600, 40] },
            { "type": "Image", "sprite": "bar", "imageType": "Filled", "fillMethod": "Horizontal", "fillOrigin": 1,
              "fillAmount": 1.7, "preserveAspect": true } ] },
        { "name": "Button", "components": [
            { "type": "RectTransform", "anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "pivot": [0.5, 0],
              "anchoredPosition": [0, 150], "sizeDelta": [500, 160] },
            { "type": "Image", "sprite": "button_green" },
            { "type": "Button", "interactable": true } ] } ] } ] })";

class UILoading : public UITest {};

TEST_F(UILoading, ScreenLoadsFromDataAndAClickByPathReachesTheButton) {
    // The JSON carries no screen size, so it is set here; sqrt(0.5 * 0.5) gives the canvas a scale
    // of 0.5.
    Events().SetScreenSize(540, 960);
    Node* root = Build(FailScreen);
    ASSERT_TRUE(root);
    EXPECT_EQ(root->GetComponent<Canvas>()->SortOrder(), 2);

    // Lookup through the world starts with the root's own name, while Find on a node, used below,
    // starts with its children.
    Node* title = UILookup::FindByPath(_world, "Canvas/Panel/Title");
    ASSERT_TRUE(title);
    auto* text = title->GetComponent<Text>();
    EXPECT_EQ(text->PlainText(), "LEVEL 3\nFAILED");
    EXPECT_EQ(text->FontSize(), 60);
    EXPECT_EQ(text->Alignment(), TextAnchor::MiddleCenter);
    // Three numbers leave alpha at 1, while the panel's eight-digit hex colour brings its own
    // alpha.
    EXPECT_EQ(text->GetColor(), (Color{1, 0.8f, 0, 1}));

    auto* panelImage = root->Find("Panel")->GetComponent<Image>();
    EXPECT_FALSE(panelImage->RaycastTarget());
    EXPECT_FLOAT_EQ(panelImage->Alpha(), 128 / 255.0f);

    auto* bar = root->Find("Panel/Health")->GetComponent<Image>();
    EXPECT_EQ(bar->Type(), ImageType::Filled);
    EXPECT_EQ(bar->FillOrigin(), 1);
    EXPECT_FLOAT_EQ(bar->FillAmount(), 1) << "data is clamped like the setter";
    EXPECT_TRUE(bar->PreserveAspect());

    // The button's rectangle: 500 x 160 reference units, 150 up from the bottom, at half scale.
    Vector2 centre;
    // In pixels the button is 250 x 80 with its bottom edge at 75, so its centre is 40 above that
    // and halfway across the 540 wide screen.
    ASSERT_TRUE(UILookup::ScreenCentre(_world, "Canvas/Panel/Button", centre));
    EXPECT_NEAR(centre.x, 270, 1e-3f);
    EXPECT_NEAR(centre.y, 75 + 40, 1e-3f);

    int clicks = 0;
    // The listener must be in place before the tap. It holds a reference to the local counter, so
    // it must not be called after this test body ends.
    root->Find("Panel/Button")->GetComponent<Button>()->OnClick.AddListener([&clicks] { ++clicks; });
    Tap(centre);
    EXPECT_EQ(clicks, 1);

    // A path that leads nowhere is reported by the return value, and an empty path finds no node.
    EXPECT_FALSE(UILookup::ScreenCentre(_world, "Canvas/Panel/Missing", centre));
    EXPECT_EQ(UILookup::FindByPath(_world, ""), nullptr);
}

TEST_F(UILoading, BadFieldValuesFailTheLoadWithTheirPlace) {
    // Component is the one component of an otherwise valid node, and Expected is a piece of text
    // the error must contain.
    struct BadCase {
        const char* Component;
        const char* Expected;
    };
    // The rows cover unknown names for a fill method and an icon, a number where a name belongs,
    // vectors with too few or too many numbers, and a field that data cannot set. The index 0 in
    // each place is the component's position in its list.
    const BadCase cases[] = {
        {R"({ "type": "Image", "fillMethod": "Diagonal" })", "/components/0/fillMethod"},
        {R"({ "type": "Text", "alignment": 4 })", "/components/0/alignment"},
        {R"({ "type": "RectTransform", "pivot": [0.5] })", "/components/0/pivot"},
        {R"({ "type": "Button", "onClick": 1 })", "onClick"},
        {R"({ "type": "Image", "icon": "Cog" })", "/components/0/icon"},
        {R"({ "type": "Text", "shadowOffset": [0, -6, 0] })", "/components/0/shadowOffset"},
    };
    for (const BadCase& c : cases) {
        std::string error;
        // The snippet is parsed as JSON first, so a failure after this comes from the loader's
        // view of the values and not from bad syntax.
        const auto json = nlohmann::json::parse(std::string(R"({ "name": "Bad", "components": [ )") + c.Component + " ] }");
        EXPECT_FALSE(_loader.BuildNodeFromJson(json, "inline", error)) << c.Component;
        // Matches part of the message only, which leaves the rest of its wording free to change.
        EXPECT_NE(error.find(c.Expected), std::string::npos) << error;
    }
}

// The skin's fields by their data names, held to the setters' ranges.
TEST_F(UILoading, SkinFieldsLoadByTheirDataNamesWithinTheirRanges) {
    // Three values lie outside their ranges: shade 1.6, border width -3 and pressed darkening 2.
    // They must load as 1, 0 and 1 rather than fail, unlike values of the wrong kind.
    Node* root = Build(R"({ "name": "Canvas", "components": [ { "type": "Canvas" } ], "children": [
        { "name": "Button", "components": [ { "type": "RectTransform" },
            { "type": "Image", "cornerRadius": 40, "shade": 1.6, "borderColor": "#FFFFFF80", "borderWidth": -3,
              "shadowColor": "#00000066", "shadowOffset": [0, -12], "shadowSoftness": 18 },
            { "type": "Button", "pressedOffset": 10, "pressedDarken": 2 } ], "children": [
            { "name": "Icon", "components": [ { "type": "RectTransform" }, { "type": "Image", "icon": "MagnetTips" } ] },
            { "name": "Shine", "components": [ { "type": "RectTransform" }, { "type": "Image", "shine": true } ] },
            { "name": "Label", "components": [ { "type": "RectTransform" },
                { "type": "Text", "text": "GO", "outlineColor": "#0B1430", "outlineWidth": 6,
                  "shadowColor": "#0B1430", "shadowOffset": [0, -9] } ] } ] } ] })");
    ASSERT_TRUE(root);
    const auto* body = root->Find("Button")->GetComponent<Image>();
    EXPECT_FLOAT_EQ(body->CornerRadius(), 40);
    EXPECT_FLOAT_EQ(body->Shade(), 1) << "clamped";
    EXPECT_FLOAT_EQ(body->BorderWidth(), 0) << "a negative width is no border";
    // The last hex pair is the alpha, so this shadow is black at 0x66 of 255.
    EXPECT_EQ(body->ShadowColor(), Color::FromRgba8(0, 0, 0, 0x66));
    EXPECT_EQ(body->ShadowOffset(), (Vector2{0, -12}));
    EXPECT_FLOAT_EQ(body->ShadowSoftness(), 18);
    // The body names neither an icon nor a shine, so these two lines check the defaults; the child
    // nodes below set one each.
    EXPECT_EQ(body->GetIcon(), Icon::None);
    EXPECT_FALSE(body->Shine());
    const auto* button = root->Find("Button")->GetComponent<Button>();
    EXPECT_FLOAT_EQ(button->PressedOffset(), 10);
    EXPECT_FLOAT_EQ(button->PressedDarken(), 1) << "clamped";
    EXPECT_EQ(root->Find("Button/Icon")->GetComponent<Image>()->GetIcon(), Icon::MagnetTips);
    EXPECT_TRUE(root->Find("Button/Shine")->GetComponent<Image>()->Shine());
    const auto* label = root->Find("Button/Label")->GetComponent<Text>();
    // Six hex digits must equal a colour built without an alpha argument.
    EXPECT_EQ(label->OutlineColor(), Color::FromRgba8(0x0B, 0x14, 0x30));
    EXPECT_FLOAT_EQ(label->OutlineWidth(), 6);
    EXPECT_EQ(label->ShadowOffset(), (Vector2{0, -9}));
}

// A type needs its name in both directions: Create turns the name from the data into a component,
// and NameOf must lead from that component back to the same name. A new UI type needs an entry in
// this list to be covered.
TEST_F(UILoading, EveryUITypeIsRegisteredByItsClassName) {
    for (const char* name : {"Canvas", "RectTransform", "CanvasGroup", "Image", "Text", "Button", "ContentSizeFitter",
                             "HorizontalLayoutGroup", "VerticalLayoutGroup", "LayoutElement"}) {
        EXPECT_TRUE(_registry.Has(name)) << name;
        const auto component = _registry.Create(name);
        // Stops before the null component would be dereferenced on the next line.
        ASSERT_TRUE(component) << name;
        EXPECT_EQ(_registry.NameOf(*component), name);
    }
}

}  // namespace
}  // namespace Engine::UI::Testing
