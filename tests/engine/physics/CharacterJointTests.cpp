// CharacterJointTests.cpp -- joints hold their bodies under gravity and impacts, keep to their swing and
// twist spans, keep joined bodies from colliding, and link and unlink with the bodies they join.
#include <gtest/gtest.h>

#include <string>

#include "engine/physics/CharacterJoint.h"
#include "engine/physics/PhysicsFixture.h"
#include "engine/physics/PhysicsStepListener.h"

namespace {

using Engine::CharacterJoint;
using Engine::Node;
using Engine::Quaternion;
using Engine::Rigidbody;
using Engine::Vector3;

/// Bodies whose node origin is the top of the shape, as a limb hangs from its joint.
class PhysicsJoint : public Testing::PhysicsFixture {
protected:
    Rigidbody* CreateLink(const std::string& name, const Vector3& top, float length = 1, float mass = 1) {
        Node* node = CreateNode(name, top);
        auto* box = node->AddComponent<Engine::BoxCollider>();
        box->SetSize({0.2f, length, 0.2f});
        box->SetCenter({0, -length / 2, 0});
        Rigidbody* body = node->AddComponent<Rigidbody>();
        body->SetMass(mass);
        return body;
    }

    Rigidbody* CreateAnchor(const Vector3& position) {
        Rigidbody* anchor = CreateBox(position, {0.2f, 0.2f, 0.2f}, 1, "Anchor");
        anchor->SetIsKinematic(true);
        return anchor;
    }

    CharacterJoint* Join(Rigidbody* child, Rigidbody* parent, float swing = 45, float twist = 20) {
        auto* joint = child->GetNode().AddComponent<CharacterJoint>();
        joint->SetSwingSpan(swing);
        joint->SetTwistSpan(twist);
        joint->SetConnectedBody(parent);
        return joint;
    }

    /// How far the child's anchor has drifted from where its parent holds it.
    static float Gap(const Rigidbody* child, const Rigidbody* parent, const Vector3& restInParent) {
        return Vector3::Distance(child->GetNode().Position(), parent->GetNode().TransformPoint(restInParent));
    }
};

TEST_F(PhysicsJoint, HangingChainStaysTogetherWhileItSwings) {
    Rigidbody* anchor = CreateAnchor({0, 4, 0});
    Rigidbody* upper = CreateLink("Upper", {0, 3.9f, 0});
    Rigidbody* lower = CreateLink("Lower", {0, 2.9f, 0}, 1, 2);
    Join(upper, anchor, 60);
    Join(lower, upper, 60);
    EXPECT_EQ(physics.LinkedJointCount(), 2);
    lower->SetVelocity({4, 0, 2});

    float worst = 0;
    float farthest = 0;
    for (int i = 0; i < 150; ++i) {
        Step();
        worst = std::max(worst, Gap(upper, anchor, {0, -0.1f, 0}));
        worst = std::max(worst, Gap(lower, upper, {0, -1, 0}));
        farthest = std::max(farthest, std::abs(lower->GetNode().Position().x));
    }
    EXPECT_LT(worst, 0.02f) << "the anchors stay where their parents hold them";
    EXPECT_GT(farthest, 0.3f) << "the chain did swing";
    EXPECT_GT(lower->GetNode().Position().y, 1.5f) << "held up, not fallen to the floor";
}

TEST_F(PhysicsJoint, JoinedPairLandsTogether) {
    Rigidbody* body = CreateLink("Body", {0, 4, 0}, 1, 5);
    Rigidbody* leg = CreateLink("Leg", {0.3f, 3.1f, 0}, 0.8f, 1);
    Join(leg, body, 30);
    body->SetVelocity({0, -6, 0});
    leg->SetVelocity({0, -6, 0});
    const Vector3 rest = body->GetNode().InverseTransformPoint(leg->GetNode().Position());

    float worst = 0;
    for (int i = 0; i < 200; ++i) {
        Step();
        worst = std::max(worst, Gap(leg, body, rest));
    }
    // The step of the impact stops a body part way (continuous collision) while its partner moves on;
    // the joint pulls the two back together within a few steps.
    EXPECT_LT(worst, 0.06f) << "the impact on the floor does not tear the joint";
    EXPECT_LT(Gap(leg, body, rest), 0.005f);
    EXPECT_LT(body->GetNode().Position().y, 1.2f) << "the pair came down";
    EXPECT_GT(body->GetNode().Position().y, 0);
}

struct SpanCase {
    const char* Name;
    float Swing;
    float Twist;
    Vector3 Spin;  // rad/s given to the hanging link
    float Limit;   // the span the push runs into
};

TEST_F(PhysicsJoint, HardPushStopsAtTheSpan) {
    const SpanCase cases[] = {
        {"swing 20", 20, 10, {0, 0, 12}, 20},
        {"swing 45", 45, 10, {12, 0, 0}, 45},
        {"swing 90", 90, 10, {0, 0, -12}, 90},
        {"twist 30", 60, 30, {0, 15, 0}, 30},
    };
    physics.SetGravity({0, 0, 0});
    float x = -15;
    for (const SpanCase& c : cases) {
        SCOPED_TRACE(c.Name);
        x += 6;
        Rigidbody* anchor = CreateAnchor({x, 3, 0});
        Rigidbody* link = CreateLink("Link", {x, 2.9f, 0});
        Join(link, anchor, c.Swing, c.Twist);
        link->SetAngularVelocity(c.Spin);

        float widest = 0;
        for (int i = 0; i < 100; ++i) {
            Step();
            widest = std::max(widest, Quaternion::Angle(anchor->GetNode().Rotation(), link->GetNode().Rotation()));
        }
        EXPECT_LT(widest, c.Limit + 5) << "the limit holds";
        EXPECT_GT(widest, c.Limit - 5) << "the push reached it";
    }
}

TEST_F(PhysicsJoint, JoinedBodiesPassThroughEachOther) {
    physics.SetGravity({0, 0, 0});
    for (bool joined : {true, false}) {
        SCOPED_TRACE(joined ? "joined" : "apart");
        const float z = joined ? 0 : 5;
        Rigidbody* first = CreateBox({0, 2, z}, {1, 1, 1}, 1, "First");
        Rigidbody* second = CreateBox({0.5f, 2, z}, {1, 1, 1}, 1, "Second");  // the two overlap by half
        auto* probe = second->GetNode().AddComponent<Testing::ContactProbe>();
        if (joined) Join(second, first);
        Step(20);
        const float gap = Vector3::Distance(first->GetNode().Position(), second->GetNode().Position());
        if (joined) {
            EXPECT_NEAR(gap, 0.5f, 1e-3f);
            EXPECT_EQ(probe->Count("enter"), 0);
        } else {
            EXPECT_GT(gap, 0.9f) << "without the joint the overlap pushes them apart";
        }
    }
}

TEST_F(PhysicsJoint, LinksWhileBothBodiesAreSimulated) {
    Rigidbody* anchor = CreateAnchor({0, 4, 0});
    Node* linkNode = CreateNode("Link", {0, 3.9f, 0});
    // The joint comes before its own body and before the connected one joins: it waits for both.
    anchor->SetEnabled(false);
    auto* joint = linkNode->AddComponent<CharacterJoint>();
    joint->SetConnectedBody(anchor);
    EXPECT_FALSE(joint->IsLinked());
    auto* box = linkNode->AddComponent<Engine::BoxCollider>();
    box->SetCenter({0, -0.5f, 0});
    Rigidbody* link = linkNode->AddComponent<Rigidbody>();
    EXPECT_FALSE(joint->IsLinked());
    anchor->SetEnabled(true);
    EXPECT_TRUE(joint->IsLinked());
    Step(30);
    EXPECT_NEAR(linkNode->Position().y, 3.9f, 0.01f) << "held";

    anchor->SetEnabled(false);
    EXPECT_FALSE(joint->IsLinked());
    EXPECT_EQ(physics.LinkedJointCount(), 0);
    Step(10);
    EXPECT_LT(linkNode->Position().y, 3.7f) << "let go, it falls";

    // Back in, the joint holds the relation the two have now.
    anchor->SetEnabled(true);
    ASSERT_TRUE(joint->IsLinked());
    const Vector3 rest = anchor->GetNode().InverseTransformPoint(linkNode->Position());
    Step(30);
    EXPECT_LT(Vector3::Distance(linkNode->Position(), anchor->GetNode().TransformPoint(rest)), 0.02f);

    world.Destroy(&anchor->GetNode());
    Step(1);
    EXPECT_EQ(joint->ConnectedBody(), nullptr);
    EXPECT_FALSE(joint->IsLinked());
    Step(10);
    EXPECT_TRUE(link->IsSimulated());

    link->SetEnabled(false);
    joint->SetEnabled(false);
    EXPECT_EQ(physics.LinkedJointCount(), 0);
}

TEST_F(PhysicsJoint, BadSettingsAreLoggedAndHoldNothing) {
    Engine::Log::Clear();
    Rigidbody* lone = CreateLink("Lone", {0, 3, 0});
    auto* unconnected = lone->GetNode().AddComponent<CharacterJoint>();
    EXPECT_FALSE(unconnected->IsLinked());
    Rigidbody* self = CreateLink("Self", {2, 3, 0});
    auto* onItself = self->GetNode().AddComponent<CharacterJoint>();
    onItself->SetConnectedBody(self);
    EXPECT_FALSE(onItself->IsLinked());
    onItself->SetSwingSpan(400);
    EXPECT_EQ(onItself->SwingSpan(), CharacterJoint::MaxSpan);
    onItself->SetAxis({0, 0, 0});
    EXPECT_EQ(onItself->Axis(), Vector3::Up());
    EXPECT_EQ(Engine::Log::RecentDiagnostics(Engine::Log::RingCapacity).size(), 4u);
    Step(20);
    EXPECT_LT(lone->GetNode().Position().y, 2.9f) << "a joint without a partner holds nothing";
}

TEST_F(PhysicsJoint, NestedBodiesBothLandWhereTheSimulationHasThem) {
    // The child's body joins before its parent's, so it comes first in the list of bodies.
    Node* parent = CreateNode("Parent", {0, 5, 0});
    Node* child = CreateNode("Child", {0, 5, 0}, parent);
    child->SetLocalPosition({2, 0, 0});
    child->AddComponent<Engine::SphereCollider>()->SetRadius(0.3f);
    Rigidbody* childBody = child->AddComponent<Rigidbody>();
    parent->AddComponent<Engine::SphereCollider>()->SetRadius(0.3f);
    parent->AddComponent<Rigidbody>();

    Step(20);
    const float drop = 9.81f * FixedStep * FixedStep * 20 * 21 / 2;
    EXPECT_NEAR(parent->Position().y, 5 - drop, 1e-3f);
    EXPECT_NEAR(child->Position().y, 5 - drop, 1e-3f) << "the child falls once, not with its parent as well";
    EXPECT_LT(Vector3::Distance(child->Position(), childBody->Position()), 1e-4f);
}

TEST_F(PhysicsJoint, CharacterBodiesPassThroughTheirOwnCharacterOnly) {
    // A character's own capsule stands at x = -1; two of its bones drop onto it from above.
    Node* character = CreateNode("Character", {-1, 1, 0});
    character->AddComponent<Engine::BoxCollider>()->SetSize({1, 2, 1});
    Rigidbody* bones[2] = {};
    for (int i = 0; i < 2; ++i) {
        Node* bone = CreateNode(i == 0 ? "Lower" : "Upper", {-0.7f, 3.0f + 2 * i, 0}, character);
        bone->AddComponent<Engine::SphereCollider>()->SetRadius(0.25f);
        bones[i] = bone->AddComponent<Rigidbody>();
        bones[i]->SetIgnoreCollisionsWithin(character);
    }
    Rigidbody* stranger = CreateSphere({-1.3f, 3, 0}, 0.25f, 1, "Stranger");
    Step(150);
    for (Rigidbody* bone : bones)
        EXPECT_NEAR(bone->GetNode().Position().y, 0.25f, 0.02f) << "through the capsule and each other onto the floor";
    EXPECT_NEAR(stranger->GetNode().Position().y, 2.25f, 0.02f) << "anyone else stands on the capsule";

    // Let go of its character, the sleeping lower bone is inside a solid box again and gets pushed out;
    // the upper one still passes through both.
    bones[0]->SetIgnoreCollisionsWithin(nullptr);
    Step(60);
    EXPECT_GT(bones[0]->GetNode().Position().x, -0.26f);
    EXPECT_NEAR(bones[1]->GetNode().Position().x, -0.7f, 0.01f);
}

/// Records where the body and its node are when the step calls it.
class StepProbe final : public Engine::PhysicsStepListener {
public:
    explicit StepProbe(const Rigidbody& body) : _body(body) {}
    void OnBeforePhysicsStep(float seconds) override {
        Before = _body.Position().y;
        Seconds = seconds;
        ++Calls;
    }
    void OnAfterPhysicsStep(float) override { After = _body.GetNode().Position().y; }

    float Before = 0;
    float After = 0;
    float Seconds = 0;
    int Calls = 0;

private:
    const Rigidbody& _body;
};

TEST_F(PhysicsJoint, StepListenersSeeThePushedAndThePulledPose) {
    Rigidbody* ball = CreateSphere({0, 5, 0});
    StepProbe probe(*ball);
    physics.AddStepListener(probe);
    physics.AddStepListener(probe);
    ball->GetNode().SetPosition({0, 4, 0});  // game code moves it: pushed before the listener runs
    Step();
    EXPECT_EQ(probe.Calls, 1);
    EXPECT_FLOAT_EQ(probe.Before, 4);
    EXPECT_FLOAT_EQ(probe.After, ball->GetNode().Position().y);
    EXPECT_LT(probe.After, 4);
    EXPECT_FLOAT_EQ(probe.Seconds, FixedStep);
    physics.RemoveStepListener(probe);
    Step();
    EXPECT_EQ(probe.Calls, 1);
}

}  // namespace
