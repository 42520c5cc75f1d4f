// ConsentView.h -- the publisher's consent screen as windowed runs show it: a page and a close button.
#pragma once

#include <functional>

#include "ui/ViewBase.h"

namespace Engine::UI {
class Button;
class Text;
}  // namespace Engine::UI

namespace Game::UI::Views {

/// View type Consent: a full-screen panel that stands in for the publisher's consent screen, opened at
/// the page asked for. Present is the AdManager's consent presenter in windowed runs: it uses the
/// consent view of the loaded scene (nothing shows without one). Headless runs only record the request.
class ConsentView : public ViewBase {
public:
    static void Present(int pageNumber);
    /// The consent view of the loaded scene; null when it has none.
    static ConsentView* Live();

    /// Shows page `pageNumber`.
    void Show(int pageNumber);
    int Page() const { return _page; }

    void Inject(Engine::Di::Container& container) override;
    void Initialize() override;
    /// Base Open, then shown at once.
    void Open(float delay, float timeScale, std::function<void()> onComplete) override;
    /// Base Close, then hidden at once.
    void Close(float delay, float timeScale, std::function<void()> onComplete) override;

    bool IsPopup() const override { return true; }
    void VisitFields(Engine::FieldVisitor& visitor) override;

protected:
    void OnDestroy() override;

private:
    Engine::UI::Text* _pageText = nullptr;
    Engine::UI::Button* _closeButton = nullptr;
    int _page = 0;
    bool _controlsWired = false;
};

}  // namespace Game::UI::Views
