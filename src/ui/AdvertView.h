// AdvertView.h -- the on-screen rewarded advert of windowed runs: a countdown and a close button.
#pragma once

#include <functional>
#include <string>

#include "ui/ViewBase.h"

namespace Engine {
class Localization;
}
namespace Engine::UI {
class Button;
class Text;
}  // namespace Engine::UI

namespace Game::UI::Views {

/// View type Advert: a full-screen panel that stands in for a publisher's rewarded advert. Shown, it
/// pauses the game (time scale 0) and counts Duration seconds down on unscaled time; at zero the
/// reward is earned (finish(true)), the close button ends it early (finish(false)). Either way the
/// game's time scale comes back as it was and the view hides. A scene change while it shows ends it
/// early too.
///
/// Under its heading it names the reward in the player's words: the localized term "advert_title_"
/// followed by the placement ("advert_title_revive_button"); a placement without one shows the
/// generic DefaultTitleTerm and logs, so a placement id never reaches the screen.
///
/// Present is the AdManager presenter that windowed runs install: it uses the advert view of the
/// loaded scene, and refuses (finish(false) at once) when there is none or one is already showing.
class AdvertView : public ViewBase {
public:
    static constexpr float Duration = 5.0f;
    static constexpr const char* TitleTermPrefix = "advert_title_";
    static constexpr const char* DefaultTitleTerm = "advert_title_default";

    /// For AdManager::SetPresenter.
    static void Present(const std::string& placement, std::function<void(bool)> finish);
    /// The advert view of the loaded scene; null when it has none.
    static AdvertView* Live();

    /// Shows the advert for `placement`; false (and `finish` not kept) while another one is showing.
    bool Show(const std::string& placement, std::function<void(bool)> finish);
    /// The close button: ends the advert without a reward.
    void CloseButtonClicked();
    bool IsShowing() const { return static_cast<bool>(_finish); }
    /// Whole seconds left, as the countdown shows them.
    int SecondsLeft() const { return _secondsShown; }

    /// The title shown for `placement`; empty without a localization table.
    std::string TitleFor(const std::string& placement) const;

    /// The base injection and the localization table (optional), then this view becomes the live one.
    void Inject(Engine::Di::Container& container) override;
    void Initialize() override;
    /// Base Open, then shown; delay and time scale are not used (the advert runs on unscaled time).
    void Open(float delay, float timeScale, std::function<void()> onComplete) override;
    /// Base Close, then hidden at once.
    void Close(float delay, float timeScale, std::function<void()> onComplete) override;

    void VisitFields(Engine::FieldVisitor& visitor) override;

protected:
    void Update() override;
    void OnDestroy() override;

private:
    void Finish(bool rewarded);
    void ShowSeconds(int seconds);

    Engine::Localization* _localization = nullptr;
    Engine::UI::Text* _countdownText = nullptr;
    Engine::UI::Text* _placementText = nullptr;
    Engine::UI::Button* _closeButton = nullptr;
    std::function<void(bool)> _finish;
    float _remaining = 0;
    float _savedTimeScale = 1;
    int _secondsShown = 0;
    bool _controlsWired = false;
};

}  // namespace Game::UI::Views
