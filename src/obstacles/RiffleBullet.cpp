// RiffleBullet.cpp -- a caught bullet chooses a new victim and flies into it.
#include "obstacles/RiffleBullet.h"

#include <vector>

#include "engine/physics/Collider.h"
#include "engine/scene/Node.h"
#include "engine/tween/NodeTweens.h"
#include "hook/HookController.h"
#include "obstacles/WaveObstacles.h"
#include "startup/BNUtils.h"

namespace Game::Obstacles {

// Turns a bullet caught by the hook into a shot at another obstacle. Initialize finds the
// collider; Hooked then marks the bullet dead, calls the rope back and lets PickTarget draw a
// victim from the wave. MovementTween holds whichever flight is current, so the new one replaces
// the flight at the player.
bool RiffleBullet::AutoPullBack() const { return true; }

ObstacleFamily RiffleBullet::Family() const { return ObstacleFamily::Projectile; }

void RiffleBullet::Initialize() {
    ObstacleBase::Initialize();
    _collider = GetNode().GetComponent<Engine::Collider>();
}

void RiffleBullet::Hooked(Game::Hook::Hook* hook) {
    ObstacleBase::Hooked(hook);
    // It no longer counts for the wave, whatever it hits next.
    Dead();
    if (Game::Hook::HookController* hookController = _hookController.Get()) hookController->Pull(hook, 0);

    ObstacleBase* target = PickTarget();
    if (!target) {
        MovementTween.Kill();
        GetNode().SetActive(false);
        return;
    }
    // The hit is decided by the end of the tween, not by contact, so the bullet needs no collider
    // on its way.
    if (_collider) _collider->SetEnabled(false);
    // The first flight has to end here, or two tweens would move the same node and the old one
    // would still hurt the player on arrival.
    MovementTween.Kill();

    Engine::Node& node = GetNode();
    // The aim is taken once: a victim that moves is not followed, yet still dies when the flight
    // ends.
    const Engine::Vector3 aim = target->GetNode().Position() + Engine::Vector3{0, RedirectHeight, 0};
    // Dividing by the speed keeps the pace equal for near and far targets: 15 units take 0.5
    // seconds.
    const float duration = Engine::Vector3::Distance(node.Position(), aim) / RedirectSpeed;
    Engine::Weak<RiffleBullet> self(this);
    Engine::Weak<ObstacleBase> victim(target);
    MovementTween = Engine::DOMove(node, aim, duration).SetEase(Engine::Ease::Linear).OnComplete([self, victim] {
        // The victim may have died on its own meanwhile; a second death would be reported twice.
        if (ObstacleBase* obstacle = victim.Get(); obstacle && !obstacle->IsDead) obstacle->Dead();
        if (RiffleBullet* bullet = self.Get()) bullet->GetNode().SetActive(false);
    });
}

ObstacleBase* RiffleBullet::PickTarget() const {
    std::vector<Engine::Weak<ObstacleBase>> snapshot;
    WaveObstacles::Snapshot(_levelManager.Get(), snapshot);
    std::vector<ObstacleBase*> candidates;
    for (const Engine::Weak<ObstacleBase>& handle : snapshot) {
        ObstacleBase* obstacle = handle.Get();
        // Other bullets still in the air are listed with MustDead too, so one of them can be drawn
        // as the victim.
        if (obstacle && obstacle != this && !obstacle->IsDead && obstacle->MustDead) candidates.push_back(obstacle);
    }
    // An empty list yields null, on which Hooked hides the bullet at once.
    return Helpers::BNUtils::RandomElement(candidates).value_or(nullptr);
}

}  // namespace Game::Obstacles
