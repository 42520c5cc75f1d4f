// SettingsView.h -- the settings popup: sound and haptic switches, the consent screen, the outside links.
#pragma once

#include <functional>

#include "engine/platform/Links.h"
#include "engine/tween/Tween.h"
#include "ui/ViewBase.h"

namespace Engine {
class Node;
}
namespace Engine::UI {
class Button;
class Image;
class Text;
}  // namespace Engine::UI
namespace Game::Audio {
class AudioManager;
}
namespace Game::User {
class UserDataManager;
}

namespace Game::UI::Views {

/// View type Settings, opened from either main menu. The switches flip the player's stored SoundState
/// and HapticState, save at once and take effect at once: sound off stops every playing sound (a
/// hanging rope's loop included), haptics off drops every later pulse. Each switch's image shows its
/// state through the on/off swatches. The privacy button (shown only where consent applies) opens the
/// publisher's consent screen at page 2; the social buttons and the logo open the game's fixed links.
///
/// Open (delay and time scale ignored) pops in: title 0, sound 0.1, haptic 0.2, the social heading
/// 0.35, privacy 0.4, Facebook 0.45, close and Instagram 0.5, YouTube 0.55, Twitter 0.6, logo 0.65.
/// Close pops out: close 0, privacy 0.1, the heading 0.25, haptic 0.3, Facebook 0.35, sound and
/// Instagram 0.4, YouTube 0.45, Twitter 0.5, logo 0.55; the title shrinks over 0.2 (OutBack) after
/// 0.6, and the popup hides when it has (0.8 after the start).
class SettingsView : public ViewBase {
public:
    static constexpr int ConsentPage = 2;
    static constexpr float CloseTitleDelay = 0.6f;

    void Installer(GameView* gameView, User::UserDataManager* userDataManager, Audio::AudioManager* audioManager);
    void Inject(Engine::Di::Container& container) override;

    void Initialize() override;
    void Open(float delay, float timeScale, std::function<void()> onComplete) override;
    void Close(float delay, float timeScale, std::function<void()> onComplete) override;

    void SoundButtonClicked();
    void HapticButtonClicked();
    void PrivacyButtonClicked();
    void CloseButtonClicked();

    bool IsPopup() const override { return true; }
    void VisitFields(Engine::FieldVisitor& visitor) override;

private:
    void ShowSwitches();
    void WireLink(Engine::UI::Button* button, Engine::LinkId link);

    User::UserDataManager* _userDataManager = nullptr;
    Audio::AudioManager* _audioManager = nullptr;
    Engine::Node* _title = nullptr;
    Engine::UI::Button* _soundButton = nullptr;
    Engine::UI::Button* _hapticButton = nullptr;
    Engine::UI::Button* _privacyButton = nullptr;
    Engine::UI::Button* _closeButton = nullptr;
    // Swatches: the switch images for each state.
    Engine::UI::Image* _soundOn = nullptr;
    Engine::UI::Image* _soundOff = nullptr;
    Engine::UI::Image* _hapticOn = nullptr;
    Engine::UI::Image* _hapticOff = nullptr;
    /// Optional labels beside the switch images ("ON" / "OFF").
    Engine::UI::Text* _soundStateText = nullptr;
    Engine::UI::Text* _hapticStateText = nullptr;
    Engine::Node* _connectWithUs = nullptr;
    Engine::UI::Button* _facebookButton = nullptr;
    Engine::UI::Button* _instagramButton = nullptr;
    Engine::UI::Button* _youtubeButton = nullptr;
    Engine::UI::Button* _twitterButton = nullptr;
    Engine::UI::Button* _publisherLogo = nullptr;
    Engine::Sequence _sequence;
    bool _controlsWired = false;
};

}  // namespace Game::UI::Views
