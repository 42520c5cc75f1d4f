// ContactTrackerTests.cpp -- when a pair's contact begins and ends, and which impulse the begin carries.
#include <gtest/gtest.h>

#include <vector>

#include "engine/physics/ContactTracker.h"

namespace {

using Engine::ContactPair;
using Engine::ContactTracker;

// Feeds hand-made samples to a ContactTracker, with no physics world behind it, and checks the
// events that come out. Sample builds a pair with one point, StepWith adds a step's samples and
// closes the step with EndStep, and the tracker held by the fixture carries pair state from one
// step to the next. The order of the StepWith calls inside a test is therefore part of what it
// checks.
ContactPair Sample(uint32_t first, uint32_t second, bool touching, float impulse) {
    ContactPair pair;
    pair.Key = ContactTracker::KeyOf(first, second);
    pair.Touching = touching;
    pair.Impulse = impulse;
    pair.PointCount = 1;
    return pair;
}

class PhysicsContactTracker : public ::testing::Test {
protected:
    /// One step with the given samples; returns its events as "+key" / "-key" with the impulse.
    std::vector<ContactTracker::Event> StepWith(std::initializer_list<ContactPair> samples) {
        for (const ContactPair& sample : samples) tracker.Add(sample);
        std::vector<ContactTracker::Event> events;
        tracker.EndStep(events);
        return events;
    }

    ContactTracker tracker;
};

TEST_F(PhysicsContactTracker, BeginsWhenTouchingAndLastsWhilePointsRemain) {
    auto events = StepWith({Sample(1, 2, true, 3)});
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].What, ContactTracker::Change::Began);
    EXPECT_EQ(events[0].Pair.Impulse, 3);

    EXPECT_TRUE(StepWith({Sample(1, 2, true, 1)}).empty());
    EXPECT_TRUE(StepWith({Sample(1, 2, false, 0)}).empty()) << "a point slightly apart keeps it going";
    events = StepWith({});
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].What, ContactTracker::Change::Ended);
    EXPECT_TRUE(StepWith({}).empty());
}

// Impulses from steps without touch add up until the touch comes: 0.5 + 2 + 0.25 = 2.75.
TEST_F(PhysicsContactTracker, BeginCarriesTheImpulseOfTheStepsBeforeTouching) {
    EXPECT_TRUE(StepWith({Sample(1, 2, false, 0.5f)}).empty());
    EXPECT_TRUE(StepWith({Sample(1, 2, false, 2)}).empty());
    const auto events = StepWith({Sample(1, 2, true, 0.25f)});
    ASSERT_EQ(events.size(), 1u);
    EXPECT_FLOAT_EQ(events[0].Pair.Impulse, 2.75f);

    // A pair that loses its points starts its carry afresh.
    StepWith({});
    StepWith({});
    StepWith({Sample(1, 2, false, 4)});
    // No sample for the pair in this step drops the 4 gathered above, so the begin below carries 1
    // and not 5.
    StepWith({});
    EXPECT_FLOAT_EQ(StepWith({Sample(1, 2, true, 1)})[0].Pair.Impulse, 1);
}

// The two samples of (3, 4) give one event: a single touching sample is enough, and impulses add
// to 1 + 2 = 3. Pair (1, 2) is reported first although it was added later.
TEST_F(PhysicsContactTracker, SamplesOfOnePairMergeAndPairsStayApart) {
    const auto events = StepWith({Sample(3, 4, false, 1), Sample(1, 2, true, 1), Sample(3, 4, true, 2)});
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].Pair.Key, ContactTracker::KeyOf(1, 2));
    EXPECT_EQ(events[1].Pair.Key, ContactTracker::KeyOf(3, 4));
    EXPECT_EQ(events[1].Pair.Impulse, 3);
    EXPECT_EQ(events[1].Pair.PointCount, 2);
}

TEST_F(PhysicsContactTracker, ForgottenCollidersEndSilently) {
    StepWith({Sample(1, 2, true, 1), Sample(2, 3, true, 1)});
    // Both pairs include collider 2, so the empty step that would have ended them reports nothing.
    tracker.Forget(2);
    EXPECT_TRUE(StepWith({}).empty());
}

}  // namespace
