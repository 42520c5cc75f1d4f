// PopupLayoutFaultTests.cpp -- popups on layouts that lack parts: a new-character popup without
// characters logs the fault and opens nothing; popups without their optional parts still open and close.
#include <string>

#include "ViewTestSupport.h"
#include "engine/log/Log.h"
#include "startup/BNUtils.h"
#include "ui/DoubleRopePopup.h"
#include "ui/NewCharacterUnlocked.h"
#include "ui/RateUsView.h"
#include "ui/SettingsView.h"

namespace {

using Game::UI::ViewType;

// Each view has only its type and ViewType. All the optional references are left out, and the
// character list is present but empty.
constexpr const char* BareLayout = R"([
  { "name": "Canvas", "components": [ { "type": "Canvas" },
      { "type": "GameView", "_allViews": ["@Canvas/Character", "@Canvas/Rope", "@Canvas/Settings", "@Canvas/Rate"] } ],
    "children": [
      { "name": "Character", "components": [ { "type": "RectTransform" },
          { "type": "NewCharacterUnlocked", "ViewType": "NewCharacterUnlocked", "_normalCharacters": [] } ] },
      { "name": "Rope", "components": [ { "type": "RectTransform" }, { "type": "DoubleRopePopup", "ViewType": "DoubleRope" } ] },
      { "name": "Settings", "components": [ { "type": "RectTransform" }, { "type": "SettingsView", "ViewType": "Settings" } ] },
      { "name": "Rate", "components": [ { "type": "RectTransform" }, { "type": "RateUsView", "ViewType": "RateUs" } ] } ] } ])";

class PopupLayoutFaultTest : public Testing::ViewSceneTest {};

TEST_F(PopupLayoutFaultTest, ANewCharacterPopupWithoutCharactersLogsAndStaysShut) {
    Helpers::BNUtils::SetLevelId(5);
    ASSERT_TRUE(Load(BareLayout));
    gameView->Initialize();
    auto* popup = gameView->GetView<Game::UI::Views::NewCharacterUnlocked>(ViewType::NewCharacterUnlocked);
    // popup is dereferenced below, so a missing view has to end the test here.
    ASSERT_NE(popup, nullptr);
    Engine::Log::Clear();
    // Calls the popup directly instead of going through ShowPanel, so its own check of the
    // characters is what keeps it shut.
    popup->OpenPopup();
    EXPECT_FALSE(popup->IsOpen);
    EXPECT_FALSE(Find("Canvas/Character")->ActiveSelf());
    const auto lines = Engine::Log::Recent(1);
    ASSERT_EQ(lines.size(), 1u);
    // Only the field's name is required in the message, so the rest of the wording can change
    // without breaking the test.
    EXPECT_NE(lines[0].find("_normalCharacters"), std::string::npos) << lines[0];
}

// Without titles, buttons or swatches the popups still open, run their timelines and close.
TEST_F(PopupLayoutFaultTest, PopupsWithoutTheirPartsOpenAndClose) {
    Helpers::BNUtils::SetLevelId(2);
    ASSERT_TRUE(Load(BareLayout));
    gameView->Initialize();
    for (ViewType type : {ViewType::DoubleRope, ViewType::Settings, ViewType::RateUs}) {
        SCOPED_TRACE(Game::UI::ViewTypeName(type));
        gameView->ShowPanel(type, 0, 1, nullptr);
        // 60 frames are one second each way, so the timelines run as well as start; a step that
        // needed an absent part would fail here.
        Run(60);
        gameView->ClosePanel(type, 0, 1, nullptr);
        Run(60);
    }
    auto* rate = gameView->GetView<Game::UI::Views::RateUsView>(ViewType::RateUs);
    // The popup was closed by the loop above, so this also checks that a star click does not bring
    // it back, as the last expectation confirms.
    rate->StarClicked(4);  // no stars: nothing to light, nothing opened
    auto* settings = gameView->GetView<Game::UI::Views::SettingsView>(ViewType::Settings);
    settings->SoundButtonClicked();
    // One click has to turn the sound off, so this relies on the setting being on beforehand. The
    // saved state must change even though there is no image to update.
    EXPECT_FALSE(userData->UserData().SoundState) << "the switch works without its images";
    // Closing deactivates these popups, whereas the main menu's node stays active after its close.
    EXPECT_FALSE(Find("Canvas/Settings")->ActiveSelf());
    EXPECT_FALSE(Find("Canvas/Rate")->ActiveSelf());
}

}  // namespace
