// CustomizeTapButton.cpp -- a customize tab shows its grid and takes its chosen colour.
#include "ui/CustomizeTapButton.h"

#include "engine/scene/Fields.h"
#include "engine/scene/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace Game::UI::Models {

// Adds without clearing, unlike CustomizeButton::OnClickEvent, so call it once per tab: after a
// second call one click runs both callbacks. Without a button on this node the callback is
// dropped.
void CustomizeTapButton::Initialize(std::function<void()> callback) {
    if (auto* button = GetNode().GetComponent<Engine::UI::Button>())
        button->OnClick.AddListener(std::move(callback), this);
}

// Changes this tab alone; the caller has to Disable the others to keep a single grid showing.
void CustomizeTapButton::Enable() {
    if (_panelImage) _panelImage->SetColor(_enableColor);
    if (_panel) _panel->SetActive(true);
}

// Hides the grid and dims the tab but leaves its button alone, so the tab can still be clicked.
void CustomizeTapButton::Disable() {
    if (_panelImage) _panelImage->SetColor(_disableColor);
    if (_panel) _panel->SetActive(false);
}

void CustomizeTapButton::VisitFields(Engine::FieldVisitor& visitor) {
    Engine::Fields::Reference(visitor, "_panel", _panel);
    visitor.Visit("_enableColor", _enableColor);
    visitor.Visit("_disableColor", _disableColor);
    Engine::Fields::Reference(visitor, "_panelImage", _panelImage);
}

}  // namespace Game::UI::Models
