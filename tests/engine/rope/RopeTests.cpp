// RopeTests.cpp -- the chain's shape, length, stretch, pay-out, enable switch and end lifetimes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/JsonFieldReader.h"
#include "engine/rope/RopeFixture.h"

namespace {

using Engine::Node;
using Engine::Rope;
using Engine::Vector3;
using Testing::RopeFixture;
using Testing::RopeSetup;

// --- hanging between fixed ends -------------------------------------------------------------------

struct SagCase {
    // A rope of n segments has n + 1 points, both ends included.
    int Segments;
    // Stretch per unit of tension; 0 makes the rope inextensible.
    float Compliance;
};

// Joins the rope helpers with gtest's parameter interface, which TEST_P needs for GetParam.
class RopeSagTest : public RopeFixture, public ::testing::WithParamInterface<SagCase> {};

TEST_P(RopeSagTest, SettlesIntoASymmetricSagAtItsRestLength) {
    const SagCase param = GetParam();
    Node* start = CreateNode("Hand", {-1.6f, 2, 0});
    Node* end = CreateNode("Hook", {1.6f, 2, 0});
    Rope* rope = CreateRope(start, end, {.Segments = param.Segments, .Compliance = param.Compliance, .RestLength = 4});

    // 400 steps of 0.02 s give the rope 8 s to come to rest.
    Step(400);
    // Points() is a view of the rope's live storage, which the next step rewrites, so the
    // comparison needs a copy.
    const std::vector<Vector3> before = Copy(rope->Points());
    Step(1);

    ASSERT_EQ(rope->Points().size(), static_cast<size_t>(param.Segments) + 1);
    EXPECT_LT(MaxMove(before, rope->Points()), 1e-3f) << "still swinging";
    // The tolerance also has to cover the compliant cases. The 0.2 kg rope weighs about 2 N and
    // its tension stays below that, so a compliance of 0.01 adds less than 0.02 m.
    EXPECT_NEAR(rope->CurrentLength(), 4.0f, 0.04f);
    // The end points are pinned to their nodes, hence exact equality and no tolerance.
    EXPECT_EQ(rope->Points().front(), start->Position());
    EXPECT_EQ(rope->Points().back(), end->Position());
    // A 4 m rope over a 3.2 m gap hangs about a metre deep, lowest in the middle.
    float lowest = 2;
    float lowestX = 0;
    for (const Vector3& point : rope->Points())
        if (point.y < lowest) lowest = point.y, lowestX = point.x;
    // The bounds bracket the sag. Pulled into a V, a 4 m rope over this gap would reach sqrt(2 * 2
    // - 1.6 * 1.6) = 1.2 m down, to y = 0.8, so a point below 0.6 would mean that it had
    // stretched.
    EXPECT_LT(lowest, 1.4f);
    EXPECT_GT(lowest, 0.6f);
    // The lowest point may be off by one segment's share of the gap: 3.2 / 4 = 0.8 m for the
    // coarsest rope, but only about 0.07 m for 48 segments.
    EXPECT_NEAR(lowestX, 0.0f, 3.2f / static_cast<float>(param.Segments) + 1e-3f);
}

// The first four cases vary the segment count of an inextensible rope; the others add compliance,
// up to 0.01.
INSTANTIATE_TEST_SUITE_P(SegmentsAndCompliance, RopeSagTest,
                         ::testing::Values(SagCase{4, 0}, SagCase{12, 0}, SagCase{24, 0}, SagCase{48, 0},
                                           SagCase{12, 0.0009f}, SagCase{24, 0.0009f}, SagCase{24, 0.01f}));

TEST_F(RopeFixture, ComplianceStretchesTheSagInProportion) {
    // A heavy rope: stretch = compliance x mean tension, so it doubles with the compliance.
    std::vector<float> stretches;
    for (float compliance : {0.0f, 0.005f, 0.01f, 0.02f}) {
        Node* start = CreateNode("Hand", {-1.6f, 2, 0});
        Node* end = CreateNode("Hook", {1.6f, 2, 0});
        // 2 kg is ten times the fixture's default, which makes the stretch large compared with the
        // solver's leftover error.
        Rope* rope = CreateRope(start, end, {.Segments = 24, .Compliance = compliance, .RestLength = 4, .Mass = 2});
        Step(400);
        stretches.push_back(rope->CurrentLength() - 4);
        // The world is kept for all four passes, so each finished rope is switched off before the
        // next one is built.
        rope->SetEnabled(false);
    }
    EXPECT_NEAR(stretches[0], 0.0f, 0.01f);
    // Checked before the ratios, since a stretch close to zero would make the divisions below
    // meaningless.
    EXPECT_GT(stretches[1], 0.02f);
    // Neighbouring compliances differ by a factor of two, 0.01 / 0.005 and 0.02 / 0.01, and the
    // stretch must follow within 15 percent.
    EXPECT_NEAR(stretches[2] / stretches[1], 2.0f, 0.3f);
    EXPECT_NEAR(stretches[3] / stretches[2], 2.0f, 0.3f);
}

// --- moving ends ----------------------------------------------------------------------------------

TEST_F(RopeFixture, MovingOneEndDragsTheChainAfterIt) {
    Node* start = CreateNode("Hand", {0, 2, 0});
    Node* end = CreateNode("Hook", {3, 2, 0});
    Rope* rope = CreateRope(start, end, {.Segments = 16, .RestLength = 4});
    Step(300);
    const std::vector<Vector3> settled = Copy(rope->Points());

    // The hook sweeps 2 m along z in 0.6 s while the hand stays; the ends stay closer than the rest length.
    for (int i = 1; i <= 30; ++i) {
        // The last position is {3, 2, 2}, sqrt(9 + 4) = 3.6 m from the hand and still short of the
        // 4 m rest length, so the chain can follow without stretching.
        end->SetPosition({3, 2, 2.0f / 30 * static_cast<float>(i)});
        Step();
        ASSERT_EQ(rope->Points().back(), end->Position());
        ASSERT_EQ(rope->Points().front(), start->Position());
    }
    const auto points = rope->Points();
    // There are 17 points, so index 16 is the hook itself, 15 is the last free point beside it and
    // 8 is the middle.
    EXPECT_GT(points[15].z, 1.2f) << "the points near the hook follow it";
    EXPECT_GT(points[8].z, 0.3f) << "the middle is dragged along";
    EXPECT_LT(points[8].z, points[15].z);
    // The segment at the resting hand must keep its length while the other end is dragged.
    EXPECT_NEAR(Vector3::Distance(points[1], start->Position()), Vector3::Distance(settled[1], start->Position()), 0.02f);
    EXPECT_NEAR(rope->CurrentLength(), 4.0f, 0.04f);
}

TEST_F(RopeFixture, EndsPulledApartBeyondTheRestLengthGiveAStraightRope) {
    Node* start = CreateNode("Hand", {0, 2, 0});
    Node* end = CreateNode("Hook", {0, 2, 3});
    Rope* rope = CreateRope(start, end, {.Segments = 12, .RestLength = 4});
    for (int i = 1; i <= 20; ++i) {
        // Twenty steps of 0.1 m bring the ends from 3 m to 5 m apart, one metre more than the rest
        // length.
        end->SetPosition({0, 2, 3 + 0.1f * static_cast<float>(i)});
        Step();
    }
    Step(100);
    // The ends win over the rest length: even at zero compliance the rope measures the 5 m between
    // its pinned ends.
    EXPECT_NEAR(rope->CurrentLength(), 5.0f, 0.02f);
    for (const Vector3& point : rope->Points()) EXPECT_NEAR(point.y, 2.0f, 0.05f);
}

TEST_F(RopeFixture, PayingOutRopeKeepsUpWithAFlyingHook) {
    Node* start = CreateNode("Hand", {0, 1, 0});
    Node* end = CreateNode("Hook", {0, 1, 0.5f});
    Rope* rope = CreateRope(start, end, {.Segments = 24, .Compliance = 0.0009f, .RestLength = 0.6f});
    const Vector3* storage = rope->Points().data();
    float worst = 0;

    // 10 m/s out for 1 s, with 0.1 m of slack paid out ahead of the hook.
    for (int i = 1; i <= 50; ++i) {
        // 0.2 m per 0.02 s step is 10 m/s, and the hook ends at z = 10.5.
        end->SetPosition({0, 1, 0.5f + 0.2f * static_cast<float>(i)});
        // The hand is at z = 0, so the hook's z is the distance between the ends. The rest length
        // is raised before the step, so the solver never sees a rope shorter than that distance.
        rope->SetRestLength(end->Position().z + 0.1f);
        Step();
        // The first steps jerk a short, slack rope to 10 m/s; after that it keeps pace.
        if (i > 5) worst = std::max(worst, rope->CurrentLength() / rope->RestLength());
    }
    EXPECT_LT(worst, 1.05f);
    EXPECT_EQ(rope->Points().data(), storage) << "paying out reuses the same points";
    // No chain can be shorter than the 10.5 m between its ends; the small allowance is for
    // rounding.
    EXPECT_GE(rope->CurrentLength(), 10.5f - 1e-3f);

    // Reeled in again with the hook held out: the slack goes and the rope ends taut at its new length.
    rope->SetRestLength(11);
    Step(200);
    EXPECT_NEAR(rope->CurrentLength(), 11.0f, 0.11f);
}

// --- a body on the end ----------------------------------------------------------------------------

TEST_F(RopeFixture, ABodyOnTheEndHangsLowerInProportionToTheCompliance) {
    std::vector<float> excess;
    for (float compliance : {0.0f, 0.01f, 0.02f, 0.04f}) {
        Node* hand = CreateNode("Hand", {0, 10, 0});
        // The weight starts sqrt(0.25 + 4) = 2.06 m from the hand on a 3 m rope, so it first falls
        // until the rope catches it.
        Node* weight = CreateNode("Weight", {0.5f, 8, 0});
        weight->AddComponent<Engine::SphereCollider>()->SetRadius(0.1f);
        weight->AddComponent<Engine::Rigidbody>()->SetMass(2);
        // At 0.01 kg the rope weighs next to nothing beside the 2 kg body, so the expected stretch
        // can leave its weight out.
        Rope* rope = CreateRope(hand, weight, {.Segments = 8, .Compliance = compliance, .RestLength = 3, .Mass = 0.01f});
        Step(300);
        excess.push_back(Vector3::Distance(hand->Position(), weight->Position()) - 3);
        EXPECT_EQ(rope->Points().back(), weight->Position());
        world.Destroy(&rope->GetNode());
        world.Destroy(weight);
        // The destroyed nodes leave the world during this frame, so the next pass, which puts its
        // weight in the same place, does not meet the old one.
        Step();
    }
    // Held at the rest length when inextensible; otherwise stretched by compliance x weight (2 kg x g).
    EXPECT_NEAR(excess[0], 0.0f, 0.01f);
    for (size_t i = 1; i < excess.size(); ++i) {
        // Rebuilds the list above from the index: 1 << 0, 1 << 1 and 1 << 2 give 0.01, 0.02 and
        // 0.04.
        const float compliance = 0.01f * static_cast<float>(1 << (i - 1));
        // For 0.01 the expected stretch is 0.01 * 2 * 9.81 = 0.196 m, give or take 0.029.
        // Subtracting excess[0] removes whatever offset the inextensible rope already shows.
        EXPECT_NEAR(excess[i] - excess[0], compliance * 2 * 9.81f, compliance * 2 * 9.81f * 0.15f) << compliance;
    }
}

// --- switching on and off -------------------------------------------------------------------------

TEST_F(RopeFixture, ADisabledRopeHoldsItsPointsAndIsLaidStraightWhenEnabledAgain) {
    Node* start = CreateNode("Hand", {0, 2, 0});
    Node* end = CreateNode("Hook", {2, 2, 0});
    Rope* rope = CreateRope(start, end, {.Segments = 10, .RestLength = 3});
    Step(5);
    auto& system = world.GetSystem<Engine::RopeSystem>();
    EXPECT_EQ(system.RopeCount(), 1u);

    rope->GetNode().SetActive(false);
    // The rope leaves the system as soon as its node is deactivated, with no step in between.
    EXPECT_EQ(system.RopeCount(), 0u);
    const std::vector<Vector3> held = Copy(rope->Points());
    // The hook moves while the rope is off; the held points must not follow it.
    end->SetPosition({5, 0, 1});
    Step(20);
    EXPECT_EQ(Copy(rope->Points()), held);

    rope->GetNode().SetActive(true);
    EXPECT_EQ(system.RopeCount(), 1u);
    // No step has run since the node was activated, so the new layout must come from enabling
    // itself.
    EXPECT_EQ(rope->Points().front(), start->Position());
    EXPECT_EQ(rope->Points().back(), end->Position());
    // The ends are now sqrt(25 + 4 + 1) = 5.48 m apart, well beyond the 3 m rest length, which
    // leaves no slack to lay out.
    EXPECT_NEAR(rope->CurrentLength(), Vector3::Distance(start->Position(), end->Position()), 1e-3f)
        << "taut ends: laid on the straight line";
}

// --- end lifetimes and bad data -------------------------------------------------------------------

TEST_F(RopeFixture, ADestroyedEndStaysWhereItWasLast) {
    Node* start = CreateNode("Hand", {0, 2, 0});
    Node* end = CreateNode("Hook", {2, 2, 0});
    Rope* rope = CreateRope(start, end, {.Segments = 10, .RestLength = 3});
    end->SetPosition({2, 2, 1});
    Step(3);
    // Copied before the node is destroyed, because it cannot be asked for its position afterwards.
    const Vector3 last = end->Position();

    world.Destroy(end);
    Step(50);
    // The rope reports null for a destroyed end, while its last point stays pinned at the last
    // known position.
    EXPECT_EQ(rope->EndNode(), nullptr);
    EXPECT_EQ(rope->Points().back(), last);
    EXPECT_NEAR(rope->CurrentLength(), 3.0f, 0.03f) << "the rest still simulates";

    world.Destroy(start);
    Step(10);
    EXPECT_EQ(rope->StartNode(), nullptr);
    EXPECT_EQ(rope->Points().front(), (Vector3{0, 2, 0}));
}

TEST_F(RopeFixture, ARopeWithoutEndsHangsFromItsOwnNode) {
    // Both ends fall on the same point, so the straight line between them has no length. The
    // finiteness check below guards against a direction divided by that zero.
    Rope* rope = CreateRope(nullptr, nullptr, {.Segments = 4, .RestLength = 1});
    Step(10);
    for (const Vector3& point : rope->Points()) {
        EXPECT_TRUE(std::isfinite(point.x) && std::isfinite(point.y) && std::isfinite(point.z));
    }
    EXPECT_EQ(rope->Points().front(), rope->GetNode().Position());
    EXPECT_EQ(rope->Points().back(), rope->GetNode().Position());
}

TEST_F(RopeFixture, BadValuesAreLoggedAndIgnored) {
    Rope* rope = CreateRope(CreateNode("Hand", {0, 0, 0}), CreateNode("Hook", {1, 0, 0}), {.Segments = 6});
    struct Case {
        const char* Expected;
        void (*Apply)(Rope&);
    };
    // NAN has a row of its own because a plain "less than zero" test is false for it. The last two
    // rows break one solver argument each.
    const Case cases[] = {
        {"segments", [](Rope& r) { r.SetSegments(0); }},
        {"segments", [](Rope& r) { r.SetSegments(Rope::MaxSegments + 1); }},
        {"compliance", [](Rope& r) { r.SetCompliance(-1); }},
        {"compliance", [](Rope& r) { r.SetCompliance(NAN); }},
        {"damping", [](Rope& r) { r.SetDamping(-0.5f); }},
        {"rest length", [](Rope& r) { r.SetRestLength(0); }},
        {"mass", [](Rope& r) { r.SetMass(-2); }},
        {"solver", [](Rope& r) { r.SetSolver(0, 2); }},
        {"solver", [](Rope& r) { r.SetSolver(8, Rope::MaxIterations + 1); }},
    };
    for (const Case& badCase : cases) {
        // Cleared for every case, so the line that is read back can only come from this setter
        // call.
        Engine::Log::Clear();
        badCase.Apply(*rope);
        const auto lines = Engine::Log::RecentDiagnostics(1);
        ASSERT_EQ(lines.size(), 1u) << badCase.Expected;
        EXPECT_NE(lines[0].find(badCase.Expected), std::string::npos) << lines[0];
    }
    // After all the refused calls the rope still holds the values it was created with; those not
    // given here are the defaults of RopeSetup.
    EXPECT_EQ(rope->Segments(), 6);
    EXPECT_EQ(rope->Compliance(), 0.0f);
    EXPECT_EQ(rope->Damping(), 1.0f);
    EXPECT_EQ(rope->RestLength(), 4.0f);
    EXPECT_EQ(rope->Mass(), 0.2f);
}

TEST_F(RopeFixture, AuthoredFieldsLoadAndBadOnesFallBackWhenEnabled) {
    const nlohmann::json data = {{"segments", 0},   {"compliance", 2.5}, {"damping", -1},      {"restLength", 3},
                                 {"mass", 0.5},     {"radius", 0.03},    {"color", {1, 0, 0, 1}}, {"gravity", {0, -5, 0}},
                                 {"substeps", 4},   {"iterations", 3},   {"pullBody", false}, {"_start", nullptr}, {"_end", nullptr}};
    Node* node = world.ActiveScene().CreateNode("Rope");
    // Inactive before the component is added, so the authored values are not checked until
    // SetActive below.
    node->SetActive(false);
    Rope* rope = node->AddComponent<Rope>();
    std::vector<Engine::JsonFieldReader::PendingReference> pending;
    Engine::JsonFieldReader reader(data, "", pending);
    rope->VisitFields(reader);
    // Reports JSON members that VisitFields did not ask for, so it has to run after the visit.
    reader.CheckUnknownMembers("Rope");
    ASSERT_FALSE(reader.Failed()) << reader.FirstError().Message;
    EXPECT_EQ(pending.size(), 2u) << "_start and _end are references";

    Engine::Log::Clear();
    node->SetActive(true);
    // Only the segment count of 0 and the damping of -1 are unusable. Four lines are requested so
    // that an unexpected complaint about another field would break the count.
    const auto lines = Engine::Log::RecentDiagnostics(4);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("segments"), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("damping"), std::string::npos) << lines[1];
    EXPECT_EQ(rope->Segments(), 12);
    EXPECT_EQ(rope->Damping(), 1.0f);
    EXPECT_EQ(rope->Compliance(), 2.5f);
    EXPECT_EQ(rope->RestLength(), 3.0f);
    EXPECT_EQ(rope->Substeps(), 4);
    EXPECT_EQ(rope->Iterations(), 3);
    EXPECT_EQ(rope->Radius(), 0.03f);
    EXPECT_EQ(rope->Gravity(), (Vector3{0, -5, 0}));
    // The fallback of 12 segments is already in force when the points are built: 12 + 1 = 13.
    EXPECT_EQ(rope->Points().size(), 13u);
}

TEST_F(RopeFixture, ANewSegmentCountRebuildsThePoints) {
    Rope* rope = CreateRope(CreateNode("Hand", {0, 2, 0}), CreateNode("Hook", {2, 2, 0}), {.Segments = 6, .RestLength = 3});
    Step(10);
    rope->SetSegments(20);
    // The rope is already running when its segment count changes, so it gets another 4 s to settle
    // before it is measured.
    Step(200);
    ASSERT_EQ(rope->Points().size(), 21u);
    EXPECT_NEAR(rope->CurrentLength(), 3.0f, 0.03f);
}

// --- determinism ----------------------------------------------------------------------------------

std::vector<Vector3> RunScenario() {
    Engine::Log::SetEcho(false);
    // Each run builds its own world, so nothing can carry over from the first run to the second.
    Engine::World world;
    Node* start = world.ActiveScene().CreateNode("Hand");
    Node* end = world.ActiveScene().CreateNode("Hook");
    end->SetPosition({1, 0, 0});
    Rope* rope = world.ActiveScene().CreateNode("Rope")->AddComponent<Rope>();
    rope->SetStartNode(start);
    rope->SetEndNode(end);
    rope->SetSegments(24);
    rope->SetCompliance(0.0009f);
    std::vector<Vector3> trace;
    for (int i = 0; i < 200; ++i) {
        // Time is computed from the step index instead of being summed up, so no rounding error
        // builds up in the input.
        const float t = static_cast<float>(i) * 0.02f;
        end->SetPosition({1 + 3 * t, std::sin(7 * t), 2 * t});
        rope->SetRestLength(1.2f + 3 * t);
        // A sudden jump from 0.0009 to 2.5 in mid-run, at t = 2.4 s, puts a change of stiffness
        // into the compared trace.
        if (i == 120) rope->SetCompliance(2.5f);
        world.Frame(0.02f);
        // Every step is recorded, not just the final state: 200 steps of 25 points make 5000
        // entries.
        trace.insert(trace.end(), rope->Points().begin(), rope->Points().end());
    }
    return trace;
}

TEST(RopeDeterminismTest, TheSameInputGivesTheSamePointsEveryStep) {
    const std::vector<Vector3> first = RunScenario();
    const std::vector<Vector3> second = RunScenario();
    ASSERT_EQ(first.size(), second.size());
    // Compared exactly, since a tolerance would hide drift. With 25 points per step, a failure at
    // index 60 means step 2, point 10.
    for (size_t i = 0; i < first.size(); ++i) ASSERT_EQ(first[i], second[i]) << "point " << i;
}

}  // namespace
