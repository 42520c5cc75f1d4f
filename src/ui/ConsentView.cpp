// ConsentView.cpp -- the stand-in consent screen: its page and its close button.
#include "ui/ConsentView.h"

#include <string>

#include "engine/core/Object.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace Game::UI::Views {

namespace {
// One consent view is loaded at a time (one per play scene); the newest wins.
Engine::Weak<ConsentView>& LiveView() {
    static Engine::Weak<ConsentView> live;
    return live;
}
}  // namespace

ConsentView* ConsentView::Live() { return LiveView().Get(); }

void ConsentView::Present(int pageNumber) {
    if (ConsentView* view = Live()) view->Show(pageNumber);
}

void ConsentView::Inject(Engine::Di::Container& container) {
    ViewBase::Inject(container);
    // At injection, not at Awake: the view is loaded inactive.
    LiveView() = this;
}

void ConsentView::Initialize() {
    ViewBase::Initialize();
    if (_controlsWired) return;
    _controlsWired = true;
    if (_closeButton) _closeButton->OnClick.AddListener([this] { Close(0, 1, nullptr); }, this);
}

void ConsentView::Show(int pageNumber) {
    _page = pageNumber;
    if (_pageText) _pageText->SetText("Page " + std::to_string(pageNumber));
    Open(0, 1, nullptr);
}

void ConsentView::Open(float delay, float timeScale, std::function<void()> onComplete) {
    ViewBase::Open(delay, timeScale, nullptr);
    (void)onComplete;
    GetNode().SetActive(true);
}

void ConsentView::Close(float delay, float timeScale, std::function<void()> onComplete) {
    ViewBase::Close(delay, timeScale, nullptr);
    (void)onComplete;
    GetNode().SetActive(false);
}

void ConsentView::OnDestroy() {
    if (LiveView().Get() == this) LiveView().Reset();
}

void ConsentView::VisitFields(Engine::FieldVisitor& visitor) {
    ViewBase::VisitFields(visitor);
    Engine::Fields::Reference(visitor, "_pageText", _pageText);
    Engine::Fields::Reference(visitor, "_closeButton", _closeButton);
}

}  // namespace Game::UI::Views
