// HostageWoman.h -- the hostage character: hooking her, hitting her hard or blasting her fails the level.
#pragma once

#include "engine/tween/Tween.h"
#include "obstacles/HookBlink.h"
#include "obstacles/HostageBase.h"

namespace Engine {
class ActiveRagdoll;
class Animator;
class Node;
class Rigidbody;
struct Collision;
}  // namespace Engine

namespace Game::Hostage {

class PatrolHostage;

/// Alive until hooked (she blinks, stays upright and the rope comes straight back), hit at a force of
/// at least 150 (she collapses) or caught in a blast (carried BlastSlide units along the blast). Each death fails
/// the level at once; a second one changes nothing.
class HostageWoman : public HostageBase {
public:
    /// A blast carries her this far along its direction, over this many seconds.
    static constexpr float BlastSlide = 5.0f;
    static constexpr float BlastSlideTime = 2.0f;

    bool AutoPullBack() const override;
    /// The base's, then the walk companion's, then the body and the blink meshes.
    void Initialize() override;
    /// The base Hooked, the blink, then Dead.
    void Hooked(Game::Hook::Hook* hook) override;
    /// Once: patrol stopped, bubble hidden, body freed, reported, the level failed, and (unless she
    /// hangs on the rope) the ragdoll collapses.
    void Dead() override;
    /// Once: the push on her body, Dead, and the slide along the blast.
    void ExplosionDead(Engine::Vector3 explosionDirection) override;
    void StopFresnelAnim();
    /// "standing", "walking" (with a walk companion on her route) or "dead".
    Game::Obstacles::ObstacleStatus Status() const override;

    /// Base fields, then "_messageBox", "_ragdoll", "_animator".
    void VisitFields(Engine::FieldVisitor& visitor) override;

    const Game::Obstacles::HookBlink& Blink() const { return _fresnelAnimRoutine; }
    Engine::Node* MessageBox() const { return _messageBox; }

protected:
    void OnCollisionEnter(const Engine::Collision& collision) override;

private:
    Engine::Node* _messageBox = nullptr;
    Engine::ActiveRagdoll* _ragdoll = nullptr;
    Engine::Animator* _animator = nullptr;
    Engine::Rigidbody* _rigidbody = nullptr;
    Game::Obstacles::HookBlink _fresnelAnimRoutine;
    Engine::Tween _blastSlide;
};

}  // namespace Game::Hostage
