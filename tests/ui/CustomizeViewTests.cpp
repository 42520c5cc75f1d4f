// CustomizeViewTests.cpp -- the customize screen in a real session: tabs, locked cells, choices, camera.
#include <gtest/gtest.h>

#include "engine/camera/VirtualCamera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Button.h"
#include "hook/GloveSkinController.h"
#include "hook/PlayerController.h"
#include "support/SkinSession.h"
#include "ui/CustomizeButton.h"
#include "ui/CustomizeView.h"
#include "ui/GameView.h"
#include "ui/ShopView.h"

namespace {

using Game::UI::ViewType;
using Game::UI::Views::CustomizeView;

// A test calls Begin first, since every other helper works on the running session. Commands go in
// as JSON through Send, as a player's clicks would, while View, Data and Find reach straight into
// the same session's objects to check the result.
class CustomizeViewTest : public Testing::SkinSessionTest {
protected:
    void Begin(int uiGroup = 1) {
        StartAt(3, uiGroup);
        Send(R"({"cmd":"wait","seconds":1})");
    }
    CustomizeView& View() { return *Get<Game::UI::GameView>()->GetView<CustomizeView>(ViewType::Customize); }
    /// Opens the screen from the menu as the player does, and lets the slide end.
    void OpenFromMenu(const char* menu = "Main") {
        // With the default menu the joined text reads
        // {"cmd":"click","view":"Main","element":"_customizeButton"}.
        const auto answer =
            Send(std::string(R"({"cmd":"click","view":")") + menu + R"(","element":"_customizeButton"})");
        ASSERT_TRUE(answer["ok"].get<bool>()) << answer.dump();
        Send(R"({"cmd":"wait","seconds":1.5})");
        ASSERT_TRUE(View().IsOpen);
    }
    // The answer is taken before the extra frame, so "ok" speaks only of the click itself. The
    // frame then lets its effects run before the caller looks at the screen.
    nlohmann::json Click(const std::string& element) {
        const auto answer = Send(R"({"cmd":"click","view":"Customize","element":")" + element + R"("})");
        Send(R"({"cmd":"step","frames":1})");
        return answer;
    }
    // An unknown id records a failure but lets the test run on with index 0, because a function
    // that returns a value cannot use the ASSERT macros.
    int GloveIndex(const std::string& id) {
        const auto& gloves = Get<Game::Models::GloveSkinController>()->GetGloveData();
        for (size_t i = 0; i < gloves.size(); ++i)
            if (gloves[i].Id == id) return static_cast<int>(i);
        ADD_FAILURE() << id;
        return 0;
    }
    // Glove data and glove cells share one order, so the data index also names the cell: index 4
    // gives "_gloveCustomizeButtons[4]".
    std::string GloveCell(const std::string& id) {
        return "_gloveCustomizeButtons[" + std::to_string(GloveIndex(id)) + "]";
    }
    Engine::Node* Icon(Game::UI::Models::CustomizeButton* cell) { return cell->GetNode().Find("Icon"); }
    Engine::Node* Lock(Game::UI::Models::CustomizeButton* cell) { return cell->GetNode().Find("Lock"); }
};

TEST_F(CustomizeViewTest, ALockedCellShowsTheLockHidesThePictureAndIgnoresClicks) {
    Begin();
    OpenFromMenu();
    ASSERT_TRUE(Click("_gloveButton")["ok"].get<bool>());
    auto* locked = View().GloveCells()[GloveIndex("3dots_red")];
    EXPECT_TRUE(Lock(locked)->ActiveSelf());
    EXPECT_FALSE(Icon(locked)->ActiveSelf());
    // Nothing has been chosen yet, so the worn glove is the default "1default", which the test
    // takes to be cell 0.
    auto* worn = View().GloveCells()[0];
    EXPECT_FALSE(Lock(worn)->ActiveSelf());
    EXPECT_TRUE(Icon(worn)->ActiveSelf());
    EXPECT_TRUE(worn->IsSelectedShown());
    // The answer is dropped on purpose; what counts is that the glove stays the same.
    Click(GloveCell("3dots_red"));
    EXPECT_EQ(Data().CurrentGlove, "1default");
}

TEST_F(CustomizeViewTest, ChoosingAnOwnedGloveWearsItSavesItAndMovesTheSelection) {
    Begin();
    // Ownership is granted before the screen opens, because the cells are built on opening.
    Data().OwnedGloveIds->push_back("3dots_red");
    OpenFromMenu();
    Click("_gloveButton");
    ASSERT_TRUE(Click(GloveCell("3dots_red"))["ok"].get<bool>());
    EXPECT_EQ(Data().CurrentGlove, "3dots_red");
    // Reads the stored text instead of the live data, so a choice that was applied but never saved
    // would fail here.
    const auto stored = Send(R"({"cmd":"state","keys":["user_data"]})")["user_data"].get<std::string>();
    EXPECT_NE(stored.find(R"("CurrentGlove":"3dots_red")"), std::string::npos) << stored;
    EXPECT_EQ(Find("Player/Hand/Palm").GetComponent<Engine::MeshRenderer>()->GetMaterial().MainTextureName(),
              "pattern/dots");
    auto* chosen = View().GloveCells()[GloveIndex("3dots_red")];
    auto* before = View().GloveCells()[0];
    EXPECT_TRUE(chosen->IsSelectedShown());
    EXPECT_FALSE(before->IsSelectedShown());
    EXPECT_TRUE(before->IsOwnedShown()) << "the previous glove is owned, no longer selected";
}

TEST_F(CustomizeViewTest, TheStoredChoiceShowsSelectedEvenWhenItIsLocked) {
    Begin();
    // Worn but not owned: the glove is set without adding it to OwnedGloveIds, which shows that
    // the selected mark and the lock do not exclude each other.
    Data().CurrentGlove = "4checker_green";
    OpenFromMenu();
    Click("_gloveButton");
    auto* cell = View().GloveCells()[GloveIndex("4checker_green")];
    EXPECT_TRUE(cell->IsSelectedShown());
    EXPECT_TRUE(Lock(cell)->ActiveSelf());
}

TEST_F(CustomizeViewTest, ChoosingAnOwnedWatchPutsItAloneOnTheWrist) {
    Begin();
    Data().OwnedWatchIds->push_back(2);
    OpenFromMenu();
    auto& watches = Get<Game::UI::GameView>()->GetView<Game::UI::Views::ShopView>(ViewType::Shop)->GetWatchDatas();
    // Cells follow the order of the shop's watch list, not the ids, so id 2 has to be looked up.
    // The -1 marks "not found" and stops the test before it can serve as an index.
    int cell = -1;
    for (size_t i = 0; i < watches.size(); ++i)
        if (watches[i].Id == 2) cell = static_cast<int>(i);
    ASSERT_GE(cell, 0);
    ASSERT_TRUE(Click("_watchCustomizeButtons[" + std::to_string(cell) + "]")["ok"].get<bool>());
    EXPECT_EQ(Data().CurrentWatch, 2);
    Engine::Node& wrist = Find("Player/Hand/Wrist");
    int shown = 0;
    // Counts the active children of the wrist. A total of 1 together with the next check proves
    // that the chosen watch is the one shown and that no other is left on.
    for (size_t i = 0; i < wrist.ChildCount(); ++i) shown += wrist.Child(i)->ActiveSelf() ? 1 : 0;
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(watches[cell].WatchObject->ActiveSelf());
    // The watch already worn: the same steps again, and nothing changes.
    Click("_watchCustomizeButtons[" + std::to_string(cell) + "]");
    EXPECT_EQ(Data().CurrentWatch, 2);
    EXPECT_TRUE(watches[cell].WatchObject->ActiveSelf());
}

TEST_F(CustomizeViewTest, OpeningTwiceRebuildsTheGridWithOneHandlerPerCell) {
    Begin();
    // Opened directly and with no close in between, so a handler kept from the first opening would
    // raise the count to 2.
    View().Open(0, 1, nullptr);
    View().Open(0, 1, nullptr);
    for (auto* cell : View().WatchCells()) {
        // Cells that are switched off show no watch, so no handler is expected of them.
        if (!cell->GetNode().ActiveSelf()) continue;
        EXPECT_EQ(cell->GetButton()->OnClick.ListenerCount(), 1u);
    }
}

TEST_F(CustomizeViewTest, OpenRaisesTheHandUnderTheCloseUpCameraAndCloseGoesBackToTheMenuOfTheLayout) {
    // Each interface group has its own menu, and closing must return to that one.
    const struct {
        int Group;
        const char* Menu;
        ViewType MenuType;
    } cases[] = {{1, "Main", ViewType::Main}, {2, "MainMenu_AB", ViewType::MainMenu_AB}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Menu);
        Begin(c.Group);
        OpenFromMenu(c.Menu);
        auto* camera = Find("Player/CustomizeCamera").GetComponent<Engine::VirtualCamera>();
        EXPECT_EQ(camera->Priority(), CustomizeView::CameraPriority);
        const Engine::Vector3 turned = Find("Player").LocalEulerAngles();
        // Euler angles are read in the range 0 to 360, so a turn of -40 degrees comes back as 320.
        EXPECT_NEAR(turned.x, 320, 0.5f) << "turned up by 40 degrees";
        ASSERT_TRUE(Click("_closeButton")["ok"].get<bool>());
        Send(R"({"cmd":"wait","seconds":1.5})");
        EXPECT_FALSE(View().IsOpen);
        EXPECT_FALSE(View().GetNode().ActiveSelf());
        EXPECT_EQ(camera->Priority(), 0);
        EXPECT_NEAR(Find("Player").LocalEulerAngles().x, 0, 0.5f);
        const auto* gameView = Get<Game::UI::GameView>();
        bool menuOpen = false;
        // Walks the registry and compares types only, since GetView would need the exact class of
        // each menu. An entry may be null, hence the test before the type is read.
        for (size_t i = 0; i < gameView->ViewCount(); ++i)
            if (auto* view = gameView->ViewAt(i); view && view->ViewType == c.MenuType) menuOpen = view->IsOpen;
        EXPECT_TRUE(menuOpen);
        // Ends this case's session so the next Begin starts afresh. The framework calls TearDown
        // once more after the body, so it has to bear a second call.
        TearDown();
    }
}

}  // namespace
