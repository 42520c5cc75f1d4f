// HealthBar.h -- the player's health in the in-game display: a fill that drops at once, a trail behind it.
#pragma once

#include "engine/math/Color.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"

namespace Engine::UI {
class Image;
class Text;
}  // namespace Engine::UI

namespace Game::UI::Models {

/// `_fill` and `_trail` are horizontally filled images over the same rectangle, the trail drawn first.
/// A drop shows at once on the fill while the trail keeps the old share for TrailDelay and then slides
/// down to it over TrailDuration, so the player sees how much the hit took. The fill's colour goes from
/// `_fullColor` (at LowShare + ColorBlend of full health and above) down to `_lowColor` (at LowShare and
/// below). `_value`, when authored, shows the health rounded up, so a living player never reads 0.
class HealthBar : public Engine::Component {
public:
    static constexpr float TrailDelay = 0.35f;
    static constexpr float TrailDuration = 0.4f;
    static constexpr float LowShare = 0.25f;
    static constexpr float ColorBlend = 0.35f;

    /// Shows `health` out of `fullHealth` at once, trail included (a new wave, a revive, a heal).
    void Show(float health, float fullHealth);
    /// Shows a drop to `health`: the fill at once, the trail after it. A rise is shown at once.
    void Drop(float health, float fullHealth);

    /// The share of full health the fill shows, 0..1.
    float Share() const { return _share; }

    /// "_fill", "_trail", "_value", "_fullColor", "_lowColor".
    void VisitFields(Engine::FieldVisitor& visitor) override;

protected:
    void OnDestroy() override;

private:
    static float ShareOf(float health, float fullHealth);
    void SetFill(float share, float health);
    void SetTrail(float share);

    Engine::UI::Image* _fill = nullptr;
    Engine::UI::Image* _trail = nullptr;
    Engine::UI::Text* _value = nullptr;
    Engine::Color _fullColor{0.30f, 0.85f, 0.39f, 1};
    Engine::Color _lowColor{0.95f, 0.23f, 0.20f, 1};
    float _share = 1;
    int _shownValue = -1;
    Engine::Tween _trailTween;
};

}  // namespace Game::UI::Models
