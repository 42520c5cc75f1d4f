// Truck.cpp -- the truck opening up at its wave.
#include "obstacles/Truck.h"

#include "engine/math/Quaternion.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Node.h"
#include "engine/tween/NodeTweens.h"

namespace Game::Obstacles {

// Opens a truck's doors and lowers its stairs once, when its wave starts. OnEnable leaves a
// one-shot watch that holds only a weak handle, so a late callback does nothing once the truck is
// gone. Open sets `_open` before starting the tweens, and each part is optional.
void Truck::OnEnable() {
    Engine::Weak<Truck> self(this);
    _waveStart.WatchOnce(*this, [self] {
        if (Truck* truck = self.Get()) truck->Open();
    });
}

void Truck::Open() {
    if (_open) return;
    _open = true;
    _waveStart.Stop();
    if (_leftDoor) Engine::DOLocalRotate(*_leftDoor, {0, -120, 0}, 0.4f).SetEase(Engine::Ease::OutBack);
    if (_rightDoor) Engine::DOLocalRotate(*_rightDoor, {0, 120, 0}, 0.4f).SetEase(Engine::Ease::OutBack);
    if (_stairs) {
        const Engine::Vector3 scale = _stairs->LocalScale();
        Engine::DOScale(*_stairs, {scale.x, StairsLowered, scale.z}, 0.3f);
    }
}

Engine::Vector3 Truck::StairsFoot() const {
    if (!_stairs) return GetNode().Position();
    // Uses the lowered length, not the current scale, so the answer is the same before, during and
    // after the fold. Upright stairs at y 1.5 give y 0.
    return _stairs->Position() + _stairs->Rotation() * Engine::Vector3{0, -StairsLowered, 0};
}

void Truck::VisitFields(Engine::FieldVisitor& visitor) {
    Engine::Fields::Reference(visitor, "_leftDoor", _leftDoor);
    Engine::Fields::Reference(visitor, "_rightDoor", _rightDoor);
    Engine::Fields::Reference(visitor, "_stairs", _stairs);
}

}  // namespace Game::Obstacles
