// PhysicsQueryTests.cpp -- ray casts, sphere sweeps and overlaps: nearest hits, masks, triggers,
// distances, and the poses they see.
#include <gtest/gtest.h>

#include <vector>

#include "engine/physics/PhysicsFixture.h"
#include "engine/physics/PhysicsStepListener.h"

namespace {

using Engine::Collider;
using Engine::Node;
using Engine::Physics;
using Engine::QueryTriggers;
using Engine::RaycastHit;
using Engine::Vector3;

// Asks the static Physics queries about a scene with known distances, so that each expected number
// can be worked out from positions and sizes. Most tests use the two walls placed by SetUp, move
// or relayer one of them, and query again without a step in between. Later tests query from a step
// listener and under PosesHeld, which are the two cases where the moment of syncing node poses
// matters. The walls have no Rigidbody and start on layer 0, which the mask tests rely on.
class PhysicsQueries : public Testing::PhysicsFixture {
protected:
    // Two walls across the +z axis at head height: faces toward the origin at z = 4.5 and z = 9.5.
    void SetUp() override {
        nearWall = CreateStaticBox({0, 2, 5}, {4, 2, 1}, "Near");
        farWall = CreateStaticBox({0, 2, 10}, {4, 2, 1}, "Far");
    }

    Engine::BoxCollider* nearWall = nullptr;
    Engine::BoxCollider* farWall = nullptr;
};

TEST_F(PhysicsQueries, RaycastReturnsTheNearestHitWithItsPointNormalAndDistance) {
    RaycastHit hit;
    // The direction has length 3, yet the distance below is 4.5: distances are in world units, not
    // in multiples of the direction.
    ASSERT_TRUE(Physics::Raycast({0.5f, 2, 0}, {0, 0, 3}, hit));
    EXPECT_EQ(hit.Collider, nearWall);
    EXPECT_EQ(hit.Rigidbody, nullptr);
    EXPECT_NEAR(hit.Distance, 4.5f, 1e-4f);
    EXPECT_NEAR(hit.Point.z, 4.5f, 1e-4f);
    EXPECT_NEAR(hit.Point.x, 0.5f, 1e-4f);
    EXPECT_NEAR(hit.Normal.z, -1, 1e-4f);

    EXPECT_FALSE(Physics::Raycast({0.5f, 2, 0}, {0, 0, 1}, hit, 4.4f)) << "beyond maxDistance";
    EXPECT_FALSE(Physics::Raycast({0.5f, 2, 0}, {0, 0, -1}, hit));
}

TEST_F(PhysicsQueries, RaycastAllReturnsEveryColliderNearestFirst) {
    std::vector<RaycastHit> hits;
    // The ray comes from behind, so it meets the back faces: 20 - 10.5 = 9.5 for the far wall and
    // 20 - 5.5 = 14.5 for the near one.
    ASSERT_EQ(Physics::RaycastAll({0, 2, 20}, {0, 0, -1}, hits, 30), 2);
    EXPECT_EQ(hits[0].Collider, farWall);
    EXPECT_NEAR(hits[0].Distance, 9.5f, 1e-4f);
    EXPECT_EQ(hits[1].Collider, nearWall);
    EXPECT_NEAR(hits[1].Distance, 14.5f, 1e-4f);
}

TEST_F(PhysicsQueries, LayerMasksDecideWhatARaySees) {
    // Only the near wall changes layer from row to row. The far wall stays on layer 0, so "Far"
    // means that the mask let the ray pass through the near wall.
    struct Case {
        const char* Name;
        int NearLayer;
        int Mask;
        const char* Expected;  // nullptr: no hit
    };
    const int ignoreRaycast = Physics::IgnoreRaycastLayer;
    const int explosion = Physics::ExplosionLayer;
    const Case cases[] = {
        {"default mask sees the default layer", 0, Physics::DefaultRaycastLayers, "Near"},
        {"default mask skips Ignore Raycast", ignoreRaycast, Physics::DefaultRaycastLayers, "Far"},
        {"all layers include Ignore Raycast", ignoreRaycast, Physics::AllLayers, "Near"},
        {"a single-layer mask", explosion, 1 << explosion, "Near"},
        {"a mask without the near layer", explosion, 1 << 0, "Far"},
        {"an empty mask", 0, 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        nearWall->GetNode().SetLayer(c.NearLayer);
        RaycastHit hit;
        const bool found = Physics::Raycast({0, 2, 0}, {0, 0, 1}, hit, 100, c.Mask);
        ASSERT_EQ(found, c.Expected != nullptr);
        // Without a hit there is no collider to read, and Expected is null.
        if (found) {
            EXPECT_EQ(hit.Collider->GetNode().Name(), c.Expected);
        }
    }
}

TEST_F(PhysicsQueries, TriggersAreSkippedUnlessAsked) {
    nearWall->SetIsTrigger(true);
    RaycastHit hit;
    // The trigger does not block the ray either, so the wall behind it is returned.
    ASSERT_TRUE(Physics::Raycast({0, 2, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.Collider, farWall);
    ASSERT_TRUE(Physics::Raycast({0, 2, 0}, {0, 0, 1}, hit, 100, Physics::AllLayers, QueryTriggers::Collide));
    EXPECT_EQ(hit.Collider, nearWall);
}

TEST_F(PhysicsQueries, HitsOnABodyNameItAndTheChildColliderHit) {
    Node* root = CreateNode("Cart", {10, 3, 0});
    Node* wheel = CreateNode("Wheel", {12, 3, 0}, root);
    root->AddComponent<Engine::BoxCollider>();
    auto* wheelCollider = wheel->AddComponent<Engine::SphereCollider>();
    // Added last, so that the colliders of the root and of its child are already there when the
    // body joins. The wheel then reports the cart's body while staying the collider that was hit.
    auto* body = root->AddComponent<Engine::Rigidbody>();
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({12, 10, 0}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.Collider, wheelCollider);
    EXPECT_EQ(hit.Rigidbody, body);
    // From y = 10 down to the top of the wheel at 3 + 0.5 = 3.5.
    EXPECT_NEAR(hit.Distance, 6.5f, 1e-4f);
}

TEST_F(PhysicsQueries, QueriesSeeNodesMovedThisFrame) {
    nearWall->GetNode().SetPosition({0, 2, 3});
    RaycastHit hit;
    // No step has run since the move, so the query itself has to bring the wall's pose up to date:
    // its face is now at 3 - 0.5 = 2.5.
    ASSERT_TRUE(Physics::Raycast({0, 2, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.Distance, 2.5f, 1e-4f);
}

TEST_F(PhysicsQueries, SphereCastStopsWhereTheSphereTouches) {
    RaycastHit hit;
    ASSERT_TRUE(Physics::SphereCast({0, 2, 0}, 0.5f, {0, 0, 1}, hit));
    EXPECT_EQ(hit.Collider, nearWall);
    EXPECT_NEAR(hit.Distance, 4.0f, 1e-3f) << "the face at 4.5 less the radius";
    EXPECT_NEAR(hit.Point.z, 4.5f, 1e-3f);
    EXPECT_NEAR(hit.Normal.z, -1, 1e-3f);

    // A ray beside the wall misses; a fat enough sphere clips its edge.
    EXPECT_FALSE(Physics::Raycast({2.3f, 2, 0}, {0, 0, 1}, hit, 20, 1 << 0));
    // With the far wall off layer 0, the next cast can hit only the near wall.
    farWall->GetNode().SetLayer(Physics::ExplosionLayer);
    ASSERT_TRUE(Physics::SphereCast({2.3f, 2, 0}, 0.5f, {0, 0, 1}, hit, 20, 1 << 0));
    EXPECT_EQ(hit.Collider, nearWall);
    // The centre passes 0.3 beside the edge at x = 2, so a sphere of radius 0.5 touches when it is
    // 0.4 short of the face, at about 4.1 instead of 4.0.
    EXPECT_GT(hit.Distance, 4.0f);
    EXPECT_FALSE(Physics::SphereCast({2.3f, 2, 0}, 0.5f, {0, 0, 1}, hit, 20, 1 << 4)) << "mask excludes both";
}

TEST_F(PhysicsQueries, SphereCastAllIncludesWhatTheSphereOverlapsAtTheStart) {
    Node* debris = CreateNode("Debris", {0.5f, 2, 0});
    debris->AddComponent<Engine::SphereCollider>()->SetRadius(0.3f);
    debris->SetLayer(Physics::ExplosionLayer);
    Node* otherDebris = CreateNode("Far debris", {0, 2, 7});
    otherDebris->AddComponent<Engine::SphereCollider>()->SetRadius(0.3f);
    otherDebris->SetLayer(Physics::ExplosionLayer);
    std::vector<RaycastHit> hits;
    // The near wall stands between the two pieces of debris but is not on the explosion layer, so
    // it neither appears nor blocks. The second distance is 7 less both radii: 7 - 1 - 0.3 = 5.7.
    ASSERT_EQ(Physics::SphereCastAll({0, 2, 0}, 1, {0, 0, 1}, hits, 8, 1 << Physics::ExplosionLayer), 2);
    EXPECT_EQ(hits[0].Collider->GetNode().Name(), "Debris");
    EXPECT_EQ(hits[0].Distance, 0);
    EXPECT_EQ(hits[1].Collider->GetNode().Name(), "Far debris");
    EXPECT_NEAR(hits[1].Distance, 5.7f, 1e-3f);
}

TEST_F(PhysicsQueries, OverlapSphereFindsCollidersTouchingOrInside) {
    std::vector<Collider*> found;
    EXPECT_EQ(Physics::OverlapSphere({0, 2, 3.6f}, 1, found), 1) << "reaches the near face at 4.5";
    EXPECT_EQ(found[0], nearWall);
    // 3.4 + 1 = 4.4 stops just short of the face at 4.5.
    EXPECT_EQ(Physics::OverlapSphere({0, 2, 3.4f}, 1, found), 0);
    // The nearest edge of either wall is 1 down and 2 along z, about 2.24 away, which is within
    // the radius of 3.
    EXPECT_EQ(Physics::OverlapSphere({0, 4, 7.5f}, 3, found), 2) << "both walls, not the floor 4 below";
    EXPECT_EQ(Physics::OverlapSphere({0, 4, 7.5f}, 3, found, 0), 0);
    EXPECT_EQ(Physics::OverlapSphere({0, 2, 5}, 0.1f, found), 1) << "deep inside a box counts";
}

TEST_F(PhysicsQueries, BadDirectionsAndRadiiAreLoggedAndFindNothing) {
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast({0, 2, 0}, Vector3::Zero(), hit));
    EXPECT_NE(Engine::Log::RecentDiagnostics(1).back().find("direction is zero"), std::string::npos);
    EXPECT_FALSE(Physics::SphereCast({0, 2, 0}, -1, {0, 0, 1}, hit));
    EXPECT_NE(Engine::Log::RecentDiagnostics(1).back().find("radius"), std::string::npos);
    std::vector<Collider*> found;
    // The centre is inside the near wall, where a radius of 0.1 does find it, so it is the zero
    // radius that is refused.
    EXPECT_EQ(Physics::OverlapSphere({0, 2, 5}, 0, found), 0);
}

}  // namespace

namespace {

/// Casts a ray from inside the step, before the simulation runs, and keeps what it hit.
class RayInStep final : public Engine::PhysicsStepListener {
public:
    Vector3 Origin, Direction;
    bool Hit = false;
    void OnBeforePhysicsStep(float) override {
        RaycastHit hit;
        // Overwritten on each step, so Hit tells about the latest one.
        Hit = Physics::Raycast(Origin, Direction, hit);
    }
    void OnAfterPhysicsStep(float) override {}
};

// The step leaves the bounds of moved, awake bodies to the simulation; a query asked before the
// simulation runs must still see where they are now.
TEST_F(PhysicsQueries, RayFromInsideTheStepFindsABodyMovedThisFrame) {
    // Kinematic, so neither gravity nor contacts move it from where the test puts it. The ray runs
    // along x = 20, far from the walls, and can hit only if the new position is seen.
    Engine::Rigidbody* mover = CreateBox({0, 1, 5});
    mover->SetIsKinematic(true);
    Step(2);
    RayInStep probe;
    probe.Origin = {20, 1, -5};
    probe.Direction = {0, 0, 1};
    physics.AddStepListener(probe);
    mover->GetNode().SetPosition({20, 1, 5});
    Step();
    // The probe is a local and the world outlives it, so it is taken off before the test returns.
    physics.RemoveStepListener(probe);
    EXPECT_TRUE(probe.Hit);
}

}  // namespace

namespace {

class PhysicsHeldPoses : public Testing::PhysicsFixture {};

// Distances tell which pose was used: the wall is 0.5 thick, so its face is at 4.75 when centred
// on z = 5 and at 7.75 when centred on z = 8.
TEST_F(PhysicsHeldPoses, HeldPosesSyncOnceForManyQueriesAndAgainOnceReleased) {
    Engine::BoxCollider* wall = CreateStaticBox({0, 1, 5}, {2, 2, 0.5f});
    Step(1);
    Engine::RaycastHit hit;
    const Engine::Vector3 origin{0, 1, 0};
    {
        // Poses are held until the end of this block, where the destructor releases them.
        const Engine::PosesHeld held(physics);
        ASSERT_TRUE(physics.Raycast(origin, Engine::Vector3::Forward(), hit, 20, Engine::Physics::AllLayers,
                                    Engine::QueryTriggers::Ignore));
        EXPECT_NEAR(hit.Distance, 4.75f, 1e-3f);
        // Moved while held: the later questions of the same report see the world as the first one did.
        wall->GetNode().SetPosition({0, 1, 8});
        ASSERT_TRUE(physics.Raycast(origin, Engine::Vector3::Forward(), hit, 20, Engine::Physics::AllLayers,
                                    Engine::QueryTriggers::Ignore));
        EXPECT_NEAR(hit.Distance, 4.75f, 1e-3f);
    }
    ASSERT_TRUE(physics.Raycast(origin, Engine::Vector3::Forward(), hit, 20, Engine::Physics::AllLayers,
                                Engine::QueryTriggers::Ignore));
    EXPECT_NEAR(hit.Distance, 7.75f, 1e-3f) << "released, a query syncs again";
}

}  // namespace
