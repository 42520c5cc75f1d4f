// AutoRotate.h -- spins its node at constant angular speeds about its own axes; can spin down to a stop.
#pragma once

#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"

namespace Helpers {

/// Each frame turns the node about its own x, y and z axes by `_direction` (degrees per second) times
/// the frame's scaled time. Helicopter rotors wind down with Freeze; the chest's coin display spins.
class AutoRotate : public Engine::Component {
public:
    const Engine::Vector3& Direction() const { return _direction; }
    /// Degrees per second about the own axes; cancels a running Freeze.
    void SetDirection(const Engine::Vector3& direction);

    /// Brings each speed from its current value to 0 over `duration` seconds of game time, with the
    /// tweening library's default easing. A duration of 0 or less stops the spin at once.
    void Freeze(float duration);

    /// "_direction".
    void VisitFields(Engine::FieldVisitor& visitor) override;

protected:
    void Update() override;
    void OnDestroy() override;

private:
    Engine::Vector3 _direction;
    Engine::Tween _freeze;
};

}  // namespace Helpers
