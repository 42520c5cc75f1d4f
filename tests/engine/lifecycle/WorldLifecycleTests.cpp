// WorldLifecycleTests.cpp -- the component lifecycle, deferred destruction and scene changes.
#include <gtest/gtest.h>

#include "engine/di/Container.h"
#include "engine/log/Log.h"
#include "engine/scene/MonoInstaller.h"
#include "engine/scene/World.h"
#include "support/Recorder.h"

namespace {

using Engine::Node;
using Engine::Scene;
using Engine::World;
using Testing::Journal;
using Testing::Recorder;

// Runs a World frame by frame and compares the callbacks that Recorder components write to a
// shared Journal with an expected sequence. Tests build nodes in the active scene or supply a
// scene source, then call Frame, which applies queued destruction and scene loads at its end.
// Hooks on the recorders let a test change the world from inside a callback. Several tests clear
// the journal midway so that only later events are compared.
constexpr float Frame = 1.0f / 60.0f;

class WorldLifecycle : public ::testing::Test {
protected:
    void SetUp() override { Engine::Log::SetEcho(false); }
    Journal journal;  // before the world: the world's teardown still writes to it
    World world;
};

TEST_F(WorldLifecycle, LiveSceneRunsAwakeEnableAtOnceAndStartBeforeTheFirstUpdate) {
    Node* node = world.ActiveScene().CreateNode("A");
    node->AddComponent<Recorder>(&journal, "a");
    // No frame has run yet, so both callbacks must come from AddComponent itself.
    EXPECT_EQ(journal, (Journal{"a.Awake", "a.OnEnable"}));
    world.Frame(Frame);
    world.Frame(Frame);
    EXPECT_EQ(journal, (Journal{"a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.LateUpdate", "a.Update",
                                "a.LateUpdate"}));
}

TEST_F(WorldLifecycle, InactiveNodesWaitForActivationAndToggleEnableDisable) {
    Node* parent = world.ActiveScene().CreateNode("Parent");
    // Switched off before the child exists, so the component is added to a hierarchy that is
    // already inactive.
    parent->SetActive(false);
    Node* child = world.ActiveScene().CreateNode("Child", parent);
    child->AddComponent<Recorder>(&journal, "c");
    world.Frame(Frame);
    EXPECT_TRUE(journal.empty()) << "nothing runs under an inactive parent";

    parent->SetActive(true);
    EXPECT_EQ(journal, (Journal{"c.Awake", "c.OnEnable"}));
    journal.clear();
    parent->SetActive(false);
    parent->SetActive(true);
    EXPECT_EQ(journal, (Journal{"c.OnDisable", "c.OnEnable"})) << "Awake runs once";
}

TEST_F(WorldLifecycle, DisabledComponentIsAwokenButNeitherEnabledNorUpdated) {
    Node* node = world.ActiveScene().CreateNode("A");
    // Built apart from the node and disabled first, because adding an enabled component to a live
    // node runs OnEnable at once.
    auto recorder = std::make_unique<Recorder>(&journal, "a");
    recorder->SetEnabled(false);
    auto* raw = static_cast<Recorder*>(node->AddComponent(std::move(recorder)));
    world.Frame(Frame);
    EXPECT_EQ(journal, (Journal{"a.Awake"}));
    // Enabling runs OnEnable but not a second Awake; Start then comes in the next frame, just
    // before the first Update.
    raw->SetEnabled(true);
    world.Frame(Frame);
    EXPECT_EQ(journal, (Journal{"a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.LateUpdate"}));
}

TEST_F(WorldLifecycle, DestructionWaitsForTheEndOfTheFrameAndTakesChildren) {
    Node* parent = world.ActiveScene().CreateNode("Parent");
    Node* child = world.ActiveScene().CreateNode("Child", parent);
    child->AddComponent<Recorder>(&journal, "c");
    // Weak handles turn false once their node is gone, so they can be tested after the frame when
    // the raw pointers may no longer be used.
    Engine::Weak<Node> parentHandle(parent), childHandle(child);

    // A null journal keeps this recorder's own callbacks out of the comparison.
    auto* killer = world.ActiveScene().CreateNode("Killer")->AddComponent<Recorder>(nullptr, "k");
    killer->OnUpdate = [&](Recorder&) {
        world.Destroy(parent);
        world.Destroy(parent);  // twice is harmless
        EXPECT_TRUE(childHandle) << "still alive during the frame";
    };
    journal.clear();
    world.Frame(Frame);
    EXPECT_FALSE(parentHandle);
    EXPECT_FALSE(childHandle);
    // The child's callbacks from earlier in the frame may come first, so only the last two entries
    // are checked.
    ASSERT_GE(journal.size(), 2u);
    EXPECT_EQ(journal[journal.size() - 2], "c.OnDisable");
    EXPECT_EQ(journal.back(), "c.OnDestroy");
    // The remaining root is "Killer".
    EXPECT_EQ(world.ActiveScene().RootCount(), 1u);
}

TEST_F(WorldLifecycle, ComponentAddedDuringUpdateStartsOnTheNextFrame) {
    auto* spawner = world.ActiveScene().CreateNode("Spawner")->AddComponent<Recorder>(nullptr, "s");
    Recorder* spawned = nullptr;
    spawner->OnUpdate = [&](Recorder& self) {
        // Adds to the very node whose component is being updated; the check on spawned limits this
        // to one component.
        if (!spawned) spawned = self.GetNode().AddComponent<Recorder>(&journal, "n");
    };
    world.Frame(Frame);
    // The new component wakes at once, yet gets neither Start nor LateUpdate in the frame that
    // created it.
    EXPECT_EQ(journal, (Journal{"n.Awake", "n.OnEnable"}));
    world.Frame(Frame);
    EXPECT_EQ(journal, (Journal{"n.Awake", "n.OnEnable", "n.Start", "n.Update", "n.LateUpdate"}));
}

TEST_F(WorldLifecycle, FramePhasesRunInTheDocumentedOrder) {
    for (auto [phase, name] : {std::pair{Engine::FramePhase::Input, "input"},
                               std::pair{Engine::FramePhase::FixedStep, "fixed"},
                               std::pair{Engine::FramePhase::AfterUpdate, "tweens"},
                               std::pair{Engine::FramePhase::Render, "render"}})
        world.AddFrameHook(phase, [this, name = std::string(name)] { journal.push_back(name); });
    auto* recorder = world.ActiveScene().CreateNode("A")->AddComponent<Recorder>(&journal, "a");
    recorder->OnUpdate = [&](Recorder&) {
        // Queued during Update, a wait of one frame still ends in this same frame, after the
        // AfterUpdate hook and before LateUpdate.
        world.Scheduler().AfterFrames(1, [&] { journal.push_back("frame-wait"); });
    };
    journal.clear();
    // 0.02 s is exactly one fixed step, so "fixed" appears once; a 1/60 s frame would fall short
    // of a step.
    world.Frame(0.02f);
    EXPECT_EQ(journal, (Journal{"input", "fixed", "a.Start", "a.Update", "tweens", "frame-wait", "a.LateUpdate",
                                "render"}));
}

TEST_F(WorldLifecycle, FixedStepsFollowScaledTime) {
    int steps = 0;
    world.AddFrameHook(Engine::FramePhase::FixedStep, [&] { ++steps; });
    for (int i = 0; i < 60; ++i) world.Frame(Frame);
    EXPECT_EQ(steps, 50) << "one second of 1/60 frames holds fifty 0.02 s steps";
    // At scale 0 the scaled delta is zero, so sixty more frames add no fixed step, while the
    // unscaled delta still reports the full frame length.
    world.GetTime().SetTimeScale(0);
    for (int i = 0; i < 60; ++i) world.Frame(Frame);
    EXPECT_EQ(steps, 50);
    EXPECT_FLOAT_EQ(world.GetTime().DeltaTime(), 0.0f);
    EXPECT_FLOAT_EQ(world.GetTime().UnscaledDeltaTime(), Frame);
}

// Binds itself as an instance, so a consumer that receives this type can only have got it through
// an installer's bindings.
class TestInstaller : public Engine::MonoInstaller {
public:
    void InstallBindings(Engine::Di::Container& container) override { container.BindInstance<TestInstaller>(this); }
};

// Inject hands the container a pointer to the Installer method, which stores the resolved
// argument. Awake then notes whether that pointer was already set, so the flag stays false both
// before Awake and when injection comes too late.
class Consumer : public Engine::Component {
public:
    TestInstaller* Injected = nullptr;
    bool InjectedBeforeAwake = false;
    void Installer(TestInstaller* installer) { Injected = installer; }
    void Inject(Engine::Di::Container& container) override { container.Inject(*this, &Consumer::Installer); }

protected:
    void Awake() override { InjectedBeforeAwake = Injected != nullptr; }
};

TEST_F(WorldLifecycle, SceneLoadInstallsAndInjectsBeforeAnyAwakeAndKeepsPersistentNodes) {
    Node* keeper = world.ActiveScene().CreateNode("Keeper");
    keeper->AddComponent<Recorder>(&journal, "keep");
    // Marking moves the node to the persistent scene, where it is looked up after the load.
    world.MarkPersistent(*keeper);
    Node* doomed = world.ActiveScene().CreateNode("Doomed");
    doomed->AddComponent<Recorder>(&journal, "doomed");

    Consumer* consumer = nullptr;
    // Runs when the load is carried out, not here; the by-reference capture lets it fill in
    // consumer at that point.
    world.SetSceneSource([&](World& w, const std::string& name, std::string&) {
        auto scene = std::make_unique<Scene>(w, name);
        // The consumer comes first and sits under an inactive node: injection still reaches it.
        auto hidden = std::make_unique<Node>("Hidden");
        hidden->SetActive(false);
        auto consumerNode = std::make_unique<Node>("Consumer");
        consumer = static_cast<Consumer*>(consumerNode->AddComponent(std::make_unique<Consumer>()));
        hidden->AddChild(std::move(consumerNode));
        scene->AdoptRoot(std::move(hidden));
        scene->AdoptRoot(std::make_unique<Node>("Context"))->AddComponent<TestInstaller>();
        return scene;
    });
    world.LoadScene("Next");
    EXPECT_EQ(world.ActiveScene().Name(), "") << "the load waits for the end of the frame";
    // Cleared after the load is queued, so the "doomed.OnDestroy" found below must come from the
    // frame that swaps scenes.
    journal.clear();
    world.Frame(Frame);
    EXPECT_EQ(world.ActiveScene().Name(), "Next");
    ASSERT_NE(consumer, nullptr);
    EXPECT_NE(consumer->Injected, nullptr);
    EXPECT_FALSE(consumer->InjectedBeforeAwake) << "inactive: not awoken yet";
    // Activation triggers the delayed Awake, which finds the pointer already injected and turns
    // the flag true.
    world.ActiveScene().Find("Hidden")->SetActive(true);
    EXPECT_TRUE(consumer->InjectedBeforeAwake);
    EXPECT_NE(std::find(journal.begin(), journal.end(), "doomed.OnDestroy"), journal.end());
    EXPECT_EQ(std::find(journal.begin(), journal.end(), "keep.OnDestroy"), journal.end());
    // Comparing pointers shows that the node itself survived, not a copy of the same name.
    EXPECT_EQ(world.PersistentScene().Find("Keeper"), keeper);
}

TEST_F(WorldLifecycle, FailedSceneLoadKeepsTheCurrentScene) {
    world.ActiveScene().CreateNode("Stays");
    // A null scene signals failure, and the error text has to reach the newest diagnostic, which
    // the last check reads.
    world.SetSceneSource([](World&, const std::string&, std::string& error) {
        error = "scenes/Broken.json: /roots: expected an array";
        return std::unique_ptr<Scene>();
    });
    EXPECT_FALSE(world.LoadSceneNow("Broken"));
    EXPECT_NE(world.ActiveScene().Find("Stays"), nullptr);
    auto diagnostics = Engine::Log::RecentDiagnostics(1);
    ASSERT_EQ(diagnostics.size(), 1u);
    EXPECT_NE(diagnostics[0].find("scenes/Broken.json"), std::string::npos);
}

TEST_F(WorldLifecycle, FindByTypeLooksAtParentsAndChildrenWithOrWithoutInactive) {
    Node* root = world.ActiveScene().CreateNode("Root");
    Node* middle = world.ActiveScene().CreateNode("Middle", root);
    Node* leaf = world.ActiveScene().CreateNode("Leaf", middle);
    auto* onRoot = root->AddComponent<Recorder>();
    auto* onLeaf = leaf->AddComponent<Recorder>();
    // This also makes the leaf inactive in the hierarchy, although its own flag is untouched.
    middle->SetActive(false);
    // The search begins at the node itself, so the leaf's own recorder wins over the root's.
    EXPECT_EQ(leaf->GetComponentInParent<Recorder>(true), onLeaf);
    EXPECT_EQ(middle->GetComponentInParent<Recorder>(false), onRoot) << "inactive nodes are skipped";
    EXPECT_EQ(root->GetComponentInChildren<Recorder>(), onRoot);
    std::vector<Recorder*> all;
    root->GetComponentsInChildren(all, true);
    EXPECT_EQ(all.size(), 2u);
    all.clear();
    root->GetComponentsInChildren(all, false);
    // Only the root's recorder is left, since the leaf sits under the inactive middle node.
    EXPECT_EQ(all.size(), 1u);
    EXPECT_EQ(world.FindObjectOfType<Recorder>(true), onRoot);
}

}  // namespace

namespace {

TEST_F(WorldLifecycle, ANodeThatMovesAwayWhileWakingLeavesNoSiblingAsleep) {
    Node* elsewhere = world.ActiveScene().CreateNode("Elsewhere");
    Node* parent = world.ActiveScene().CreateNode("Parent");
    parent->SetActive(false);
    Node* first = world.ActiveScene().CreateNode("First", parent);
    auto* mover = first->AddComponent<Recorder>(&journal, "first");
    // The move happens while the parent is waking its children, so their list shrinks from three
    // to two. A plain index would then step over "Second". The new parent is active, so "first"
    // still gets its OnEnable, and only once.
    mover->OnAwake = [&](Recorder& self) { self.GetNode().SetParent(elsewhere, true); };
    world.ActiveScene().CreateNode("Second", parent)->AddComponent<Recorder>(&journal, "second");
    world.ActiveScene().CreateNode("Third", parent)->AddComponent<Recorder>(&journal, "third");

    parent->SetActive(true);
    EXPECT_EQ(journal, (Journal{"first.Awake", "first.OnEnable", "second.Awake", "second.OnEnable", "third.Awake",
                                "third.OnEnable"}));
}

TEST_F(WorldLifecycle, NothingWakesUnderANodeQueuedForDestruction) {
    Engine::Node* doomed = world.ActiveScene().CreateNode("Doomed");
    world.Destroy(doomed);
    // Destroy has only queued the node, so it can still take a child before the frame ends.
    Engine::Node* child = world.ActiveScene().CreateNode("Late", doomed);
    child->AddComponent<Recorder>(&journal, "late");
    world.Frame(Frame);
    // An empty journal also shows that a component which never woke gets no OnDisable or
    // OnDestroy.
    EXPECT_TRUE(journal.empty());
}

}  // namespace

namespace {

// Components that wait for Start move down the waiting list as others start; destroying one of them
// afterwards must take that one out, not a neighbour, or a freed component would be started.
TEST_F(WorldLifecycle, WaitingComponentsThatMovedDownTheStartListAreRemovedWhenDestroyed) {
    world.ActiveScene().CreateNode("Runs")->AddComponent<Recorder>(nullptr, "r");
    std::vector<Recorder*> waiting;
    std::vector<Engine::Node*> nodes;
    for (const char* tag : {"a", "b", "c"}) {
        nodes.push_back(world.ActiveScene().CreateNode(tag));
        auto recorder = std::make_unique<Recorder>(&journal, tag);
        // Disabled before being added, so each one wakes but stays on the waiting list without
        // starting.
        recorder->SetEnabled(false);
        waiting.push_back(static_cast<Recorder*>(nodes.back()->AddComponent(std::move(recorder))));
    }
    world.Frame(Frame);  // "r" starts; a, b and c move one slot down
    // Removes the entries on both sides of "b", so a stale position would hit the wrong component.
    world.Destroy(nodes[0]);
    world.Destroy(nodes[2]);
    world.Frame(Frame);
    journal.clear();
    // "b" must still be on the list: it starts once in the next frame, and the second frame adds
    // no further Start.
    waiting[1]->SetEnabled(true);
    world.Frame(Frame);
    world.Frame(Frame);
    EXPECT_EQ(journal, (Journal{"b.OnEnable", "b.Start", "b.Update", "b.LateUpdate", "b.Update", "b.LateUpdate"}));
}

// A scene that never ran a frame still has all its components waiting for Start; loading another
// over it must leave none of them behind.
TEST_F(WorldLifecycle, ASceneReplacedBeforeItsFirstFrameStartsNothingOfIt) {
    world.SetSceneSource([&](World& w, const std::string& name, std::string&) {
        auto scene = std::make_unique<Scene>(w, name);
        // The scene name serves as the recorder's tag, so each journal entry tells which scene it
        // came from.
        for (int i = 0; i < 50; ++i) scene->CreateNode("N")->AddComponent<Recorder>(&journal, name);
        return scene;
    });
    ASSERT_TRUE(world.LoadSceneNow("first"));
    // No frame runs between the two loads, so all fifty components of "first" are still waiting
    // when their scene is replaced.
    ASSERT_TRUE(world.LoadSceneNow("second"));
    journal.clear();
    world.Frame(Frame);
    ASSERT_EQ(journal.size(), 150u);  // Start, Update and LateUpdate of the fifty
    // The count alone could hide a mix, so each entry must also start with "second.".
    for (const std::string& entry : journal) EXPECT_EQ(entry.rfind("second.", 0), 0u) << entry;
}

}  // namespace
