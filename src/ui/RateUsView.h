// RateUsView.h -- the rate-us popup of level 2: stars that light up, a good rating goes to the store page.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"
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

/// View type RateUs, opened by the scene start at level id 2 (every load of it). Star i (from 0) lights
/// stars 0 to i; above the third the store page opens (through the game's link list) and the popup
/// closes; up to the third a thank-you grows and the popup closes. It remembers no earlier rating.
///
/// Open (delay and time scale ignored): stars unlit, the title pops in at once, star i at i·0.05, the
/// close button at 0.3; the rate button stays at scale 0. Close pops out the title at once, star i at
/// i·0.02, the rate button at 0.1 and the close button at 0.15, then hides (0.35 after the start).
class RateUsView : public ViewBase {
public:
    /// Ratings above this star index go to the store.
    static constexpr int LastLowStar = 2;
    static constexpr float StarOpenStep = 0.05f;
    static constexpr float StarCloseStep = 0.02f;

    void Initialize() override;
    void Open(float delay, float timeScale, std::function<void()> onComplete) override;
    void Close(float delay, float timeScale, std::function<void()> onComplete) override;

    /// The star step for star `index` (0 is the leftmost).
    void StarClicked(int index);
    /// Closes and opens the game's page in the store.
    void RateUsButtonClicked();
    void CloseButtonClicked();

    /// The stars are the rating's marks; the close and rate buttons are plain.
    ButtonRole RoleOfButton(std::string_view element) const override {
        return element.rfind("_starButtons", 0) == 0 ? ButtonRole::Rating : ButtonRole::Plain;
    }
    bool IsPopup() const override { return true; }
    void VisitFields(Engine::FieldVisitor& visitor) override;

private:
    struct Look {
        std::string Sprite;
        Engine::Color Tint;
    };

    Engine::Node* _title = nullptr;
    std::vector<Engine::UI::Button*> _starButtons;
    Engine::UI::Button* _rateButton = nullptr;
    Engine::UI::Button* _closeButton = nullptr;
    Engine::Node* _thanksForRating = nullptr;
    /// A swatch: the look of a chosen star.
    Engine::UI::Image* _starSprite = nullptr;
    /// Each star's look as laid out (unlit), read at Initialize.
    std::vector<Look> _unlit;
    Engine::Sequence _sequence;
    bool _controlsWired = false;
};

}  // namespace Game::UI::Views
