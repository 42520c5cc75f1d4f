// RigidbodyTests.cpp -- bodies and their nodes: falling, kinematic pushing, force modes, constraints,
// explosions, teleports, kind changes, compounds and leaving the simulation.
#include <gtest/gtest.h>

#include "engine/physics/PhysicsFixture.h"
#include "engine/scene/JsonFieldReader.h"

namespace {

using Engine::BoxCollider;
using Engine::ForceMode;
using Engine::Node;
using Engine::Quaternion;
using Engine::Rigidbody;
using Engine::RigidbodyConstraints;
using Engine::Vector3;

// Checks rigid bodies against results worked out by hand: a test creates bodies over a floor whose
// top is y = 0, changes the body or its node, steps the world and compares. Poses flow both ways:
// a step writes a dynamic body's pose to its node, while a node moved from outside drives a
// kinematic body or teleports a dynamic one. Checks made before a step cover what a call changes
// at once; checks after it cover what forces and gravity add. Tests that loop over cases in one
// world destroy the earlier body or build the next setup well away from it.
constexpr float Gravity = 9.81f;
// The force table holds only if one Step() advances by this much. It is 0.02 s: the pusher below
// moves 0.05 m per step, which is 2.5 m/s.
constexpr float Dt = Engine::Time::DefaultFixedDeltaTime;

// Compares axis by axis, so the tolerance bounds each component and not the length of the
// difference.
void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance, const char* what = "") {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

class PhysicsRigidbody : public Testing::PhysicsFixture {};

TEST_F(PhysicsRigidbody, BoxFallsFreelyThenRestsOnTheFloorAndItsNodeFollows) {
    Rigidbody* box = CreateBox({2, 3, -1});
    // With a 0.02 s step the drop is 9.81 * 0.0004 * 55 = 0.216 m, so the box is still in free
    // fall at about y = 2.784, moving at -1.962 m/s. More steps here would bring the floor into
    // the numbers.
    Step(10);
    // Semi-implicit Euler: after n steps the drop is g * dt^2 * n (n + 1) / 2.
    const float drop = Gravity * FixedStep * FixedStep * 10 * 11 / 2;
    EXPECT_NEAR(box->GetNode().Position().y, 3 - drop, 1e-3f);
    EXPECT_NEAR(box->Velocity().y, -Gravity * FixedStep * 10, 1e-3f);

    // Long enough to land and settle: the unit box ends with its centre half its height, 0.5,
    // above the floor, and x and z must not have drifted.
    Step(200);
    ExpectNear(box->GetNode().Position(), {2, 0.5f, -1}, 5e-3f, "resting on the floor's top face");
    EXPECT_LT(Quaternion::Angle(box->GetNode().Rotation(), Quaternion::Identity()), 0.5f);
    EXPECT_TRUE(box->IsSleeping());
    ExpectNear(box->Position(), box->GetNode().Position(), 1e-5f, "the body and its node agree");
}

TEST_F(PhysicsRigidbody, KinematicBodyFollowsItsNodeAndPushesADynamicOne) {
    // The facing sides start 2 m apart (x = -2.5 and -0.5). The pusher covers that in the first 40
    // of its 60 steps and shoves the crate for the remaining 20.
    Rigidbody* pusher = CreateBox({-3, 0.5f, 0}, {1, 1, 1}, 1, "Pusher");
    pusher->SetIsKinematic(true);
    Rigidbody* crate = CreateBox({0, 0.5f, 0}, {1, 1, 1}, 1, "Crate");
    Step(5);

    for (int i = 0; i < 60; ++i) {
        // Moved before the step, because the step is what carries the node's new pose to the
        // kinematic body.
        pusher->GetNode().Translate({0.05f, 0, 0});  // 2.5 m/s, as a tween would move it
        Step();
    }
    // 60 moves of 0.05 m add up to 3 m, from x = -3 to 0. A contact that pushed back would leave
    // the body short of that.
    EXPECT_NEAR(pusher->GetNode().Position().x, 0, 1e-4f) << "nothing pushes a kinematic body back";
    EXPECT_NEAR(pusher->Position().x, 0, 1e-4f);
    // The pusher's front face ends at x = 0.5, so a crate that merely touches it has its centre at
    // 1. The limit of 0.95 leaves room for a slight overlap in the contact.
    EXPECT_GT(crate->GetNode().Position().x, 0.95f) << "the crate was shoved ahead of the pusher";
    EXPECT_NEAR(crate->GetNode().Position().y, 0.5f, 0.05f);
}

// One push and the velocity it must cause, linear or angular. Two values are kept because some
// modes act during the call and others wait for the step.
struct ForceCase {
    const char* Name;
    ForceMode Mode;
    bool Angular;
    Vector3 ImmediateChange;  // right after the call
    Vector3 ChangeAfterStep;  // after one step
};

// A 2 kg unit cube with gravity and drag off; the push is (3, 0, 0). Its inertia is m / 6 per axis.
const ForceCase ForceCases[] = {
    {"force", ForceMode::Force, false, {0, 0, 0}, {3.0f / 2 * Dt, 0, 0}},
    {"acceleration", ForceMode::Acceleration, false, {0, 0, 0}, {3 * Dt, 0, 0}},
    {"impulse", ForceMode::Impulse, false, {1.5f, 0, 0}, {1.5f, 0, 0}},
    {"velocity change", ForceMode::VelocityChange, false, {3, 0, 0}, {3, 0, 0}},
    {"torque", ForceMode::Force, true, {0, 0, 0}, {3 * 3 * Dt, 0, 0}},
    {"angular acceleration", ForceMode::Acceleration, true, {3 * Dt, 0, 0}, {3 * Dt, 0, 0}},
    {"angular impulse", ForceMode::Impulse, true, {9, 0, 0}, {9, 0, 0}},
    {"angular velocity change", ForceMode::VelocityChange, true, {3, 0, 0}, {3, 0, 0}},
};

// For the 2 kg cube, a force of 3 gives 3 / 2 * 0.02 = 0.03 m/s after one step, while an impulse
// of 3 gives 1.5 m/s at once. The inertia is 2 / 6 = 1/3, so an angular impulse of 3 gives 9
// rad/s. Angular acceleration differs from its linear twin: its change already shows before the
// step.
TEST_F(PhysicsRigidbody, ForceModesChangeVelocityByTheirRule) {
    for (const ForceCase& c : ForceCases) {
        SCOPED_TRACE(c.Name);
        Rigidbody* body = CreateBox({0, 5, 0}, {1, 1, 1}, 2);
        body->SetUseGravity(false);
        // Angular drag would eat into the spin during the step and spoil the angular rows, whose
        // values must survive it within 1e-4.
        body->SetAngularDrag(0);
        const Vector3 push{3, 0, 0};
        if (c.Angular) body->AddTorque(push, c.Mode);
        else body->AddForce(push, c.Mode);
        // Read before Step(), or the modes that act at once could not be told from those that
        // wait.
        const Vector3 immediate = c.Angular ? body->AngularVelocity() : body->Velocity();
        Step();
        const Vector3 after = c.Angular ? body->AngularVelocity() : body->Velocity();
        ExpectNear(immediate, c.ImmediateChange, 1e-4f, "immediately");
        ExpectNear(after, c.ChangeAfterStep, 1e-4f, "after the step");
        // The cases share one spawn point, so this cube has to be gone before the next one appears
        // there.
        world.Destroy(&body->GetNode());
        Step();
    }
}

// Compares with EXPECT_EQ, so the change must be added straight to the velocity. Going through an
// impulse, multiplying by the mass of 3.7 and dividing again, could round to a different float.
TEST_F(PhysicsRigidbody, VelocityChangeIsExact) {
    Rigidbody* body = CreateBox({0, 5, 0}, {1, 1, 1}, 3.7f);
    body->SetVelocity({0.1f, 0.2f, 0.3f});
    body->AddForce({1.3f, -2.9f, 7.1f}, ForceMode::VelocityChange);
    EXPECT_EQ(body->Velocity(), (Vector3{0.1f + 1.3f, 0.2f - 2.9f, 0.3f + 7.1f}));
}

TEST_F(PhysicsRigidbody, FrozenAxesNeitherMoveNorTurn) {
    // The flags spell out per axis (x, y, z) what the constraint value should freeze, so a wrong
    // bit in a combined mask shows up as the wrong axis.
    struct Case {
        RigidbodyConstraints Constraints;
        bool FrozenPosition[3];
        bool FrozenRotation[3];
    };
    const Case cases[] = {
        {RigidbodyConstraints::None, {false, false, false}, {false, false, false}},
        {RigidbodyConstraints::FreezePositionY, {false, true, false}, {false, false, false}},
        {RigidbodyConstraints::FreezePositionX | RigidbodyConstraints::FreezeRotationZ, {true, false, false},
         {false, false, true}},
        {RigidbodyConstraints::FreezeRotation, {false, false, false}, {true, true, true}},
        {RigidbodyConstraints::FreezeAll, {true, true, true}, {true, true, true}},
    };
    for (const Case& c : cases) {
        // The trace shows the constraint mask as a number, since these cases have no name.
        SCOPED_TRACE(static_cast<int>(c.Constraints));
        // 10 m up, so that nothing touches the body during the steps and contacts cannot change
        // its motion.
        Rigidbody* body = CreateBox({0, 10, 0});
        body->SetUseGravity(false);
        body->SetAngularDrag(0);
        body->SetConstraints(c.Constraints);
        const Vector3 start = body->GetNode().Position();
        // The velocities are set after the constraints, with a part on all three axes. The frozen
        // parts therefore have to be dropped by the setters or by the step.
        body->SetVelocity({1, 1, 1});
        body->SetAngularVelocity({1, 1, 1});
        Step(10);
        const Vector3 moved = body->GetNode().Position() - start;
        const Vector3 spin = body->AngularVelocity();
        for (int axis = 0; axis < 3; ++axis) {
            // A frozen axis must not move by even one rounding error, hence the exact 0. A free
            // one covers about 1 m/s * 10 * 0.02 s = 0.2 m, well over the 0.05 limit.
            if (c.FrozenPosition[axis]) EXPECT_EQ(moved[axis], 0) << "position axis " << axis;
            else EXPECT_GT(Engine::Mathf::Abs(moved[axis]), 0.05f) << "position axis " << axis;
            if (c.FrozenRotation[axis]) EXPECT_EQ(spin[axis], 0) << "rotation axis " << axis;
            else EXPECT_NE(spin[axis], 0) << "rotation axis " << axis;
        }
        world.Destroy(&body->GetNode());
        Step();
    }
}

// There is no Step() here: SetConstraints itself has to clear the y velocity, and a later velocity
// change must not bring it back. The free axes keep their 2 and 4.
TEST_F(PhysicsRigidbody, FreezingAnAxisStopsItsVelocityAtOnce) {
    Rigidbody* body = CreateBox({0, 10, 0});
    body->SetVelocity({2, -3, 4});
    body->SetConstraints(RigidbodyConstraints::FreezePositionY);
    EXPECT_EQ(body->Velocity(), (Vector3{2, 0, 4}));
    body->AddForce({0, 5, 0}, ForceMode::VelocityChange);
    EXPECT_EQ(body->Velocity().y, 0);
}

// The strength is 10 * (1 - distance / radius): at 3 of 5 that is 4, at 4 of 5 it is 2. Distance
// runs to the body's centre, not its surface, so the sphere at 5.01 feels nothing although its
// near side lies at 4.76. A radius of 0 turns the falloff off.
TEST_F(PhysicsRigidbody, ExplosionPushesAwayWithLinearFalloffAndNothingBeyondTheRadius) {
    struct Case {
        const char* Name;
        Vector3 Position;
        float Radius;
        float Upwards;
        Vector3 Expected;  // velocity change for a blast of 10 at the origin
    };
    // In the last case the upwards value lowers the blast point by 3 for the direction alone,
    // giving (3, 3, 0). The falloff still uses the true distance of 3, so the strength stays 4,
    // about 2.83 on each of x and y.
    const Case cases[] = {
        {"at 3 of 5 along x", {3, 0, 0}, 5, 0, {4, 0, 0}},
        {"at 4 of 5 along -z", {0, 0, -4}, 5, 0, {0, 0, -2}},
        {"just inside the radius", {4.99f, 0, 0}, 5, 0, {10 * (1 - 4.99f / 5), 0, 0}},
        {"just outside the radius", {5.01f, 0, 0}, 5, 0, {0, 0, 0}},
        {"radius 0 pushes at any distance", {30, 0, 0}, 0, 0, {10, 0, 0}},
        {"upwards modifier lifts", {3, 0, 0}, 5, 3, Vector3{3, 3, 0}.Normalized() * 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Sphere and blast are both raised by 20, which keeps their offset as in the table and the
        // floor out of reach.
        Rigidbody* body = CreateSphere(c.Position + Vector3{0, 20, 0}, 0.25f, 2);
        body->SetUseGravity(false);
        body->AddExplosionForce(10, {0, 20, 0}, c.Radius, c.Upwards, ForceMode::VelocityChange);
        ExpectNear(body->Velocity(), c.Expected, 1e-4f);
        world.Destroy(&body->GetNode());
        Step();
    }
}

// Without a mode argument the blast acts as a force, so it needs a step and is divided by the
// mass. At 3 of 6 the falloff is 0.5: 100 * 0.5 = 50 N on 2 kg is 25 m/s², which over 0.02 s makes
// 0.5 m/s.
TEST_F(PhysicsRigidbody, ExplosionAsForceScalesWithMassAndStep) {
    Rigidbody* body = CreateSphere({0, 20, 3}, 0.25f, 2);
    body->SetUseGravity(false);
    body->AddExplosionForce(100, {0, 20, 0}, 6, 0);
    Step();
    EXPECT_NEAR(body->Velocity().z, 100 * 0.5f / 2 * FixedStep, 1e-4f);
}

TEST_F(PhysicsRigidbody, MovingTheNodeOfADynamicBodyTeleportsIt) {
    Rigidbody* box = CreateBox({0, 0.5f, 0});
    Step(5);
    // The step also writes the node, so a position set between steps has to reach the body first.
    // Otherwise the old resting pose would overwrite it.
    box->GetNode().SetPosition({5, 4, 2});
    Step();
    EXPECT_NEAR(box->GetNode().Position().x, 5, 1e-4f);
    EXPECT_NEAR(box->GetNode().Position().z, 2, 1e-4f);
    EXPECT_LT(box->GetNode().Position().y, 4) << "and it falls from there";
    EXPECT_GT(box->GetNode().Position().y, 3.9f);

    // Read back without a step in between: for a dynamic body MovePosition is a placement, not a
    // motion towards the target.
    box->MovePosition({-3, 0.5f, 0});
    EXPECT_NEAR(box->Position().x, -3, 1e-5f) << "MovePosition places a dynamic body at once";
}

// The body's own node is not touched here; its world position changes only through the parent. The
// move must be noticed all the same, and the local position must survive the write-back in world
// space.
TEST_F(PhysicsRigidbody, BodyUnderAMovedParentFollowsTheParent) {
    Node* level = CreateNode("Level", {0, 0, 0});
    Node* node = CreateNode("Crate", {0, 0.5f, 0}, level);
    node->AddComponent<BoxCollider>();
    Rigidbody* body = node->AddComponent<Rigidbody>();
    Step(5);
    // Taken after the first steps, so that a small drift from settling does not count as an error
    // of the move.
    const float localX = node->LocalPosition().x;
    level->SetPosition({10, 0, 0});
    Step();
    EXPECT_NEAR(body->Position().x, 10 + localX, 1e-3f);
    EXPECT_NEAR(node->LocalPosition().x, localX, 1e-3f);
}

// Walks one body from kinematic to dynamic and back. Neither change may leave motion behind from
// the earlier kind.
TEST_F(PhysicsRigidbody, TurningDynamicStartsAtRestFromTheNodeAndTurningKinematicStops) {
    Rigidbody* body = CreateBox({0, 5, 0});
    body->SetIsKinematic(true);
    body->GetNode().SetPosition({1, 6, 0});
    Step(3);
    EXPECT_EQ(body->GetNode().Position(), (Vector3{1, 6, 0})) << "a kinematic body ignores gravity";

    // The node moves 1 m and the kind changes before any step. Were this taken for a kinematic
    // move, the body would start at 1 / 0.02 = 50 m/s; it must start at rest at the new place
    // instead.
    body->GetNode().SetPosition({2, 6, 0});
    body->SetIsKinematic(false);
    EXPECT_EQ(body->Velocity(), Vector3::Zero());
    body->AddForce({0, 0, 4}, ForceMode::VelocityChange);
    Step();
    EXPECT_NEAR(body->GetNode().Position().x, 2, 1e-4f);
    EXPECT_NEAR(body->GetNode().Position().z, 4 * FixedStep, 1e-4f);
    EXPECT_LT(body->Velocity().y, 0);

    // The body is moving when it turns kinematic. The exact comparison below fails if any of that
    // velocity, or the later push, still carries it along.
    body->SetIsKinematic(true);
    const Vector3 held = body->GetNode().Position();
    body->AddForce({0, 10, 0}, ForceMode::VelocityChange);
    Step(5);
    EXPECT_EQ(body->GetNode().Position(), held) << "forces do nothing to a kinematic body";
}

TEST_F(PhysicsRigidbody, GravityCanBeTurnedOffPerBodyAndChangedForTheWorld) {
    Rigidbody* floating = CreateBox({0, 5, 0});
    floating->SetUseGravity(false);
    Rigidbody* falling = CreateBox({3, 5, 0});
    Step(10);
    EXPECT_EQ(floating->GetNode().Position().y, 5);
    EXPECT_LT(falling->GetNode().Position().y, 5);

    // Gravity now points along x. The falling body's velocity is cleared first, so one step must
    // give it exactly the new share, 2 * 0.02 = 0.04 m/s, and the floating one none.
    Engine::Physics::SetGravity({2, 0, 0});
    falling->SetVelocity(Vector3::Zero());
    Step();
    EXPECT_NEAR(falling->Velocity().x, 2 * FixedStep, 1e-5f);
    EXPECT_EQ(floating->Velocity().x, 0);
}

TEST_F(PhysicsRigidbody, NodeScaleAndRunTimeSizeChangesReshapeTheBody) {
    Rigidbody* box = CreateBox({0, 3, 0});
    box->GetNode().SetLocalScale({2, 2, 2});
    // The scaled box is 2 high, so its centre comes to rest 1 above the floor.
    Step(150);
    EXPECT_NEAR(box->GetNode().Position().y, 1, 0.01f) << "a unit box scaled by 2 is 2 high";

    // The collider's size is multiplied by the node's scale: 0.5 * 2 makes it 1 high. It shrinks
    // about its centre, which leaves a gap of 0.5 below, so the resting body has to start falling
    // again to reach y = 0.5.
    box->GetNode().GetComponent<BoxCollider>()->SetSize({1, 0.5f, 1});
    Step(100);
    EXPECT_NEAR(box->GetNode().Position().y, 0.5f, 0.01f);
}

TEST_F(PhysicsRigidbody, CollidersUnderOneBodyFormOneCompoundBody) {
    Node* root = CreateNode("Cart", {0, 2, 0});
    // The position is in world space even with a parent: the child stands at y = 2, level with the
    // root, not 2 above it.
    Node* left = CreateNode("Left", {-1, 2, 0}, root);
    Node* right = CreateNode("Right", {1, 2, 0}, root);
    auto* leftCollider = left->AddComponent<BoxCollider>();
    auto* rightCollider = right->AddComponent<BoxCollider>();
    // Counted after the colliders were added and before the body exists, so both still count as
    // static objects.
    const int staticBefore = physics.StaticObjectCount();
    Rigidbody* body = root->AddComponent<Rigidbody>();
    EXPECT_EQ(physics.StaticObjectCount(), staticBefore - 2) << "the static colliders moved into the body";
    EXPECT_EQ(leftCollider->AttachedRigidbody(), body);
    EXPECT_EQ(rightCollider->AttachedRigidbody(), body);
    // The root has no collider of its own. Two equal boxes at x = -1 and x = 1 balance at the
    // root's position.
    ExpectNear(body->WorldCenterOfMass(), {0, 2, 0}, 1e-5f);

    Step(150);
    EXPECT_NEAR(root->Position().y, 0.5f, 0.01f);
    EXPECT_NEAR(left->Position().y, 0.5f, 0.01f);
    EXPECT_NEAR(right->Position().y, 0.5f, 0.01f);
    // The children must ride along rigidly and keep the 2 m between them through the fall and the
    // landing.
    EXPECT_NEAR(right->Position().x - left->Position().x, 2, 1e-3f);

    body->SetEnabled(false);
    EXPECT_EQ(leftCollider->AttachedRigidbody(), nullptr) << "without the body they are static again";
    EXPECT_EQ(physics.StaticObjectCount(), staticBefore);
}

TEST_F(PhysicsRigidbody, DeactivatedNodeLeavesTheSimulationAndComesBack) {
    Rigidbody* box = CreateBox({0, 3, 0});
    // Counted with the box already in the simulation, so leaving must lower the number by one and
    // coming back must restore it.
    const int bodies = physics.BodyCount();
    box->GetNode().SetActive(false);
    EXPECT_EQ(physics.BodyCount(), bodies - 1);
    EXPECT_FALSE(box->IsSimulated());
    Step(20);
    EXPECT_EQ(box->GetNode().Position().y, 3);
    Engine::RaycastHit hit;
    // The ray starts at y = 10 and is 8 long, so it ends at y = 2. It would meet the box's top at
    // 3.5 but cannot reach the floor, so a hit could come only from the box.
    EXPECT_FALSE(Engine::Physics::Raycast({0, 10, 0}, {0, -1, 0}, hit, 8));

    box->GetNode().SetActive(true);
    EXPECT_EQ(physics.BodyCount(), bodies);
    Step(20);
    EXPECT_LT(box->GetNode().Position().y, 3);
}

TEST_F(PhysicsRigidbody, BadPropertyValuesAreRefused) {
    Rigidbody* body = CreateBox({0, 3, 0}, {1, 1, 1}, 2);
    // Refused values leave the property as it was: the mass stays at the 2 given at creation
    // instead of being clamped.
    body->SetMass(0);
    body->SetMass(-1);
    body->SetDrag(-0.5f);
    EXPECT_EQ(body->Mass(), 2);
    EXPECT_EQ(body->Drag(), 0);
    EXPECT_NE(Engine::Log::RecentDiagnostics(1).back().find("SetDrag"), std::string::npos);
}

// The node is built outside any world and filled from JSON. Reading keeps the bad mass and
// direction without failing; they are corrected and logged when AdoptRoot brings the node into the
// scene.
TEST_F(PhysicsRigidbody, FieldsReadFromDataAndBadValuesAreCorrectedWhenTheBodyJoins) {
    auto node = std::make_unique<Node>("Loaded");
    node->SetPosition({0, 3, 0});
    auto* capsule = node->AddComponent<Engine::CapsuleCollider>();
    auto* body = node->AddComponent<Rigidbody>();
    std::vector<Engine::JsonFieldReader::PendingReference> pending;
    const auto capsuleData = nlohmann::json::parse(
        R"({"center": [0, 1, 0], "radius": 0.3, "height": 2, "direction": 7, "isTrigger": false})");
    Engine::JsonFieldReader capsuleReader(capsuleData, "/capsule", pending);
    capsule->VisitFields(capsuleReader);
    capsuleReader.CheckUnknownMembers("CapsuleCollider");
    const auto bodyData = nlohmann::json::parse(
        R"({"mass": -2, "drag": 0, "angularDrag": 0.1, "useGravity": true, "isKinematic": false, "constraints": 112})");
    Engine::JsonFieldReader bodyReader(bodyData, "/body", pending);
    body->VisitFields(bodyReader);
    bodyReader.CheckUnknownMembers("Rigidbody");
    ASSERT_FALSE(capsuleReader.Failed()) << capsuleReader.FirstError().Message;
    ASSERT_FALSE(bodyReader.Failed()) << bodyReader.FirstError().Message;
    // The 112 in the data is the mask for all three rotation axes. It matters below too: with
    // turning frozen, the capsule cannot topple after landing.
    EXPECT_EQ(body->Constraints(), RigidbodyConstraints::FreezeRotation);

    world.ActiveScene().AdoptRoot(std::move(node));
    EXPECT_EQ(body->Mass(), 1);
    EXPECT_EQ(capsule->Direction(), 1);
    // The newest diagnostic comes last, and the capsule, added before the body, reports first.
    EXPECT_NE(Engine::Log::RecentDiagnostics(2)[0].find("direction 7"), std::string::npos);
    EXPECT_NE(Engine::Log::RecentDiagnostics(2)[1].find("mass -2"), std::string::npos);
    Step(150);
    // A capsule 2 high centred 1 above its node stands on its node: the node comes to rest on the floor.
    EXPECT_NEAR(body->GetNode().Position().y, 0, 0.01f);
}

}  // namespace

namespace {

// Continuous collision is kept for fast bodies only; a small fast one must still stop at a thin wall
// it would cross within one step, and a slow one stops there by discrete contacts alone.
TEST_F(PhysicsRigidbody, SmallBodiesStopAtAThinWallSlowOrFast) {
    // The slow ball moves 4 * 0.02 = 0.08 m per step. Ball and wall together are 0.10 + 0.04 =
    // 0.14 m thick, so some step must find them overlapping. The fast speed is a multiple of the
    // threshold and stays above it if the constant changes.
    struct Case {
        float Speed;  // m/s towards the wall
        const char* What;
    };
    const Case cases[] = {{4, "slower than the continuous sweep"},
                          {Engine::PhysicsWorld::MinContinuousSpeed * 4, "fast: swept"}};
    float z = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        // The earlier ball and wall stay in the world, so each case gets its own stretch of z, 10
        // m further on.
        z += 10;
        CreateStaticBox({0, 1.5f, z + 1.0f}, {2, 2, 0.04f}, "ThinWall");
        Rigidbody* ball = CreateSphere({0, 1.5f, z}, 0.05f, 0.2f, "Ball");
        ball->SetUseGravity(false);
        ball->SetVelocity({0, 0, c.Speed});
        // Without a wall the slow ball would travel 1.6 m in 20 steps, enough to pass the wall 1 m
        // away.
        Step(20);
        EXPECT_LT(ball->GetNode().Position().z, z + 1.0f) << "the ball went through the wall";
    }
}

TEST_F(PhysicsRigidbody, AKinematicBodyIsAtRestWhereItAppearsAndWhenItsCentreOfMassMoves) {
    // A character's root: a body with a capsule high on it, kinematic, standing still.
    Node* node = CreateNode("Standing", {3, 0, 8});
    auto* capsule = node->AddComponent<Engine::CapsuleCollider>();
    capsule->SetCenter({0, 0.9f, 0});
    Node* foot = CreateNode("Foot", {3, 0.1f, 8}, node);
    foot->AddComponent<BoxCollider>()->SetSize({0.2f, 0.2f, 0.2f});
    Rigidbody* body = node->AddComponent<Rigidbody>();
    body->SetIsKinematic(true);
    // The body appears away from the origin. If its first pose were compared with an unset one,
    // the distance would turn into a large speed here.
    Step(1);
    EXPECT_LT(body->Velocity().Magnitude(), 1e-4f) << "appearing is no move";
    // Losing the capsule moves the centre of mass down to the foot: no move either.
    capsule->SetEnabled(false);
    Step(1);
    // A velocity taken from the centre of mass would jump here: a shift of just 0.1 m within one
    // step would read as 5 m/s.
    EXPECT_LT(body->Velocity().Magnitude(), 1e-4f);
    // Moved by game code, it has the speed of the move.
    node->Translate({0, 0, 0.04f});
    Step(1);
    // 0.04 m in one step of 0.02 s is 2 m/s along z.
    ExpectNear(body->Velocity(), {0, 0, 0.04f / Dt}, 1e-3f);
}

}  // namespace
