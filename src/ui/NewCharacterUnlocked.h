// NewCharacterUnlocked.h -- the new-character popup of every fifth level: the character, its ropes and stats.
#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "ui/ViewBase.h"

namespace Engine {
class Node;
}
namespace Engine::UI {
class Button;
class Image;
class Text;
}  // namespace Engine::UI
namespace Game::Controllers {
class PlayerController;
}

namespace Game::UI::Views {

/// View type NewCharacterUnlocked, opened by the scene start at level ids 5, 10, 15, ... for the
/// triple-rope groups that see no rope announcements. It presents the next character of
/// `_normalCharacters` (cycling) with its rope count and stats; neither button stores anything.
///
/// While it shows, every other view of the screen layout and the player's rig are hidden; Close brings
/// back what it hid. Open (delay and time scale ignored): the title pops in at once, the ability panel
/// at 0.1, power at 0.2, accuracy at 0.3, the free button at 0.4; the no-thanks text fades in over 0.2
/// after 3 s, and its button works once the fade has ended.
class NewCharacterUnlocked : public ViewBase {
public:
    static constexpr const char* Placement = "character_unlocked";
    static constexpr const char* TripleHookLabel = "x3 HOOK";
    static constexpr float NoThanksFade = 0.2f;

    /// Which of `characterCount` characters level id `levelId` (a multiple of 5) presents: level 5 the
    /// first, 10 the second, cycling. -1 without characters.
    static int CharacterIndexFor(int levelId, int characterCount);
    /// Stats in percent of the character at `index`.
    static int PowerFor(int index) { return 50 + 10 * index; }
    static int AccuracyFor(int index) { return 55 + 10 * index; }

    void Installer(GameView* gameView, Controllers::PlayerController* playerController);
    void Inject(Engine::Di::Container& container) override;

    /// Prepares the character of the current level id and opens. An empty character list is a layout
    /// fault: logged, nothing opens.
    void OpenPopup();

    void Initialize() override;
    void Open(float delay, float timeScale, std::function<void()> onComplete) override;
    void Close(float delay, float timeScale, std::function<void()> onComplete) override;

    void NoThanksClicked();
    /// Takes the character for a rewarded advert: closes when it pays; otherwise stays open.
    void FreeClicked();

    ButtonRole RoleOfButton(std::string_view element) const override {
        return element == "_freeButton" ? ButtonRole::Advert : ButtonRole::Plain;
    }
    bool IsPopup() const override { return true; }
    void VisitFields(Engine::FieldVisitor& visitor) override;

private:
    void HideTheRest();
    void ShowTheRest();
    static void SetBarWidth(Engine::UI::Image* bar, float layoutWidth, int percent);

    Controllers::PlayerController* _playerController = nullptr;
    Engine::Node* _title = nullptr;
    Engine::Node* _abilityPanel = nullptr;
    Engine::Node* _powerPanel = nullptr;
    Engine::Node* _accuracyPanel = nullptr;
    Engine::UI::Button* _freeButton = nullptr;
    Engine::UI::Button* _noThanksButton = nullptr;
    Engine::UI::Text* _noThanksText = nullptr;
    Engine::UI::Image* _ropeIcon = nullptr;
    Engine::UI::Text* _hookCountText = nullptr;
    Engine::UI::Text* _powerValueText = nullptr;
    Engine::UI::Text* _accuracyValueText = nullptr;
    Engine::UI::Image* _powerFillImage = nullptr;
    Engine::UI::Image* _accuracyFillImage = nullptr;
    /// A swatch: the look of the rope icon for three ropes.
    Engine::UI::Image* _x3RopeIcon = nullptr;
    std::vector<Engine::Node*> _normalCharacters;

    /// The bars' widths as laid out, read once: each open scales from them, not from the last open.
    float _powerBarWidth = -1;
    float _accuracyBarWidth = -1;
    /// What this popup hid to show alone, shown again by Close.
    std::vector<Engine::Weak<Engine::Node>> _hidden;
    Engine::Sequence _sequence;
    Engine::Tween _noThanksReveal;
    bool _controlsWired = false;
};

}  // namespace Game::UI::Views
