// SnowMan.cpp -- the balls highlighted together and thrown apart.
#include "obstacles/SnowMan.h"

#include <string>

#include "engine/log/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Node.h"
#include "hook/HookController.h"
#include "obstacles/PropParts.h"
#include "obstacles/SnowManPiece.h"

namespace Game::Obstacles {

// Handles a stack of balls as one obstacle until it is thrown. Initialize prepares the balls,
// Hooked takes the snowman's own collider and body out of play, and Throw passes the force to the
// balls, unlights them and asks the hook controller to pull. Highlighting is forwarded to the
// balls, and null entries are skipped throughout.
ObstacleFamily SnowMan::Family() const { return ObstacleFamily::Prop; }

ObstacleRoles SnowMan::Roles() const { return ObstacleBase::Roles().With(ObstacleRole::Throwable); }

void SnowMan::Initialize() {
    ObstacleBase::Initialize();
    _collider = PropParts::SolidCollider(GetNode());
    _rigidbody = OwnRigidbody();
    for (SnowManPiece* piece : _pieces)
        if (piece) piece->Initialize();
    // Checked after the loop, so a lone ball is still set up. The early return protects the
    // `_pieces[1]` access below and leaves LookAtObject as it was.
    if (_pieces.size() < 2) {
        Engine::Log::Error("SnowMan on '" + GetNode().Path() + "': field \"_pieces\" needs at least 2 balls, has " +
                           std::to_string(_pieces.size()));
        return;
    }
    if (_pieces[1]) LookAtObject = &_pieces[1]->GetNode();
}

void SnowMan::Hooked(Game::Hook::Hook* hook) {
    ObstacleBase::Hooked(hook);
    // Nothing here turns it on again, so the balls, whose own colliders come on in the throw, do
    // not start inside it.
    if (_collider) _collider->SetEnabled(false);
    if (_rigidbody) _rigidbody->SetIsKinematic(true);
}

// A force of length 10 reaches each ball as 8, applied as a velocity change, so heavy and light
// balls leave equally fast.
void SnowMan::Throw(Engine::Vector3 force) {
    for (SnowManPiece* piece : _pieces)
        if (piece) piece->Throw(force * PieceForceFactor);
    // Let go of, the balls are no longer the player's: they fly unlit (the snowman itself never dies).
    DisableHighlightObject();
    if (Game::Hook::HookController* hookController = _hookController.Get()) hookController->Pull(Hook, ThrowPullDelay);
}

void SnowMan::HighlightObject() {
    if (IsDead) return;
    for (SnowManPiece* piece : _pieces)
        if (piece) piece->HighlightObject();
}

void SnowMan::DisableHighlightObject() {
    for (SnowManPiece* piece : _pieces)
        if (piece) piece->DisableHighlight();
}

void SnowMan::VisitFields(Engine::FieldVisitor& visitor) {
    ObstacleBase::VisitFields(visitor);
    Engine::Fields::ReferenceList(visitor, "_pieces", _pieces);
}

}  // namespace Game::Obstacles
