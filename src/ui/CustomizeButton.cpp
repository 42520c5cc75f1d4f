// CustomizeButton.cpp -- a customize cell's picture, lock and background.
#include "ui/CustomizeButton.h"

#include "engine/scene/Fields.h"
#include "engine/scene/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace Game::UI::Models {

// Sets each part on or off outright, so a cell can be filled again for another item or state. An
// owned item with a sprite shows its picture, an owned one without shows `_noPicture`, and an
// unowned one shows just the lock.
void CustomizeButton::Initialize(const std::string& itemSprite, bool isOwned, bool isSelected) {
    // Stored for IsOwnedShown and IsSelectedShown; the drawing below works from the arguments.
    _owned = isOwned;
    _selected = isSelected;
    GetNode().SetActive(true);
    if (_watchIcon) {
        _watchIcon->SetSprite(itemSprite);
        _watchIcon->GetNode().SetActive(isOwned && !itemSprite.empty());
    }
    if (_lockImage) _lockImage->SetActive(!isOwned);
    if (_noPicture) _noPicture->SetActive(isOwned && itemSprite.empty());
    if (auto* background = GetNode().GetComponent<Engine::UI::Image>())
        background->SetColor(isSelected ? _selectedColor : isOwned ? _ownedColor : _unownedColor);
}

// A cell without a button drops the handler silently.
void CustomizeButton::OnClickEvent(std::function<void()> onClick) {
    if (!_button) return;
    // Cleared first, or a cell wired again at each refresh would run its old actions too. This
    // also removes listeners that other code put on the button.
    _button->OnClick.RemoveAllListeners();
    _button->OnClick.AddListener(std::move(onClick), this);
}

void CustomizeButton::VisitFields(Engine::FieldVisitor& visitor) {
    visitor.Visit("_selectedColor", _selectedColor);
    visitor.Visit("_ownedColor", _ownedColor);
    visitor.Visit("_unownedColor", _unownedColor);
    Engine::Fields::Reference(visitor, "_lockImage", _lockImage);
    Engine::Fields::Reference(visitor, "_watchIcon", _watchIcon);
    Engine::Fields::Reference(visitor, "_button", _button);
    Engine::Fields::Reference(visitor, "_noPicture", _noPicture);
}

}  // namespace Game::UI::Models
