// CustomizeTapButton.h -- one tab of the customize screen: its grid and its chosen look.
#pragma once

#include <functional>

#include "engine/math/Color.h"
#include "engine/scene/Component.h"

namespace Engine {
class Node;
}
namespace Engine::UI {
class Image;
}

namespace Game::UI::Models {

/// One tab of the customize screen: shows its grid and takes the bright colour while chosen.
class CustomizeTapButton : public Engine::Component {
public:
    /// Adds `callback` as a click handler of the tab's own button.
    void Initialize(std::function<void()> callback);
    void Enable();
    void Disable();

    /// "_panel", "_enableColor", "_disableColor", "_panelImage".
    void VisitFields(Engine::FieldVisitor& visitor) override;

private:
    Engine::Node* _panel = nullptr;
    Engine::Color _enableColor = Engine::Color::White();
    Engine::Color _disableColor = Engine::Color::Black();
    Engine::UI::Image* _panelImage = nullptr;
};

}  // namespace Game::UI::Models
