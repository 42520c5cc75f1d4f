// HookCollider.h -- the forgiving tap target of an obstacle: a trigger on its own node, a little larger than its body.
#pragma once

#include "engine/math/Vector3.h"
#include "engine/render/Ray.h"

namespace Engine {
class Collider;
class Node;
}  // namespace Engine

namespace Game::Obstacles {

/// A finger is wider than a man at ten metres: an obstacle that should be easy to tap carries, on its
/// own node, a trigger collider somewhat larger than its solid body. The tap ray sees triggers, so a
/// tap just beside the body still finds the obstacle on the hit object itself; the simulation never
/// pushes anything with a trigger. The target is switched off once the obstacle can no longer be
/// caught (hooked, dragged along, dead), so it never swallows a tap meant for someone behind it.
class HookCollider {
public:
    HookCollider() = delete;

    /// Whether `collider` is an obstacle's tap target: a trigger on a node that carries an obstacle.
    static bool Is(const Engine::Collider& collider);
    /// Switches every trigger on `node` itself (not its children) on or off; `node` carries the obstacle.
    static void SetEnabled(Engine::Node& node, bool enabled);
    /// How a ray passes the body that the tap target `target` surrounds (the first enabled solid
    /// collider on the same node): `Landing` is where a hook caught along the ray lands, on the body's
    /// surface nearest the ray, so the rope ends on the man and not in the air beside him; `Offset` is
    /// the angle (as a tangent) between the ray and the body's centre line, which ranks two targets a
    /// finger falls between like their distances on screen. Without a body: `hitPoint`, offset 0.
    struct Pass {
        Engine::Vector3 Landing;
        float Offset = 0;
    };
    static Pass Meet(const Engine::Collider& target, const Engine::Ray& ray, Engine::Vector3 hitPoint);
};

}  // namespace Game::Obstacles
