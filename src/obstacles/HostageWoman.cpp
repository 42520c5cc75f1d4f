// HostageWoman.cpp -- the hostage's hook, deaths and the level failure they cause.
#include "obstacles/HostageWoman.h"

#include "engine/animation/ActiveRagdoll.h"
#include "engine/animation/Animator.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Node.h"
#include "levels/LevelManager.h"
#include "engine/tween/NodeTweens.h"
#include "obstacles/ImpactRule.h"
#include "obstacles/PatrolHostage.h"
#include "obstacles/RagdollBody.h"
#include "obstacles/RagdollDeath.h"

namespace Game::Hostage {

// Routes a hook, a hard collision and a blast into the one Dead, which frees her body and fails
// the level. Initialize has to run first, because Dead loosens the rigidbody found there and
// Hooked blinks the meshes collected there. Dead also reads IsHooked to decide whether the ragdoll
// collapses, so that flag must be settled before the call.
bool HostageWoman::AutoPullBack() const { return true; }

void HostageWoman::Initialize() {
    ObstacleBase::Initialize();
    if (auto* patrol = GetNode().GetComponent<PatrolHostage>()) patrol->Initialize();
    _rigidbody = OwnRigidbody();
    if (_animator) _fresnelAnimRoutine.Collect(_animator->GetNode());
}

void HostageWoman::Hooked(Game::Hook::Hook* hook) {
    ObstacleBase::Hooked(hook);
    _fresnelAnimRoutine.Start();
    Dead();
}

void HostageWoman::Dead() {
    if (IsDead) return;
    if (auto* patrol = GetNode().GetComponent<PatrolHostage>()) patrol->StopPatrol();
    if (_messageBox) _messageBox->SetActive(false);
    if (_rigidbody) {
        Game::Obstacles::RagdollBody::KeepBonesOff(_ragdoll, GetNode());
        _rigidbody->SetIsKinematic(false);
        // With no axis held any more, the body can tip and turn as well as slide once it is
        // dynamic.
        _rigidbody->SetConstraints(Engine::RigidbodyConstraints::None);
    }
    ObstacleBase::Dead();
    if (Game::Managers::LevelManager* levelManager = _levelManager.Get()) levelManager->LevelFailed();
    // On the rope she stays upright and blinking; the rope comes back without her.
    if (!IsHooked) Game::Obstacles::RagdollDeath::Apply(_ragdoll, true);
}

void HostageWoman::ExplosionDead(Engine::Vector3 explosionDirection) {
    // Dead has its own test, but without this one a second blast would still run the base's
    // reaction and restart the slide on a body already dead.
    if (IsDead) return;
    ObstacleBase::ExplosionDead(explosionDirection);
    Dead();
    // Carried off along the blast, lift included, whatever the street's friction does to her body.
    _blastSlide.Kill();
    // Normalizing makes the distance independent of the blast's strength: a direction of (0, 6, 8)
    // becomes (0, 0.6, 0.8), so she moves by (0, 3, 4). The goal is fixed from where she stands
    // now.
    _blastSlide = Engine::DOMove(GetNode(), GetNode().Position() + explosionDirection.Normalized() * BlastSlide,
                                 BlastSlideTime);
}

void HostageWoman::StopFresnelAnim() { _fresnelAnimRoutine.Stop(); }

void HostageWoman::OnCollisionEnter(const Engine::Collision& collision) {
    if (IsDead) return;
    if (Game::Obstacles::ImpactRule::IsHardFor(*this, collision, Game::Obstacles::ImpactThreshold::AtLeast150)) Dead();
}

Game::Obstacles::ObstacleStatus HostageWoman::Status() const {
    if (IsDead) return {.Phase = "dead"};
    const auto* patrol = GetNode().GetComponent<PatrolHostage>();
    return {.Phase = patrol && patrol->Patrol().IsWalking() ? "walking" : "standing"};
}

void HostageWoman::VisitFields(Engine::FieldVisitor& visitor) {
    HostageBase::VisitFields(visitor);
    Engine::Fields::Reference(visitor, "_messageBox", _messageBox);
    Engine::Fields::Reference(visitor, "_ragdoll", _ragdoll);
    Engine::Fields::Reference(visitor, "_animator", _animator);
}

}  // namespace Game::Hostage
