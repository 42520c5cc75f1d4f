// EnemyMan.h -- the rifleman: walks in, aims, shoots when let, and dies as a ragdoll.
#pragma once

#include "engine/core/Event.h"
#include "engine/tween/Tween.h"
#include "obstacles/ArmedEnemy.h"
#include "obstacles/HookBlink.h"

namespace Engine {
class ActiveRagdoll;
class Animator;
class Collider;
class Node;
class ParticleSystem;
class Rigidbody;
struct Collision;
}  // namespace Engine
namespace Game::Models {
class SimplePath;
}
namespace Helpers::Collision {
class CollisionHelper;
}

namespace Game::Enemy {

/// The plainest armed enemy and the template of the other ragdoll enemies. Ready after Initialize,
/// live from WaveStart (walking StartPath, if it has one, from 0.5 s to 3.5 s after it), hooked or
/// connected (kinematic, on layer "Hooked", blinking; a walk still running ends there), thrown (half the
/// swipe, capsule shortened, the ragdoll limp and tumbling), dead
/// (layer "Character", ragdoll dead, collider off). A hard impact on its own body or on the ragdoll's
/// main bone kills it and what it hit; a blast kills it and slides it away.
class EnemyMan : public ArmedEnemy {
public:
    static constexpr const char* HookedTrigger = "hooked";
    static constexpr const char* ShootTrigger = "riffle_shoot";
    static constexpr const char* MovementBool = "riffle_movement";

    /// The entry walk: seconds after WaveStart before it begins, its length in seconds, and how far
    /// ahead along the path (a fraction of it) the rifleman looks.
    static constexpr float StartPathDelay = 0.5f;
    static constexpr float StartPathDuration = 3.0f;
    static constexpr float StartPathLookAhead = 0.2f;
    /// Seconds from the "riffle_shoot" wind-up to the weapon's shot.
    static constexpr float FireDelay = 0.5f;
    /// Damage grows by this factor for every level number above 1.
    static constexpr float DamageGrowthPerLevel = 1.05f;
    /// A thrown rifleman's capsule height, so the tumbling body does not stand on it.
    static constexpr float ThrownColliderHeight = 0.5f;
    /// A neighbour pulled along by multi-hook hangs this far from the hooked one, reached in ConnectTime s.
    static constexpr float ConnectDistance = 0.5f;
    static constexpr float ConnectTime = 0.2f;
    /// Seconds before the camera turns back when a thrown rifleman lets go of its hook.
    static constexpr float ThrowPullDelay = 0.2f;
    /// The rig's main bone under its "Skins" child: where the relay of the body's contacts sits.
    static constexpr const char* MainBonePath = "Skins/Pelvis";

    /// Entry path walked when the wave starts; may be empty.
    Game::Models::SimplePath* StartPath = nullptr;
    /// The root body: kinematic while hooked or dead.
    Engine::Rigidbody* EnemyRb = nullptr;

    /// EnemyBase's, then the blink meshes, the own collider, the camera target (the ragdoll), the
    /// standing hit volume (the bones' shapes on the root body until he is hooked), the main bone's contacts, and Damage scaled by DamageGrowthPerLevel^(levelId - 1), once. A rig whose
    /// main bone carries no relay yet (the shared rig asset has none) gets one on MainBonePath.
    void Initialize() override;
    /// EnemyBase's (activation and the fire warning), then the entry walk when StartPath is set.
    void WaveStart() override;
    /// Ends the entry walk (a held man is held), then the base Hooked (multi-hook may connect
    /// neighbours), layer "Hooked", kinematic, "hooked", blink.
    void Hooked(Game::Hook::Hook* hook) override;
    /// Hangs on `originObject`: the entry walk ends, re-parented to it and moved ConnectDistance from it.
    void ConnectToHook(Engine::Node* originObject) override;
    /// Lets go of the hook, takes half of `force` (the root body, and the ragdoll, which goes limp and
    /// tumbles from here on), and releases the connected riflemen into the level with the full `force`
    /// each (which they halve in turn).
    void Throw(Engine::Vector3 force) override;
    /// Once: collider off, layer "Character", entry walk stopped, death sound and report, ragdoll
    /// active and dead, death particle, blink off; a rifleman that dies on the rope drops into the level.
    void Dead() override;
    /// Once: killed, its body freed and the limp ragdoll shoved along the horizontal part of `direction`
    /// (ExplosionPush). Collider, layer and particle stay as they are.
    void ExplosionDead(Engine::Vector3 direction) override;
    /// "riffle_shoot" now, the weapon FireDelay seconds later even if the rifleman died meanwhile.
    void Fire() override;

    /// ArmedEnemy's fields, then "_deadParticle", "StartPath", "EnemyRb", "_animator", "_ragdoll",
    /// "_mainRigidbody".
    void VisitFields(Engine::FieldVisitor& visitor) override;

    /// The entry walk; inactive before WaveStart, after it ends and once the rifleman is dead.
    const Engine::Tween& StartPathAnimation() const { return _startPathAnimation; }
    const Game::Obstacles::HookBlink& Blink() const { return _fresnelAnimRoutine; }

protected:
    void OnCollisionEnter(const Engine::Collision& collision) override;
    /// For the armoured kinds: the animation controller, the blink's stop, and its meshes collected
    /// again (after the look has changed).
    Engine::Animator* AnimatorComponent() const { return _animator; }
    void StopBlink() { _fresnelAnimRoutine.Stop(); }
    void RecollectBlink();

private:
    /// Kills the entry walk if it runs and clears "riffle_movement"; the path no longer moves him.
    void StopWalking();
    /// The impact rule (> 150): itself, then the owner of the other collider.
    void HandleImpact(const Engine::Collision& collision);
    /// Under the current level's node (the scene's root level without a level).
    void DropIntoLevel(Engine::Node& node) const;
    /// The relay on the rig's main bone, added there when the data names none.
    Helpers::Collision::CollisionHelper* MainBodyRelay();
    /// The bones out of the standing hit volume, bodies in the world for good (hooked or pulled along).
    void JoinBonesToWorld() const;
    /// Once the root body is dynamic its capsule encloses the bones: they must not push it (nor it
    /// them), or a thrown rifleman would be struck dead by its own limbs.
    void KeepBonesOffOwnBody() const;

    Engine::ParticleSystem* _deadParticle = nullptr;
    Engine::Collider* _collider = nullptr;
    Engine::Animator* _animator = nullptr;
    Engine::ActiveRagdoll* _ragdoll = nullptr;
    Helpers::Collision::CollisionHelper* _mainRigidbody = nullptr;
    Engine::Tween _startPathAnimation;
    // The closing-in of a connected rifleman; a throw ends it, or it would pull the body back.
    Engine::Tween _connectAnimation;
    // The "Skins" meshes and the newest run of their blink.
    Game::Obstacles::HookBlink _fresnelAnimRoutine;
    Engine::BasicEvent<const Engine::Collision&>::Id _mainBodySubscription = 0;
    bool _damageScaled = false;
};

}  // namespace Game::Enemy
