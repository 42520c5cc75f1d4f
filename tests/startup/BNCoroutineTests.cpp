// BNCoroutineTests.cpp -- one host for the whole run, and its timers and frame waits.
#include <gtest/gtest.h>

#include "engine/log/Log.h"
#include "engine/scene/World.h"
#include "startup/BNCoroutine.h"

namespace {

using Helpers::CoroutineUtils::BNCoroutine;

// Checks that a single coroutine host is found or made on demand, outlives scene loads and runs
// its timers and frame waits as the world advances. Tests get the host from Instance, queue
// callbacks and then step the world a sixtieth of a second at a time. Destroying the host's node
// drops whatever it still had queued.
constexpr float Frame = 1.0f / 60.0f;

class BNCoroutineTest : public ::testing::Test {
protected:
    void SetUp() override { Engine::Log::SetEcho(false); }
    Engine::World world;
    // Looks at the roots of both the active and the persistent scene, so a duplicate host shows up
    // in either. A host nested under another node is not counted.
    size_t HostNodes() {
        size_t count = 0;
        for (Engine::Scene* scene : {&world.ActiveScene(), &world.PersistentScene()})
            for (size_t i = 0; i < scene->RootCount(); ++i) count += scene->Root(i)->Name() == BNCoroutine::HostName;
        return count;
    }
};

TEST_F(BNCoroutineTest, OneHostIsCreatedAndItSurvivesSceneLoads) {
    BNCoroutine& first = BNCoroutine::Instance();
    BNCoroutine& second = BNCoroutine::Instance();
    EXPECT_EQ(&first, &second);
    EXPECT_EQ(HostNodes(), 1u);
    EXPECT_EQ(world.PersistentScene().Find(BNCoroutine::HostName), &first.GetNode());

    int fired = 0;
    first.Timer(0.1f, [&] { ++fired; });
    world.SetSceneSource([](Engine::World& w, const std::string& name, std::string&) {
        return std::make_unique<Engine::Scene>(w, name);
    });
    world.LoadScene("Next");
    // Ten frames come to about 0.167 s, enough for the 0.1 s timer to run out once.
    for (int i = 0; i < 10; ++i) world.Frame(Frame);
    EXPECT_EQ(fired, 1) << "a routine started in one scene runs in the next";
    EXPECT_EQ(&BNCoroutine::Instance(), &first);
}

TEST_F(BNCoroutineTest, AHostAlreadyInTheSceneIsAdopted) {
    Engine::Node* node = world.ActiveScene().CreateNode("Existing");
    auto* placed = node->AddComponent<BNCoroutine>();
    EXPECT_EQ(&BNCoroutine::Instance(), placed);
    // The adopted node keeps the name Existing, so zero matches means that no extra host was made.
    EXPECT_EQ(HostNodes(), 0u);
}

TEST_F(BNCoroutineTest, ZeroSecondTimerRunsLaterButZeroFrameWaitRunsInside) {
    BNCoroutine& host = BNCoroutine::Instance();
    bool timer = false, wait = false;
    host.Timer(0, [&] { timer = true; });
    // The callback runs before WaitFrame returns, so whatever it uses must be ready before the
    // call.
    host.WaitFrame(0, [&] { wait = true; });
    EXPECT_FALSE(timer);
    EXPECT_TRUE(wait);
    world.Frame(Frame);
    EXPECT_TRUE(timer);
}

TEST_F(BNCoroutineTest, StoppedRoutinesAndRoutinesOfADestroyedHostNeverRun) {
    BNCoroutine& host = BNCoroutine::Instance();
    int fired = 0;
    auto handle = host.Timer(0.05f, [&] { ++fired; });
    host.Stop(handle);
    // Stopping NoHandle must do nothing, and the work queued below is unaffected by it.
    host.Stop(BNCoroutine::NoHandle);
    host.WaitFrame(2, [&] { ++fired; });
    host.Timer(0.05f, [&] { ++fired; });
    world.Destroy(&host.GetNode());
    for (int i = 0; i < 10; ++i) world.Frame(Frame);
    EXPECT_EQ(fired, 0);
    // An empty queue shows that the routines were removed, not just held back from firing.
    EXPECT_EQ(world.Scheduler().PendingCount(), 0u);
}

}  // namespace
