// CollisionReportTests.cpp -- collision and trigger reports: when they come, what they carry, who
// receives them, the layer matrix, and handlers that tear things down.
#include <gtest/gtest.h>

#include "engine/physics/PhysicsFixture.h"
#include "engine/scene/Layers.h"

namespace {

using Engine::BoxCollider;
using Engine::Node;
using Engine::Physics;
using Engine::Rigidbody;
using Engine::SphereCollider;
using Engine::Vector3;
using Testing::ContactProbe;

// Size of the downward pull used in the expected impulses and falls; they hold only while the
// simulation runs with the same value.
constexpr float Gravity = 9.81f;

class PhysicsCollisions : public Testing::PhysicsFixture {
protected:
    // Every call adds another probe, so one node can carry several that record independently.
    ContactProbe* Probe(Rigidbody* body) { return body->GetNode().AddComponent<ContactProbe>(); }
    ContactProbe* Probe(Node* node) { return node->AddComponent<ContactProbe>(); }
};

// The box starts 2 cm above the floor and is watched for 150 steps, so the enter count also covers
// the long rest after the impact. The floor's probe checks the same contact from the other side.
TEST_F(PhysicsCollisions, LandingBeginsOnceWithTheTotalImpulseOfTheImpactStep) {
    // 2 kg arriving at about 9.5 m/s: the step that stops it takes m * (v + g * dt) from the floor.
    Rigidbody* box = CreateBox({0, 0.52f, 0}, {1, 1, 1}, 2);
    ContactProbe* probe = Probe(box);
    ContactProbe* floorProbe = Probe(floor);
    box->SetVelocity({0, -9.3f, 0});
    Step(150);

    ASSERT_EQ(probe->Count("enter"), 1) << "resting contact must not flicker";
    EXPECT_EQ(probe->Count("exit"), 0);
    const Engine::Collision& report = probe->First("enter")->Report;
    // The box sees itself moving down relative to the floor, so its y is negative and is flipped
    // to get a speed.
    const float arrival = -report.RelativeVelocity.y;
    EXPECT_GT(arrival, 9.3f);
    // The floor must cancel the arrival speed plus the speed gravity adds during that step: at 9.5
    // m/s this is 2 * (9.5 + 0.196), about 19.4.
    EXPECT_NEAR(report.Impulse.Magnitude(), 2 * (arrival + Gravity * FixedStep), 0.02f);
    EXPECT_GT(report.Impulse.y, 0) << "the impulse pushes the receiver: up, for the box";
    EXPECT_EQ(report.OtherCollider, floor->GetComponent<BoxCollider>());
    // The floor is a collider without a body, so receivers must expect null here and use
    // OtherCollider instead.
    EXPECT_EQ(report.OtherRigidbody, nullptr);
    EXPECT_EQ(report.ThisCollider, box->GetNode().GetComponent<BoxCollider>());
    EXPECT_GE(report.ContactCount, 1);
    EXPECT_NEAR(report.Contacts[0].Normal.y, 1, 1e-4f);

    ASSERT_EQ(floorProbe->Count("enter"), 1) << "the static side is told too";
    const Engine::Collision& mirrored = floorProbe->First("enter")->Report;
    EXPECT_EQ(mirrored.OtherRigidbody, box);
    // Both sides share one contact seen from opposite ends, so impulse and relative velocity
    // change sign between the reports.
    EXPECT_NEAR(mirrored.Impulse.y, -report.Impulse.y, 1e-6f);
    EXPECT_NEAR(mirrored.RelativeVelocity.y, arrival, 1e-6f);
}

// Dividing the impulse by the step gives a force that can be held against a threshold. The speeds
// come in pairs that straddle it: 2 kg at 1.30 m/s gives 2 * (1.30 + 0.1962) / 0.02 = 149.62, just
// under 150, and 1.35 m/s gives 154.62.
TEST_F(PhysicsCollisions, ImpactRuleSeesImpulseOverStepJustBelowAndAboveItsThresholds) {
    struct Case {
        float Mass;
        float Speed;     // downward, starting in touch with the floor
        float Expected;  // impulse / fixed step = m * (v + g * dt) / dt
        float Threshold;
    };
    const Case cases[] = {
        {1, 2.70f, 144.81f, 150}, {1, 2.90f, 154.81f, 150}, {2, 1.30f, 149.62f, 150},
        {2, 1.35f, 154.62f, 150}, {1, 1.80f, 99.81f, 100},  {1, 1.85f, 102.31f, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Mass << " kg at " << c.Speed << " m/s");
        // The underside sits exactly at floor height, so the single step below is already the step
        // of the impact.
        Rigidbody* box = CreateBox({0, 0.5f, 0}, {1, 1, 1}, c.Mass);
        ContactProbe* probe = Probe(box);
        box->SetVelocity({0, -c.Speed, 0});
        Step();
        ASSERT_EQ(probe->Count("enter"), 1);
        const float perStep = probe->First("enter")->Report.Impulse.Magnitude() / FixedStep;
        EXPECT_NEAR(perStep, c.Expected, 0.3f);
        // Checked separately because the 0.3 tolerance above is wider than the gap between 99.81
        // and its threshold of 100.
        EXPECT_EQ(perStep > c.Threshold, c.Expected > c.Threshold);
        // The next case puts its box in the same place, so this one must be gone first or the two
        // would overlap.
        world.Destroy(&box->GetNode());
        Step();
    }
}

TEST_F(PhysicsCollisions, CollisionEndsOnceWhenTheBodiesPart) {
    Rigidbody* box = CreateBox({0, 0.5f, 0});
    ContactProbe* probe = Probe(box);
    Step(10);
    ASSERT_EQ(probe->Count("enter"), 1);
    box->SetVelocity({0, 8, 0});  // about 1.6 s of flight
    // These 0.4 s end while the box is still in the air, so the exit is seen before any second
    // landing; the 100 steps further down outlast the flight.
    Step(20);
    ASSERT_EQ(probe->Count("exit"), 1);
    EXPECT_EQ(probe->Entries.back().What, "exit");
    EXPECT_EQ(probe->Entries.back().Other, "Floor");
    Step(100);
    EXPECT_EQ(probe->Count("enter"), 2) << "and begins again when it lands";
}

// The zone fills y 4.5 to 5.5. After 45 steps the ball has dropped about 4.06 from 7 to 2.94, so
// it has left the zone but not reached the floor.
TEST_F(PhysicsCollisions, TriggerReportsEnterAndExitToBothSidesWithoutPushing) {
    Node* zone = CreateNode("Zone", {0, 5, 0});
    zone->AddComponent<BoxCollider>()->SetIsTrigger(true);
    zone->GetComponent<BoxCollider>()->SetSize({4, 1, 4});
    ContactProbe* zoneProbe = Probe(zone);
    Rigidbody* ball = CreateSphere({0, 7, 0}, 0.25f, 1, "Ball");
    ContactProbe* ballProbe = Probe(ball);

    // Free fall through the zone: 60 steps are 1.2 s, enough to pass it but not to land.
    Step(45);
    const float fallen = 7 - ball->GetNode().Position().y;
    // Each step adds g * dt to the speed before moving, so step k moves k * g * dt * dt. Summed
    // over 45 steps this gives the factor 45 * 46 / 2, slightly more than the continuous g * t * t
    // / 2.
    const float freeFall = Gravity * FixedStep * FixedStep * 45 * 46 / 2;
    EXPECT_NEAR(fallen, freeFall, 1e-3f) << "a trigger never pushes";
    EXPECT_EQ(zoneProbe->Count("trigger-enter"), 1);
    EXPECT_EQ(zoneProbe->Count("trigger-exit"), 1);
    EXPECT_EQ(ballProbe->Count("trigger-enter"), 1);
    EXPECT_EQ(ballProbe->Count("trigger-exit"), 1);
    EXPECT_EQ(zoneProbe->Entries.front().Other, "Ball");
    EXPECT_EQ(ballProbe->Entries.front().Other, "Zone");
    EXPECT_EQ(zoneProbe->Count("enter"), 0) << "no collision reports for a trigger";
}

// Neither side is moved by forces here, yet the overlap must still be found. The box is carried by
// its node, 0.1 per step from x = 0 to 4, through the zone around x = 3.
TEST_F(PhysicsCollisions, KinematicBodyEnteringAStaticTriggerIsReported) {
    Node* zone = CreateNode("Zone", {3, 1, 0});
    zone->AddComponent<SphereCollider>()->SetIsTrigger(true);
    ContactProbe* zoneProbe = Probe(zone);
    Rigidbody* carried = CreateBox({0, 1, 0}, {0.5f, 0.5f, 0.5f}, 1, "Carried");
    carried->SetIsKinematic(true);
    for (int i = 0; i < 40; ++i) {
        carried->GetNode().Translate({0.1f, 0, 0});
        Step();
    }
    EXPECT_EQ(zoneProbe->Count("trigger-enter"), 1);
    EXPECT_EQ(zoneProbe->Count("trigger-exit"), 1);
}

// The collider sits on the child and the body on the root, so one contact has two receivers.
// ThisCollider still names the child's collider in the root's report, which tells a handler which
// part was hit.
TEST_F(PhysicsCollisions, ChildColliderReportsReachItsNodeAndTheBodysNode) {
    Node* root = CreateNode("Body", {0, 2, 0});
    Node* part = CreateNode("Part", {0, 2, 0}, root);
    part->AddComponent<BoxCollider>();
    root->AddComponent<Rigidbody>();
    ContactProbe* rootProbe = Probe(root);
    ContactProbe* partProbe = Probe(part);
    Step(100);
    ASSERT_EQ(rootProbe->Count("enter"), 1);
    ASSERT_EQ(partProbe->Count("enter"), 1);
    EXPECT_EQ(rootProbe->First("enter")->Report.ThisCollider, part->GetComponent<BoxCollider>());
}

// Both probes sit on the same node. The enabled one proves that the contact did happen, so the
// silence of the other comes from its being disabled.
TEST_F(PhysicsCollisions, DisabledComponentsAndInactiveProbesHearNothing) {
    Rigidbody* box = CreateBox({0, 0.5f, 0});
    ContactProbe* quiet = Probe(box);
    quiet->SetEnabled(false);
    ContactProbe* listening = Probe(box);
    Step(5);
    EXPECT_TRUE(quiet->Entries.empty());
    EXPECT_EQ(listening->Count("enter"), 1);
}

TEST_F(PhysicsCollisions, IgnoredLayerPairsPassThroughAndNeverReport) {
    const int character = Engine::Layers::NameToLayer("Character");
    ASSERT_EQ(character, Physics::CharacterLayer);
    Physics::IgnoreLayerCollision(0, character);
    // Asked with the layers swapped compared to the call that set the pair.
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(character, 0)) << "the matrix is symmetric";

    Rigidbody* ghost = CreateBox({0, 2, 0}, {1, 1, 1}, 1, "Ghost");
    ghost->GetNode().SetLayer(character);
    // Keeps its layer and lands, which shows that only the ignored pair lost its collisions.
    Rigidbody* solid = CreateBox({3, 2, 0}, {1, 1, 1}, 1, "Solid");
    ContactProbe* probe = Probe(ghost);
    Step(60);
    EXPECT_LT(ghost->GetNode().Position().y, -2) << "fell through the floor";
    EXPECT_NEAR(solid->GetNode().Position().y, 0.5f, 0.01f);
    EXPECT_TRUE(probe->Entries.empty());
}

// The box first comes to rest, so the layer change has to break a contact that already exists
// instead of merely preventing a new one.
TEST_F(PhysicsCollisions, LayerChangesAndMatrixChangesApplyToExistingContacts) {
    const int hooked = Physics::HookedLayer;
    Physics::IgnoreLayerCollision(0, hooked);
    Rigidbody* box = CreateBox({0, 0.5f, 0});
    Step(20);
    EXPECT_NEAR(box->GetNode().Position().y, 0.5f, 0.01f);

    box->GetNode().SetLayer(hooked);  // re-read at the next step
    Step(20);
    EXPECT_LT(box->GetNode().Position().y, 0);

    // By now the box is below the floor. It is lifted back above it and its falling speed cleared,
    // so that it can land normally once the pair collides again.
    box->GetNode().SetPosition({0, 2, 0});
    box->SetVelocity(Vector3::Zero());
    Physics::IgnoreLayerCollision(0, hooked, false);
    Step(100);
    EXPECT_NEAR(box->GetNode().Position().y, 0.5f, 0.01f);
}

// Two handlers for the same hit destroy each other's node, and one also switches off its own
// collider and a third body. The step must deliver both reports and finish with those objects
// still usable by the handlers.
TEST_F(PhysicsCollisions, HandlersThatDestroyAndDisableThingsMidReportAreSafe) {
    Rigidbody* bystander = CreateBox({5, 0.5f, 0}, {1, 1, 1}, 1, "Bystander");
    Rigidbody* anvil = CreateBox({0, 0.5f, 0}, {1, 1, 1}, 1, "Anvil");
    // Lets the anvil and the bystander settle before any probe is attached, so their first contact
    // with the floor is not counted below.
    Step(2);
    // Its underside is at 1.05 and the anvil's top at 1.0; at 5 m/s it covers 0.1 per step, so it
    // hits well within the three steps below.
    Rigidbody* hammer = CreateBox({0, 1.55f, 0}, {1, 1, 1}, 1, "Hammer");
    hammer->SetVelocity({0, -5, 0});
    ContactProbe* hammerProbe = Probe(hammer);
    ContactProbe* anvilProbe = Probe(anvil);
    ContactProbe* bystanderProbe = Probe(bystander);
    // Raw pointers can't be asked whether the nodes still exist after the hit, so weak handles
    // answer that.
    const Engine::Weak<Node> hammerHandle(&hammer->GetNode());
    const Engine::Weak<Node> anvilHandle(&anvil->GetNode());
    // Both probes die with their nodes: count outside them.
    int hammerHits = 0;
    int anvilHits = 0;
    hammerProbe->OnEnter = [&](const Engine::Collision& collision) {
        ++hammerHits;
        world.Destroy(&collision.OtherCollider->GetNode());
        hammer->GetNode().GetComponent<BoxCollider>()->SetEnabled(false);
        bystander->GetNode().SetActive(false);
        // Queries must keep working from inside a handler, even right after it has destroyed and
        // disabled things.
        Engine::RaycastHit hit;
        EXPECT_TRUE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, hit));
    };
    anvilProbe->OnEnter = [&](const Engine::Collision& collision) {
        ++anvilHits;
        // The hammer's collider may already be disabled by the other handler, but it must still be
        // reported and reachable.
        EXPECT_EQ(collision.OtherCollider, hammer->GetNode().GetComponent<BoxCollider>());
        world.Destroy(&collision.OtherRigidbody->GetNode());
    };
    Step(3);
    EXPECT_EQ(hammerHits, 1);
    EXPECT_EQ(anvilHits, 1) << "the other side still hears of it in the same step";
    EXPECT_FALSE(hammerHandle.IsAlive());
    EXPECT_FALSE(anvilHandle.IsAlive());
    EXPECT_TRUE(bystanderProbe->Entries.empty()) << "a collider leaving the simulation ends its contacts silently";
    Step(60);
    // Its earlier contact ended without an exit, and coming back counts as a new one, so exactly
    // one enter follows.
    bystander->GetNode().SetActive(true);
    Step(5);
    EXPECT_EQ(bystanderProbe->Count("enter"), 1);
}

// Only width and depth grow. The height stays 1, so the underside never leaves the floor and the
// change must not show up as an exit followed by a new enter.
TEST_F(PhysicsCollisions, SizeChangeWhileTouchingKeepsTheContactGoing) {
    Rigidbody* box = CreateBox({0, 0.5f, 0});
    ContactProbe* probe = Probe(box);
    Step(10);
    box->GetNode().GetComponent<BoxCollider>()->SetSize({1.2f, 1, 1.2f});
    Step(10);
    EXPECT_EQ(probe->Count("enter"), 1);
    EXPECT_EQ(probe->Count("exit"), 0);
}

}  // namespace
