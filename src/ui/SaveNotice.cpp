// SaveNotice.cpp -- the failed-save panel, driven by the store's failure count.
#include "ui/SaveNotice.h"

#include "engine/platform/PlayerPrefs.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Node.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextMeasurer.h"
#include "ui/TextWrap.h"

namespace Game::UI::Models {

// Fits a message to a panel and keeps a failed-save panel in step with the save store. Start and
// Update lead to Refresh, which copies the store's failure count and unsaved flag and shows or
// hides the panel by them; Update compares those copies with the store each frame.
void ShowWrappedNotice(Engine::Node& panel, Engine::UI::Text& text, const std::string& message, float padding) {
    auto* rect = panel.GetComponent<Engine::UI::RectTransform>();
    // A panel 400 wide with padding 32 leaves 336. Without a rect the width is 0 and the message
    // is shown unwrapped.
    const float width = rect ? rect->Size().x - 2 * padding : 0;
    if (auto* textRect = text.GetNode().GetComponent<Engine::UI::RectTransform>(); textRect && width > 0)
        textRect->SetSizeWithCurrentAnchors(Engine::UI::RectTransform::Axis::Horizontal, width);
    text.SetText(width > 0 ? Helpers::UI::TextWrap::Wrap(message, static_cast<float>(text.FontSize()), width,
                                                         Engine::UI::TextMeasurer::Current())
                           : message);
    panel.SetActive(true);
    if (rect) Engine::UI::LayoutRebuilder::ForceRebuildLayoutImmediate(*rect);
}

void SaveNotice::VisitFields(Engine::FieldVisitor& visitor) {
    Engine::Fields::Reference(visitor, "_panel", _panel);
    Engine::Fields::Reference(visitor, "_text", _text);
}

void SaveNotice::Start() {
    if (_panel) _panel->SetActive(false);
    Refresh();
}

void SaveNotice::Update() {
    const Engine::KeyValueStore& store = Engine::PlayerPrefs::Store();
    // The count is compared too, since another failure can bring a new reason while the flag stays
    // true.
    if (store.FailedWriteCount() != _shownFailures || store.HasUnsavedChanges() != _shown) Refresh();
}

void SaveNotice::Refresh() {
    const Engine::KeyValueStore& store = Engine::PlayerPrefs::Store();
    // Both copies are taken before the null check, or a notice without a panel would refresh every
    // frame.
    _shownFailures = store.FailedWriteCount();
    _shown = store.HasUnsavedChanges();
    if (!_panel || !_text) return;
    if (!_shown) {
        _panel->SetActive(false);
        return;
    }
    ShowWrappedNotice(*_panel, *_text, Heading + store.SaveFailure(), Padding);
}

}  // namespace Game::UI::Models
