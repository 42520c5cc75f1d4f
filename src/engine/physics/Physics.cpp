// Physics.cpp -- the static calls, forwarded to the current world's PhysicsWorld.
#include "engine/physics/Physics.h"

#include "engine/log/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Layers.h"
#include "engine/scene/World.h"

namespace Engine {

namespace {

// Forwards static queries and settings to the PhysicsWorld of the current world, which is looked
// up on each call, so no reference to a world is kept here. Layer naming and component
// registration take another path: they go straight to Layers and to the given registry without
// calling Current().
PhysicsWorld& Current() { return World::Current().GetSystem<PhysicsWorld>(); }

void RegisterLayer(int layer, const char* name) {
    // Checked before the index, so that a repeated call finds its own name and returns quietly
    // instead of warning that the layer is taken. A name already registered at another index also
    // stays where it is.
    if (Layers::NameToLayer(name) >= 0) return;
    const std::string taken = Layers::LayerToName(layer);
    // An index with another name keeps it: if layer 8 is already "Boss", "Hooked" is not
    // registered and a lookup by that name won't find layer 8. The HookedLayer constant still
    // means 8.
    if (!taken.empty()) {
        Log::Warning("Physics: layer " + std::to_string(layer) + " is already '" + taken + "'; '" + name +
                     "' stays unnamed");
        return;
    }
    Layers::Register(layer, name);
}

}  // namespace

// A caller who leaves out the optional arguments gets unlimited distance, triggers ignored, and
// the mask ~(1 << 2), which has every bit set but that of layer 2.
bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                      int layerMask, QueryTriggers triggers) {
    return Current().Raycast(origin, direction, hit, maxDistance, layerMask, triggers);
}

int Physics::RaycastAll(const Vector3& origin, const Vector3& direction, std::vector<RaycastHit>& hits,
                        float maxDistance, int layerMask, QueryTriggers triggers) {
    return Current().RaycastAll(origin, direction, hits, maxDistance, layerMask, triggers);
}

bool Physics::SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit,
                         float maxDistance, int layerMask, QueryTriggers triggers) {
    return Current().SphereCast(origin, radius, direction, hit, maxDistance, layerMask, triggers);
}

int Physics::SphereCastAll(const Vector3& origin, float radius, const Vector3& direction,
                           std::vector<RaycastHit>& hits, float maxDistance, int layerMask, QueryTriggers triggers) {
    return Current().SphereCastAll(origin, radius, direction, hits, maxDistance, layerMask, triggers);
}

// The default mask differs from that of the casts: AllLayers includes layer 2, so leaving the mask
// out here covers more layers than it does in Raycast.
int Physics::OverlapSphere(const Vector3& centre, float radius, std::vector<Collider*>& colliders, int layerMask,
                           QueryTriggers triggers) {
    return Current().OverlapSphere(centre, radius, colliders, layerMask, triggers);
}

Vector3 Physics::Gravity() { return Current().Gravity(); }

void Physics::SetGravity(const Vector3& gravity) { Current().SetGravity(gravity); }

void Physics::IgnoreLayerCollision(int a, int b, bool ignore) { Current().IgnoreLayerCollision(a, b, ignore); }

bool Physics::GetIgnoreLayerCollision(int a, int b) { return Current().GetIgnoreLayerCollision(a, b); }

void Physics::RegisterLayers() {
    RegisterLayer(HookedLayer, "Hooked");
    RegisterLayer(CharacterLayer, "Character");
    RegisterLayer(ExplosionLayer, "Explosion");
}

void Physics::RegisterComponents(ComponentRegistry& registry) {
    // These strings are the names that data uses for the types, so renaming one breaks data that
    // refers to it. Collider is abstract and has no entry; a new concrete shape needs its own line
    // here.
    registry.Register<Rigidbody>("Rigidbody");
    registry.Register<BoxCollider>("BoxCollider");
    registry.Register<SphereCollider>("SphereCollider");
    registry.Register<CapsuleCollider>("CapsuleCollider");
    registry.Register<CharacterJoint>("CharacterJoint");
}

}  // namespace Engine
