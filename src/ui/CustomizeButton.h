// CustomizeButton.h -- one cell of a customize grid: the item's picture, a lock, and its background.
#pragma once

#include <functional>
#include <string>

#include "engine/math/Color.h"
#include "engine/scene/Component.h"

namespace Engine {
class Node;
}
namespace Engine::UI {
class Button;
class Image;
}  // namespace Engine::UI

namespace Game::UI::Models {

/// The cell's own image is the background: the selected colour for the worn item (even a locked one,
/// when the stored choice is not owned), else the owned or the locked colour. Layouts draw sprites as
/// flat rounded rectangles, so the three backgrounds are colours.
class CustomizeButton : public Engine::Component {
public:
    /// The picture shows only when owned (an empty sprite: no picture); the lock only when not.
    void Initialize(const std::string& itemSprite, bool isOwned, bool isSelected);
    /// Replaces every click handler of the cell by `onClick`: a cell has one handler at a time.
    void OnClickEvent(std::function<void()> onClick);

    Engine::UI::Button* GetButton() const { return _button; }
    bool IsOwnedShown() const { return _owned; }
    bool IsSelectedShown() const { return _selected; }

    /// "_selectedColor", "_ownedColor", "_unownedColor", "_lockImage", "_watchIcon", "_button", "_noPicture"
    /// (shown instead of the picture for an owned item that has none: the "no watch" entry).
    void VisitFields(Engine::FieldVisitor& visitor) override;

private:
    Engine::Color _selectedColor = Engine::Color::Green();
    Engine::Color _ownedColor = Engine::Color::White();
    Engine::Color _unownedColor = Engine::Color::Black();
    Engine::Node* _lockImage = nullptr;
    Engine::UI::Image* _watchIcon = nullptr;
    Engine::UI::Button* _button = nullptr;
    Engine::Node* _noPicture = nullptr;
    bool _owned = false;
    bool _selected = false;
};

}  // namespace Game::UI::Models
