// TweenLifetimeTests.cpp -- tweens dying with their target, dead handles, callbacks that kill or create,
// and the end of the world. Run under ASan (make asan-test) to prove no freed memory is touched.
#include "TweenTestSupport.h"
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"

namespace {

using Engine::Ease;
using Engine::Node;
using Engine::Sequence;
using Engine::Tween;
using Engine::Vector3;
using Engine::World;
using Engine::Tweens::CreateSequence;
using Engine::Tweens::Float;
using Testing::Frame60;
using Testing::Near;
using Testing::TweenTest;

// Ends tweens in every way the game can, by destroyed nodes and components, scene changes, kills
// from inside callbacks and the end of the world, and checks what their handles and callbacks do
// afterwards. Most tests start a tween, run some frames, remove what it depends on, then run past
// its natural end, so that a completion wrongly delivered would be counted. Calls collects the
// callback counts, and Count() attaches them to a handle.
struct Calls {
    int Updates = 0;
    int Completes = 0;
    int Kills = 0;
    int Starts = 0;
};

// Templated so that a Sequence comes back as a Sequence and can still be appended to. The
// callbacks keep a reference to calls, which therefore has to outlive the tween.
template <class Handle>
Handle Count(Handle tween, Calls& calls) {
    return tween.OnStart([&calls] { ++calls.Starts; })
        .OnUpdate([&calls] { ++calls.Updates; })
        .OnComplete([&calls] { ++calls.Completes; })
        .OnKill([&calls] { ++calls.Kills; });
}

TEST_F(TweenTest, TweenDiesSilentlyWithItsTargetNode) {
    Node* node = MakeNode();
    Calls calls;
    Tween move = Count(Engine::DOMove(*node, {10, 0, 0}, 0.5f), calls);
    Run(10);
    world.Destroy(node);  // gone at the end of the next frame
    Run(1);
    const int updates = calls.Updates;
    EXPECT_EQ(updates, 11) << "still moved during the frame it was destroyed in";
    // The tween had 30 frames to run, so 60 more would have completed it had it lived.
    Run(60);
    EXPECT_FALSE(move.IsActive());
    EXPECT_EQ(calls.Updates, updates);
    EXPECT_EQ(calls.Completes, 0);
    EXPECT_EQ(calls.Kills, 0) << "no callback at all after the target died";
    // Both calls ask for completion through a dead handle, and OnComplete must still not run.
    move.Kill(true);
    move.Complete();
    EXPECT_EQ(calls.Completes, 0);
}

TEST_F(TweenTest, TweenWaitingForItsDelayDiesWithItsTargetWithoutStarting) {
    Node* node = MakeNode();
    Calls calls;
    Tween move = Count(Engine::DOMove(*node, {10, 0, 0}, 0.5f).SetDelay(1), calls);
    Run(10);
    world.Destroy(node);
    // 110 frames in all pass the delay of 60 and the duration of 30, so a surviving tween would
    // have started and finished.
    Run(100);
    EXPECT_FALSE(move.IsActive());
    EXPECT_EQ(calls.Starts, 0);
    EXPECT_EQ(calls.Updates, 0);
}

// The tween sees the node only through its getter and setter, so SetTarget is what ties its life
// to the node.
TEST_F(TweenTest, GenericTweenWithATargetNeverWritesToItAfterItDied) {
    Node* node = MakeNode();
    // The setter holds a raw pointer: it must never run once the node is freed (ASan would catch it).
    Tween tween = Engine::Tweens::To([node] { return node->LocalPosition(); },
                                     [node](Vector3 v) { node->SetLocalPosition(v); }, Vector3{0, 5, 0}, 1)
                      .SetTarget(node);
    int completes = 0;
    tween.OnComplete([&completes] { ++completes; });
    Run(5);
    world.Destroy(node);
    Run(90);
    EXPECT_FALSE(tween.IsActive());
    EXPECT_EQ(completes, 0);
}

// Empty on purpose: a component that can be destroyed while its node lives on.
class Owner : public Engine::Component {};

TEST_F(TweenTest, LinkedTweenDiesWithItsOwnerComponent) {
    Node* node = MakeNode();
    auto* owner = node->AddComponent<Owner>();
    int completes = 0;
    Tween tween = Float(0, 1, 1, [](float) {}).SetLink(*owner).OnComplete([&completes] { ++completes; });
    Run(5);
    // Only the component goes. The node stays, so the link alone can end the tween.
    world.Destroy(owner);
    Run(90);
    EXPECT_FALSE(tween.IsActive());
    EXPECT_EQ(completes, 0);
}

TEST_F(TweenTest, SequenceWithATargetDiesWithItWithItsTweens) {
    Node* view = MakeNode("View");
    Node* title = MakeNode("Title", view);
    Calls sequenceCalls, nestedCalls;
    Tween nested = Count(Engine::DOScale(*title, 1, 0.5f), nestedCalls);
    Sequence seq = Count(CreateSequence(), sequenceCalls);
    // The sequence targets the parent and the nested tween the child, and destroying the parent
    // has to end both.
    seq.Append(nested).AppendInterval(0.5f).SetTarget(view);
    Run(10);
    world.Destroy(view);
    Run(100);
    EXPECT_FALSE(seq.IsActive());
    EXPECT_FALSE(nested.IsActive());
    EXPECT_EQ(sequenceCalls.Completes + sequenceCalls.Kills, 0);
    EXPECT_EQ(nestedCalls.Completes + nestedCalls.Kills, 0);
}

TEST_F(TweenTest, SequenceDropsANestedTweenWhoseTargetDiedAndGoesOn) {
    Node* doomed = MakeNode("Doomed");
    Node* kept = MakeNode("Kept");
    Calls doomedCalls;
    int completedOn = 0;
    Tween doomedScale = Count(Engine::DOScale(*doomed, 2, 1), doomedCalls);
    CreateSequence()
        .Insert(0, doomedScale)
        .Insert(0, Engine::DOMove(*kept, {1, 0, 0}, 1))
        .OnComplete([&] { completedOn = frame; });
    Run(10);
    world.Destroy(doomed);
    Run(60);
    // The sequence still completes at frame 60, the full second of the surviving move, so dropping
    // the dead tween neither shortens nor stalls it.
    EXPECT_EQ(completedOn, 60);
    EXPECT_EQ(kept->Position(), (Vector3{1, 0, 0}));
    EXPECT_FALSE(doomedScale.IsActive());
    EXPECT_EQ(doomedCalls.Completes + doomedCalls.Kills, 0);
}

TEST_F(TweenTest, SceneChangeTakesTheTweensOfItsNodes) {
    Node* node = MakeNode();
    int completes = 0;
    Tween tween = Engine::DOMove(*node, {1, 0, 0}, 1).OnComplete([&completes] { ++completes; });
    Run(5);
    // The node belongs to the scene being replaced, so its tween goes too, 55 frames before it
    // would have completed.
    world.ActivateScene(std::make_unique<Engine::Scene>(world, "Next"));
    Run(90);
    EXPECT_FALSE(tween.IsActive());
    EXPECT_EQ(completes, 0);
}

TEST_F(TweenTest, HandlesOfDeadTweensAreHarmless) {
    Tween none;
    Sequence noSequence;
    Tween finished = Float(0, 1, 0.1f, [](float) {});
    Run(10);
    // Two kinds of dead handle: one that never had a tween, and one whose 0.1 s ended within the
    // ten frames above.
    for (Tween* t : {&none, &finished}) {
        t->SetDelay(1).SetEase(Ease::OutBack).SetLoops(3, Engine::LoopType::Yoyo).SetUpdate(true).SetRelative();
        t->SetAutoKill(false).SetTarget(nullptr).SetLookAt(0.2f).OnStart({}).OnUpdate({}).OnStepComplete({});
        // A dead handle has to drop these callbacks. Were they kept, Kill(true) or Complete()
        // below would run FAIL().
        t->OnComplete([] { FAIL(); }).OnKill([] { FAIL(); });
        t->Kill(true);
        t->Complete();
        t->Pause();
        t->Play();
        t->Restart();
        t->Goto(0.5f);
        EXPECT_FALSE(t->IsActive());
        EXPECT_FALSE(t->IsPlaying());
        EXPECT_FALSE(t->IsComplete());
        EXPECT_EQ(t->Elapsed(), 0.0f);
        EXPECT_EQ(t->Duration(), 0.0f);
        EXPECT_EQ(t->Target(), nullptr);
    }
    noSequence.Append(finished).AppendInterval(1).AppendCallback([] { FAIL(); }).Insert(0, none).Join(none);
    noSequence.InsertCallback(0, [] {}).Prepend(none).PrependInterval(1).PrependCallback([] {}).Kill();
    EXPECT_FALSE(noSequence.IsActive());
    // A dead tween's slot is reused; its old handle must not reach the new tween.
    Tween fresh = Float(0, 1, 1, [](float) {});
    finished.Kill();
    EXPECT_TRUE(fresh.IsActive());
    EXPECT_FALSE(fresh == finished);
    Run(1);
}

// Uses no fixture, because the test decides itself when a world begins and ends, and finishes with
// none alive.
TEST(TweenWorld, HandlesOfAnEndedWorldStayDead) {
    Engine::Log::SetEcho(false);
    // Declared outside the block so that the handle outlives the world its tween lived in.
    Tween old;
    int oldKills = 0;
    {
        World world;
        old = Float(0, 1, 1, [](float) {}).OnKill([&oldKills] { ++oldKills; });
        world.Frame(Frame60);
    }
    EXPECT_EQ(oldKills, 0) << "no callbacks while the world ends";
    EXPECT_FALSE(old.IsActive());
    old.Kill();
    {
        World world;
        Tween fresh = Float(0, 1, 1, [](float) {});  // same slot and generation as `old`
        // With slot and generation equal, those two alone cannot tell the handles apart, yet `old`
        // must neither look alive nor kill `fresh`.
        EXPECT_FALSE(old.IsActive());
        old.Kill();
        EXPECT_TRUE(fresh.IsActive());
    }
    EXPECT_FALSE(Float(0, 1, 1, [](float) {}).IsActive()) << "no world, no tween";
    EXPECT_EQ(Engine::Tweens::Kill(nullptr), 0);
}

TEST_F(TweenTest, CallbacksMayKillReplaceAndCreateTweens) {
    int secondUpdates = 0, replacedRan = 0, created = 0;
    Tween second = Float(0, 1, 1, [&](float) { ++secondUpdates; });
    // Declared before it is assigned, so that the callback can capture the handle by reference and
    // kill its own tween.
    Tween first;
    first = Float(0, 1, 0.5f, [](float) {}).OnUpdate([&] {
        if (frame == 3) {
            second.Kill();
            first.Kill();  // itself, while its own callback runs
        }
    });
    Tween replacing;
    // A duration of 0 completes in the first step, so the 500 new tweens are made while that step
    // is still going through the pool.
    replacing = Float(0, 1, 0, [](float) {}).OnComplete([&] {
        replacing.OnComplete([&] { ++replacedRan; });  // replaces the running callback
        for (int i = 0; i < 500; ++i) Float(0, 1, 0.1f, [&created](float) { ++created; });  // grows the pool mid-step
    });
    Run(3);  // `second` was made first, so it still moves on frame 3 before `first` kills it
    EXPECT_EQ(secondUpdates, 3);
    EXPECT_FALSE(first.IsActive());
    EXPECT_FALSE(second.IsActive());
    Run(10);
    EXPECT_EQ(secondUpdates, 3);
    EXPECT_EQ(replacedRan, 0);
    // 0.1 s is six frames, so each of the 500 tweens calls its setter six times.
    EXPECT_EQ(created, 500 * 6);
    EXPECT_EQ(Engine::Tweens::ActiveCount(), 0);
}

TEST_F(TweenTest, KillingEverythingFromACallbackMidStep) {
    std::vector<Tween> tweens;
    int updates = 0;
    for (int i = 0; i < 20; ++i) tweens.push_back(Float(0, 1, 1, [&updates](float) { ++updates; }));
    tweens[5].OnUpdate([] { Engine::Tweens::KillAll(); });
    Run(1);
    // Tweens 0 to 5 have called their setters by the time the OnUpdate of number 5 kills
    // everything, which makes six.
    EXPECT_EQ(updates, 6) << "the tweens after the killer are not stepped any more";
    for (const Tween& t : tweens) EXPECT_FALSE(t.IsActive());
    Run(5);
    EXPECT_EQ(updates, 6);
}

}  // namespace
