// ComboUI.h -- the combo badge: counts the deaths in the half second after a hook or a throw.
#pragma once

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
class ComboUI : public Engine::Component {
public:
    static constexpr float CountWindow = 0.5f;

    void Installer(Game::Managers::LevelManager* levelManager);
    void Inject(Engine::Di::Container& container) override;

    void StartCombo();
    void EndCombo(int comboCount);
    /// The colour entry for a combo of `comboCount` (2 -> 0, 3 -> 1, 4 -> 2, 5 and more -> 3).
    static int ColorIndexFor(int comboCount);

    /// "_comboImage", "_comboText", "_comboColors".
    void VisitFields(Engine::FieldVisitor& visitor) override;

private:
    int CountActive() const;

    Game::Managers::LevelManager* _levelManager = nullptr;
    Engine::UI::Image* _comboImage = nullptr;
    Engine::UI::Text* _comboText = nullptr;
    std::vector<Engine::Color> _comboColors;
    Engine::Sequence _sequence;
};

}  // namespace Game::UI::Models
