// RidingBodyTests.cpp -- kinematic bodies riding on a host: their colliders hit and are hit as their own,
// follow their nodes, answer queries, and the ride ends whenever either body stops qualifying.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/PhysicsFixture.h"

namespace {

using Engine::Node;
using Engine::Rigidbody;
using Engine::Vector3;

// Checks what changes and what stays the same when a kinematic body is attached to another with
// SetHost. The constructor builds a character with a separate arm body and steps once; a test then
// attaches the arm and usually drops small boxes with Drop to find out where the arm's collider
// really is. Resting heights are the main evidence: a box stays on the arm or falls to the floor.
// The log is cleared at the start, so tests can also demand that a ride produced no diagnostics.
class RidingBody : public Testing::PhysicsFixture {
protected:
    RidingBody() {
        Engine::Log::Clear();
        // A standing character: a kinematic root with a slim capsule, and an arm held out at x = 1.
        Node* root = CreateNode("Character", {0, 0, 0});
        auto* capsule = root->AddComponent<Engine::CapsuleCollider>();
        capsule->SetRadius(0.3f);
        capsule->SetHeight(1.8f);
        capsule->SetCenter({0, 0.9f, 0});
        host = root->AddComponent<Rigidbody>();
        host->SetIsKinematic(true);
        Node* armNode = CreateNode("Arm", {1, 1, 0}, root);
        // The top face is at 1 + 0.1 = 1.1 and the box spans x = 0.7 to 1.3, clear of the
        // capsule's radius of 0.3, so a box dropped at x = 1 meets only the arm.
        armNode->AddComponent<Engine::BoxCollider>()->SetSize({0.6f, 0.2f, 0.6f});
        armProbe = armNode->AddComponent<Testing::ContactProbe>();
        arm = armNode->AddComponent<Rigidbody>();
        arm->SetIsKinematic(true);
        Step(1);
    }

    /// A small dynamic box dropped from just above `at`, with a probe of its own.
    Testing::ContactProbe* Drop(const Vector3& at, const std::string& name = "Falling") {
        // The box starts with its centre 0.4 above the given point, which leaves a gap of 0.3
        // under it. Landing on a surface at that height, it rests 0.1 above it.
        Rigidbody* box = CreateBox(at + Vector3{0, 0.4f, 0}, {0.2f, 0.2f, 0.2f}, 1, name);
        return box->GetNode().AddComponent<Testing::ContactProbe>();
    }

    Rigidbody* host = nullptr;
    Rigidbody* arm = nullptr;
    Testing::ContactProbe* armProbe = nullptr;
};

TEST_F(RidingBody, ARidingColliderStopsWhatFallsOnItAndIsReportedAsItsOwnBodys) {
    const int simulated = physics.SimulatedBodyCount();
    arm->SetHost(host);
    EXPECT_EQ(arm->Host(), host);
    // Riding takes the arm out of the count of simulated bodies, but it remains a body of the
    // physics world, as the next line shows.
    EXPECT_EQ(physics.SimulatedBodyCount(), simulated - 1) << "one body in the world where there were two";
    EXPECT_EQ(physics.BodyCount(), 2);

    Testing::ContactProbe* falling = Drop({1, 1.1f, 0});
    Step(60);
    // The arm's top at 1.1 plus half the box, 0.1. On the floor it would be 0.1.
    EXPECT_NEAR(falling->GetNode().Position().y, 1.2f, 0.02f) << "resting on the arm, not on the floor";
    const Testing::ContactProbe::Entry* hit = falling->First("enter");
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->Other, "Arm");
    EXPECT_EQ(hit->Report.OtherRigidbody, arm) << "the arm's own body, not the host";
    EXPECT_GT(hit->Report.Impulse.Magnitude(), 0.0f);
    const Testing::ContactProbe::Entry* felt = armProbe->First("enter");
    ASSERT_NE(felt, nullptr) << "the arm's node hears of it as before";
    EXPECT_EQ(felt->Other, "Falling");
    EXPECT_EQ(felt->Report.ThisCollider->AttachedRigidbody(), arm);
    // Asks for the whole ring, so a message from any point since the constructor would show.
    EXPECT_TRUE(Engine::Log::RecentDiagnostics(Engine::Log::RingCapacity).empty());
}

TEST_F(RidingBody, ARidingColliderFollowsItsNodeAsTheHostMovesAndAnimationPosesIt) {
    arm->SetHost(host);
    Step(1);
    // The arm swings round to the other side and the character walks 2 m along z.
    arm->GetNode().SetLocalPosition({-1, 1, 0});
    // Together with the local move this puts the arm at (-1, 1, 2) in the world, so both the
    // host's motion and the arm's own pose must reach the collider.
    host->GetNode().SetPosition({0, 0, 2});
    Step(1);
    EXPECT_EQ(arm->Position(), arm->GetNode().Position()) << "a riding body is where its node is";
    Testing::ContactProbe* there = Drop({-1, 1.1f, 2}, "There");
    Testing::ContactProbe* left = Drop({1, 1.1f, 0}, "WhereItWas");
    Step(60);
    EXPECT_NEAR(there->GetNode().Position().y, 1.2f, 0.02f);
    EXPECT_NEAR(left->GetNode().Position().y, 0.1f, 0.02f) << "nothing is left where the arm was";

    Engine::RaycastHit hit;
    // The box called "There" lies on the arm around z = 2 and reaches only to 2.1. At z = 2.25 the
    // ray passes beside it and still meets the arm, which reaches to 2.3.
    ASSERT_TRUE(physics.Raycast({-1, 3, 2.25f}, Vector3::Down(), hit, 5, Engine::Physics::AllLayers,
                                Engine::QueryTriggers::Ignore));
    EXPECT_EQ(&hit.Collider->GetNode(), &arm->GetNode());
    EXPECT_EQ(hit.Rigidbody, arm);
    EXPECT_NEAR(hit.Point.y, 1.1f, 0.01f);
    // The arm's own layer still decides whether a query sees it.
    arm->GetNode().SetLayer(Engine::Physics::IgnoreRaycastLayer);
    ASSERT_TRUE(physics.Raycast({-1, 3, 2.25f}, Vector3::Down(), hit, 5, Engine::Physics::DefaultRaycastLayers,
                                Engine::QueryTriggers::Ignore));
    // With the arm skipped, the same ray goes on down to the floor.
    EXPECT_EQ(&hit.Collider->GetNode(), floor);
}

TEST_F(RidingBody, OnlyAKinematicBodyRidesAndOnlyOnAKinematicHostThatRidesOnNothing) {
    Rigidbody* other = CreateBox({4, 0.5f, 0}, {1, 1, 1}, 1, "Other");
    other->SetIsKinematic(true);
    Rigidbody* loose = CreateBox({-4, 0.5f, 0}, {1, 1, 1}, 1, "Loose");
    Step(1);
    struct Case {
        const char* Name;
        Rigidbody* Guest;
        Rigidbody* Host;
        const char* Says;
    };
    const std::vector<Case> cases = {
        {"itself", arm, arm, "itself"},
        {"a dynamic guest", loose, host, "only a kinematic body rides"},
        {"on a dynamic host", arm, loose, "the host is dynamic"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Cleared for each case, so that the single line expected below is this refusal and no
        // other.
        Engine::Log::Clear();
        c.Guest->SetHost(c.Host);
        EXPECT_EQ(c.Guest->Host(), nullptr);
        const std::vector<std::string> lines = Engine::Log::RecentDiagnostics(4);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find(c.Says), std::string::npos) << lines[0];
    }
    // A host cannot ride, nor a rider carry.
    arm->SetHost(host);
    Engine::Log::Clear();
    // Refused because this host already carries the arm. The next call is refused because the arm
    // is itself riding.
    host->SetHost(other);
    other->SetHost(arm);
    EXPECT_EQ(host->Host(), nullptr);
    EXPECT_EQ(other->Host(), nullptr);
    EXPECT_EQ(Engine::Log::RecentDiagnostics(4).size(), 2u);
    // Four bodies exist, and the arm is not counted while it rides: 4 - 1 = 3. The refused calls
    // changed nothing.
    EXPECT_EQ(physics.SimulatedBodyCount(), 3);
}

TEST_F(RidingBody, TheRideEndsWhenEitherBodyTurnsDynamicOrLeavesAndTheRiderMovesOnAsTheHostMoved) {
    struct Case {
        const char* Name;
        // A plain function pointer is enough, since the lambdas in the table capture nothing.
        void (*End)(Rigidbody& host, Rigidbody& arm);
        bool ArmDynamic;
        // The rider coming back adds one. When the host leaves the world, its own loss cancels
        // that: +1 - 1 = 0.
        int Simulated;  // bodies in the world after, against before
    };
    const Case cases[] = {
        {"the rider turns dynamic", [](Rigidbody&, Rigidbody& arm) { arm.SetIsKinematic(false); }, true, 1},
        {"the host turns dynamic", [](Rigidbody& host, Rigidbody&) { host.SetIsKinematic(false); }, false, 1},
        {"asked to", [](Rigidbody&, Rigidbody& arm) { arm.SetHost(nullptr); }, false, 1},
        {"the host leaves the world", [](Rigidbody& host, Rigidbody&) { host.SetEnabled(false); }, false, 0},
    };
    const Vector3 walk{2, 0, 0};  // m/s, as a tween moves the character
    float z = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // The spots are z = 14, 18, 22 and 26. The last two are past the floor's edge at 20, which
        // does no harm because the dropped box lands on the limb.
        z += 4;  // each case on a spot of its own
        Node* root = CreateNode("Walker", {0, 0, z});
        auto* ownCapsule = root->AddComponent<Engine::CapsuleCollider>();
        ownCapsule->SetCenter({0, 1, 0});
        auto* walker = root->AddComponent<Rigidbody>();
        walker->SetIsKinematic(true);
        walker->SetUseGravity(false);  // turned dynamic, it stays where it is
        Node* limb = CreateNode("Limb", {1, 1.5f, z}, root);
        limb->AddComponent<Engine::BoxCollider>()->SetSize({0.3f, 0.3f, 0.3f});
        auto* rider = limb->AddComponent<Rigidbody>();
        rider->SetIsKinematic(true);
        Step(1);
        rider->SetHost(walker);
        for (int i = 0; i < 5; ++i) {
            // Each step moves the root by 2 * 0.02 = 0.04 m. The limb is its child and is never
            // moved itself, so its velocity can come only from the host's motion.
            root->Translate(walk * FixedStep);
            Step();
        }
        EXPECT_LT(Vector3::Distance(rider->Velocity(), walk), 0.01f) << "riding, it moves as the host does";
        const int simulated = physics.SimulatedBodyCount();
        c.End(*walker, *rider);
        EXPECT_EQ(rider->Host(), nullptr);
        EXPECT_TRUE(rider->IsSimulated());
        EXPECT_EQ(rider->IsKinematic(), !c.ArmDynamic);
        EXPECT_EQ(physics.SimulatedBodyCount(), simulated + c.Simulated);
        if (c.ArmDynamic) {
            const float startY = limb->Position().y;
            Step(10);
            // At 9.81 m/s² ten steps of 0.02 s make a fall of about 0.2 m, twice what is asked
            // for.
            EXPECT_LT(limb->Position().y, startY - 0.1f) << "a body of its own again, it falls";
        } else {
            // Back in the world where its node is: a box dropped on it lands there.
            Testing::ContactProbe* falling = Drop(limb->Position() + Vector3{0, 0.05f, 0}, std::string("On ") + c.Name);
            Step(60);
            // Half the limb plus half the box: 0.15 + 0.1 = 0.25.
            EXPECT_NEAR(falling->GetNode().Position().y, limb->Position().y + 0.25f, 0.03f);
        }
        EXPECT_TRUE(Engine::Log::RecentDiagnostics(Engine::Log::RingCapacity).empty());
        world.Destroy(root);
        // Destruction happens at the end of a frame, so this step clears the bodies away before
        // the next case counts.
        Step(1);
    }
}

TEST_F(RidingBody, ARiderThatLeavesTheWorldTakesItsPartOffTheHost) {
    arm->SetHost(host);
    Step(1);
    // Deactivating the node takes the arm out of the world while its host stays in it, so the
    // collider has to be removed from a body that lives on.
    arm->GetNode().SetActive(false);
    Testing::ContactProbe* falling = Drop({1, 1.1f, 0});
    Step(60);
    EXPECT_NEAR(falling->GetNode().Position().y, 0.1f, 0.02f) << "fell through where the arm was, to the floor";
    // Being active again does not restore the ride; SetHost would have to be called anew.
    arm->GetNode().SetActive(true);
    Step(1);
    EXPECT_EQ(arm->Host(), nullptr) << "a body that joins the world again rides on nothing";
    EXPECT_TRUE(Engine::Log::RecentDiagnostics(Engine::Log::RingCapacity).empty());
}

}  // namespace
