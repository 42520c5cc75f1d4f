// ObstacleBase.h -- the contract of everything the player can hook: wave, hook and level manager drive it.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "obstacles/ObstacleRole.h"
#include "obstacles/ObstacleStatus.h"

namespace Engine {
class Node;
class Rigidbody;
}  // namespace Engine

namespace Game::Managers {
class LevelManager;
}

namespace Game::Hook {
class Hook;
class HookController;
}  // namespace Game::Hook

namespace Game::Obstacles {

/// Base of every hookable thing. The wave calls Initialize at level set-up, WaveStart when its wave
/// becomes current and Disable 0.5 s after it completes; the hook controller calls Hooked, the hook
/// behaviour Throw; impacts, killer props and blasts call Dead / ExplosionDead. Every death is reported
/// to the level manager. Subclasses override the slots below in this order and test IsDead first in
/// any override reachable from several paths. Triggers on the obstacle's own node are its tap target
/// (HookCollider): Hooked, ConnectToHook and Dead switch them off.
class ObstacleBase : public Engine::Component {
public:
    /// Seconds between a throw and the death of an obstacle that hit nothing hard.
    static constexpr float ThrowDeathDelay = 0.7f;
    /// Multi-hook grabs same-class neighbours at most this far away (inclusive), in world units.
    static constexpr float MultiHookRadius = 2.0f;

    /// The hook that caught this obstacle. Never cleared by the base: the hook controller refuses an
    /// obstacle whose Hook is set, which makes an obstacle hookable once unless a subclass clears it.
    Game::Hook::Hook* Hook = nullptr;
    /// Raised by Dead (every call).
    Engine::Event OnObstacleDead;
    /// May be hooked although it is not in the current wave's obstacle list.
    bool ForceToHook = false;
    /// From Hooked until thrown or released (HookController.Pull clears it).
    bool IsHooked = false;
    /// Pulled along by a hooked neighbour (multi-hook).
    bool IsConnectedToHook = false;
    /// Set by Dead; never reset.
    bool IsDead = false;
    /// The wave completes only when every obstacle with MustDead is dead.
    bool MustDead = false;
    /// Hooking this obstacle also grabs neighbours of exactly the same class.
    bool MultipleHook = false;
    /// Depth factor the hook behaviour applies when this obstacle is thrown.
    float HookZ = -1.0f;
    /// What the camera looks at while this obstacle is hooked; the own node unless a subclass picks another.
    Engine::Node* LookAtObject = nullptr;

    /// The hook controller pulls the rope straight back on Hooked when true.
    virtual bool AutoPullBack() const;
    /// Whether a hook may take this obstacle and hold it until a swipe: alive, not one that comes
    /// straight back, and caught by no hook so far (nor dragged along by one), so that every held
    /// obstacle has exactly one hook.
    bool CanBeHeld() const;
    /// What kind of thing this is. The base tells from its own fields: an enemy when it must die, else
    /// a prop; a subclass of another family says so.
    virtual ObstacleFamily Family() const;
    /// MustDie from MustDead, AutoPull from AutoPullBack, Hostage, Projectile and Prop from Family. A
    /// subclass overrides only where its roles differ from those.
    virtual ObstacleRoles Roles() const;
    /// The family's own state for the automation state; nothing by default.
    virtual ObstacleStatus Status() const;
    /// Activates the obstacle's node when its wave becomes current.
    virtual void WaveStart();
    /// Resolves the level manager and hook controller from the play scene's container.
    virtual void Initialize();
    /// Stores the hook, highlights, sets IsHooked and, with MultipleHook, connects same-class
    /// neighbours within MultiHookRadius.
    virtual void Hooked(Game::Hook::Hook* hook);
    /// Marks this obstacle as dragged along by `originObject`'s obstacle.
    virtual void ConnectToHook(Engine::Node* originObject);
    /// Lets go of the rope: frees the rigid body, adds `force` as a velocity change and arms the
    /// ThrowDeathDelay timer.
    virtual void Throw(Engine::Vector3 force);
    /// Highlight off, IsDead, OnObstacleDead, LevelManager.ObstacleDead. Does not test IsDead: a second
    /// call reports again.
    virtual void Dead();
    /// "_HighlightONOFF" = 1 on the own mesh renderer's material, unless dead.
    virtual void HighlightObject();
    /// "_HighlightONOFF" = 0 on the own mesh renderer's material.
    virtual void DisableHighlightObject();
    /// Hides obstacles with MustDead; props stay visible after their wave.
    virtual void Disable();
    /// Pushes the rigid body by `explosionForce` as a velocity change; the base never kills.
    virtual void ExplosionDead(Engine::Vector3 explosionForce);

    /// "ForceToHook", "MustDead", "MultipleHook", "HookZ".
    void VisitFields(Engine::FieldVisitor& visitor) override;

protected:
    /// The rigid body on the obstacle's own node, if any.
    Engine::Rigidbody* OwnRigidbody() const;
    /// The level manager from the play scene's container, or null without one.
    static Game::Managers::LevelManager* ResolveLevelManager();
    /// The hook controller from the play scene's container, or null without one.
    static Game::Hook::HookController* ResolveHookController();

    // Weak: a death timer or a late blast may run after the level manager's scene is gone.
    Engine::Weak<Game::Managers::LevelManager> _levelManager;
    // Null where the play scene binds no hook controller; SpecialPull then reads false. Weak for the
    // same reason as the level manager.
    Engine::Weak<Game::Hook::HookController> _hookController;

private:
    /// Connects the same-class living neighbours of the current wave within MultiHookRadius.
    void ConnectNeighbours();
};

}  // namespace Game::Obstacles
