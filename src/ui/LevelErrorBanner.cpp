// LevelErrorBanner.cpp -- showing the level manager's load error, wrapped to fit the screen.
#include "ui/LevelErrorBanner.h"

#include <algorithm>
#include <string>

#include "engine/di/Container.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Node.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextMeasurer.h"
#include "levels/LevelManager.h"
#include "ui/TextWrap.h"

namespace Game::UI::Models {

namespace {
using Engine::UI::RectTransform;

// Sets `text` to `content` wrapped to `width`, and its rectangle to that width.
void SetWrapped(Engine::UI::Text& text, const std::string& content, float width) {
    if (auto* rect = text.GetNode().GetComponent<RectTransform>())
        rect->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, width);
    text.SetText(Helpers::UI::TextWrap::Wrap(content, static_cast<float>(text.FontSize()), width,
                                             Engine::UI::TextMeasurer::Current()));
}
}  // namespace

void LevelErrorBanner::Installer(Managers::LevelManager* levelManager) { _levelManager = levelManager; }

void LevelErrorBanner::Inject(Engine::Di::Container& container) {
    container.Inject(*this, &LevelErrorBanner::Installer);
}

void LevelErrorBanner::VisitFields(Engine::FieldVisitor& visitor) {
    Engine::Fields::Reference(visitor, "_messageText", _messageText);
    Engine::Fields::Reference(visitor, "_detailText", _detailText);
    Engine::Fields::Reference(visitor, "_panel", _panel);
}

void LevelErrorBanner::Start() {
    // The level is built in the load phase, so by the first frame its outcome is known.
    const bool failed = _levelManager && !_levelManager->LoadError().empty();
    if (_panel) _panel->SetActive(failed);
    if (failed) Show(_levelManager->LoadError());
}

void LevelErrorBanner::Show(const std::string& error) {
    auto* panel = _panel ? _panel->GetComponent<RectTransform>() : nullptr;
    if (!panel) {
        if (_detailText) _detailText->SetText(error);
        return;
    }
    const Engine::UI::Canvas* canvas = panel->RootCanvas();
    const Engine::Vector2 screen = canvas ? canvas->CanvasSize() : Engine::Vector2{PanelWidth, PanelWidth};
    const float width = std::min(PanelWidth, screen.x - 2 * ScreenMargin);
    panel->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, width);
    const auto* column = _panel->GetComponent<Engine::UI::LayoutGroup>();
    const float inner = width - (column ? column->PaddingLeft() + column->PaddingRight() : 0);

    if (_messageText) SetWrapped(*_messageText, _messageText->GetText(), inner);
    if (!_detailText) {
        Engine::UI::LayoutRebuilder::ForceRebuildLayoutImmediate(*panel);
        return;
    }
    // Smaller steps until the whole message fits the screen's height, or the smallest size is reached.
    while (true) {
        SetWrapped(*_detailText, error, inner);
        Engine::UI::LayoutRebuilder::ForceRebuildLayoutImmediate(*panel);
        const int size = _detailText->FontSize();
        if (panel->Size().y <= screen.y - 2 * ScreenMargin || size <= MinDetailSize) break;
        _detailText->SetFontSize(std::max(MinDetailSize, size * 9 / 10));
    }
}

}  // namespace Game::UI::Models
