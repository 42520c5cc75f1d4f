// WoodenBox.cpp -- the straight-throw boost, the break into planks and the strike.
#include "obstacles/WoodenBox.h"

#include <cmath>

#include "audio/AudioManager.h"
#include "audio/AudioType.h"
#include "engine/di/Container.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Node.h"
#include "hook/HookController.h"
#include "obstacles/ImpactRule.h"
#include "obstacles/ObstacleLayers.h"
#include "obstacles/ObstacleLookup.h"
#include "obstacles/PropParts.h"
#include "startup/GameInstaller.h"

namespace Game::Obstacles {

namespace {
// Takes a throwable crate from one solid body to loose planks. Initialize holds the planks still,
// Throw boosts a straight swipe before the base applies it, and Dead swaps the main collider for
// the freed planks. ExplosionDead goes through Dead as well, while OnCollisionEnter kills what the
// crate hits and leaves the crate itself whole.
constexpr float ThrowPullDelay = 0.2f;
}

ObstacleFamily WoodenBox::Family() const { return ObstacleFamily::Prop; }

ObstacleRoles WoodenBox::Roles() const { return ObstacleBase::Roles().With(ObstacleRole::Throwable); }

void WoodenBox::Initialize() {
    ObstacleBase::Initialize();
    Engine::Di::Container* container = Game::Installers::GameInstaller::MainContainer;
    _audioManager = container ? container->TryResolve<Game::Audio::AudioManager>() : nullptr;
    _rigidbody = OwnRigidbody();
    _mainCollider = PropParts::SolidCollider(GetNode());
    // Intact, the box is one body: its planks ride along without colliding until it breaks.
    for (Engine::Rigidbody* piece : _pieces)
        if (piece) PropParts::Hold(*piece);
}

Engine::Vector3 WoodenBox::ThrowForce(Engine::Vector3 force) {
    // The limit is inclusive and looks only at the sideways part: (3, 0, 8) becomes (3, 0, 80),
    // while (3.1, 0, 8) passes unchanged.
    if (std::fabs(force.x) <= StraightThrowLimit) force.z *= DepthBoost;
    return force;
}

void WoodenBox::Throw(Engine::Vector3 force) {
    ObstacleLayers::MoveTo(GetNode(), ObstacleLayers::Hooked);
    if (IsHooked)
        if (Game::Hook::HookController* hookController = _hookController.Get())
            hookController->Pull(Hook, ThrowPullDelay);
    ObstacleBase::Throw(ThrowForce(force));
}

void WoodenBox::Dead() {
    // The break has to come before the base Dead, because it runs only while IsDead is still
    // false.
    if (!IsDead) {
        if (_mainCollider) _mainCollider->SetEnabled(false);
        // A missing or kinematic body gives the planks no speed; a crate moving at 10 leaves them
        // 3.
        const Engine::Vector3 velocity = _rigidbody && !_rigidbody->IsKinematic()
                                             ? _rigidbody->Velocity() * PlankSpeedShare
                                             : Engine::Vector3::Zero();
        const Engine::Vector3 centre = GetNode().Position();
        for (Engine::Rigidbody* piece : _pieces)
            if (piece) PropParts::Loosen(*piece, _levelManager.Get(), velocity, centre);
        if (Game::Audio::AudioManager* audio = _audioManager.Get())
            audio->PlayAudio(Game::Audio::AudioType::WoodBreak, false);
    }
    ObstacleBase::Dead();
    ObstacleLayers::MoveTo(GetNode(), ObstacleLayers::Default);
}

void WoodenBox::ExplosionDead(Engine::Vector3 explosionForce) {
    if (_rigidbody) {
        // Freed before Dead, which treats a kinematic body as standing still, and before the base
        // applies the push.
        _rigidbody->SetIsKinematic(false);
        _rigidbody->SetConstraints(Engine::RigidbodyConstraints::None);
    }
    Dead();
    ObstacleBase::ExplosionDead(explosionForce);
}

void WoodenBox::HighlightObject() {
    // Planks of a broken crate are not lit again. Switching the highlight off has no such check,
    // so one set before the break can still be cleared.
    if (IsDead) return;
    for (Engine::Rigidbody* piece : _pieces)
        if (piece) PropParts::SetHighlight(piece->GetNode().GetComponent<Engine::MeshRenderer>(), 1);
}

void WoodenBox::DisableHighlightObject() {
    for (Engine::Rigidbody* piece : _pieces)
        if (piece) PropParts::SetHighlight(piece->GetNode().GetComponent<Engine::MeshRenderer>(), 0);
}

void WoodenBox::OnCollisionEnter(const Engine::Collision& collision) {
    if (!collision.OtherCollider || !ImpactRule::IsHardFor(*this, collision, ImpactThreshold::Above100)) return;
    ObstacleBase* other = ObstacleLookup::OwnerOf(*collision.OtherCollider);
    if (!other || other == this || !other->MustDead) return;
    Engine::Vector3 direction = other->GetNode().Position() - GetNode().Position();
    // Dropping the height keeps the push level: an offset of (3, 5, 4) becomes (0.6, 0, 0.8) and a
    // push of (30, 0, 40). A target straight above or below has no horizontal direction, so it is
    // killed with zero force.
    direction.y = 0;
    direction = direction.SqrMagnitude() > 0 ? direction.Normalized() : Engine::Vector3::Zero();
    other->ExplosionDead(direction * StrikePush);
}

void WoodenBox::VisitFields(Engine::FieldVisitor& visitor) {
    ObstacleBase::VisitFields(visitor);
    Engine::Fields::ReferenceList(visitor, "_pieces", _pieces);
}

}  // namespace Game::Obstacles
