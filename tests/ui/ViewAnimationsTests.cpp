// ViewAnimationsTests.cpp -- the no-thanks control: hidden and disabled, then faded in after 3 s.
#include "engine/scene/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UITestSupport.h"
#include "ui/ViewAnimations.h"

namespace {

using Game::UI::Views::ViewAnimations;

// Checks the delayed no-thanks control on a small canvas by counting frames. A reveal is started
// once, then frames are run and the label's alpha and the button's clicks are read at chosen
// moments. Alpha and clicks are separate conditions: the control may be partly visible and still
// refuse a tap.
class NoThanksTest : public Engine::UI::Testing::UITest {
protected:
    // Steps of 1/60 s, so 180 frames make the 3 s wait and 15 more the 0.25 s fade.
    void Run(int frames) {
        for (int i = 0; i < frames; ++i) _world.Frame(1.0f / 60);
    }
    // The label takes no raycasts, so a tap on the text reaches the button behind it. The returned
    // root is Screen, and lookups start below it.
    Engine::Node* BuildNoThanks() {
        MakeCanvas();
        return Build(R"({ "name": "Screen", "components": [ { "type": "Canvas" } ], "children": [
            { "name": "NoThanks", "components": [ { "type": "RectTransform", "sizeDelta": [300, 100] },
                                                  { "type": "Image" }, { "type": "Button" } ],
              "children": [ { "name": "Label", "components": [ { "type": "Text", "text": "No, thanks",
                                                               "raycastTarget": false } ] } ] } ] })");
    }
};

TEST_F(NoThanksTest, StartsHiddenAndDisabledAndIsUsableOnlyOnceTheFadeEnds) {
    Engine::Node* root = BuildNoThanks();
    ASSERT_TRUE(root);
    auto* button = root->Find("NoThanks")->GetComponent<Engine::UI::Button>();
    auto* label = root->Find("NoThanks/Label")->GetComponent<Engine::UI::Text>();
    int clicks = 0;
    button->OnClick.AddListener([&clicks] { ++clicks; });

    ViewAnimations::RevealNoThanks(*button, *label, 0.25f);
    EXPECT_EQ(label->Alpha(), 0);
    Tap({540, 960});
    EXPECT_EQ(clicks, 0);
    Run(179);
    EXPECT_EQ(label->Alpha(), 0) << "invisible for 3 s";
    // Frame 187 is 7 frames into the 15 of the fade, so alpha lies strictly between 0 and 1.
    Run(8);
    EXPECT_GT(label->Alpha(), 0);
    EXPECT_LT(label->Alpha(), 1);
    Tap({540, 960});
    EXPECT_EQ(clicks, 0) << "still disabled while fading";
    // Frame 195 is 3.25 s, the end of the fade.
    Run(8);
    EXPECT_EQ(label->Alpha(), 1);
    Tap({540, 960});
    EXPECT_EQ(clicks, 1);
}

TEST_F(NoThanksTest, AControlDestroyedBeforeItsRevealIsLeftAlone) {
    Engine::Node* root = BuildNoThanks();
    ASSERT_TRUE(root);
    Engine::Node* control = root->Find("NoThanks");
    ViewAnimations::RevealNoThanks(*control->GetComponent<Engine::UI::Button>(),
                                   *control->Find("Label")->GetComponent<Engine::UI::Text>(), 0.25f);
    Run(60);
    _world.Destroy(control);
    // Runs to 5 s, well past the moment the reveal was due. There is nothing to expect: the test
    // passes if the pending reveal does not touch the destroyed button or label.
    Run(240);
}

}  // namespace
