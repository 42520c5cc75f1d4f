// ClaimBar.h -- the multiplier bar: a needle swinging over x2 to x5 until the player takes a value.
#pragma once

#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"

namespace Engine::UI {
class RectTransform;
}

namespace Game::UI::Models {

/// The needle `_arrow` turns about its own z axis: first to -SwingAngle over FirstTurnDuration ·
/// speed, then to +SwingAngle and back endlessly, each leg LegDuration · speed, Linear. While it swings
/// the multiplier under it is evaluated every frame. The zones, by |angle| from the middle: x5 below
/// 12°, x4 from 12° to 27°, x3 from 27° to 40°, x2 from 40°. Every x5 taken makes every later bar
/// swing faster (speed × 0.8, shared by all bars for the life of the program); any other value puts
/// the speed back to 1.
///
/// UI rectangles are drawn unrotated, so an optional `_pointer` slides along the bar to where the
/// needle points: its anchored x is -angle / SwingAngle · `_pointerRange` (x5 in the middle).
class ClaimBar : public Engine::Component {
public:
    static constexpr float SwingAngle = 50.0f;
    static constexpr float FirstTurnDuration = 0.5f;
    static constexpr float LegDuration = 1.0f;
    static constexpr float JackpotSpeedUp = 0.8f;

    /// Starts the needle from where it stands.
    void StartBar();
    /// Stops the needle, evaluates once more, adapts the shared speed and returns the multiplier.
    int GetValue();
    /// The multiplier last evaluated, without stopping.
    int Value() const { return _value; }

    /// The multiplier for a needle at local z angle `degrees` (any value; read as in [0, 360)).
    static int MultiplierForAngle(float degrees);
    /// The factor on the swing durations; 1 at program start.
    static float SpeedMultiply() { return _speedMultiply; }
    /// Back to 1, as at program start (tests and a fresh run).
    static void ResetSpeedMultiply() { _speedMultiply = 1; }

    /// "_arrow", "_pointer", "_pointerRange".
    void VisitFields(Engine::FieldVisitor& visitor) override;

protected:
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void Evaluate();
    /// The needle's signed local z angle in (-180, 180].
    float SignedAngle() const;

    static float _speedMultiply;

    Engine::UI::RectTransform* _arrow = nullptr;
    Engine::UI::RectTransform* _pointer = nullptr;
    float _pointerRange = 400;
    Engine::Tween _arrowAnimation;
    int _value = 2;
    bool _evaluating = false;
};

}  // namespace Game::UI::Models
