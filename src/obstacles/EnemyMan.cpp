// EnemyMan.cpp -- the rifleman's walk, hook, throw, deaths and wind-up.
#include "obstacles/EnemyMan.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/animation/ActiveRagdoll.h"
#include "engine/animation/Animator.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/tween/NodeTweens.h"
#include "hook/CollisionHelper.h"
#include "hook/HookController.h"
#include "hook/SimplePath.h"
#include "levels/Level.h"
#include "levels/LevelManager.h"
#include "obstacles/ExplosionPush.h"
#include "obstacles/ImpactRule.h"
#include "obstacles/ObstacleLayers.h"
#include "obstacles/RagdollBody.h"
#include "obstacles/RagdollDeath.h"
#include "obstacles/RagdollTumble.h"
#include "obstacles/WeaponBase.h"
#include "startup/BNCoroutine.h"
#include "startup/BNUtils.h"

namespace Game::Enemy {

using Game::Obstacles::ObstacleLayers;
using Helpers::CoroutineUtils::BNCoroutine;

void EnemyMan::Initialize() {
    EnemyBase::Initialize();
    if (_animator) _fresnelAnimRoutine.Collect(_animator->GetNode());
    _collider = GetNode().GetComponent<Engine::Collider>();
    // The camera follows the body, which leaves the root behind once it ragdolls.
    LookAtObject = _ragdoll ? &_ragdoll->GetNode() : &GetNode();
    // Standing, he is hit through his bones' shapes on his own body; they become bodies once he is caught.
    if (_ragdoll) _ragdoll->SetHitVolume(true);
    if (!_mainRigidbody) _mainRigidbody = MainBodyRelay();
    if (_mainRigidbody) {
        if (_mainBodySubscription) _mainRigidbody->OnCollisionEnterEvent.Unsubscribe(_mainBodySubscription);
        Engine::Weak<EnemyMan> self(this);
        _mainBodySubscription = _mainRigidbody->OnCollisionEnterEvent.Subscribe(
            [self](const Engine::Collision& collision) {
                if (EnemyMan* enemy = self.Get()) enemy->HandleImpact(collision);
            },
            this);
    }
    // Scaled once: a second Initialize must not compound the level's growth.
    if (!_damageScaled) {
        const int levelId = std::max(1, Helpers::BNUtils::GetLevelId());
        Damage *= std::pow(DamageGrowthPerLevel, static_cast<float>(levelId - 1));
        _damageScaled = true;
    }
}

void EnemyMan::WaveStart() {
    EnemyBase::WaveStart();
    if (!StartPath) return;
    _startPathAnimation.Kill();
    Engine::Weak<EnemyMan> self(this);
    _startPathAnimation =
        Engine::DOPath(GetNode(), StartPath->GetPoints(), StartPathDuration, Engine::PathType::Linear, 10)
            .SetEase(Engine::Ease::Linear)
            .SetDelay(StartPathDelay)
            .SetLookAt(StartPathLookAhead)
            .OnStart([self] {
                if (EnemyMan* enemy = self.Get(); enemy && enemy->_animator) enemy->_animator->SetBool(MovementBool, true);
            })
            // He looks ahead along the path, but walks upright: down a truck's stairs he must not
            // pitch forward with the slope.
            .OnUpdate([self] {
                if (EnemyMan* enemy = self.Get())
                    enemy->GetNode().SetRotation(Engine::Quaternion::Euler(0, enemy->GetNode().EulerAngles().y, 0));
            })
            .OnComplete([self] {
                if (EnemyMan* enemy = self.Get(); enemy && enemy->_animator) enemy->_animator->SetBool(MovementBool, false);
            });
}

void EnemyMan::Hooked(Game::Hook::Hook* hook) {
    JoinBonesToWorld();
    StopWalking();
    ObstacleBase::Hooked(hook);
    ObstacleLayers::MoveTo(GetNode(), ObstacleLayers::Hooked);
    if (EnemyRb) EnemyRb->SetIsKinematic(true);
    if (_animator) _animator->SetTrigger(HookedTrigger);
    _fresnelAnimRoutine.Start();
}

void EnemyMan::ConnectToHook(Engine::Node* originObject) {
    ObstacleBase::ConnectToHook(originObject);
    JoinBonesToWorld();
    StopWalking();
    if (!originObject) return;
    Engine::Node& node = GetNode();
    const Engine::Vector3 origin = originObject->Position();
    const Engine::Vector3 offset = node.Position() - origin;
    const Engine::Vector3 hangAt = origin + offset.Normalized() * ConnectDistance;
    node.SetParent(originObject, true);
    ObstacleLayers::MoveTo(node, ObstacleLayers::Hooked);
    if (_animator) _animator->SetTrigger(HookedTrigger);
    _fresnelAnimRoutine.Start();
    // In the hooked rifleman's space: it swings on the rope while its neighbour closes in.
    _connectAnimation.Kill();
    _connectAnimation = Engine::DOLocalMove(node, originObject->InverseTransformPoint(hangAt), ConnectTime);
    if (EnemyRb) EnemyRb->SetIsKinematic(true);
}

void EnemyMan::Throw(Engine::Vector3 force) {
    _connectAnimation.Kill();
    KeepBonesOffOwnBody();
    if (auto* capsule = dynamic_cast<Engine::CapsuleCollider*>(_collider)) capsule->SetHeight(ThrownColliderHeight);
    if (IsHooked)
        if (Game::Hook::HookController* hookController = _hookController.Get()) hookController->Pull(Hook, ThrowPullDelay);
    ObstacleBase::Throw(force * 0.5f);
    // The body goes limp with the throw: no stiff pose in the air, and it flies on through whatever
    // it meets first (his death there changes how the bones move no more than the throw did).
    Game::Obstacles::RagdollTumble::Apply(_ragdoll, force * 0.5f);
    // The connected neighbours hang under this node; each flies on its own from here.
    std::vector<EnemyMan*> connected;
    GetNode().GetComponentsInChildren<EnemyMan>(connected, true);
    for (EnemyMan* neighbour : connected) {
        if (neighbour == this) continue;
        DropIntoLevel(neighbour->GetNode());
        neighbour->Throw(force);
    }
}

void EnemyMan::Dead() {
    if (IsDead) return;
    // The bones first: his body is then rebuilt once, without them.
    JoinBonesToWorld();
    if (_collider) _collider->SetEnabled(false);
    ObstacleLayers::MoveTo(GetNode(), ObstacleLayers::Character);
    StopWalking();
    _connectAnimation.Kill();
    EnemyBase::Dead();
    Game::Obstacles::RagdollDeath::Apply(_ragdoll, true);
    if (EnemyRb) EnemyRb->SetIsKinematic(true);
    if (_deadParticle) _deadParticle->Play();
    _fresnelAnimRoutine.Stop();
    if (IsHooked) {
        DropIntoLevel(GetNode());
        IsHooked = false;
    }
}

void EnemyMan::ExplosionDead(Engine::Vector3 direction) {
    if (IsDead) return;
    JoinBonesToWorld();
    StopWalking();
    _connectAnimation.Kill();
    EnemyBase::Dead();
    KeepBonesOffOwnBody();
    if (EnemyRb) {
        EnemyRb->SetIsKinematic(false);
        EnemyRb->SetConstraints(Engine::RigidbodyConstraints::None);
    }
    Game::Obstacles::RagdollDeath::Apply(_ragdoll, false);
    _fresnelAnimRoutine.Stop();
    // Limp now: the blast shoves the bones themselves, so nothing fights the simulated body.
    Game::Obstacles::ExplosionPush::Push(_ragdoll, EnemyRb, direction, true);
}

void EnemyMan::Fire() {
    if (_animator) _animator->SetTrigger(ShootTrigger);
    Engine::Weak<EnemyMan> self(this);
    BNCoroutine::Instance().Timer(FireDelay, [self] {
        // A dead rifleman still gets its shot off; one whose level is gone does not.
        EnemyMan* enemy = self.Get();
        if (enemy && enemy->_weapon) enemy->_weapon->Fire(enemy->Damage);
    });
}

void EnemyMan::StopWalking() {
    if (!_startPathAnimation.IsActive()) return;
    // Killed, not completed: the tween's own end would not run, so the legs stop here.
    _startPathAnimation.Kill();
    if (_animator) _animator->SetBool(MovementBool, false);
}

void EnemyMan::RecollectBlink() {
    if (_animator) _fresnelAnimRoutine.Collect(_animator->GetNode());
}

void EnemyMan::OnCollisionEnter(const Engine::Collision& collision) { HandleImpact(collision); }

void EnemyMan::HandleImpact(const Engine::Collision& collision) {
    Game::Obstacles::ImpactRule::KillOnHardImpact(*this, collision);
}

void EnemyMan::DropIntoLevel(Engine::Node& node) const {
    Game::Managers::LevelManager* levelManager = _levelManager.Get();
    if (levelManager && levelManager->CurrentLevel) node.SetParent(&levelManager->CurrentLevel->GetNode(), true);
    else node.SetParent(nullptr, true);
}

Helpers::Collision::CollisionHelper* EnemyMan::MainBodyRelay() {
    if (!_animator) return nullptr;
    Engine::Node* bone = _animator->GetNode().Find(MainBonePath);
    if (!bone) return nullptr;
    auto* relay = bone->GetComponent<Helpers::Collision::CollisionHelper>();
    return relay ? relay : bone->AddComponent<Helpers::Collision::CollisionHelper>();
}

void EnemyMan::JoinBonesToWorld() const {
    // On the rope the limbs flail: as bodies of their own they carry that swing into the throw.
    if (_ragdoll) _ragdoll->SetHitVolume(false);
}

void EnemyMan::KeepBonesOffOwnBody() const { Game::Obstacles::RagdollBody::KeepBonesOff(_ragdoll, GetNode()); }

void EnemyMan::VisitFields(Engine::FieldVisitor& visitor) {
    ArmedEnemy::VisitFields(visitor);
    Engine::Fields::Reference(visitor, "_deadParticle", _deadParticle);
    Engine::Fields::Reference(visitor, "StartPath", StartPath);
    Engine::Fields::Reference(visitor, "EnemyRb", EnemyRb);
    Engine::Fields::Reference(visitor, "_animator", _animator);
    Engine::Fields::Reference(visitor, "_ragdoll", _ragdoll);
    Engine::Fields::Reference(visitor, "_mainRigidbody", _mainRigidbody);
}

}  // namespace Game::Enemy
