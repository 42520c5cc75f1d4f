// NewItemUnlockView.h -- the popup that presents a newly unlocked item (a watch, a glove or a rope).
#pragma once

#include <functional>
#include <string>

#include "engine/tween/Tween.h"
#include "ui/ViewBase.h"

namespace Engine {
class Node;
}
namespace Engine::UI {
class Button;
class Image;
}  // namespace Engine::UI

namespace Game::UI::Views {

/// View type NewItemUnlock, opened by the market with the item's picture. Open (delay and time scale
/// ignored): title at 0, the picture at 0.1, the light at 0.2, continue at 0.3, each a pop-in. Close
/// pops them out in the same order and hides the popup when the last has shrunk (0.5 after the start).
class NewItemUnlockView : public ViewBase {
public:
    static constexpr float IconDelay = 0.1f;
    static constexpr float LightDelay = 0.2f;
    static constexpr float ContinueDelay = 0.3f;

    /// Gives the picture the look of `sprite` (a swatch image; null keeps the picture) and opens.
    void Open(const Engine::UI::Image* sprite);
    /// Shows the picture named `sprite` (an item's rendered picture; empty keeps the picture) and opens.
    void Open(const std::string& sprite);

    void Initialize() override;
    void Open(float delay, float timeScale, std::function<void()> onComplete) override;
    void Close(float delay, float timeScale, std::function<void()> onComplete) override;
    void ContinueClicked();

    bool IsPopup() const override { return true; }
    void VisitFields(Engine::FieldVisitor& visitor) override;

private:
    Engine::Node* _title = nullptr;
    Engine::Node* _light = nullptr;
    Engine::UI::Image* _watchIcon = nullptr;
    Engine::UI::Button* _continueButton = nullptr;
    Engine::Sequence _viewSequence;
    bool _controlsWired = false;
};

}  // namespace Game::UI::Views
