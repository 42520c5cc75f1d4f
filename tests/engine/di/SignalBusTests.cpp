// SignalBusTests.cpp -- delivery order, declaration errors, owner lifetimes and edits made mid-fire.
#include "engine/di/SignalBus.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/log/Log.h"

namespace {

using Engine::Log;
using Engine::Di::SignalBus;

// Drives one SignalBus per test through a fixture that silences log echo, empties the diagnostics
// and declares KeyCollected before the test body runs. Handlers made by Record append a name and
// key id to a shared list, so one comparison covers order, payload and missing calls. Refusals are
// checked through the log. A signal type has to be declared before it can be subscribed to or
// fired, which is why one type here stays undeclared.
struct KeyCollected {
    int KeyId = 0;
};
struct DoorOpened {};
struct NeverDeclared {};

class Listener : public Engine::Object {};

// Scans the whole ring; rfind with position 0 matches only at the start of a line, so "[error]"
// further in does not count. The Clear in SetUp keeps lines from earlier tests out of the result.
std::vector<std::string> Errors() {
    std::vector<std::string> errors;
    for (const std::string& line : Log::RecentDiagnostics(Log::RingCapacity)) {
        if (line.rfind("[error]", 0) == 0) errors.push_back(line);
    }
    return errors;
}

class DiSignalBusTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        Log::Clear();
        _bus.DeclareSignal<KeyCollected>();
    }
    void TearDown() override { Log::SetEcho(true); }

    // A handler that records "<name><keyId>" so both order and payload show.
    SignalBus::SubscriptionId Record(const std::string& name, const Engine::Object* owner = nullptr) {
        // The name is captured by copy because the handler outlives this call's argument. With
        // name "a" and KeyId 2 it records "a2".
        return _bus.Subscribe<KeyCollected>(
            owner, [this, name](const KeyCollected& key) { _calls.push_back(name + std::to_string(key.KeyId)); });
    }

    SignalBus _bus;
    std::vector<std::string> _calls;
};

TEST_F(DiSignalBusTest, FiresHandlersInSubscriptionOrderWithThePayload) {
    _bus.DeclareSignal<DoorOpened>();
    Record("a");
    int doorCalls = 0;
    _bus.Subscribe<DoorOpened>(nullptr, [&doorCalls](const DoorOpened&) { ++doorCalls; });
    Record("b");
    _bus.DeclareSignal<KeyCollected>();  // a second declaration keeps the subscribers
    Record("c");

    EXPECT_TRUE(_bus.Fire(KeyCollected{1}));
    EXPECT_TRUE(_bus.Fire(KeyCollected{2}));
    EXPECT_EQ(_calls, (std::vector<std::string>{"a1", "b1", "c1", "a2", "b2", "c2"}));
    EXPECT_EQ(doorCalls, 0) << "signals are delivered by type only";
    EXPECT_TRUE(_bus.Fire(DoorOpened{}));
    EXPECT_EQ(doorCalls, 1);
    EXPECT_TRUE(Errors().empty());
}

TEST_F(DiSignalBusTest, UndeclaredSignalIsAnErrorForFireAndSubscribe) {
    EXPECT_TRUE(_bus.IsDeclared<KeyCollected>());
    EXPECT_FALSE(_bus.IsDeclared<NeverDeclared>());

    EXPECT_EQ(_bus.Subscribe<NeverDeclared>(nullptr, [](const NeverDeclared&) { FAIL(); }), 0u);
    EXPECT_FALSE(_bus.Fire(NeverDeclared{}));
    EXPECT_EQ(_bus.Subscribe<KeyCollected>(nullptr, nullptr), 0u) << "an empty handler is refused";
    // Each of the three refusals logged one error, in call order: the subscribe, the fire, then
    // the empty handler.
    std::vector<std::string> errors = Errors();
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_NE(errors[0].find("'NeverDeclared'"), std::string::npos) << errors[0];
    EXPECT_NE(errors[1].find("'NeverDeclared'"), std::string::npos) << errors[1];
    EXPECT_FALSE(_bus.IsDeclared<NeverDeclared>()) << "a failed subscribe must not declare the signal";

    // Drops those three errors, so the emptiness check below covers only the fire without
    // subscribers.
    Log::Clear();
    EXPECT_TRUE(_bus.Fire(KeyCollected{})) << "a declared signal with no subscribers is fine";
    EXPECT_TRUE(Errors().empty());
}

TEST_F(DiSignalBusTest, HandlerOfDestroyedOwnerIsNeverCalled) {
    auto before = std::make_unique<Listener>();
    auto during = std::make_unique<Listener>();
    Listener survivor;
    Record("gone", before.get());
    // Subscribed ahead of "dies", so it destroys that owner while the first fire is still under
    // way. In the second fire the pointer is already empty and reset does nothing.
    _bus.Subscribe<KeyCollected>(nullptr, [&during](const KeyCollected&) { during.reset(); });
    Record("dies", during.get());
    Record("kept", &survivor);
    Record("free");

    before.reset();
    _bus.Fire(KeyCollected{1});
    EXPECT_EQ(_calls, (std::vector<std::string>{"kept1", "free1"}))
        << "an owner destroyed before or during the fire silences its handler";
    _bus.Fire(KeyCollected{2});
    EXPECT_EQ(_calls, (std::vector<std::string>{"kept1", "free1", "kept2", "free2"}));
}

TEST_F(DiSignalBusTest, UnsubscribeOutsideFire) {
    SignalBus::SubscriptionId a = Record("a");
    Record("b");
    EXPECT_NE(a, 0u);
    _bus.Unsubscribe(a);
    // A repeated id, the 0 that a refused subscribe returns and an unknown id are all ignored
    // without an error, and "b" keeps its subscription.
    _bus.Unsubscribe(a);
    _bus.Unsubscribe(0);
    _bus.Unsubscribe(9999);
    _bus.Fire(KeyCollected{1});
    EXPECT_EQ(_calls, (std::vector<std::string>{"b1"}));
    EXPECT_TRUE(Errors().empty());
}

TEST_F(DiSignalBusTest, UnsubscribeDuringFireSkipsRemovedAndKeepsNeighbours) {
    // "self" removes itself, which must not shift "next" out of this fire; "killer" removes "victim".
    SignalBus::SubscriptionId self = 0;
    SignalBus::SubscriptionId victim = 0;
    // The id is known only once Subscribe returns, so the handler captures the variable by
    // reference and reads it when fired.
    self = _bus.Subscribe<KeyCollected>(nullptr, [this, &self](const KeyCollected&) {
        _calls.push_back("self");
        _bus.Unsubscribe(self);
    });
    Record("next");
    _bus.Subscribe<KeyCollected>(nullptr, [this, &victim](const KeyCollected&) {
        _calls.push_back("killer");
        _bus.Unsubscribe(victim);
    });
    // Comes after "killer", so its turn is still ahead when it is removed during the first fire.
    // The second fire removes the same id again, harmlessly.
    victim = Record("victim");
    Record("last");

    _bus.Fire(KeyCollected{1});
    EXPECT_EQ(_calls, (std::vector<std::string>{"self", "next1", "killer", "last1"}));
    _calls.clear();
    _bus.Fire(KeyCollected{2});
    EXPECT_EQ(_calls, (std::vector<std::string>{"next2", "killer", "last2"}));
}

TEST_F(DiSignalBusTest, SubscribeDuringFireRunsFromTheNextFire) {
    // Many subscriptions from inside a handler force the list to grow while that handler runs.
    bool added = false;
    _bus.Subscribe<KeyCollected>(nullptr, [this, &added](const KeyCollected&) {
        _calls.push_back("adder");
        // Without this flag the second fire would add another 64 handlers.
        if (added) return;
        added = true;
        for (int i = 0; i < 64; ++i) Record("new");
    });
    Record("old");

    _bus.Fire(KeyCollected{1});
    EXPECT_EQ(_calls, (std::vector<std::string>{"adder", "old1"}));
    _calls.clear();
    _bus.Fire(KeyCollected{2});
    // One "adder", one "old" and 64 "new" make 66, so the last index is 65.
    ASSERT_EQ(_calls.size(), 66u);
    EXPECT_EQ(_calls[0], "adder");
    EXPECT_EQ(_calls[1], "old2");
    EXPECT_EQ(_calls[65], "new2");
}

TEST_F(DiSignalBusTest, NestedFireOfTheSameSignalHonoursRemovalInTheOuterFire) {
    SignalBus::SubscriptionId later = 0;
    _bus.Subscribe<KeyCollected>(nullptr, [this, &later](const KeyCollected& key) {
        // Only payload 1 goes on to nest; otherwise the inner fire of 2 would call this handler
        // again and recurse without end.
        if (key.KeyId != 1) return;
        _bus.Fire(KeyCollected{2});
        // The inner fire has finished with "later" still subscribed, giving "later2" and "end2".
        // The removal lands before the outer fire reaches "later", so the outer one adds only
        // "end1".
        _bus.Unsubscribe(later);
    });
    later = Record("later");
    Record("end");

    _bus.Fire(KeyCollected{1});
    EXPECT_EQ(_calls, (std::vector<std::string>{"later2", "end2", "end1"}));
}

}  // namespace
