// PendulumSwing.h -- swings its node to and fro about its forward axis, like a load hung from a rope.
#pragma once

#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"

namespace Engine {
class Rigidbody;
}

namespace Game::Obstacles {

/// Scenery motion, no rule: from its first enable the node swings between -_angle and +_angle degrees
/// about its local z, a full swing every _period seconds (eased at both ends), for good. What hangs
/// below it (a rope and its weight) swings along. It stops where it is once `_until` (the body of what
/// hangs from it) is let go: a falling body under a turning node would be dragged back by every turn.
class PendulumSwing : public Engine::Component {
public:
    bool IsSwinging() const { return _swing.IsActive(); }

    /// "_angle" (degrees either side, default 6), "_period" (seconds from one side to the other,
    /// default 1.6), "_until" (a kinematic body below; optional).
    void VisitFields(Engine::FieldVisitor& visitor) override;

protected:
    void OnEnable() override;
    void Update() override;

private:
    float _angle = 6.0f;
    float _period = 1.6f;
    Engine::Rigidbody* _until = nullptr;
    Engine::Tween _swing;
    bool _stopped = false;
};

}  // namespace Game::Obstacles
