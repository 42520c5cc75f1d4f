// SettingsView.cpp -- the switches, their images, the consent button, the links and the timelines.
#include "ui/SettingsView.h"

#include "audio/AudioManager.h"
#include "engine/core/Object.h"
#include "engine/di/Container.h"
#include "engine/platform/Haptics.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Node.h"
#include "engine/tween/NodeTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "publisher/AdManager.h"
#include "startup/UserDataManager.h"
#include "ui/GameView.h"
#include "ui/PopupSteps.h"
#include "ui/SpriteSwatch.h"

namespace Game::UI::Views {

namespace {
using Engine::UI::Button;

// Shows the player's sound and haptic settings as two switches, flips and saves them on a click,
// and opens the consent screen and outside links. The stored user data is the one source for the
// switches: a click changes it, and ShowSwitches then redraws both from it. Open and Close share
// _sequence, each replacing the timeline before it, and the popup's node is hidden only when the
// closing timeline completes.
void ShowSwitch(Button* button, Engine::UI::Text* label, bool on, const Engine::UI::Image* onLook,
                const Engine::UI::Image* offLook) {
    if (button)
        if (auto* image = button->GetNode().GetComponent<Engine::UI::Image>())
            Helpers::UI::SpriteSwatch::Apply(*image, on ? onLook : offLook, false);
    if (label) label->SetText(on ? "ON" : "OFF");
}
}  // namespace

void SettingsView::Installer(GameView* gameView, User::UserDataManager* userDataManager,
                             Audio::AudioManager* audioManager) {
    ViewBase::Installer(gameView);
    _userDataManager = userDataManager;
    _audioManager = audioManager;
}

void SettingsView::Inject(Engine::Di::Container& container) {
    // A layout without an audio manager still saves the switch; there is nothing playing to stop.
    container.InjectAllowingMissing(*this, &SettingsView::Installer);
}

void SettingsView::Initialize() {
    ViewBase::Initialize();
    // Stands before the guard so that every Initialize redraws the switches, while the listeners
    // below are added once.
    ShowSwitches();
    if (_controlsWired) return;
    _controlsWired = true;
    if (_closeButton) _closeButton->OnClick.AddListener([this] { CloseButtonClicked(); }, this);
    if (_privacyButton) _privacyButton->OnClick.AddListener([this] { PrivacyButtonClicked(); }, this);
    if (_soundButton) _soundButton->OnClick.AddListener([this] { SoundButtonClicked(); }, this);
    if (_hapticButton) _hapticButton->OnClick.AddListener([this] { HapticButtonClicked(); }, this);
    WireLink(_twitterButton, Engine::LinkId::PublisherNews);
    WireLink(_instagramButton, Engine::LinkId::PublisherPhotos);
    WireLink(_facebookButton, Engine::LinkId::PublisherCommunity);
    WireLink(_youtubeButton, Engine::LinkId::PublisherVideos);
    WireLink(_publisherLogo, Engine::LinkId::PublisherSite);
}

// The link is captured by value, since the parameter is gone when the click comes. A button left
// out of the layout is skipped.
void SettingsView::WireLink(Button* button, Engine::LinkId link) {
    if (button) button->OnClick.AddListener([link] { Engine::Links::Open(link); }, this);
}

void SettingsView::ShowSwitches() {
    // Without user data the switches keep the look the layout gave them.
    if (!_userDataManager) return;
    const User::UserData& data = _userDataManager->UserData();
    ShowSwitch(_soundButton, _soundStateText, data.SoundState, _soundOn, _soundOff);
    ShowSwitch(_hapticButton, _hapticStateText, data.HapticState, _hapticOn, _hapticOff);
}

void SettingsView::SoundButtonClicked() {
    if (!_userDataManager) return;
    // Taken by reference so that the flip lands in the manager's own data, where Save and
    // ShowSwitches find it. A copy would leave the stored setting unchanged.
    User::UserData& data = _userDataManager->UserData();
    data.SoundState = !data.SoundState;
    _userDataManager->Save();
    ShowSwitches();
    // Only this step depends on the audio manager; the setting has already been saved and drawn
    // when it is missing.
    if (_audioManager) _audioManager->SetAudioState(data.SoundState);
}

void SettingsView::HapticButtonClicked() {
    if (!_userDataManager) return;
    User::UserData& data = _userDataManager->UserData();
    data.HapticState = !data.HapticState;
    _userDataManager->Save();
    ShowSwitches();
    // At once, not only from the next load: a player who switched pulses off feels none from now on.
    Engine::Haptics::SetEnabled(data.HapticState);
}

void SettingsView::PrivacyButtonClicked() { Publisher::AdManager::Instance().DisplayConsentScreen(ConsentPage); }

void SettingsView::CloseButtonClicked() {
    // A click that arrives once the popup counts as closed would otherwise kill the running
    // pop-outs and start them again.
    if (IsOpen) Close(0, 1, nullptr);
}

void SettingsView::Open(float delay, float timeScale, std::function<void()> onComplete) {
    Engine::Node* privacy = PopupSteps::NodeOf(_privacyButton);
    // Asked at every open, so the button follows the current answer. When consent does not apply,
    // the node stays inactive, and its place in the timeline at 0.4 passes with nothing to see.
    if (privacy) privacy->SetActive(Publisher::AdManager::Instance().DoesConsentApply());
    ViewBase::Open(delay, timeScale, nullptr);
    (void)onComplete;
    // The stored settings may have changed since Initialize, so the switches are drawn again
    // before they pop in.
    ShowSwitches();
    Engine::Node* sound = PopupSteps::NodeOf(_soundButton);
    Engine::Node* haptic = PopupSteps::NodeOf(_hapticButton);
    Engine::Node* close = PopupSteps::NodeOf(_closeButton);
    Engine::Node* facebook = PopupSteps::NodeOf(_facebookButton);
    Engine::Node* instagram = PopupSteps::NodeOf(_instagramButton);
    Engine::Node* youtube = PopupSteps::NodeOf(_youtubeButton);
    Engine::Node* twitter = PopupSteps::NodeOf(_twitterButton);
    Engine::Node* logo = PopupSteps::NodeOf(_publisherLogo);
    // Everything goes to scale 0 before the popup is made active. Otherwise an element would stand
    // at full size until its turn, the logo for 0.65 seconds.
    PopupSteps::Shrink(
        {_title, sound, haptic, privacy, close, _connectWithUs, facebook, instagram, youtube, twitter, logo});
    GetNode().SetActive(true);
    // Stops a closing timeline that is still running. Its completion callback hides the popup
    // without looking at IsOpen, so it must not outlive a new Open.
    _sequence.Kill();
    _sequence = Engine::Tweens::CreateSequence();
    // Rows are grouped by part of the popup, not sorted by time: the heading at 0.35 starts before
    // the privacy button at 0.4. The logo comes last and ends at 0.65 + 0.2 = 0.85.
    PopupSteps::InsertPopIns(_sequence, {{_title, 0},
                                         {sound, 0.1f},
                                         {haptic, 0.2f},
                                         {privacy, 0.4f},
                                         {close, 0.5f},
                                         {_connectWithUs, 0.35f},
                                         {facebook, 0.45f},
                                         {instagram, 0.5f},
                                         {youtube, 0.55f},
                                         {twitter, 0.6f},
                                         {logo, 0.65f}});
    _sequence.SetLink(*this);
}

void SettingsView::Close(float delay, float timeScale, std::function<void()> onComplete) {
    ViewBase::Close(delay, timeScale, nullptr);
    (void)onComplete;
    _sequence.Kill();
    _sequence = Engine::Tweens::CreateSequence();
    // The last of these is the logo, done at 0.55 + 0.2 = 0.75, just before the title ends. A
    // delay raised above 0.6 would outlast the title and put off the hiding, which waits for the
    // whole sequence.
    PopupSteps::InsertPopOuts(_sequence, {{PopupSteps::NodeOf(_closeButton), 0},
                                          {PopupSteps::NodeOf(_privacyButton), 0.1f},
                                          {PopupSteps::NodeOf(_hapticButton), 0.3f},
                                          {PopupSteps::NodeOf(_soundButton), 0.4f},
                                          {_connectWithUs, 0.25f},
                                          {PopupSteps::NodeOf(_facebookButton), 0.35f},
                                          {PopupSteps::NodeOf(_instagramButton), 0.4f},
                                          {PopupSteps::NodeOf(_youtubeButton), 0.45f},
                                          {PopupSteps::NodeOf(_twitterButton), 0.5f},
                                          {PopupSteps::NodeOf(_publisherLogo), 0.55f}});
    // The title has its own tween because InsertPopOuts would give it the InBack ease. In a layout
    // without a title the sequence ends with the last pop-out instead.
    if (_title) {
        Engine::Tween title = Engine::DOScale(*_title, 0.0f, 0.2f);
        title.SetEase(Engine::Ease::OutBack);
        _sequence.Insert(CloseTitleDelay, title);
    }
    // The title shrinks last: the sequence ends with it, 0.8 after the start.
    const Engine::Weak<SettingsView> self(this);
    // The callback holds a weak handle, so a view destroyed during the pop-outs is not touched.
    _sequence.SetLink(*this).OnComplete([self] {
        if (self) self->GetNode().SetActive(false);
    });
}

// Lists the references a layout can supply. The two managers are absent because they arrive
// through Installer.
void SettingsView::VisitFields(Engine::FieldVisitor& visitor) {
    ViewBase::VisitFields(visitor);
    Engine::Fields::Reference(visitor, "_title", _title);
    Engine::Fields::Reference(visitor, "_soundButton", _soundButton);
    Engine::Fields::Reference(visitor, "_hapticButton", _hapticButton);
    Engine::Fields::Reference(visitor, "_privacyButton", _privacyButton);
    Engine::Fields::Reference(visitor, "_closeButton", _closeButton);
    Engine::Fields::Reference(visitor, "_soundOn", _soundOn);
    Engine::Fields::Reference(visitor, "_soundOff", _soundOff);
    Engine::Fields::Reference(visitor, "_hapticOn", _hapticOn);
    Engine::Fields::Reference(visitor, "_hapticOff", _hapticOff);
    Engine::Fields::Reference(visitor, "_soundStateText", _soundStateText);
    Engine::Fields::Reference(visitor, "_hapticStateText", _hapticStateText);
    Engine::Fields::Reference(visitor, "_connectWithUs", _connectWithUs);
    Engine::Fields::Reference(visitor, "_facebookButton", _facebookButton);
    Engine::Fields::Reference(visitor, "_instagramButton", _instagramButton);
    Engine::Fields::Reference(visitor, "_youtubeButton", _youtubeButton);
    Engine::Fields::Reference(visitor, "_twitterButton", _twitterButton);
    Engine::Fields::Reference(visitor, "_publisherLogo", _publisherLogo);
}

}  // namespace Game::UI::Views
