// ScreensLayoutTests.cpp -- the game's own screen layout in a real session: every view is listed with
// its elements bound, the result screens' controls sit apart on screen, and the advert overlay works.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/AutomatedSession.h"
#include "support/ShippedSession.h"
#include "app/Automation.h"
#include "app/Session.h"
#include "engine/log/Log.h"
#include "engine/scene/JsonFieldWriter.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Rectangle.h"
#include "engine/ui/Text.h"
#include "engine/ui/UILookup.h"
#include "publisher/AdManager.h"
#include "engine/ui/Button.h"
#include "ui/AdvertView.h"
#include "ui/ButtonSlideAnim.h"
#include "ui/GameView.h"
#include "ui/InGameViewBase.h"
#include "ui/LevelFailView.h"
#include "ui/LevelSuccessView.h"
#include "ui/MainMenu.h"
#include "ui/SuccessAbPanel.h"

namespace {

using Game::UI::ViewType;

// Each test drives one live session through JSON command lines handed to Send, then checks the
// replies or reads nodes and components straight from the active scene. SetUp builds the session
// and finds the GameView, whose views the tests open directly or click by element name. The advert
// tests also go through the AdManager singleton, which lives outside the session, so TearDown
// resets it. The raw pointers point into the session owned by `game` and are usable only between
// SetUp and TearDown.
class ScreensLayoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        App::Options options = Testing::ShippedDataOptions(Testing::FreshTestFolder("grapnel-screens"), 3, 2);
        options.Automation = true;
        // The overrides must be in the options before the session is constructed from them on the
        // next line.
        options.AbOverrides = {{"ui_v0", 1}, {"next_button_v0", 1}};
        game = std::make_unique<Testing::AutomatedSession>(options);
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs with the
        // pointers below still null. TearDown runs even then.
        ASSERT_TRUE(game->Ready());
        session = &game->Session();
        automation = &game->Automation();
        Send(R"({"cmd":"step","frames":2})");
        gameView = session->World().FindObjectOfType<Game::UI::GameView>(true);
        ASSERT_NE(gameView, nullptr);
        // Level 2 opens with the rate-us popup; the player closes it before anything else.
        ASSERT_TRUE(game->DismissPopups());
    }
    void TearDown() override {
        // The singleton outlives the session and may still hold the presenter a test installed, so
        // it is reset before the session goes and before the next test starts.
        Publisher::AdManager::Instance().Reset();
        game.reset();
    }
    nlohmann::json Send(const std::string& line) { return game->Send(line); }
    /// The authored fields of the first view of `type`.
    nlohmann::json Fields(ViewType type) {
        // Slots may hold null, so the pointer is tested before its type. The first match wins; a
        // second view of the same type would not be looked at.
        for (size_t i = 0; i < gameView->ViewCount(); ++i)
            if (auto* view = gameView->ViewAt(i); view && view->ViewType == type) {
                nlohmann::json fields = nlohmann::json::object();
                Engine::JsonFieldWriter writer(fields);
                view->VisitFields(writer);
                return fields;
            }
        // This becomes a JSON null. Calling contains on it gives false, so a missing view shows up
        // as failed expectations for its names rather than as an exception.
        return nullptr;
    }
    // A missing node records a failure but does not stop the test, and the caller then gets a
    // default rectangle. A node that exists without a RectTransform gives the same rectangle with
    // no failure recorded here.
    Engine::UI::Rectangle ScreenRect(const std::string& path) {
        Engine::Node* node = session->World().ActiveScene().Find(path);
        EXPECT_NE(node, nullptr) << path;
        auto* rect = node ? node->GetComponent<Engine::UI::RectTransform>() : nullptr;
        return rect ? rect->ScreenRect() : Engine::UI::Rectangle{};
    }

    // Sole owner of the session; the three pointers after it are borrowed from it and dangle once
    // it is reset.
    std::unique_ptr<Testing::AutomatedSession> game;
    App::Session* session = nullptr;
    App::Automation* automation = nullptr;
    Game::UI::GameView* gameView = nullptr;
};

TEST_F(ScreensLayoutTest, EveryViewIsListedWithItsElementsBound) {
    // Names go into a set, so two views of one type count once and the order of the list does not
    // matter.
    std::set<std::string> types;
    for (size_t i = 0; i < gameView->ViewCount(); ++i)
        if (auto* view = gameView->ViewAt(i)) types.insert(Game::UI::ViewTypeName(view->ViewType));
    for (const char* type : {"Main", "MainMenu_AB", "InGame", "InGame_AB", "LevelSuccess", "LevelFail", "Advert"})
        EXPECT_TRUE(types.count(type)) << type;

    // The names are the serialized field names that VisitFields writes. A field passes as bound
    // when its written value is a string, so an absent field or a null one fails.
    const std::vector<std::pair<ViewType, std::vector<const char*>>> elements = {
        {ViewType::InGame, {"_skipButton"}},
        {ViewType::InGame_AB, {"_skipButton", "_magnetButton"}},
        {ViewType::LevelSuccess,
         {"_claimButton", "_nextButton", "_noThanksButton", "_levelIdText", "_earningValueText", "_title",
          "_earningPanel", "_ab1Panel"}},
        {ViewType::LevelFail, {"_backgroundImage", "_title", "_levelIdText", "_skipButton", "_tryAgainButton"}},
        {ViewType::Advert, {"_countdownText", "_closeButton"}},
    };
    for (const auto& [type, names] : elements) {
        const nlohmann::json fields = Fields(type);
        // The contains test has to come first: indexing a const JSON object with a key it lacks is
        // not allowed.
        for (const char* name : names)
            EXPECT_TRUE(fields.contains(name) && fields[name].is_string()) << Game::UI::ViewTypeName(type) << " " << name;
    }
}

// Opened as the level manager opens it, the success screen's controls do not cover one another and
// stay on screen; the plain path pays through a real click.
TEST_F(ScreensLayoutTest, SuccessScreenControlsSitApartAndThePlainPathPays) {
    auto* screen = gameView->GetView<Game::UI::Views::LevelSuccessView>(ViewType::LevelSuccess);
    ASSERT_NE(screen, nullptr);
    screen->Open(0, 1, nullptr);
    // ScreenRect reads where a control is at the moment of the call, so a control still moving in
    // would be measured away from its final place.
    Send(R"({"cmd":"wait","seconds":4})");
    const char* controls[] = {"Canvas/LevelSuccess/ClaimButton", "Canvas/LevelSuccess/NoThanksButton",
                              "Canvas/LevelSuccess/AbPanel/RewardedButton", "Canvas/LevelSuccess/AbPanel/LoseItButton",
                              "Canvas/LevelSuccess/AbPanel/ClaimBar", "Canvas/LevelSuccess/Title",
                              "Canvas/LevelSuccess/EarningPanel"};
    const auto screenSize = Send(R"({"cmd":"state"})")["screen_size"];
    const Engine::UI::Rectangle whole{0, 0, screenSize[0].get<float>(), screenSize[1].get<float>()};
    for (size_t i = 0; i < std::size(controls); ++i) {
        const Engine::UI::Rectangle a = ScreenRect(controls[i]);
        // A rectangle lies inside the screen when both its minimum and maximum corners do, so two
        // points are enough.
        EXPECT_TRUE(whole.Contains(a.Min()) && whole.Contains(a.Max())) << controls[i];
        // Starting at i + 1 compares each pair once and no control with itself: seven controls
        // make 21 pairs.
        for (size_t j = i + 1; j < std::size(controls); ++j) {
            const Engine::UI::Rectangle b = ScreenRect(controls[j]);
            // The comparisons are strict, so controls that merely touch pass: x ranges 0 to 100
            // and 100 to 200 give 100 < 100, which is false.
            const bool overlap = a.Min().x < b.Max().x && b.Min().x < a.Max().x && a.Min().y < b.Max().y && b.Min().y < a.Max().y;
            EXPECT_FALSE(overlap) << controls[i] << " and " << controls[j];
        }
    }
    // user_data is a JSON document stored as text inside the reply, hence the second parse. The
    // balance is read before the click so that the check below measures the gain, whatever the
    // player started with.
    const int money = nlohmann::json::parse(Send(R"({"cmd":"state"})")["user_data"].get<std::string>())["Money"];
    EXPECT_EQ(Send(R"({"cmd":"click","view":"LevelSuccess","element":"_noThanksButton"})")["ok"], true);
    const auto state = Send(R"({"cmd":"state"})");
    EXPECT_EQ(nlohmann::json::parse(state["user_data"].get<std::string>())["Money"], money + 200);
    // The session opened on level 2, so the same click that pays has also moved the player on by
    // one level.
    EXPECT_EQ(state["level_id"], 3);
}

// A result screen hides the level under it: its backing is opaque and covers the screen, and nothing
// drawn above that backing but the screen's own parts can be seen. On the fail screen the coin counter
// stays hidden through the 2 s between the death and the screen, then comes with it.
TEST_F(ScreensLayoutTest, ResultScreensHideWhatIsUnderThem) {
    Send(R"({"cmd":"wait","seconds":1.5})");  // the menu has opened
    EXPECT_EQ(Send(R"({"cmd":"click","view":"Main","element":"_tapToStartButton"})")["ok"], true);
    Send(R"({"cmd":"wait","seconds":2})");
    // The node is looked up once, under the menu, and the pointer is kept. The result screens
    // become its parent later, so this path would no longer find it.
    Engine::Node* counter = session->World().ActiveScene().Find("Canvas/MainMenu/CoinPanel");
    ASSERT_NE(counter, nullptr);

    struct Case {
        const char* Name;
        const char* Screen;
        const char* Backing;
    };
    // The order matters: the fail case plays the level to the player's death, and the success case
    // begins by closing the fail screen that the first case left open.
    for (const Case c : {Case{"fail", "Canvas/LevelFail", "Canvas/LevelFail/Background"},
                         Case{"success", "Canvas/LevelSuccess", "Canvas/LevelSuccess/Background"}}) {
        SCOPED_TRACE(c.Name);
        if (std::string(c.Name) == "fail") {
            // No hook is thrown: the riflemen shoot until the player dies.
            for (int second = 0; second < 60; ++second) {
                // Polls once a second and stops at the first reply that reports the death. If 60
                // seconds pass without one, the assertion after the loop fails the test.
                if (Send(R"({"cmd":"state","keys":["player"]})")["player"]["dead"] == true) break;
                Send(R"({"cmd":"wait","seconds":1})");
            }
            ASSERT_EQ(Send(R"({"cmd":"state","keys":["player"]})")["player"]["dead"], true);
            // The death is noticed up to 1 s late, so this wait puts the check 1 to 2 s after it,
            // before the screen is due. The 1.5 s wait that follows brings the total to at least
            // 2.5 s, past the 2 s gap.
            Send(R"({"cmd":"wait","seconds":1})");
            EXPECT_FALSE(counter->ActiveInHierarchy()) << "the counter waits for the screen";
            Send(R"({"cmd":"wait","seconds":1.5})");
        } else {
            gameView->ClosePanel(ViewType::LevelFail, 0, 0, nullptr);
            gameView->GetView<Game::UI::Views::LevelSuccessView>(ViewType::LevelSuccess)->Open(0, 1, nullptr);
            Send(R"({"cmd":"wait","seconds":1})");
        }
        Engine::Node* screen = session->World().ActiveScene().Find(c.Screen);
        ASSERT_NE(screen, nullptr);
        // Being visible is not enough: the counter must be a child of the screen, which also lets
        // it through the descendant check further down.
        EXPECT_TRUE(counter->ActiveInHierarchy() && counter->Parent() == screen) << "the counter shows on the screen";

        auto* canvas = session->World().ActiveScene().Find("Canvas")->GetComponent<Engine::UI::Canvas>();
        std::vector<Engine::UI::Canvas::DrawItem> drawn;
        // The collected items are read in drawing order, so whatever comes after the backing is
        // painted over it.
        canvas->CollectGraphics(drawn);
        auto* backing = session->World().ActiveScene().Find(c.Backing)->GetComponent<Engine::UI::Image>();
        // Matches by component address, so another image with the same look or name cannot stand
        // in for the backing.
        const auto found = std::find_if(drawn.begin(), drawn.end(), [&](const auto& item) { return item.Item == backing; });
        ASSERT_NE(found, drawn.end()) << "the backing is drawn";
        EXPECT_EQ(found->Item->DrawColor().a, 1.0f) << "opaque";
        const Engine::UI::Rectangle whole{0, 0, canvas->ScreenSize().x, canvas->ScreenSize().y};
        const Engine::UI::Rectangle covered = backing->GetRectTransform()->ScreenRect();
        // The containment runs the opposite way from the control test: the backing must enclose
        // the screen and may extend past its edges.
        EXPECT_TRUE(covered.Contains(whole.Min()) && covered.Contains(whole.Max()));
        for (auto above = std::next(found); above != drawn.end(); ++above) {
            const Engine::Node& node = above->Item->GetNode();
            // Two kinds of item may follow the backing: fully transparent ones, which show
            // nothing, and the screen's own descendants.
            if (above->Item->DrawColor().a == 0 || node.IsDescendantOf(screen)) continue;
            // This failure is not fatal, so one run names each stray item instead of stopping at
            // the first.
            ADD_FAILURE() << node.Name() << " shows over the " << c.Name << " screen";
        }
    }
}

TEST_F(ScreensLayoutTest, TheAdvertOverlayCountsDownOverEverything) {
    Publisher::AdManager::Instance().SetPresenter(&Game::UI::Views::AdvertView::Present);
    // Each callback appends, so the checks cover how often an advert reports and in which order,
    // not just its last answer.
    std::vector<bool> results;
    Publisher::AdManager::Instance().ShowRewardedAd("revive_button", [&](bool rewarded) { results.push_back(rewarded); });
    Send(R"({"cmd":"step","frames":60})");
    EXPECT_TRUE(results.empty());
    // Closing after 60 frames is too early to earn the reward: the callback runs during this click
    // and reports false.
    EXPECT_EQ(Send(R"({"cmd":"click","view":"Advert","element":"_closeButton"})")["ok"], true);
    EXPECT_EQ(results, std::vector<bool>{false});

    Publisher::AdManager::Instance().ShowRewardedAd("revive_button", [&](bool rewarded) { results.push_back(rewarded); });
    // Nobody clicks this time. After 301 frames the advert has reported true by itself, and the
    // first result is still there ahead of it.
    Send(R"({"cmd":"step","frames":301})");
    EXPECT_EQ(results, (std::vector<bool>{false, true}));
}

// Every placement the screens show an advert for is named in the shipped texts, each its own way.
TEST_F(ScreensLayoutTest, EveryAdvertPlacementHasATitleOfItsOwn) {
    Publisher::AdManager::Instance().SetPresenter(&Game::UI::Views::AdvertView::Present);
    auto* title = session->World().ActiveScene().Find("Canvas/Advert/Placement")->GetComponent<Engine::UI::Text>();
    std::set<std::string> titles;
    for (const char* placement :
         {Game::UI::Views::LevelFailView::RevivePlacement, Game::UI::Views::LevelSuccessView::ClaimPlacement,
          Game::UI::Models::SuccessAbPanel::RewardedPlacement, Game::UI::Views::InGameViewBase::SkipPlacement,
          Game::UI::Views::MainMenu::MagnetPlacement}) {
        SCOPED_TRACE(placement);
        // Emptied on each pass, so a diagnostic found below belongs to this placement and not to
        // an earlier one.
        Engine::Log::Clear();
        Publisher::AdManager::Instance().ShowRewardedAd(placement, [](bool) {});
        // The same Text component serves each placement, so its current words are copied before
        // the next advert changes them.
        const std::string shown = title->GetText();
        EXPECT_FALSE(shown.empty());
        // Placement ids such as revive_button contain an underscore, so a raw id shown as the
        // title is caught here.
        EXPECT_EQ(shown.find('_'), std::string::npos) << shown << ": an id or a term, not words";
        EXPECT_TRUE(Engine::Log::RecentDiagnostics(5).empty()) << "no fallback";
        titles.insert(shown);
        // The advert is closed before the next pass, which shows another one through the same
        // overlay.
        EXPECT_EQ(Send(R"({"cmd":"click","view":"Advert","element":"_closeButton"})")["ok"], true);
    }
    // Equal titles collapse in the set, so two placements sharing one text would leave 4.
    EXPECT_EQ(titles.size(), 5u);
}

// Each result screen leads with one primary action: the only control with a sliding shine, the largest,
// and solid; every other control is smaller and hollow or bare text, so the eye finds the primary first.
TEST_F(ScreensLayoutTest, EachResultScreenHasOnePrimaryActionAndTheRestLookSecondary) {
    gameView->GetView<Game::UI::Views::LevelSuccessView>(ViewType::LevelSuccess)->Open(0, 1, nullptr);
    gameView->GetView<Game::UI::Views::LevelFailView>(ViewType::LevelFail)->Open(0, 1, nullptr);
    Send(R"({"cmd":"wait","seconds":4})");
    for (const char* path : {"Canvas/LevelSuccess", "Canvas/LevelFail"}) {
        SCOPED_TRACE(path);
        Engine::Node* screen = session->World().ActiveScene().Find(path);
        ASSERT_NE(screen, nullptr);
        std::vector<Engine::UI::Button*> buttons;
        screen->GetComponentsInChildren<Engine::UI::Button>(buttons);
        // Area in screen units, taken from the laid-out rectangle, so buttons under differently
        // scaled parents compare fairly.
        auto area = [](const Engine::UI::Button* button) {
            const Engine::UI::Rectangle rect = button->GetNode().GetComponent<Engine::UI::RectTransform>()->ScreenRect();
            return rect.width * rect.height;
        };
        std::vector<Engine::UI::Button*> shining;
        for (Engine::UI::Button* button : buttons)
            if (button->GetNode().GetComponent<Helpers::UI::ButtonSlideAnim>()) shining.push_back(button);
        // Fatal, because front() below needs an element and the comparison makes sense with a
        // single primary only.
        ASSERT_EQ(shining.size(), 1u) << "one primary action";
        const Engine::UI::Button* primary = shining.front();
        EXPECT_EQ(primary->GetNode().GetComponent<Engine::UI::Image>()->GetColor().a, 1.0f) << "solid";
        for (const Engine::UI::Button* other : buttons) {
            if (other == primary) continue;
            EXPECT_LT(area(other), area(primary)) << other->GetNode().Name();
            // Color alpha stands for how filled a button looks: below 0.2 counts as hollow,
            // against exactly 1 for the primary.
            EXPECT_LT(other->GetNode().GetComponent<Engine::UI::Image>()->GetColor().a, 0.2f)
                << other->GetNode().Name() << " is hollow or bare text";
        }
        // The shine is moving across it.
        Engine::Node* shine = primary->GetNode().Find("Shine");
        ASSERT_NE(shine, nullptr);
        // Only a change of position is checked, not its direction, since the sweep may jump back
        // to its start within these ten frames.
        const float before = shine->GetComponent<Engine::UI::RectTransform>()->AnchoredPosition().x;
        Send(R"({"cmd":"step","frames":10})");
        EXPECT_NE(shine->GetComponent<Engine::UI::RectTransform>()->AnchoredPosition().x, before);
    }
}

}  // namespace
