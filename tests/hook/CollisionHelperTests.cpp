// CollisionHelperTests.cpp -- a child body's contacts relayed to listeners, and listener lifetimes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/PhysicsFixture.h"
#include "hook/CollisionHelper.h"

namespace {

using Helpers::Collision::CollisionHelper;
using Helpers::Collision::ContactEvent;

// The physics step reports contacts to the box's CollisionHelper, which passes them to the
// subscribed callbacks. Listening on behalf of a separate node lets a test end the listener's life
// while the relay and its box stay in play.
class CollisionHelperTest : public Testing::PhysicsFixture {
protected:
    /// A falling 1 kg box carrying the relay; the "owner" listens from a separate node.
    CollisionHelperTest() {
        Engine::Rigidbody* body = CreateBox({0, 2, 0}, {1, 1, 1}, 1, "Weight");
        relay = body->GetNode().AddComponent<CollisionHelper>();
        owner = CreateNode("Owner", {0, 10, 0});
    }

    CollisionHelper* relay = nullptr;
    Engine::Node* owner = nullptr;
};

TEST_F(CollisionHelperTest, RelaysCollisionBeginAndEndWithTheRecord) {
    std::vector<std::string> events;
    float impulse = 0;
    relay->OnCollisionEnterEvent.Subscribe(
        [&](const Engine::Collision& collision) {
            events.push_back("enter " + collision.OtherCollider->GetNode().Name());
            impulse = collision.Impulse.Magnitude();
        },
        owner);
    relay->OnCollisionExitEvent.Subscribe(
        [&](const Engine::Collision& collision) {
            events.push_back("exit " + collision.OtherCollider->GetNode().Name());
        },
        owner);

    // Long enough to fall and come to rest. Exactly one event also shows that a lasting contact
    // does not report its beginning again.
    Step(60);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0], "enter Floor");
    EXPECT_GT(impulse, 0);

    // The upward push breaks the contact with the floor. Ten steps are too few for the box to land
    // again, which would add a third event.
    relay->GetNode().GetComponent<Engine::Rigidbody>()->SetVelocity({0, 8, 0});
    Step(10);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[1], "exit Floor");
}

TEST_F(CollisionHelperTest, RelaysTriggersWithTheOtherCollider) {
    auto* zone = CreateStaticBox({0, 1.75f, 0}, {3, 0.2f, 3}, "Zone");  // the box falls through it
    // As a trigger the zone reports the overlap without holding the box up, so the box goes on to
    // the floor. That landing is a collision and not a trigger, so it adds nothing to the two
    // events.
    zone->SetIsTrigger(true);
    std::vector<std::string> events;
    relay->OnTriggerEnterEvent.Subscribe(
        [&](Engine::Collider& other) { events.push_back("in " + other.GetNode().Name()); });
    relay->OnTriggerExitEvent.Subscribe(
        [&](Engine::Collider& other) { events.push_back("out " + other.GetNode().Name()); });

    Step(60);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0], "in Zone");
    EXPECT_EQ(events[1], "out Zone");
}

TEST_F(CollisionHelperTest, ListenersOfADestroyedOwnerAreNeverCalled) {
    int calls = 0;
    relay->OnCollisionEnterEvent.Subscribe([&calls](const Engine::Collision&) { ++calls; }, owner);
    // The owner goes before the box lands, so the landing that gives one call in the first test
    // must give none here. The count of 0 shows that the subscription itself is gone, not merely
    // skipped.
    world.Destroy(owner);
    Step(60);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(relay->OnCollisionEnterEvent.Count(), 0u);
}

TEST(ContactEventTest, SubscribingAndUnsubscribingInsideACallback) {
    ContactEvent<int> event;
    std::vector<std::string> calls;
    // Declared ahead of the first listener, which captures it by reference: the real id is filled
    // in only after that listener is subscribed, yet in time for the first Invoke.
    ContactEvent<int>::Id second = 0;
    event.Subscribe([&](int value) {
        calls.push_back("first " + std::to_string(value));
        event.Unsubscribe(second);
        event.Subscribe([&](int late) { calls.push_back("late " + std::to_string(late)); });
    });
    second = event.Subscribe([&](int value) { calls.push_back("second " + std::to_string(value)); });

    event.Invoke(1);
    ASSERT_EQ(calls.size(), 1u) << "the removed listener is skipped, the new one waits for the next call";
    calls.clear();
    // The first listener runs again, so it unsubscribes an id that is already gone, which must do
    // no harm, and adds another late listener. That one waits too, so the last call comes from the
    // late listener added in the first round.
    event.Invoke(2);
    EXPECT_EQ(calls.front(), "first 2");
    EXPECT_EQ(calls.back(), "late 2");
    event.Clear();
    EXPECT_EQ(event.Count(), 0u);
}

}  // namespace
