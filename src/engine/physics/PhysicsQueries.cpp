// PhysicsQueries.cpp -- ray casts, sphere sweeps and overlaps against the dynamics world, filtered by
// layer mask and trigger choice.
#include <algorithm>
#include <string>

#include "engine/log/Log.h"
#include "engine/physics/PhysicsNative.h"

namespace Engine {

using namespace PhysicsInternal;

namespace {

// "Infinitely long" queries are clamped to this many metres.
constexpr float MaxQueryDistance = 1e5f;

// Tests one collider against the caller's mask, by its node's current layer. A mask of 10 has bits
// 1 and 3 set: layer 3 gives 10 >> 3 = 1 and passes, layer 2 gives 10 >> 2 = 2, whose lowest bit
// is 0, and fails. The cast to unsigned keeps a negative mask such as -1, meaning every layer,
// from shifting as a signed value.
bool Accepts(const ColliderEntry* entry, int layerMask, QueryTriggers triggers) {
    if (!entry) return false;
    if (triggers == QueryTriggers::Ignore && entry->Owner->IsTrigger()) return false;
    const int layer = LayerIndex(entry->Owner->GetNode().Layer());
    return (static_cast<uint32_t>(layerMask) >> layer) & 1u;
}

// An early way out for whole objects, before their shapes are tested. The layer mask is not
// checked here, because the colliders within one compound can sit on nodes with different layers;
// Accepts does that for each collider.
bool SkipsObject(const btBroadphaseProxy* proxy, QueryTriggers triggers) {
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    return triggers == QueryTriggers::Ignore && !object->hasContactResponse();
}

/// Keeps the nearer of two hits on one collider.
void AddHit(std::vector<RaycastHit>& hits, const RaycastHit& hit) {
    for (RaycastHit& existing : hits)
        if (existing.Collider == hit.Collider) {
            // Only a strictly nearer hit replaces the old one, so the entries SphereCastAll puts
            // in at distance 0 survive later sweep hits on the same collider.
            if (hit.Distance < existing.Distance) existing = hit;
            return;
        }
    hits.push_back(hit);
}

// The sort is not stable: hits at equal distances may come out in any order.
void SortByDistance(std::vector<RaycastHit>& hits) {
    std::sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) { return a.Distance < b.Distance; });
}

/// A hit on `entry` at `fraction` of a query `length` long.
RaycastHit MakeHit(ColliderEntry& entry, const btVector3& point, const btVector3& normal, btScalar fraction,
                   float length) {
    RaycastHit hit;
    hit.Point = FromBullet(point);
    hit.Normal = FromBullet(normal.normalized());
    // Bullet reports how far along the query the hit lies, from 0 to 1: a fraction of 0.25 on a
    // query 40 long is a distance of 10.
    hit.Distance = fraction * length;
    hit.Collider = entry.Owner;
    hit.Rigidbody = RigidbodyOf(entry);
    return hit;
}

/// Collecting them all, every hit joins `all`; else the hit becomes the nearest and its fraction the
/// one Bullet clips the query to. Returns the fraction to clip to.
btScalar Keep(const RaycastHit& hit, btScalar fraction, std::vector<RaycastHit>* all, RaycastHit& nearest,
              btScalar& closest) {
    if (all) {
        AddHit(*all, hit);
        // The clip fraction stays as it was, so Bullet goes on to report objects behind this hit.
        return closest;
    }
    nearest = hit;
    closest = fraction;
    return closest;
}

// Set From, To and Length to agree before the test: hit points come from the first two and
// distances from the third.
struct RayCollector final : btCollisionWorld::RayResultCallback {
    btVector3 From, To;
    float Length = 0;
    int LayerMask = 0;
    QueryTriggers Triggers = QueryTriggers::Ignore;
    std::vector<RaycastHit>* All = nullptr;  // set: every hit; null: the nearest only
    RaycastHit Nearest;

    // Replaces Bullet's own group and mask test, so the trigger choice alone decides here.
    bool needsCollision(btBroadphaseProxy* proxy) const override { return !SkipsObject(proxy, Triggers); }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
        // For a compound, Bullet passes the child's index in the triangle index. Without shape
        // info the -1 does no harm: ColliderOf needs no index for a lone collider or a body
        // without a compound.
        const int child = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
        ColliderEntry* entry = ColliderOf(result.m_collisionObject, child);
        // Returning the unchanged fraction leaves the ray at its length, so a collider that is
        // filtered out does not hide what is behind it.
        if (!Accepts(entry, LayerMask, Triggers)) return m_closestHitFraction;
        if (!All && result.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
        const btVector3 normal = normalInWorldSpace
                                     ? result.m_hitNormalLocal
                                     : result.m_collisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
        // The base class's hasHit tests this pointer, and Raycast relies on it. It is set only
        // after the filters, so a rejected hit does not count.
        m_collisionObject = result.m_collisionObject;
        const RaycastHit hit =
            MakeHit(*entry, From.lerp(To, result.m_hitFraction), normal, result.m_hitFraction, Length);
        return Keep(hit, result.m_hitFraction, All, Nearest, m_closestHitFraction);
    }
};

// The sweep's counterpart of RayCollector. Bullet supplies the hit point itself here, so no end
// points are kept, and Found tells SphereCast whether Nearest was filled.
struct SweepCollector final : btCollisionWorld::ConvexResultCallback {
    float Length = 0;
    int LayerMask = 0;
    QueryTriggers Triggers = QueryTriggers::Ignore;
    std::vector<RaycastHit>* All = nullptr;
    RaycastHit Nearest;
    bool Found = false;

    bool needsCollision(btBroadphaseProxy* proxy) const override { return !SkipsObject(proxy, Triggers); }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override {
        const int child = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
        ColliderEntry* entry = ColliderOf(result.m_hitCollisionObject, child);
        if (!Accepts(entry, LayerMask, Triggers)) return m_closestHitFraction;
        if (!All && result.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
        const btVector3 normal =
            normalInWorldSpace ? result.m_hitNormalLocal
                               : result.m_hitCollisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
        Found = true;
        // Bullet fills the "local" hit point in world space.
        const RaycastHit hit = MakeHit(*entry, result.m_hitPointLocal, normal, result.m_hitFraction, Length);
        return Keep(hit, result.m_hitFraction, All, Nearest, m_closestHitFraction);
    }
};

// Gathers the colliders that touch the query object. The value returned to Bullet carries no
// clipping, unlike that of the two collectors above.
struct OverlapCollector final : btCollisionWorld::ContactResultCallback {
    const btCollisionObject* Query = nullptr;
    int LayerMask = 0;
    QueryTriggers Triggers = QueryTriggers::Ignore;
    std::vector<Collider*>* Out = nullptr;

    bool needsCollision(btBroadphaseProxy* proxy) const override { return !SkipsObject(proxy, Triggers); }

    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* wrapper0, int, int index0,
                             const btCollisionObjectWrapper* wrapper1, int, int index1) override {
        // Bullet also reports points that are close but still apart; only touching or penetrating
        // ones count as overlap.
        if (point.getDistance() > 0) return 0;
        // Bullet may pass the query object on either side, so the other object and its child index
        // are picked together.
        const bool queryFirst = wrapper0->getCollisionObject() == Query;
        const btCollisionObject* other = (queryFirst ? wrapper1 : wrapper0)->getCollisionObject();
        ColliderEntry* entry = ColliderOf(other, queryFirst ? index1 : index0);
        if (!Accepts(entry, LayerMask, Triggers)) return 0;
        // One collider can give several contact points but is listed once.
        if (std::find(Out->begin(), Out->end(), entry->Owner) == Out->end()) Out->push_back(entry->Owner);
        return 0;
    }
};

}  // namespace

// --- queries -----------------------------------------------------------------------------------------

bool PhysicsWorld::QueryBegin(const Vector3& direction, float radius, const char* what, Vector3& unitDirection) {
    // Shared start of the queries: checks the input, then syncs the transforms, so a rejected
    // query costs no sync. Callers must stop on false.
    unitDirection = direction.Normalized();
    if (unitDirection == Vector3::Zero()) {
        Log::Error(std::string(what) + ": the direction is zero");
        return false;
    }
    // Written as a negated test so that NaN is refused along with zero and negative values.
    if (!(radius > 0)) {
        Log::Error(std::string(what) + ": the radius must be positive, not " + std::to_string(radius));
        return false;
    }
    SyncTransforms();
    return true;
}

bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                           int layerMask, QueryTriggers triggers) {
    Vector3 unit;
    // A ray has no radius, so 1 is passed just to satisfy the check. A distance that is zero,
    // negative or NaN is a quiet miss, with no log entry, and hit keeps its old contents.
    if (!QueryBegin(direction, 1, "Physics::Raycast", unit) || !(maxDistance > 0)) return false;
    RayCollector collector;
    // An infinite distance would give an end point that is not finite. Clamped to 1e5, a hit at
    // fraction 0.0002 is at distance 20.
    collector.Length = Mathf::Min(maxDistance, MaxQueryDistance);
    collector.From = ToBullet(origin);
    collector.To = ToBullet(origin + unit * collector.Length);
    collector.LayerMask = layerMask;
    collector.Triggers = triggers;
    _native->Dynamics.rayTest(collector.From, collector.To, collector);
    if (!collector.hasHit()) return false;
    hit = collector.Nearest;
    return true;
}

int PhysicsWorld::RaycastAll(const Vector3& origin, const Vector3& direction, std::vector<RaycastHit>& hits,
                             float maxDistance, int layerMask, QueryTriggers triggers) {
    // Cleared before any check, so a refused query leaves an empty list and not the results of an
    // earlier one.
    hits.clear();
    Vector3 unit;
    if (!QueryBegin(direction, 1, "Physics::RaycastAll", unit) || !(maxDistance > 0)) return 0;
    RayCollector collector;
    collector.Length = Mathf::Min(maxDistance, MaxQueryDistance);
    collector.From = ToBullet(origin);
    collector.To = ToBullet(origin + unit * collector.Length);
    collector.LayerMask = layerMask;
    collector.Triggers = triggers;
    // Setting the list switches the collector from the nearest hit to all of them, one per
    // collider.
    collector.All = &hits;
    _native->Dynamics.rayTest(collector.From, collector.To, collector);
    SortByDistance(hits);
    return static_cast<int>(hits.size());
}

// Distance is how far the centre travels, not how far the surface is: a sphere of radius 1 sent
// straight at a flat wall 10 away hits at about 9.
bool PhysicsWorld::SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit,
                              float maxDistance, int layerMask, QueryTriggers triggers) {
    Vector3 unit;
    if (!QueryBegin(direction, radius, "Physics::SphereCast", unit) || !(maxDistance > 0)) return false;
    SweepCollector collector;
    collector.Length = Mathf::Min(maxDistance, MaxQueryDistance);
    collector.LayerMask = layerMask;
    collector.Triggers = triggers;
    // The one sphere shape is shared by the sphere queries, so each sets its radius before use.
    _native->QuerySphere.setUnscaledRadius(radius);
    const btTransform from(btQuaternion::getIdentity(), ToBullet(origin));
    const btTransform to(btQuaternion::getIdentity(), ToBullet(origin + unit * collector.Length));
    _native->Dynamics.convexSweepTest(&_native->QuerySphere, from, to, collector);
    if (!collector.Found) return false;
    hit = collector.Nearest;
    return true;
}

// Joins two queries: an overlap test at the start, then a sweep for what lies further on. The
// overlaps must go in first, so that AddHit finds them and drops the sweep's farther hits on the
// same colliders.
int PhysicsWorld::SphereCastAll(const Vector3& origin, float radius, const Vector3& direction,
                                std::vector<RaycastHit>& hits, float maxDistance, int layerMask,
                                QueryTriggers triggers) {
    hits.clear();
    Vector3 unit;
    if (!QueryBegin(direction, radius, "Physics::SphereCastAll", unit) || !(maxDistance > 0)) return 0;
    // What the sphere already overlaps counts as met at distance 0: a sweep misses it.
    OverlapSphere(origin, radius, _overlapScratch, layerMask, triggers);
    for (Collider* collider : _overlapScratch) {
        RaycastHit hit;
        // An overlap has no single point of first contact, so the sphere's centre and the reversed
        // direction stand in for point and normal.
        hit.Point = origin;
        hit.Normal = -unit;
        hit.Collider = collider;
        hit.Rigidbody = collider->AttachedRigidbody();
        hits.push_back(hit);
    }
    SweepCollector collector;
    collector.Length = Mathf::Min(maxDistance, MaxQueryDistance);
    collector.LayerMask = layerMask;
    collector.Triggers = triggers;
    collector.All = &hits;
    _native->QuerySphere.setUnscaledRadius(radius);
    const btTransform from(btQuaternion::getIdentity(), ToBullet(origin));
    const btTransform to(btQuaternion::getIdentity(), ToBullet(origin + unit * collector.Length));
    _native->Dynamics.convexSweepTest(&_native->QuerySphere, from, to, collector);
    SortByDistance(hits);
    return static_cast<int>(hits.size());
}

int PhysicsWorld::OverlapSphere(const Vector3& centre, float radius, std::vector<Collider*>& colliders, int layerMask,
                                QueryTriggers triggers) {
    colliders.clear();
    Vector3 unit;
    // An overlap has no direction; Up is passed only to get through the zero check, and unit is
    // not used afterwards.
    if (!QueryBegin(Vector3::Up(), radius, "Physics::OverlapSphere", unit)) return 0;
    _native->QuerySphere.setUnscaledRadius(radius);
    // Only the position matters, as a sphere looks the same in any rotation.
    _native->QueryObject.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBullet(centre)));
    OverlapCollector collector;
    collector.Query = &_native->QueryObject;
    collector.LayerMask = layerMask;
    collector.Triggers = triggers;
    collector.Out = &colliders;
    _native->Dynamics.contactTest(&_native->QueryObject, collector);
    return static_cast<int>(colliders.size());
}

}  // namespace Engine
