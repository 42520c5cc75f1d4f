// AdvertView.cpp -- the stand-in advert: pause, countdown on unscaled time, reward or early close.
#include "ui/AdvertView.h"

#include <cmath>
#include <iterator>

#include "engine/core/Object.h"
#include "engine/di/Container.h"
#include "engine/localization/Localization.h"
#include "engine/log/Log.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace Game::UI::Views {

namespace {
// One advert view is loaded at a time (one per play scene); the newest wins.
Engine::Weak<AdvertView>& LiveView() {
    static Engine::Weak<AdvertView> live;
    return live;
}

// Short enough to stay inside a string's own buffer: the countdown allocates nothing per frame.
constexpr const char* Digits[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
constexpr int DigitCount = static_cast<int>(std::size(Digits));
}  // namespace

AdvertView* AdvertView::Live() { return LiveView().Get(); }

void AdvertView::Present(const std::string& placement, std::function<void(bool)> finish) {
    AdvertView* view = Live();
    if (!view || !view->Show(placement, finish)) {
        if (finish) finish(false);
    }
}

void AdvertView::Inject(Engine::Di::Container& container) {
    ViewBase::Inject(container);
    _localization = container.TryResolve<Engine::Localization>();
    // At injection, not at Awake: the view may be loaded inactive.
    LiveView() = this;
}

void AdvertView::Initialize() {
    ViewBase::Initialize();
    if (_controlsWired) return;
    _controlsWired = true;
    if (_closeButton) _closeButton->OnClick.AddListener([this] { CloseButtonClicked(); }, this);
}

bool AdvertView::Show(const std::string& placement, std::function<void(bool)> finish) {
    if (IsShowing()) return false;
    _finish = finish ? std::move(finish) : [](bool) {};
    _remaining = Duration;
    if (_placementText) _placementText->SetText(TitleFor(placement));
    Engine::Time& time = GetWorld().GetTime();
    _savedTimeScale = time.TimeScale();
    time.SetTimeScale(0);
    _secondsShown = -1;
    ShowSeconds(static_cast<int>(std::ceil(Duration)));
    Open(0, 1, nullptr);
    return true;
}

std::string AdvertView::TitleFor(const std::string& placement) const {
    if (!_localization) return {};
    const std::string term = TitleTermPrefix + placement;
    if (_localization->HasTerm(term)) return _localization->GetTranslation(term);
    Engine::Log::Warning("AdvertView: no title for the advert placement '" + placement + "' (term '" + term +
                         "'); the generic one shows");
    return _localization->GetTranslation(DefaultTitleTerm);
}

void AdvertView::Open(float delay, float timeScale, std::function<void()> onComplete) {
    ViewBase::Open(delay, timeScale, nullptr);
    GetNode().SetActive(true);
    if (_closeButton) _closeButton->SetInteractable(true);
    (void)onComplete;
}

void AdvertView::Close(float delay, float timeScale, std::function<void()> onComplete) {
    ViewBase::Close(delay, timeScale, nullptr);
    GetNode().SetActive(false);
    (void)onComplete;
}

void AdvertView::Update() {
    if (!IsShowing()) return;
    // The game is paused underneath: the countdown runs on real time.
    _remaining -= GetWorld().GetTime().UnscaledDeltaTime();
    if (_remaining <= 0) {
        Finish(true);
        return;
    }
    ShowSeconds(static_cast<int>(std::ceil(_remaining)));
}

void AdvertView::CloseButtonClicked() {
    if (IsShowing()) Finish(false);
}

void AdvertView::Finish(bool rewarded) {
    std::function<void(bool)> finish = std::move(_finish);
    _finish = nullptr;
    GetWorld().GetTime().SetTimeScale(_savedTimeScale);
    Close(0, 1, nullptr);
    // Last: the callback may show the next advert.
    if (finish) finish(rewarded);
}

void AdvertView::ShowSeconds(int seconds) {
    if (seconds == _secondsShown) return;
    _secondsShown = seconds;
    if (_countdownText && seconds >= 0 && seconds < DigitCount) _countdownText->SetText(Digits[seconds]);
}

void AdvertView::OnDestroy() {
    if (LiveView().Get() == this) LiveView().Reset();
    // Whoever waits for this advert hears of it, and the game does not stay paused.
    if (!IsShowing()) return;
    std::function<void(bool)> finish = std::move(_finish);
    _finish = nullptr;
    GetWorld().GetTime().SetTimeScale(_savedTimeScale);
    finish(false);
}

void AdvertView::VisitFields(Engine::FieldVisitor& visitor) {
    ViewBase::VisitFields(visitor);
    Engine::Fields::Reference(visitor, "_countdownText", _countdownText);
    Engine::Fields::Reference(visitor, "_placementText", _placementText);
    Engine::Fields::Reference(visitor, "_closeButton", _closeButton);
}

}  // namespace Game::UI::Views
