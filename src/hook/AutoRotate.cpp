// AutoRotate.cpp -- the per-frame spin and the wind-down tween.
#include "hook/AutoRotate.h"

#include "engine/math/Quaternion.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"
#include "engine/tween/Tweens.h"

namespace Helpers {

// Spins the node by the speeds in _direction, which Update reads each frame. Freeze starts a tween
// that writes the same field down to zero, so the spin slows without any extra state in Update.
// SetDirection and Freeze first kill a running tween, which would otherwise keep overwriting the
// new value.
void AutoRotate::SetDirection(const Engine::Vector3& direction) {
    _freeze.Kill();
    _direction = direction;
}

void AutoRotate::Freeze(float duration) {
    _freeze.Kill();
    if (duration <= 0) {
        _direction = Engine::Vector3::Zero();
        return;
    }
    _freeze = Engine::Tweens::To([this] { return _direction; },
                                 [this](Engine::Vector3 value) { _direction = value; }, Engine::Vector3::Zero(),
                                 duration)
                  .SetLink(*this);
}

void AutoRotate::Update() {
    if (_direction == Engine::Vector3::Zero()) return;
    const float deltaTime = GetWorld().GetTime().DeltaTime();
    Engine::Node& node = GetNode();
    // Multiplying on the right turns about the node's own axes. At 90 degrees per second, a 0.02 s
    // frame adds 1.8 degrees.
    node.SetLocalRotation(node.LocalRotation() * Engine::Quaternion::Euler(_direction * deltaTime));
}

void AutoRotate::OnDestroy() { _freeze.Kill(); }

void AutoRotate::VisitFields(Engine::FieldVisitor& visitor) { visitor.Visit("_direction", _direction); }

}  // namespace Helpers
