// SettingsAndRateUsTests.cpp -- the settings popup's switches (saved, applied at once and at the next
// start), its consent button and links, the rate-us stars, and the press feedback of the popups'
// buttons, on the game's own layout.
#include <string>
#include <vector>

#include "PopupSessionFixture.h"
#include "audio/AudioManager.h"
#include "engine/platform/Haptics.h"
#include "engine/scene/Node.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/ConsentView.h"
#include "ui/GameView.h"

namespace {

using Game::Audio::AudioType;
using Json = nlohmann::json;

class SettingsTest : public Testing::PopupSessionTest {
protected:
    /// Level 3 opens no popup of its own; the settings come from the menu's button, as a player opens them.
    void OpenSettings() {
        Start(3, 1);
        Wait(1);
        ASSERT_TRUE(Click("Main", "_settingsButton"));
        Wait(1);
        ASSERT_EQ(Popup(), "Settings");
    }
    Json Stored() { return Json::parse(State({"user_data"})["user_data"].get<std::string>()); }
    Engine::Color SwitchColor(const std::string& name) {
        return Get<Engine::UI::Image>("Canvas/Settings/" + name)->GetColor();
    }
    Engine::Color Swatch(const std::string& name) {
        return Get<Engine::UI::Image>("Canvas/Settings/Swatches/" + name)->GetColor();
    }
    std::string StateText(const std::string& name) {
        return Get<Engine::UI::Text>("Canvas/Settings/" + name + "/State")->GetText();
    }
    Game::Audio::AudioManager& Audio() { return *World().FindObjectOfType<Game::Audio::AudioManager>(true); }
    Json Sounds() { return State({"sounds"})["sounds"]; }
};

TEST_F(SettingsTest, ANewPlayerSeesBothSwitchesOn) {
    OpenSettings();
    EXPECT_EQ(SwitchColor("SoundButton"), Swatch("SwitchOn"));
    EXPECT_EQ(SwitchColor("HapticButton"), Swatch("SwitchOn"));
    EXPECT_EQ(StateText("SoundButton"), "ON");
    EXPECT_EQ(StateText("HapticButton"), "ON");
}

// Sound off stops the hanging rope's loop at once, is saved, and holds after a restart: the switch
// shows off and nothing plays.
TEST_F(SettingsTest, SoundOffStopsAPlayingLoopAtOnceAndHoldsAfterARestart) {
    OpenSettings();
    ASSERT_NE(Audio().PlayAudio(AudioType::HookHanging, true), nullptr);
    Step(1);
    ASSERT_EQ(Sounds(), Json::array({"hook_hanging"}));
    ASSERT_TRUE(Click("Settings", "_soundButton"));
    EXPECT_EQ(Sounds(), Json::array()) << "stopped on the frame of the press";
    EXPECT_EQ(Stored()["SoundState"], false);
    EXPECT_EQ(SwitchColor("SoundButton"), Swatch("SwitchOff"));
    EXPECT_EQ(StateText("SoundButton"), "OFF");
    EXPECT_EQ(Audio().PlayAudio(AudioType::GunShot, false), nullptr);

    Start(3, 1);
    Wait(1);
    EXPECT_EQ(Stored()["SoundState"], false);
    EXPECT_EQ(Audio().PlayAudio(AudioType::HookHanging, true), nullptr) << "applied at load";
    ASSERT_TRUE(Click("Main", "_settingsButton"));
    Wait(1);
    EXPECT_EQ(SwitchColor("SoundButton"), Swatch("SwitchOff"));
    EXPECT_EQ(Sounds(), Json::array()) << "not even the button's click";

    ASSERT_TRUE(Click("Settings", "_soundButton"));
    EXPECT_EQ(Stored()["SoundState"], true);
    EXPECT_NE(Audio().PlayAudio(AudioType::GunShot, false), nullptr) << "sound plays again";
}

// Haptics off drops every pulse from the press on, is saved, and the next start loads the switch off.
TEST_F(SettingsTest, HapticsOffStopsPulsesAtOnceAndAtTheNextStart) {
    OpenSettings();
    State({"haptics"});  // forget the pulses so far
    ASSERT_TRUE(Click("Settings", "_hapticButton"));
    EXPECT_EQ(State({"haptics"})["haptics"], Json::array({"light"})) << "the press itself still pulses";
    EXPECT_FALSE(Engine::Haptics::IsEnabled());
    EXPECT_EQ(Stored()["HapticState"], false);
    EXPECT_EQ(SwitchColor("HapticButton"), Swatch("SwitchOff"));
    ASSERT_TRUE(Click("Settings", "_facebookButton"));
    EXPECT_EQ(State({"haptics"})["haptics"], Json::array());

    Engine::Haptics::SetEnabled(true);
    Start(3, 1);
    EXPECT_FALSE(Engine::Haptics::IsEnabled()) << "loaded with the player's data";
}

// Every press on a popup's button clicks and pulses; the click obeys the sound switch.
TEST_F(SettingsTest, APopupButtonClicksAndPulsesOnPress) {
    OpenSettings();
    State({"haptics"});
    ASSERT_TRUE(Click("Settings", "_youtubeButton"));
    Step(1);
    EXPECT_EQ(Sounds(), Json::array({"button_click"}));
    EXPECT_EQ(State({"haptics"})["haptics"], Json::array({"light"}));
}

TEST_F(SettingsTest, EachSocialButtonOpensItsOwnLinkFromTheFixedList) {
    OpenSettings();
    State({"links"});
    const std::pair<const char*, const char*> cases[] = {{"_facebookButton", "publisher_community"},
                                                         {"_instagramButton", "publisher_photos"},
                                                         {"_youtubeButton", "publisher_videos"},
                                                         {"_twitterButton", "publisher_news"},
                                                         {"_publisherLogo", "publisher_site"}};
    for (const auto& [button, link] : cases) {
        SCOPED_TRACE(button);
        ASSERT_TRUE(Click("Settings", button));
        EXPECT_EQ(State({"links"})["links"], Json::array({link}));
        EXPECT_EQ(Popup(), "Settings") << "the popup stays";
    }
}

// The privacy button is there only where consent applies; it opens the consent screen at page 2, which a
// windowed run shows as an overlay with a close button.
TEST_F(SettingsTest, ThePrivacyButtonShowsOnlyWhereConsentAppliesAndOpensPageTwo) {
    OpenSettings();
    EXPECT_FALSE(Listed("Settings", "_privacyButton"));
    ASSERT_TRUE(Click("Settings", "_closeButton"));
    Wait(1);
    EXPECT_TRUE(Popup().is_null());

    Publisher::AdManager::Instance().SetConsentApplies(true);
    Publisher::AdManager::Instance().SetConsentPresenter(&Game::UI::Views::ConsentView::Present);
    ASSERT_TRUE(Click("Main", "_settingsButton"));
    Wait(1);
    ASSERT_TRUE(Listed("Settings", "_privacyButton"));
    ASSERT_TRUE(Click("Settings", "_privacyButton"));
    EXPECT_EQ(Publisher::AdManager::Instance().ConsentScreens(), std::vector<int>{2});
    EXPECT_EQ(Popup(), "Consent");
    EXPECT_EQ(Get<Engine::UI::Text>("Canvas/Consent/Page")->GetText(), "Page 2");
    ASSERT_TRUE(Click("Consent", "_closeButton"));
    EXPECT_EQ(Popup(), "Settings") << "back to the settings";
}

TEST_F(SettingsTest, CloseHidesThePopupWhenTheTitleHasShrunk) {
    OpenSettings();
    ASSERT_TRUE(Click("Settings", "_closeButton"));
    Wait(0.75);
    EXPECT_EQ(Popup(), "Settings") << "the title shrinks from 0.6 to 0.8";
    Wait(0.1);
    EXPECT_TRUE(Popup().is_null());
    EXPECT_TRUE(Listed("Main", "_tapToStartButton"));
}

class RateUsTest : public Testing::PopupSessionTest {
protected:
    void OpenAtLevelTwo() {
        Start(2, 1);
        Wait(0.6);
        ASSERT_EQ(Popup(), "RateUs");
        State({"links"});
    }
    bool Lit(int star) {
        return Get<Engine::UI::Image>("Canvas/RateUs/Stars/Star_" + std::to_string(star))->GetColor() ==
               Get<Engine::UI::Image>("Canvas/RateUs/Swatches/LitStar")->GetColor();
    }
};

// A star lights itself and those before it. Up to the third, a thank-you grows and the popup closes;
// above it, the popup closes and the store page opens.
TEST_F(RateUsTest, StarsLightUpToThePressedOneAndOnlyAGoodRatingGoesToTheStore) {
    struct Case {
        int Star;
        bool Store;
    };
    for (const Case c : {Case{0, false}, Case{2, false}, Case{3, true}, Case{4, true}}) {
        SCOPED_TRACE(c.Star);
        OpenAtLevelTwo();
        ASSERT_TRUE(Click("RateUs", "_starButtons[" + std::to_string(c.Star) + "]"));
        for (int star = 0; star < 5; ++star) EXPECT_EQ(Lit(star), star <= c.Star) << star;
        EXPECT_EQ(State({"links"})["links"], c.Store ? Json::array({"store"}) : Json::array());
        Wait(0.1);
        EXPECT_EQ(Find("Canvas/RateUs/ThanksForRating")->LocalScale().x > 0, !c.Store) << "the thank-you";
        Wait(0.3);
        EXPECT_TRUE(Popup().is_null()) << "closed 0.35 s after the press";
    }
}

TEST_F(RateUsTest, ItRemembersNoEarlierRating) {
    OpenAtLevelTwo();
    ASSERT_TRUE(Click("RateUs", "_starButtons[1]"));
    Wait(0.5);
    Views().ShowPanel(Game::UI::ViewType::RateUs, 0, 1, nullptr);
    Wait(0.5);
    for (int star = 0; star < 5; ++star) EXPECT_FALSE(Lit(star)) << star;
    ASSERT_TRUE(Click("RateUs", "_closeButton"));
    EXPECT_EQ(State({"links"})["links"], Json::array()) << "closing rates nothing";
}

}  // namespace
