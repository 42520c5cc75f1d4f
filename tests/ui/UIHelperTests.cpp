// UIHelperTests.cpp -- the small interface components: the sliding highlight, the slider, the press
// relay and the dimmer's fade, driven through the event system and fixed frames.
#include <string>
#include <vector>

#include "engine/log/Log.h"
#include "engine/scene/Node.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UITestSupport.h"
#include "ui/BNSlider.h"
#include "ui/ButtonSlideAnim.h"
#include "ui/Dimmer.h"
#include "ui/UIEvents.h"
#include "ui/UIViewComponents.h"

namespace {

using Engine::Node;
using Engine::Vector2;
using Engine::UI::RectTransform;

// Each test builds a small scene from JSON, then moves it on with pointer events or with Run, and
// reads positions, values and log lines back from the components. The constructor registers the
// view components first, because the scenes name them by type. Time advances only in steps of 1/60
// s, so durations can be checked to within a frame or two.
class UIHelperTest : public Engine::UI::Testing::UITest {
protected:
    UIHelperTest() { Game::UI::RegisterUIViewComponents(_registry); }
    void Run(int frames) {
        for (int i = 0; i < frames; ++i) _world.Frame(1.0f / 60);
    }
    static float X(Node& node) { return node.GetComponent<RectTransform>()->AnchoredPosition().x; }
};

// A 300-wide button: the highlight sweeps from 50 units left of it to 50 units right of it.
TEST_F(UIHelperTest, SlideAnimSweepsAcrossTheButtonAndRestartsEndlessly) {
    Node* root = Build(R"({ "name": "Canvas", "components": [ { "type": "Canvas" } ], "children": [
        { "name": "Button", "components": [ { "type": "RectTransform", "sizeDelta": [300, 120] } ],
          "children": [ { "name": "Shine", "components": [ { "type": "RectTransform", "anchoredPosition": [7, 9],
                                                              "sizeDelta": [40, 120] } ] } ] },
        { "name": "Anim", "components": [ { "type": "ButtonSlideAnim", "_button": "@Button",
                                            "_animatedObject": "@Button/Shine" } ] } ] })");
    ASSERT_TRUE(root);
    Node& shine = *root->Find("Button/Shine");
    // Half the width plus the margin gives the start: 300 / 2 + 50 = 200 to the left. The authored
    // position (7, 9) is replaced on both axes before any frame is run here.
    EXPECT_EQ(shine.GetComponent<RectTransform>()->AnchoredPosition(), (Vector2{-200, 0}));
    // The starting values lie far outside the sweep, so the first sample replaces both.
    float lowest = 1e9f, highest = -1e9f;
    // One frame short of 2 s. At a steady speed the highlight would be at about 196.7 by then, so
    // the bound of 199 below also requires it to slow down towards the end.
    for (int i = 0; i < 119; ++i) {
        Run(1);
        lowest = std::min(lowest, X(shine));
        highest = std::max(highest, X(shine));
    }
    EXPECT_GE(lowest, -200);
    EXPECT_GT(highest, 199) << "nearly at the far side before 2 s";
    EXPECT_LE(highest, 200);
    // Frames 120 and 121 carry the animation past 2 s and into the next sweep.
    Run(2);
    EXPECT_LT(X(shine), -190) << "a new sweep from the start";

    auto* anim = root->Find("Anim")->GetComponent<Helpers::UI::ButtonSlideAnim>();
    anim->SetEnabled(false);
    const float stopped = X(shine);
    Run(30);
    EXPECT_EQ(X(shine), stopped);
    anim->SetEnabled(true);
    // Enabling puts the highlight back at the start at once, with no frame in between; it does not
    // resume from where it stopped.
    EXPECT_EQ(X(shine), -200);
    Run(30);
    EXPECT_GT(X(shine), -200);
}

// The track is 600 wide with its left edge at x = 240 on a 1080-wide screen; the 100-wide handle sits
// on the track's left edge.
TEST_F(UIHelperTest, SliderFollowsTheDragAndNeverReachesOne) {
    MakeCanvas();
    Node* root = Build(R"({ "name": "Screen", "components": [ { "type": "Canvas" } ], "children": [
        { "name": "Track", "components": [ { "type": "RectTransform", "sizeDelta": [600, 100] } ],
          "children": [ { "name": "Handle", "components": [
              { "type": "RectTransform", "anchorMin": [0, 0.5], "anchorMax": [0, 0.5], "pivot": [0, 0.5],
                "sizeDelta": [100, 100] },
              { "type": "Image" }, { "type": "BNSlider", "_parent": "@Track" } ] } ] } ] })");
    ASSERT_TRUE(root);
    Node& handle = *root->Find("Track/Handle");
    auto* slider = handle.GetComponent<Helpers::UI::BNSlider>();
    std::vector<float> reported;
    slider->OnValueChanged = [&reported](float value) { reported.push_back(value); };

    Events().PointerMove({600, 960});
    EXPECT_TRUE(reported.empty()) << "no drag, no change";
    // The handle covers x from 240 to 340, so this press lands in its middle and starts the drag.
    Events().PointerDown({290, 960});
    Events().PointerMove({600, 960});
    // The value is the pointer's distance from the track's left edge over the track's width: (600
    // - 240) / 600 = 0.6. Where on the handle the press landed does not count.
    EXPECT_FLOAT_EQ(slider->GetValue(), 0.6f);
    EXPECT_EQ(Engine::Log::Recent(1), std::vector<std::string>{"BNSlider => 0.6"});
    // 760 units along the track is held to 500, where the 100-wide handle meets the right edge.
    // The change in y has no effect.
    Events().PointerMove({1000, 1200});
    EXPECT_FLOAT_EQ(slider->GetValue(), 500.0f / 600.0f) << "the largest value is (width - 100) / width";
    EXPECT_EQ(handle.GetComponent<RectTransform>()->AnchoredPosition(), (Vector2{500, 0}));
    // Still beyond the limit, so the value stays the same and no report is made. The next move, to
    // the left of the track, is held to 0.
    Events().PointerMove({1070, 960});
    Events().PointerMove({100, 960});
    EXPECT_EQ(slider->GetValue(), 0);
    Events().PointerUp({100, 960});
    EXPECT_EQ(reported, (std::vector<float>{0.6f, 500.0f / 600.0f, 0.0f})) << "an unchanged value is not reported";
}

TEST_F(UIHelperTest, UIEventsRaisesOnThePressOnlyWhileEnabled) {
    MakeCanvas();
    Node* root = Build(R"({ "name": "Screen", "components": [ { "type": "Canvas" } ], "children": [
        { "name": "Area", "components": [ { "type": "RectTransform", "sizeDelta": [400, 400] },
                                          { "type": "Image" }, { "type": "UIEvents" } ] } ] })");
    ASSERT_TRUE(root);
    auto* events = root->Find("Area")->GetComponent<Helpers::UI::UIEvents>();
    int presses = 0;
    events->OnPointerDownEvent.Subscribe([&presses] { ++presses; });
    // 540 is the middle of the 1080-wide screen, inside the 400-wide area.
    Events().PointerDown({540, 960});
    EXPECT_EQ(presses, 1);
    Events().PointerUp({540, 960});
    EXPECT_EQ(presses, 1) << "the release and the click raise nothing";
    events->SetEnabled(false);
    // A complete tap, press included, so the unchanged count shows that a disabled component
    // ignores the press itself.
    Tap({540, 960});
    EXPECT_EQ(presses, 1);
}

TEST_F(UIHelperTest, DimmerFadesItsImageAndTheCallerSetsDelayAndCompletion) {
    Node* root = Build(R"({ "name": "Screen", "components": [ { "type": "Canvas" } ], "children": [
        { "name": "Dimmer", "components": [ { "type": "Image", "color": "#00000000", "raycastTarget": false },
                                            { "type": "Dimmer" } ] },
        { "name": "Bare", "components": [ { "type": "Dimmer" } ] } ] })");
    ASSERT_TRUE(root);
    auto* image = root->Find("Dimmer")->GetComponent<Engine::UI::Image>();
    int completed = 0;
    auto* dimmer = root->Find("Dimmer")->GetComponent<Helpers::UI::Dimmer>();
    dimmer->Fade(1, 0.3f).SetDelay(0.5f).OnComplete([&] { ++completed; });
    // Delay and fade take 0.5 + 0.3 = 0.8 s, which is 48 frames. After 47 the fade is under way
    // but not finished, and the two frames run below take it past the end.
    Run(47);
    EXPECT_EQ(completed, 0);
    EXPECT_GT(image->Alpha(), 0);
    EXPECT_LT(image->Alpha(), 1);
    Run(2);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(image->Alpha(), 1);

    Engine::Log::Clear();
    // Without an Image the call still returns something that can be chained, and it logs the
    // node's full path.
    root->Find("Bare")->GetComponent<Helpers::UI::Dimmer>()->Fade(1, 0.1f).OnComplete([&] { ++completed; });
    EXPECT_EQ(Engine::Log::Recent(1), std::vector<std::string>{"Dimmer => no Image on 'Screen/Bare' to fade"});
    // Half a second is well over the 0.1 s asked for, so the count staying at 1 means the
    // completion callback is dropped, not merely late.
    Run(30);
    EXPECT_EQ(completed, 1);
}

}  // namespace
