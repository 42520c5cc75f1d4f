// GameViewTests.cpp -- the view registry: lookups by type and class, the key counter of each layout,
// missing and duplicate types, the open count, hide callbacks, and views that die before the scene.
#include <string>
#include <vector>

#include "ViewTestSupport.h"
#include "engine/log/Log.h"
#include "startup/ConstValues.h"
#include "ui/ViewType.h"

namespace {

using Game::UI::ViewType;
using Game::UI::Views::ViewBase;
using Testing::OtherTestView;
using Testing::TestView;

// OtherTestView derives from TestView, so only an exact class match tells the two duplicates apart.
constexpr const char* RegistryLayout = R"([
  { "name": "Canvas", "components": [ { "type": "Canvas" },
      { "type": "GameView",
        "_allViews": ["@Canvas/MainView", "@Canvas/DupFirst", "@Canvas/DupSecond", "@Canvas/KeyMain",
                      "@Canvas/KeyAB", "@Canvas/Popup", "@Canvas/Bare"],
        "_mainKeyView": "@Canvas/KeyMain", "_abKeyView": "@Canvas/KeyAB" } ],
    "children": [
      { "name": "MainView", "components": [ { "type": "TestView", "ViewType": "Main" } ] },
      { "name": "DupFirst", "components": [ { "type": "OtherTestView", "ViewType": "LevelSuccess" } ] },
      { "name": "DupSecond", "components": [ { "type": "TestView", "ViewType": "LevelSuccess" } ] },
      { "name": "KeyMain", "components": [ { "type": "TestView", "ViewType": "KeyView" } ] },
      { "name": "KeyAB", "components": [ { "type": "OtherTestView", "ViewType": "KeyView" } ] },
      { "name": "Popup", "components": [ { "type": "TestView", "ViewType": "Settings" } ] },
      { "name": "Bare", "components": [ { "type": "ViewBase", "ViewType": "RateUs" } ] },
      { "name": "Dimmer", "components": [ { "type": "Image", "raycastTarget": false }, { "type": "Dimmer" } ] } ] } ])";

// Start loads the layout above and initializes the registry for one interface group; a test then
// opens and closes panels through gameView and reads the flags and counters that the test views
// keep. Calling Start again reloads everything, which is how one test can go through several
// groups.
class GameViewTest : public Testing::ViewSceneTest {
protected:
    void Start(int uiGroup = 1) {
        // The group has to be set before Initialize, which decides by it which of the two key
        // counters stays in the list.
        Publisher::Analytics::Groups().SetOverride(Game::ConstValues::UIAb, uiGroup);
        ASSERT_TRUE(Load(RegistryLayout));
        gameView->Initialize();
    }
    // Finds a view by node name and accepts derived classes, so View("DupFirst") returns an
    // OtherTestView as a TestView pointer. GetView on the registry is stricter and wants the exact
    // class.
    template <class T = TestView>
    T* View(const std::string& name) {
        return Get<T>("Canvas/" + name);
    }
};

TEST_F(GameViewTest, InitializeHidesEveryViewInListOrder) {
    Start();
    // Two views are left out: KeyAB is checked below, and Bare is a plain ViewBase without the
    // counters read here.
    for (const char* name : {"MainView", "DupFirst", "DupSecond", "KeyMain", "Popup"}) {
        EXPECT_FALSE(Find(std::string("Canvas/") + name)->ActiveSelf()) << name;
        EXPECT_EQ(View(name)->Initializes, 1) << name;
        EXPECT_FALSE(View(name)->IsOpen) << name;
    }
    EXPECT_EQ(View("KeyAB")->Initializes, 0) << "the other layout's key counter is out of the list";
}

// Both conditions must hold. The two LevelSuccess views show it best: asking for TestView passes
// over DupFirst, although it comes first in the list, and returns DupSecond.
TEST_F(GameViewTest, GetViewWantsTheExactClassAndTheType) {
    Start();
    EXPECT_EQ(gameView->GetView<TestView>(ViewType::Main), View("MainView"));
    EXPECT_EQ(gameView->GetView<OtherTestView>(ViewType::Main), nullptr) << "a view of type Main, of another class";
    EXPECT_EQ(gameView->GetView<ViewBase>(ViewType::Main), nullptr) << "a base class is not the class";
    EXPECT_EQ(gameView->GetView<TestView>(ViewType::LevelSuccess), View("DupSecond"))
        << "the earlier duplicate derives from TestView but is not one";
    EXPECT_EQ(gameView->GetView<OtherTestView>(ViewType::LevelSuccess), View<OtherTestView>("DupFirst"));
    // The layout has no view of type Shop, so the lookup gives null.
    EXPECT_EQ(gameView->GetView<TestView>(ViewType::Shop), nullptr);
    EXPECT_EQ(gameView->GetView<ViewBase>(ViewType::RateUs), View<ViewBase>("Bare"));
}

TEST_F(GameViewTest, OnlyTheKeyCounterOfTheActiveLayoutAnswersToKeyView) {
    struct Case {
        int Group;
        const char* Kept;
    };
    // Only group 1 keeps the main counter. Groups 0 and 7 stand for values without a layout of
    // their own and fall to the AB counter, just as group 2 does.
    for (const Case c : {Case{1, "KeyMain"}, Case{2, "KeyAB"}, Case{0, "KeyAB"}, Case{7, "KeyAB"}}) {
        SCOPED_TRACE(c.Group);
        Start(c.Group);
        const bool main = c.Group == 1;
        // The two counters differ in class, so one of these lookups must find its view and the
        // other must return null.
        EXPECT_EQ(gameView->GetView<TestView>(ViewType::KeyView), main ? View("KeyMain") : nullptr);
        EXPECT_EQ(gameView->GetView<OtherTestView>(ViewType::KeyView), main ? nullptr : View<OtherTestView>("KeyAB"));
        gameView->ShowPanel(ViewType::KeyView, 0, 1, nullptr);
        EXPECT_TRUE(View(c.Kept)->IsOpen);
        EXPECT_FALSE(View(main ? "KeyAB" : "KeyMain")->IsOpen);
    }
}

TEST_F(GameViewTest, AMissingTypeLogsItsNameAndDoesNothingElse) {
    Start();
    // An open view is needed to show that the failed calls below leave the others alone.
    gameView->ShowPanel(ViewType::Main, 0, 1, nullptr);
    int completions = 0;
    // Clears what start-up logged. Up to five lines are then asked for and exactly two must come
    // back, one for the show and one for the close, so an extra message would fail too.
    Engine::Log::Clear();
    gameView->ShowPanel(ViewType::Shop, 0, 1, [&] { ++completions; });
    gameView->ClosePanel(ViewType::Shop, 0, 1, [&] { ++completions; });
    EXPECT_EQ(Engine::Log::Recent(5),
              (std::vector<std::string>{"GameView => View not exist! - Shop", "GameView => View not exist! - Shop"}));
    // The completion callback is not run when the type is missing, so a caller must not count on
    // it to carry on.
    EXPECT_EQ(completions, 0);
    EXPECT_TRUE(View("MainView")->IsOpen);
    EXPECT_FALSE(gameView->IsAnyPopupOpen());
}

TEST_F(GameViewTest, TheEarlierOfTwoViewsOfOneTypeIsOpenedAndClosed) {
    Start();
    // ShowPanel and ClosePanel know only the type, so the first match in _allViews wins, whatever
    // its class.
    gameView->ShowPanel(ViewType::LevelSuccess, 0, 1, nullptr);
    EXPECT_TRUE(View("DupFirst")->IsOpen);
    EXPECT_FALSE(View("DupSecond")->IsOpen);
    gameView->ClosePanel(ViewType::LevelSuccess, 0, 1, nullptr);
    EXPECT_EQ(View("DupFirst")->Closes, 1);
    EXPECT_EQ(View("DupSecond")->Closes, 0);
}

// The count of open views decides: none or one gives false, two gives true. The menu itself counts
// as one, so a popup opened with no menu behind it would not be noticed.
TEST_F(GameViewTest, APopupIsOpenOnlyWhenTwoViewsAre) {
    Start();
    EXPECT_FALSE(gameView->IsAnyPopupOpen());
    gameView->ShowPanel(ViewType::Main, 0, 1, nullptr);
    EXPECT_FALSE(gameView->IsAnyPopupOpen()) << "the menu alone";
    gameView->ShowPanel(ViewType::Settings, 0, 1, nullptr);
    EXPECT_TRUE(gameView->IsAnyPopupOpen());
    gameView->ClosePanel(ViewType::Settings, 0, 1, nullptr);
    EXPECT_FALSE(gameView->IsAnyPopupOpen());
}

// Callbacks stay registered after they run. Settings closes twice with two callbacks, which gives
// four entries, in the order they were added.
TEST_F(GameViewTest, HideCallbacksRunInRegistrationOrderOnEveryClose) {
    Start();
    std::vector<std::string> journal;
    gameView->AddHideCallback(ViewType::Settings, [&] { journal.push_back("first"); });
    gameView->AddHideCallback(ViewType::Settings, [&] { journal.push_back("second"); });
    gameView->ShowPanel(ViewType::Settings, 0, 1, nullptr);
    gameView->ClosePanel(ViewType::Main, 0, 1, nullptr);
    EXPECT_TRUE(journal.empty()) << "opening, or closing another type, runs none";
    gameView->ClosePanel(ViewType::Settings, 0, 1, nullptr);
    gameView->ShowPanel(ViewType::Settings, 0, 1, nullptr);
    gameView->ClosePanel(ViewType::Settings, 0, 1, nullptr);
    EXPECT_EQ(journal, (std::vector<std::string>{"first", "second", "first", "second"}));
}

TEST_F(GameViewTest, AHideCallbackTiedToAnOwnerStopsWithIt) {
    Start();
    Engine::Node* owner = world.ActiveScene().CreateNode("Owner");
    // The owner has no children, so each run of the callback adds exactly 1.
    int calls = 0;
    // The callback reads its owner: were it run after the owner died, the sanitizer build would report it.
    gameView->AddHideCallback(
        ViewType::Settings, [&calls, owner] { calls += owner->ChildCount() == 0 ? 1 : 0; }, owner);
    // Settings was never opened here: closing a view runs its hide callbacks even then.
    gameView->ClosePanel(ViewType::Settings, 0, 1, nullptr);
    EXPECT_EQ(calls, 1);
    world.Destroy(owner);
    // Lets a frame pass after the destroy, so the owner is gone before the next close.
    Run(1);
    gameView->ClosePanel(ViewType::Settings, 0, 1, nullptr);
    EXPECT_EQ(calls, 1);
}

TEST_F(GameViewTest, TheBaseContractSetsTheFlagAndNotifiesButNeverShowsOrCompletes) {
    Start();
    auto* bare = View<ViewBase>("Bare");
    std::vector<std::string> journal;
    // Adds ":open" when the flag is set at the moment of the call. The journal thus shows that the
    // flag changes before the notice goes out, on opening ("opened:open") as well as on closing
    // (plain "closed").
    const auto note = [&](const char* what) { journal.push_back(std::string(what) + (bare->IsOpen ? ":open" : "")); };
    gameView->OnPopupOpened[ViewType::RateUs].Subscribe([&] { note("opened"); });
    gameView->AddHideCallback(ViewType::RateUs, [&] { note("closed"); });
    int completions = 0;
    gameView->ShowPanel(ViewType::RateUs, 0.5f, 1, [&] { ++completions; });
    EXPECT_TRUE(bare->IsOpen);
    // The plain base view only sets its flag; switching the node on is left to derived views.
    EXPECT_FALSE(Find("Canvas/Bare")->ActiveSelf());
    gameView->ClosePanel(ViewType::RateUs, 0.5f, 1, [&] { ++completions; });
    // Runs longer than the 0.5 given to both calls, so a late completion would still be counted.
    RunSeconds(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"opened:open", "closed"}));
    EXPECT_EQ(completions, 0);
}

TEST_F(GameViewTest, ADestroyedViewIsSkippedByEveryLookup) {
    Start();
    // Two views are open at this point, enough for IsAnyPopupOpen to say true. Once both are
    // destroyed it must say false, so dead views may not be counted.
    gameView->ShowPanel(ViewType::LevelSuccess, 0, 1, nullptr);
    gameView->ShowPanel(ViewType::Settings, 0, 1, nullptr);
    world.Destroy(Find("Canvas/DupFirst"));
    world.Destroy(Find("Canvas/Popup"));
    Run(1);
    EXPECT_FALSE(gameView->IsAnyPopupOpen()) << "the open views are gone";
    // DupFirst was the only LevelSuccess view of this class. DupSecond is still alive but is a
    // TestView, so the result is null.
    EXPECT_EQ(gameView->GetView<OtherTestView>(ViewType::LevelSuccess), nullptr);
    gameView->ShowPanel(ViewType::LevelSuccess, 0, 1, nullptr);
    EXPECT_TRUE(View("DupSecond")->IsOpen) << "the later duplicate takes over";
    Engine::Log::Clear();
    gameView->ClosePanel(ViewType::Settings, 0, 1, nullptr);
    EXPECT_EQ(Engine::Log::Recent(1), std::vector<std::string>{"GameView => View not exist! - Settings"});
}

TEST(ViewTypes, KeepTheirNumbersAndNames) {
    struct Case {
        int Value;
        const char* Name;
    };
    // The last two values lie just outside the range on either side and must give "Undefined"
    // instead of reading past the names.
    const Case cases[] = {{0, "Main"},        {3, "Shop"},         {6, "KeyView"},        {13, "TripleRope"},
                          {15, "MainMenu_AB"}, {17, "KeyView_AB"}, {18, "NewSkinUnlocked"}, {19, "Advert"},
                          {20, "Consent"},     {21, "Undefined"},       {-1, "Undefined"}};
    for (const Case c : cases) EXPECT_STREQ(Game::UI::ViewTypeName(static_cast<ViewType>(c.Value)), c.Name) << c.Value;
    // The names cover the values 0 to 20, which makes 21. A new view type has to raise this number
    // and moves the first undefined value above.
    EXPECT_EQ(Game::UI::ViewTypeNames.Count, 21);
}

}  // namespace
