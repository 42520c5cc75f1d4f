// SkyWeight.cpp -- the weight's descent, its drop and what it kills.
#include "obstacles/SkyWeight.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Node.h"
#include "engine/tween/NodeTweens.h"
#include "hook/CollisionHelper.h"
#include "obstacles/KillOnTouch.h"
#include "startup/BNUtils.h"

namespace Game::Obstacles {

// Takes a weight through four states: raised, descending, hanging and dropped. Initialize lifts
// the node, WaveStart tweens it back down and starts listening to the weight's collisions, and
// Hooked frees the weight's body. The state is not stored as such: Status works it out from the
// body's kinematic flag, the tween and `_started`.
bool SkyWeight::AutoPullBack() const { return true; }

ObstacleFamily SkyWeight::Family() const { return ObstacleFamily::Prop; }

ObstacleRoles SkyWeight::Roles() const { return ObstacleBase::Roles().With(ObstacleRole::Drops); }

ObstacleStatus SkyWeight::Status() const {
    // Tested first because a hook can land during the descent, when the tween may still be active.
    if (Dropped()) return {.Phase = "dropped"};
    if (_descend.IsActive()) return {.Phase = "descending"};
    return {.Phase = _started ? "hanging" : "raised"};
}

void SkyWeight::Initialize() {
    ObstacleBase::Initialize();
    _collider = GetNode().GetComponent<Engine::Collider>();
    _rigidbody = _ironWeight ? _ironWeight->GetNode().GetComponent<Engine::Rigidbody>() : nullptr;
    Helpers::BNUtils::SetPositionY(GetNode(), GetNode().Position().y + RaiseHeight);
}

void SkyWeight::WaveStart() {
    ObstacleBase::WaveStart();
    _started = true;
    // The stored id keeps a repeated WaveStart from subscribing twice.
    if (_ironWeight && !_weightSubscription)
        _weightSubscription = _ironWeight->OnCollisionEnterEvent.Subscribe(
            [](const Engine::Collision& collision) { KillOnTouch::Kill(collision.OtherCollider); }, this);
    _descend.Kill();
    // The target is relative to the current height, so Initialize must have raised the node first:
    // authored at y 4, it is lifted to 9 and comes down to 4.
    _descend = Engine::DOMoveY(GetNode(), GetNode().Position().y - RaiseHeight, DescendTime);
}

void SkyWeight::Hooked(Game::Hook::Hook* hook) {
    ObstacleBase::Hooked(hook);
    if (_collider) _collider->SetEnabled(false);
    if (_rigidbody) _rigidbody->SetIsKinematic(false);
}

// Reads the body itself, so without a weight body this stays false even after a hook.
bool SkyWeight::Dropped() const { return _rigidbody && !_rigidbody->IsKinematic(); }

void SkyWeight::VisitFields(Engine::FieldVisitor& visitor) {
    ObstacleBase::VisitFields(visitor);
    Engine::Fields::Reference(visitor, "_ironWeight", _ironWeight);
}

}  // namespace Game::Obstacles
