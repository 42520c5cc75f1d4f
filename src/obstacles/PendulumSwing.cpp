// PendulumSwing.cpp -- the endless swing of a hung load.
#include "obstacles/PendulumSwing.h"

#include "engine/physics/Rigidbody.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Node.h"
#include "engine/tween/NodeTweens.h"

namespace Game::Obstacles {

// Swings a node with one endless yoyo tween begun on enable, while Update watches an optional body
// and ends the swing for good once it is no longer kinematic.
void PendulumSwing::OnEnable() {
    if (_stopped || _swing.IsActive() || _period <= 0) return;
    Engine::Node& node = GetNode();
    const Engine::Vector3 angles = node.LocalEulerAngles();
    // Starting at one side makes the swing symmetric: with the defaults, -6 to 6 degrees in 1.6
    // seconds, then back.
    node.SetLocalEulerAngles({angles.x, angles.y, -_angle});
    _swing = Engine::DOLocalRotate(node, {angles.x, angles.y, _angle}, _period)
                 .SetEase(Engine::Ease::InOutSine)
                 .SetLoops(-1, Engine::LoopType::Yoyo);
}

void PendulumSwing::Update() {
    if (_stopped || !_until || _until->IsKinematic()) return;
    // Stays set, so enabling the node again does not restart the swing.
    _stopped = true;
    _swing.Kill();
}

void PendulumSwing::VisitFields(Engine::FieldVisitor& visitor) {
    visitor.Visit("_angle", _angle);
    visitor.Visit("_period", _period);
    Engine::Fields::Reference(visitor, "_until", _until);
}

}  // namespace Game::Obstacles
