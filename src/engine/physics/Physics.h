// Physics.h -- the game's door to physics: queries, gravity and the layer matrix of the current world.
#pragma once

#include <limits>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/physics/RaycastHit.h"

namespace Engine {

class Collider;
class ComponentRegistry;

/// Static calls on the current world's PhysicsWorld (created on first use). Queries and their
/// results follow PhysicsWorld's contracts; layer masks have bit i set for layer i.
class Physics {
public:
    Physics() = delete;

    /// Layers physics names besides the engine's defaults (0 "Default", 1 "TransparentFX",
    /// 2 "Ignore Raycast", 4 "Water", 5 "UI").
    static constexpr int IgnoreRaycastLayer = 2;
    /// Enemies and vehicles while on a hook or thrown.
    static constexpr int HookedLayer = 8;
    /// Ragdoll enemies once dead.
    static constexpr int CharacterLayer = 9;
    /// Loose debris that blasts push.
    static constexpr int ExplosionLayer = 10;

    static constexpr int AllLayers = ~0;
    /// Every layer except "Ignore Raycast": what a query sees unless told otherwise.
    static constexpr int DefaultRaycastLayers = ~(1 << IgnoreRaycastLayer);
    static constexpr float Infinity = std::numeric_limits<float>::infinity();

    static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance = Infinity,
                        int layerMask = DefaultRaycastLayers, QueryTriggers triggers = QueryTriggers::Ignore);
    static int RaycastAll(const Vector3& origin, const Vector3& direction, std::vector<RaycastHit>& hits,
                          float maxDistance = Infinity, int layerMask = DefaultRaycastLayers,
                          QueryTriggers triggers = QueryTriggers::Ignore);
    static bool SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit,
                           float maxDistance = Infinity, int layerMask = DefaultRaycastLayers,
                           QueryTriggers triggers = QueryTriggers::Ignore);
    static int SphereCastAll(const Vector3& origin, float radius, const Vector3& direction,
                             std::vector<RaycastHit>& hits, float maxDistance = Infinity,
                             int layerMask = DefaultRaycastLayers, QueryTriggers triggers = QueryTriggers::Ignore);
    static int OverlapSphere(const Vector3& centre, float radius, std::vector<Collider*>& colliders,
                             int layerMask = AllLayers, QueryTriggers triggers = QueryTriggers::Ignore);

    static Vector3 Gravity();
    static void SetGravity(const Vector3& gravity);
    static void IgnoreLayerCollision(int a, int b, bool ignore = true);
    static bool GetIgnoreLayerCollision(int a, int b);

    /// Names "Hooked", "Character" and "Explosion" at their indices unless the names exist already.
    /// Runs when a PhysicsWorld is created; call it earlier if data needs the names before that.
    static void RegisterLayers();
    /// Makes "Rigidbody", "BoxCollider", "SphereCollider", "CapsuleCollider" and "CharacterJoint" loadable
    /// from data.
    static void RegisterComponents(ComponentRegistry& registry);
};

}  // namespace Engine
