// EventTests.cpp -- callback lists: owners that die, changes from inside a call, and calls that allocate nothing.
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"

namespace {

struct Owner : Engine::Object {};

TEST(EventTest, SubscribersAddedOrRemovedDuringACallTakeEffectAsDocumented) {
    Engine::BasicEvent<int> event;
    std::vector<std::string> calls;
    Engine::BasicEvent<int>::Id second = 0;
    event.Subscribe([&](int value) {
        calls.push_back("first " + std::to_string(value));
        event.Unsubscribe(second);  // removed before its turn: not called again
        for (int i = 0; i < 20; ++i) event.Subscribe([&](int) { calls.push_back("late"); });  // grows the list
    });
    second = event.Subscribe([&](int value) { calls.push_back("second " + std::to_string(value)); });
    event.Invoke(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"first 1"}));
    EXPECT_EQ(event.Count(), 21u);
}

TEST(EventTest, ListenerOfADeadOwnerIsSkipped) {
    Engine::Event event;
    int calls = 0;
    auto owner = std::make_unique<Owner>();
    event.Subscribe([&] { ++calls; }, owner.get());
    event.Subscribe([&] { calls += 10; });
    owner.reset();
    event.Invoke();
    EXPECT_EQ(calls, 10);
    EXPECT_EQ(event.Count(), 1u);
}

// A death or a wave change invokes lists whose callbacks capture more than a function keeps inline;
// calling them must not copy them.
TEST(EventTest, InvokingAllocatesNothingWhateverTheCallbacksCapture) {
    if (!Testing::AllocationCountingWorks()) GTEST_SKIP() << "allocations are not counted in this build (ASan)";
    Engine::BasicEvent<const std::string&> event;
    std::array<double, 8> big{};
    long sum = 0;
    Owner owner;
    for (int i = 0; i < 4; ++i)
        event.Subscribe(
            [big, &sum](const std::string& text) { sum += static_cast<long>(big[0]) + static_cast<long>(text.size()); },
            &owner);
    const std::string text = "a text longer than the short-string buffer";
    event.Invoke(text);
    const long long before = Testing::AllocationCount.load();
    for (int i = 0; i < 10; ++i) event.Invoke(text);
    EXPECT_EQ(Testing::AllocationCount.load() - before, 0);
    EXPECT_EQ(sum, static_cast<long>(44 * text.size()));
}

}  // namespace
