// GiftBox.cpp -- the boosted throw and the killing strike.
#include "obstacles/GiftBox.h"

#include "engine/physics/Collision.h"
#include "engine/scene/Node.h"
#include "hook/HookController.h"
#include "obstacles/ImpactRule.h"
#include "obstacles/ObstacleLookup.h"
#include "obstacles/PropParts.h"

namespace Game::Obstacles {

// Stretches a throw sideways before the base class applies it, then has the rope pulled back, and
// turns a hard collision into the death of whatever obstacle owns the struck collider.
ObstacleFamily GiftBox::Family() const { return ObstacleFamily::Prop; }

ObstacleRoles GiftBox::Roles() const { return ObstacleBase::Roles().With(ObstacleRole::Throwable); }

void GiftBox::Initialize() {
    ObstacleBase::Initialize();
    _collider = PropParts::SolidCollider(GetNode());
    _rigidbody = OwnRigidbody();
}

Engine::Vector3 GiftBox::ThrowForce(Engine::Vector3 force) {
    // Height is left alone, so the box flies farther rather than higher: (10, 4, -2) becomes (17,
    // 4, -3.4).
    return {force.x * HorizontalBoost, force.y, force.z * HorizontalBoost};
}

void GiftBox::Throw(Engine::Vector3 force) {
    ObstacleBase::Throw(ThrowForce(force));
    if (Game::Hook::HookController* hookController = _hookController.Get()) hookController->Pull(Hook, ThrowPullDelay);
}

void GiftBox::OnCollisionEnter(const Engine::Collision& collision) {
    if (!collision.OtherCollider) return;
    ObstacleBase* other = ObstacleLookup::OwnerOf(*collision.OtherCollider);
    // A collider can belong to no obstacle or to this very box, and neither may be killed.
    if (other && other != this && ImpactRule::IsHardFor(*this, collision, ImpactThreshold::AtLeast150)) other->Dead();
}

}  // namespace Game::Obstacles
