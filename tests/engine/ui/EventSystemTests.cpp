// EventSystemTests.cpp -- hit testing, press/release/click rules, bubbling and drag order.
#include <gtest/gtest.h>

#include "engine/scene/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UITestSupport.h"

namespace Engine::UI::Testing {
namespace {

using Journal = std::vector<std::string>;

// Two overlapping 400 x 400 squares on the left half (Back under Front), a button on the right half
// with a label over it, and a second canvas with one panel at the very top of the screen.
constexpr const char* Layout = R"({ "name": "Canvas", "components": [ { "type": "Canvas" } ], "children": [
    { "name": "Back", "components": [
        { "type": "RectTransform", "anchorMin": [0, 0.5], "anchorMax": [0, 0.5], "pivot": [0, 0.5],
          "anchoredPosition": [100, 0], "sizeDelta": [400, 400] },
        { "type": "Image" } ] },
    { "name": "Front", "components": [
        { "type": "RectTransform", "anchorMin": [0, 0.5], "anchorMax": [0, 0.5], "pivot": [0, 0.5],
          "anchoredPosition": [200, 0], "sizeDelta": [400, 400] },
        { "type": "Image" } ] },
    { "name": "Button", "components": [
        { "type": "RectTransform", "anchorMin": [1, 0.5], "anchorMax": [1, 0.5], "pivot": [1, 0.5],
          "anchoredPosition": [-100, 0], "sizeDelta": [300, 120] },
        { "type": "Image" }, { "type": "Button" } ], "children": [
        { "name": "Label", "components": [
            { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] },
            { "type": "Text", "text": "OK" } ] } ] } ] })";

// On the 1080 x 1920 screen Back spans x 100 to 500 and Front 200 to 600, both y 760 to 1160, so x
// = 150 touches Back alone and x = 400 touches both. The button spans x 680 to 980 and y 900 to
// 1020.
constexpr Vector2 OnlyBack{150, 960};
constexpr Vector2 BackAndFront{400, 960};
constexpr Vector2 OnButton{830, 960};
// Within Front's x range but far below its lower edge at 760, so no graphic of the layout is under
// it.
constexpr Vector2 Nowhere{540, 100};

// Builds the layout afresh for each test and counts the button's clicks through a listener. The
// tests then feed pointer events in screen pixels to the event system and compare hits, click
// counts or journals.
class UIEventSystem : public UITest {
protected:
    void SetUp() override {
        _canvas = Build(Layout);
        // A fatal failure here makes gtest skip the test body, so the tests can use _canvas and
        // _button without checking them.
        ASSERT_TRUE(_canvas);
        _button = _canvas->Find("Button")->GetComponent<Button>();
        // Added without an owner node, so it stays until a test removes it; listener counts in the
        // tests include it.
        _button->OnClick.AddListener([this] { ++_clicks; });
    }

    // The path starts below the canvas and may name deeper nodes, as in "Button/Label". It must
    // exist, because the result is dereferenced unchecked.
    Node& At(const char* path) { return *_canvas->Find(path); }
    // Turns the hit graphic into its node so tests can compare against At(); null means that
    // nothing was hit.
    Node* HitNode(Vector2 point) {
        Graphic* hit = Events().Raycast(point);
        return hit ? &hit->GetNode() : nullptr;
    }

    Node* _canvas = nullptr;
    Button* _button = nullptr;
    int _clicks = 0;
};

TEST_F(UIEventSystem, HitsTheTopmostGraphicAndSkipsThoseThatCannotBeHit) {
    EXPECT_EQ(HitNode(OnlyBack), &At("Back"));
    EXPECT_EQ(HitNode(BackAndFront), &At("Front")) << "the later sibling draws on top";
    EXPECT_EQ(HitNode(OnButton), &At("Button/Label")) << "a child draws over its parent";
    EXPECT_EQ(HitNode(Nowhere), nullptr);

    // Three separate ways to take Front out of hit testing follow. Each is undone before the next,
    // so each check proves its own switch and Back shows through every time.
    At("Front").GetComponent<Image>()->SetRaycastTarget(false);
    EXPECT_EQ(HitNode(BackAndFront), &At("Back"));
    At("Front").GetComponent<Image>()->SetRaycastTarget(true);

    At("Front").GetComponent<Image>()->SetEnabled(false);
    EXPECT_EQ(HitNode(BackAndFront), &At("Back"));
    At("Front").GetComponent<Image>()->SetEnabled(true);

    At("Front").SetActive(false);
    EXPECT_EQ(HitNode(BackAndFront), &At("Back"));
    At("Front").SetActive(true);

    auto* group = At("Button").AddComponent<CanvasGroup>();
    // This drops the label as well as the button's own image, and nothing lies beneath them, so
    // the ray finds nothing.
    group->SetBlocksRaycasts(false);
    EXPECT_EQ(HitNode(OnButton), nullptr) << "the whole subtree lets the pointer through";
    // The group still has its flag at false, but a disabled group no longer counts.
    group->SetEnabled(false);
    EXPECT_EQ(HitNode(OnButton), &At("Button/Label"));

    // Kept for the end, since the canvas is not switched on again.
    _canvas->GetComponent<Canvas>()->SetEnabled(false);
    EXPECT_EQ(HitNode(OnlyBack), nullptr) << "a disabled canvas is not hit";
    EXPECT_FALSE(Events().IsPointerOverUI(OnlyBack));
}

TEST_F(UIEventSystem, HigherSortOrderCanvasIsHitFirstEvenWhenEnabledEarlier) {
    Node* overlay = Build(R"({ "name": "Overlay", "components": [ { "type": "Canvas", "sortOrder": -1 } ],
        "children": [ { "name": "Cover", "components": [
            { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] },
            { "type": "Image" } ] } ] })");
    ASSERT_TRUE(overlay);
    EXPECT_EQ(HitNode(OnlyBack), &At("Back")) << "sort order -1 is below the first canvas";
    // Where the upper canvas has no graphic, the ray goes on to the lower one.
    EXPECT_EQ(HitNode(Nowhere), overlay->Find("Cover"));

    // Cover fills the screen, so once its canvas sorts higher it hides Back as well.
    overlay->GetComponent<Canvas>()->SetSortOrder(1);
    EXPECT_EQ(HitNode(OnlyBack), overlay->Find("Cover"));
}

// The return value tells the caller whether the UI claimed the event. For a release it depends on
// where the press began, not on what lies under the pointer now.
TEST_F(UIEventSystem, PressReportsWhetherTheUITookIt) {
    EXPECT_TRUE(Events().PointerDown(OnlyBack)) << "any raycast target takes the press, handler or not";
    EXPECT_TRUE(Events().PressStartedOnUI());
    EXPECT_TRUE(Events().PointerUp(Nowhere)) << "the release ends a press that began on the UI";
    EXPECT_FALSE(Events().PointerDown(Nowhere));
    EXPECT_FALSE(Events().PointerUp(Nowhere));
    EXPECT_FALSE(Events().PointerUp(Nowhere)) << "a release without a press";
    EXPECT_TRUE(Events().IsPointerOverUI(OnButton));
}

TEST_F(UIEventSystem, ClickNeedsPressAndReleaseOverTheSameButton) {
    Tap(OnButton);
    EXPECT_EQ(_clicks, 1) << "the label's hit bubbles up to the button";

    Events().PointerDown(OnButton);
    EXPECT_TRUE(_button->IsPressed());
    // Nothing above the button takes drags in this layout, so a long move leaves the press with
    // the button and only the release point decides the click.
    Events().PointerMove(Nowhere);
    Events().PointerUp(Nowhere);
    EXPECT_EQ(_clicks, 1) << "released elsewhere";
    EXPECT_FALSE(_button->IsPressed());

    Events().PointerDown(Nowhere);
    Events().PointerUp(OnButton);
    EXPECT_EQ(_clicks, 1) << "pressed elsewhere";

    Events().PointerDown(OnButton);
    Events().PointerMove(Nowhere);
    Events().PointerMove(OnButton);
    Events().PointerUp(OnButton);
    EXPECT_EQ(_clicks, 2) << "leaving and coming back before the release still clicks";
}

TEST_F(UIEventSystem, ButtonThatIsNotInteractableTakesThePressButDoesNotClick) {
    _button->SetInteractable(false);
    // Taking the press depends on the raycast target, so a button that is switched off still keeps
    // the press from counting as outside the UI.
    EXPECT_TRUE(Events().PointerDown(OnButton));
    Events().PointerUp(OnButton);
    EXPECT_FALSE(_button->Click());
    EXPECT_EQ(_clicks, 0);

    _button->SetInteractable(true);
    // The group sits on the canvas node, two levels above the label that gets hit, and the
    // button's own flag is on again, so only the group can stop this click.
    auto* group = _canvas->AddComponent<CanvasGroup>();
    group->SetInteractable(false);
    Tap(OnButton);
    EXPECT_EQ(_clicks, 0) << "a group above can switch its buttons off";

    group->SetInteractable(true);
    Events().PointerDown(OnButton);
    // The press began while the button was interactable, so the state has to be checked again at
    // the release.
    _button->SetInteractable(false);
    Events().PointerUp(OnButton);
    EXPECT_EQ(_clicks, 0) << "switched off between press and release";

    _button->SetInteractable(true);
    EXPECT_TRUE(_button->Click());
    EXPECT_EQ(_clicks, 1);
}

TEST_F(UIEventSystem, EventsBubbleToTheNearestEnabledHandler) {
    Journal journal;
    // Both recorders write to one journal, which shows which handler was reached as well as the
    // order of the calls.
    At("Front").AddComponent<PointerRecorder>(&journal, "front");
    auto* outer = _canvas->AddComponent<PointerRecorder>(&journal, "canvas");
    auto* tapArea = _canvas->AddComponent<PressListener>();

    Tap(BackAndFront);
    EXPECT_EQ(journal, (Journal{"front.down", "front.up", "front.click"})) << "the nearest handler only";

    journal.clear();
    Tap(OnlyBack);
    EXPECT_EQ(journal, (Journal{"canvas.down", "canvas.up", "canvas.click"})) << "Back has no handler: its parent hears it";
    // A count of 1 also shows that the earlier tap on Front never reached the canvas.
    EXPECT_EQ(tapArea->Presses, 1) << "every handler on the nearest node hears the event";

    journal.clear();
    At("Front").GetComponent<PointerRecorder>()->SetEnabled(false);
    Tap(BackAndFront);
    EXPECT_EQ(journal, (Journal{"canvas.down", "canvas.up", "canvas.click"})) << "a disabled handler is passed over";
    // Bubbling changes who is called, not what the event reports as hit.
    EXPECT_EQ(outer->Last.Hit, At("Front").GetComponent<Image>()) << "the hit is still the graphic on top";

    journal.clear();
    Tap(OnButton);
    EXPECT_EQ(_clicks, 1);
    EXPECT_TRUE(journal.empty()) << "the button handles its own press";
}

TEST_F(UIEventSystem, DragEventsComeInOrderAfterTheThreshold) {
    Journal journal;
    auto* recorder = At("Front").AddComponent<PointerRecorder>(&journal, "front");
    // Set explicitly so that the distances below do not depend on the default.
    Events().SetDragThreshold(10);

    Events().PointerDown({400, 960});
    Events().PointerMove({405, 960});
    EXPECT_EQ(journal, (Journal{"front.down"})) << "5 px is below the threshold";
    // The distance counts from the press: 412 - 400 = 12 passes the threshold, though this step
    // alone is only 7. The same move sends both begin and the first drag.
    Events().PointerMove({412, 960});
    Events().PointerMove({420, 970});
    // Delta is measured from the previous move, (412, 960) to (420, 970), while PressPosition
    // keeps the starting point.
    EXPECT_EQ(recorder->Last.Delta, (Vector2{8, 10}));
    EXPECT_EQ(recorder->Last.PressPosition, (Vector2{400, 960}));
    EXPECT_TRUE(recorder->Last.Dragging);
    Events().PointerUp({420, 970});
    // The release sends up, then click, then end. The click survives the drag because the same
    // node took both press and drag.
    EXPECT_EQ(journal, (Journal{"front.down", "front.begin", "front.drag", "front.drag", "front.up", "front.click",
                                "front.end"}));
}

TEST_F(UIEventSystem, DraggingAnotherElementCancelsThePressedButton) {
    Journal journal;
    _canvas->AddComponent<PointerRecorder>(&journal, "list");  // the canvas takes drags, the button presses
    Events().PointerDown(OnButton);
    EXPECT_TRUE(_button->IsPressed());
    // At y = 990 the pointer is still over the button, whose top is at 1020, so the release comes
    // from the drag beginning and not from leaving.
    Events().PointerMove(OnButton + Vector2{0, 30});
    EXPECT_FALSE(_button->IsPressed()) << "the button hears its release when the drag begins";
    // Coming back does not restore the press, unlike in the click test, where no drag took it
    // over.
    Events().PointerMove(OnButton);
    Events().PointerUp(OnButton);
    EXPECT_EQ(_clicks, 0);
    // The list has no down, up or click entries, because the button took the press and the list
    // only the drag.
    EXPECT_EQ(journal, (Journal{"list.begin", "list.drag", "list.drag", "list.end"}));
}

TEST_F(UIEventSystem, TargetDestroyedOrHiddenMidPressIsNotCalled) {
    Journal journal;
    At("Front").AddComponent<PointerRecorder>(&journal, "front");
    Events().PointerDown(BackAndFront);
    At("Front").SetActive(false);
    Events().PointerUp(BackAndFront);
    // Neither up nor click may follow, although the release is at the press point.
    EXPECT_EQ(journal, (Journal{"front.down"}));

    journal.clear();
    At("Front").SetActive(true);
    Events().PointerDown(BackAndFront);
    _world.Destroy(&At("Front"));
    _world.Frame(1.0f / 60.0f);
    // A 50 px move would begin a drag if the target were alive; the 30 px move in the previous
    // test already does. Back lies under this point but has no handler.
    Events().PointerMove(BackAndFront + Vector2{50, 0});
    Events().PointerUp(BackAndFront + Vector2{50, 0});
    EXPECT_EQ(journal, (Journal{"front.down"}));
}

TEST_F(UIEventSystem, ListenersWhoseOwnerDiedAreNotCalledAndAllCanBeRemoved) {
    int owned = 0;
    Node* owner = _world.ActiveScene().CreateNode("Owner");
    // The owner argument ties the listener to that node's life; the fixture's own listener has
    // none and must go on working.
    _button->OnClick.AddListener([&owned] { ++owned; }, owner);
    EXPECT_EQ(_button->OnClick.ListenerCount(), 2u);
    Tap(OnButton);
    EXPECT_EQ(owned, 1);

    _world.Destroy(owner);
    _world.Frame(1.0f / 60.0f);
    Tap(OnButton);
    EXPECT_EQ(owned, 1) << "the owner is gone";
    EXPECT_EQ(_clicks, 2);
    // Counted after the tap, so this does not show whether the entry goes at the owner's death or
    // at the next click.
    EXPECT_EQ(_button->OnClick.ListenerCount(), 1u);

    _button->OnClick.RemoveAllListeners();
    Tap(OnButton);
    EXPECT_EQ(_clicks, 2);
    EXPECT_EQ(_button->OnClick.ListenerCount(), 0u);
}

TEST_F(UIEventSystem, ListenerMayRewireTheButtonWhileItRuns) {
    int second = 0;
    // Without this the fixture's listener would count the first tap too, making _clicks 2.
    _button->OnClick.RemoveAllListeners();
    _button->OnClick.AddListener([this, &second] {
        ++_clicks;
        // The running listener removes itself and then still reads its captures in the next
        // statement, so OnClick must keep the callable alive until it returns.
        _button->OnClick.RemoveAllListeners();
        _button->OnClick.AddListener([&second] { ++second; });
    });
    Tap(OnButton);
    EXPECT_EQ(_clicks, 1);
    EXPECT_EQ(second, 0) << "a listener added during the click runs from the next click";
    Tap(OnButton);
    EXPECT_EQ(_clicks, 1);
    EXPECT_EQ(second, 1);
}

}  // namespace
}  // namespace Engine::UI::Testing
