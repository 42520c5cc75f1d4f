// Scaffolding.cpp -- the platform shown with its wave, and the drop that kills what it carries.
#include "obstacles/Scaffolding.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Node.h"
#include "obstacles/PropParts.h"

namespace Game::Obstacles {

// Ties a platform's visibility to its wave and turns a hook into a collapse. Initialize hides
// `_platformParent` and looks up the platform's own body, WaveStart shows the platform, and Hooked
// first kills the carried obstacles, then hands the platform and its loose pieces to physics. Null
// references and null list entries are skipped, so a partly filled prefab still runs.
bool Scaffolding::AutoPullBack() const { return true; }

ObstacleFamily Scaffolding::Family() const { return ObstacleFamily::Prop; }

ObstacleRoles Scaffolding::Roles() const { return ObstacleBase::Roles().With(ObstacleRole::Carrier); }

void Scaffolding::WaveStart() {
    ObstacleBase::WaveStart();
    if (_platformParent) _platformParent->SetActive(true);
}

void Scaffolding::Initialize() {
    if (_platformParent) _platformParent->SetActive(false);
    ObstacleBase::Initialize();
    _rigidbody = OwnRigidbody();
    _collider = PropParts::SolidCollider(GetNode());
}

void Scaffolding::Hooked(Game::Hook::Hook* hook) {
    ObstacleBase::Hooked(hook);
    for (ObstacleBase* carried : _obstacleBases)
        if (carried) carried->Dead();
    // A kinematic body ignores gravity, so clearing the flag is what makes the platform fall.
    if (_rigidbody) _rigidbody->SetIsKinematic(false);
    const Engine::Vector3 middle = GetNode().Position();
    for (Engine::Rigidbody* piece : _otherPieces) {
        if (!piece) continue;
        // Made dynamic before the kick: a kinematic body would not respond to it.
        piece->SetIsKinematic(false);
        PropParts::Scatter(*piece, middle, KickSpeed);
    }
}

// The base reaction to the blast runs while the platform is still alive; the death follows it.
void Scaffolding::ExplosionDead(Engine::Vector3 explosionForce) {
    ObstacleBase::ExplosionDead(explosionForce);
    ObstacleBase::Dead();
}

void Scaffolding::VisitFields(Engine::FieldVisitor& visitor) {
    ObstacleBase::VisitFields(visitor);
    Engine::Fields::Reference(visitor, "_platformParent", _platformParent);
    Engine::Fields::ReferenceList(visitor, "_otherPieces", _otherPieces);
    Engine::Fields::ReferenceList(visitor, "_obstacleBases", _obstacleBases);
}

}  // namespace Game::Obstacles
