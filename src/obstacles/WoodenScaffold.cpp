// WoodenScaffold.cpp -- the frame gathered at Initialize and the collapse that takes every beam.
#include "obstacles/WoodenScaffold.h"

#include "engine/physics/Rigidbody.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Node.h"
#include "hook/HookController.h"
#include "obstacles/PropParts.h"

namespace Game::Obstacles {

namespace {
// Makes a wooden frame fall as one. Each beam gathers the beams under a shared parent at
// Initialize, and the first to die calls Dead on the others; Throw and ExplosionDead both lead
// into that chain.
constexpr float ThrowPullDelay = 0.2f;
}

ObstacleFamily WoodenScaffold::Family() const { return ObstacleFamily::Prop; }

ObstacleRoles WoodenScaffold::Roles() const { return ObstacleBase::Roles().With(ObstacleRole::Throwable); }

void WoodenScaffold::Initialize() {
    ObstacleBase::Initialize();
    _rigidbody = OwnRigidbody();
    if (!_parent) _parent = GetNode().Parent();
    // Starts empty, so entries from the fields or an earlier Initialize do not carry over.
    _otherPieces.clear();
    if (_parent) _parent->GetComponentsInChildren<WoodenScaffold>(_otherPieces, true);
}

void WoodenScaffold::Throw(Engine::Vector3 force) {
    if (IsHooked)
        if (Game::Hook::HookController* hookController = _hookController.Get())
            hookController->Pull(Hook, ThrowPullDelay);
    ObstacleBase::Throw(force);
    Dead();
}

void WoodenScaffold::Dead() {
    if (IsDead) return;
    // Has to precede the loop below, which relies on this beam already counting as dead. With
    // beams A and B, A's death kills B, B's loop calls A again, and A returns at the check above.
    ObstacleBase::Dead();
    if (IsHooked)
        if (Game::Hook::HookController* hookController = _hookController.Get())
            hookController->Pull(Hook, ThrowPullDelay);
    if (_rigidbody) {
        _rigidbody->SetIsKinematic(false);
        _rigidbody->SetConstraints(Engine::RigidbodyConstraints::None);
        PropParts::Scatter(*_rigidbody, _parent ? _parent->Position() : GetNode().Position(), CollapseSpeed);
    }
    // By index: each beam's death walks its own copy of the same frame and finds this one dead.
    for (size_t i = 0; i < _otherPieces.size(); ++i)
        if (WoodenScaffold* piece = _otherPieces[i]) piece->Dead();
}

void WoodenScaffold::ExplosionDead(Engine::Vector3 explosionForce) {
    if (IsDead) return;
    Dead();
    // Only the beam that the blast killed directly gets its force; the others, already dead
    // through the chain, return at the check above.
    ObstacleBase::ExplosionDead(explosionForce);
}

void WoodenScaffold::VisitFields(Engine::FieldVisitor& visitor) {
    ObstacleBase::VisitFields(visitor);
    Engine::Fields::Reference(visitor, "_parent", _parent);
    Engine::Fields::ReferenceList(visitor, "_otherPieces", _otherPieces);
}

}  // namespace Game::Obstacles
