// ComboUI.h -- the combo badge: counts the deaths in the half second after a hook or a throw.
#pragma once

#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"

namespace Engine::UI {
class Image;
class Text;
}  // namespace Engine::UI
namespace Game::Managers {
class LevelManager;
}

namespace Game::UI::Models {

/// Each StartCombo counts the current wave's living must-die obstacles now and CountWindow later and
/// shows the difference as "x<n>" when it is 2 or more, coloured by its size.
///
/// The badge is the node of `_comboImage`: it pops to BadgeScale over PopDuration (OutBack), holds for
/// HoldDuration, then shrinks to 0 over PopDuration (InBack) and stays active at scale 0. A new badge
/// replaces a running one. `_comboColors` is authored as "#RRGGBB" (or "#RRGGBBAA") strings.
///
/// Any other text under the badge is its outline or shadow: it shows the same "x<n>" in its own
/// authored colour, so the badge reads on any background whatever its combo colour.
class ComboUI : public Engine::Component {
public:
    static constexpr float CountWindow = 0.5f;
    static constexpr float BadgeScale = 3.0f;
    static constexpr float PopDuration = 0.2f;
    static constexpr float HoldDuration = 0.4f;
    /// Entries `_comboColors` should have: one per combo size 2, 3, 4 and 5 or more.
    static constexpr int ColorCount = 4;

    void Installer(Game::Managers::LevelManager* levelManager);
    void Inject(Engine::Di::Container& container) override;

    /// Counts now and again CountWindow seconds later; every call runs its own count.
    void StartCombo();
    /// Shows the badge for `comboCount` deaths; nothing below 2.
    void EndCombo(int comboCount);
    /// The colour entry for a combo of `comboCount` (2 -> 0, 3 -> 1, 4 -> 2, 5 and more -> 3).
    static int ColorIndexFor(int comboCount);

    /// The colours read from data, in entry order.
    const std::vector<Engine::Color>& ComboColors() const { return _comboColors; }

    /// "_comboImage", "_comboText", "_comboColors".
    void VisitFields(Engine::FieldVisitor& visitor) override;

private:
    int CountActive() const;
    /// `text` on the badge's label and on its outline and shadow labels.
    void SetBadgeText(const std::string& text);
    /// Turns the authored strings into colours; a malformed entry is logged and drawn white.
    void ParseColors();

    Game::Managers::LevelManager* _levelManager = nullptr;
    Engine::UI::Image* _comboImage = nullptr;
    Engine::UI::Text* _comboText = nullptr;
    std::vector<std::string> _comboColorNames;
    std::vector<Engine::Color> _comboColors;
    Engine::Sequence _sequence;
    // Reused for the walk over the badge's labels.
    std::vector<Engine::UI::Text*> _badgeTexts;
};

}  // namespace Game::UI::Models
