// ContainerTests.cpp -- lookup rules, singleton lifetimes, cycles and injection of the DI container.
#include "engine/di/Container.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/log/Log.h"

namespace {

using Engine::Log;
using Engine::Di::Container;

// Exercises the DI container through its public calls: binding, resolving along a parent chain,
// building singles and injecting into a method. Failures are reported in two ways, by a null or
// false result and by an error line in the log, so most tests check both, reading the lines back
// through Errors(). Lifetimes are observed from outside, through a journal or counters that
// outlive the container under test. The log is shared, so the fixture clears it before each test,
// and tests with several rounds clear it again between them.
std::vector<std::string> Errors() {
    std::vector<std::string> errors;
    for (const std::string& line : Log::RecentDiagnostics(Log::RingCapacity)) {
        // Searching backwards from position 0 matches only at the start of the line. Warnings are
        // left out, which the tests of tolerated gaps rely on.
        if (line.rfind("[error]", 0) == 0) errors.push_back(line);
    }
    return errors;
}

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// The tag tells which of several bindings a resolve has returned.
struct Service {
    int Tag = 0;
};
// Kept apart from Service because the tests look for each type's name in the error text.
struct MissingService {};
struct OtherMissing {};

// Records construction and destruction into a shared journal, so order and ownership are visible.
struct Journal {
    std::vector<std::string> Events;
};

// The number only makes distinct types, since the container keeps one binding per type; the
// journal shows the name passed in.
template <int N>
struct Tracked {
    Tracked(Journal& journal, std::string name) : _journal(journal), _name(std::move(name)) {
        _journal.Events.push_back("+" + _name);
    }
    ~Tracked() { _journal.Events.push_back("-" + _name); }
    // A reference the destructor still writes through, so the journal must be declared before any
    // container that owns a Tracked.
    Journal& _journal;
    std::string _name;
};
using TrackedA = Tracked<0>;
using TrackedB = Tracked<1>;
using TrackedC = Tracked<2>;

class DiContainerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        // Errors() reads the whole ring, so lines left by an earlier test would be counted here.
        Log::Clear();
    }
    void TearDown() override { Log::SetEcho(true); }
};

// ---- lookup -----------------------------------------------------------------------------------

TEST_F(DiContainerTest, LookupGoesChildThenParentAndChildShadows) {
    struct Case {
        const char* Name;
        bool InParent;
        bool InChild;
    };
    const Case cases[] = {
        {"nowhere", false, false},
        {"parent only", true, false},
        {"child only", false, true},
        {"both", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Service parentService{1};
        Service childService{2};
        // The parent is declared first and so destroyed last, which keeps the child's parent
        // pointer valid for the child's whole life.
        Container parent;
        Container child(&parent);
        if (c.InParent) {
            ASSERT_TRUE(parent.BindInstance(&parentService));
        }
        if (c.InChild) {
            ASSERT_TRUE(child.BindInstance(&childService));
        }

        // A binding in the child hides the parent's; the parent itself never looks down into its
        // children.
        Service* expectedFromChild = c.InChild ? &childService : c.InParent ? &parentService : nullptr;
        Service* expectedFromParent = c.InParent ? &parentService : nullptr;
        EXPECT_EQ(child.TryResolve<Service>(), expectedFromChild);
        EXPECT_EQ(parent.TryResolve<Service>(), expectedFromParent);
        EXPECT_EQ(child.HasBinding<Service>(), c.InChild || c.InParent);
        // The local check ignores the parent, so for "parent only" HasBinding is true and this is
        // false.
        EXPECT_EQ(child.HasLocalBinding<Service>(), c.InChild);
        EXPECT_EQ(parent.HasBinding<Service>(), c.InParent);
        EXPECT_EQ(child.Parent(), &parent);
    }
    EXPECT_TRUE(Errors().empty()) << "TryResolve of a missing type must stay quiet";
}

TEST_F(DiContainerTest, ResolveLogsMissingTypeAndGivesNull) {
    Container parent;
    Container child(&parent);
    EXPECT_EQ(child.Resolve<MissingService>(), nullptr);
    std::vector<std::string> errors = Errors();
    // Two containers are searched, but the failure is logged once and not once per level.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_TRUE(Contains(errors[0], "Unable to resolve 'MissingService'")) << errors[0];
}

// ---- binding errors ---------------------------------------------------------------------------

enum class BindKind { Instance, Single, NonLazy };

// Binds a Service tagged `tag` the given way; counts factory calls.
bool BindService(Container& container, BindKind kind, Service& instance, int tag, int& factoryCalls) {
    // Used for both the lazy and the non-lazy binding, so the two differ only in when the
    // container runs it.
    auto factory = [tag, &factoryCalls](Container&) {
        ++factoryCalls;
        return std::make_unique<Service>(Service{tag});
    };
    // The instance carries the tag too, so the resolved tag identifies the winning binding
    // whatever its kind.
    instance.Tag = tag;
    switch (kind) {
        case BindKind::Instance: return container.BindInstance(&instance);
        case BindKind::Single: return container.BindSingle<Service>(factory);
        case BindKind::NonLazy: return container.BindSingleNonLazy<Service>(factory);
    }
    return false;
}

TEST_F(DiContainerTest, DuplicateBindingIsRejectedAndFirstKept) {
    const BindKind kinds[] = {BindKind::Instance, BindKind::Single, BindKind::NonLazy};
    // Every ordered pair of the three kinds is tried, nine in all, because a duplicate may arrive
    // through a different bind call than the first.
    for (BindKind first : kinds) {
        for (BindKind second : kinds) {
            SCOPED_TRACE(testing::Message() << "first " << static_cast<int>(first) << ", second "
                                            << static_cast<int>(second));
            Log::Clear();
            Container container;
            Service firstInstance;
            Service secondInstance;
            int firstCalls = 0;
            int secondCalls = 0;
            ASSERT_TRUE(BindService(container, first, firstInstance, 1, firstCalls));
            EXPECT_FALSE(BindService(container, second, secondInstance, 2, secondCalls));
            // If a rejected non-lazy binding had still been queued, its factory would run here and
            // raise `secondCalls`.
            container.ResolveNonLazy();

            Service* resolved = container.Resolve<Service>();
            ASSERT_NE(resolved, nullptr);
            EXPECT_EQ(resolved->Tag, 1);
            EXPECT_EQ(secondCalls, 0) << "the rejected factory must never run";
            std::vector<std::string> errors = Errors();
            ASSERT_EQ(errors.size(), 1u);
            EXPECT_TRUE(Contains(errors[0], "'Service'")) << errors[0];
        }
    }
}

TEST_F(DiContainerTest, NullInstanceAndEmptyFactoryAreRejected) {
    Container container;
    EXPECT_FALSE(container.BindInstance<Service>(nullptr));
    EXPECT_FALSE(container.BindSingle<MissingService>(nullptr));
    EXPECT_FALSE(container.BindSingleNonLazy<OtherMissing>(nullptr));
    EXPECT_FALSE(container.HasLocalBinding<Service>());
    EXPECT_FALSE(container.HasLocalBinding<MissingService>());
    EXPECT_FALSE(container.HasLocalBinding<OtherMissing>());
    // Nothing was bound, so this pass must build nothing and add no fourth error.
    container.ResolveNonLazy();
    std::vector<std::string> errors = Errors();
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_TRUE(Contains(errors[0], "'Service'"));
    EXPECT_TRUE(Contains(errors[1], "'MissingService'"));
    EXPECT_TRUE(Contains(errors[2], "'OtherMissing'"));
    // The slot stays free for a correct binding.
    Service service;
    EXPECT_TRUE(container.BindInstance(&service));
}

// ---- singleton lifetimes ----------------------------------------------------------------------

TEST_F(DiContainerTest, LazySingleIsBuiltOnceOnFirstResolveAndDestroyedInReverseConstructionOrder) {
    // Outside the block, because the destructors at its end still write to it.
    Journal journal;
    {
        // Declared before the container and so destroyed after it, which puts "-C" last in the
        // final journal.
        TrackedC notOwned(journal, "C");
        Container container;
        container.BindSingle<TrackedA>([&journal](Container&) { return std::make_unique<TrackedA>(journal, "A"); });
        container.BindSingle<TrackedB>([&journal](Container&) { return std::make_unique<TrackedB>(journal, "B"); });
        container.BindInstance(&notOwned);
        // The non-lazy pass must leave lazy singles alone.
        container.ResolveNonLazy();
        EXPECT_EQ(journal.Events, (std::vector<std::string>{"+C"})) << "lazy singles wait for a resolve";

        // Resolved against binding order, so reverse construction differs from reverse binding.
        TrackedB* b = container.Resolve<TrackedB>();
        TrackedA* a = container.Resolve<TrackedA>();
        // A second resolve returns the same object; the journal below confirms that nothing was
        // built again.
        EXPECT_EQ(container.Resolve<TrackedB>(), b);
        EXPECT_EQ(container.Resolve<TrackedA>(), a);
        EXPECT_EQ(container.Resolve<TrackedC>(), &notOwned);
        EXPECT_EQ(journal.Events, (std::vector<std::string>{"+C", "+B", "+A"}));
    }
    EXPECT_EQ(journal.Events, (std::vector<std::string>{"+C", "+B", "+A", "-A", "-B", "-C"}))
        << "owned singles die with the container, newest first; the bound instance dies with its owner only";
}

// A singleton whose destructor still uses one built before it.
struct Recorder {
    std::vector<std::string> Lines;
};
// Resolves from its container inside its own destructor, so the container must still answer while
// it is tearing its singles down.
struct Flusher {
    explicit Flusher(Container& container) : _container(container) {}
    ~Flusher() {
        Recorder* recorder = _container.TryResolve<Recorder>();
        if (recorder) recorder->Lines.push_back("flushed");
        *SawRecorder = recorder != nullptr && recorder->Lines.size() == 1;
    }
    Container& _container;
    // The destructor writes through this without a check, so the factory sets it before handing
    // the object over.
    bool* SawRecorder = nullptr;
};

TEST_F(DiContainerTest, DyingSingleCanStillResolveOnesBuiltBeforeIt) {
    bool sawRecorder = false;
    {
        Container container;
        container.BindSingle<Recorder>([](Container&) { return std::make_unique<Recorder>(); });
        container.BindSingle<Flusher>([&sawRecorder](Container& c) {
            // Resolved only for its effect on order: the Recorder is built before the Flusher, so
            // reverse destruction leaves it alive while the Flusher dies.
            c.Resolve<Recorder>();
            auto flusher = std::make_unique<Flusher>(c);
            flusher->SawRecorder = &sawRecorder;
            return flusher;
        });
        // Builds both singles, as the Flusher's factory pulls in the Recorder.
        ASSERT_NE(container.Resolve<Flusher>(), nullptr);
    }
    EXPECT_TRUE(sawRecorder);
}

TEST_F(DiContainerTest, NonLazyIsBuiltByResolveNonLazyOnceInBindingOrder) {
    Journal journal;
    Container container;
    container.BindSingleNonLazy<TrackedB>([&journal](Container&) { return std::make_unique<TrackedB>(journal, "B"); });
    // A lazy single between two non-lazy ones: it never appears in the journal, so the pass skips
    // it without upsetting the order.
    container.BindSingle<TrackedC>([&journal](Container&) { return std::make_unique<TrackedC>(journal, "C"); });
    container.BindSingleNonLazy<TrackedA>([&journal](Container&) { return std::make_unique<TrackedA>(journal, "A"); });
    EXPECT_TRUE(journal.Events.empty()) << "nothing is built while installing";

    container.ResolveNonLazy();
    TrackedA* a = container.TryResolve<TrackedA>();
    // A repeated pass finds both already built and must not add to the journal.
    container.ResolveNonLazy();
    EXPECT_EQ(journal.Events, (std::vector<std::string>{"+B", "+A"}));
    EXPECT_EQ(container.TryResolve<TrackedA>(), a);

    // A non-lazy bound later waits for the next pass; the pass does not rebuild the others.
    struct Late {
        int Value = 7;
    };
    int lateCalls = 0;
    container.BindSingleNonLazy<Late>([&lateCalls](Container&) {
        ++lateCalls;
        return std::make_unique<Late>();
    });
    // Binding alone does not build it, even though earlier passes have already run.
    EXPECT_EQ(lateCalls, 0);
    container.ResolveNonLazy();
    container.ResolveNonLazy();
    EXPECT_EQ(lateCalls, 1);
    EXPECT_EQ(journal.Events, (std::vector<std::string>{"+B", "+A"}));
}

// The app-wide container outlives scene containers; its non-lazy data manager loads once.
struct SaveData {
    // Static counters, because the tests must read them after the objects are gone; SetUp resets
    // them, as they would otherwise carry over between tests.
    static inline int Constructed = 0;
    static inline int Destroyed = 0;
    SaveData() { ++Constructed; }
    ~SaveData() { ++Destroyed; }
};
struct SceneScore {
    // Borrowed from the app-wide container, which has to outlive the scene that holds this object.
    SaveData* Save = nullptr;
    static inline int Destroyed = 0;
    ~SceneScore() { ++Destroyed; }
};

class DiSceneReloadTest : public DiContainerTest {
protected:
    void SetUp() override {
        DiContainerTest::SetUp();
        SaveData::Constructed = SaveData::Destroyed = SceneScore::Destroyed = 0;
    }

    // What a scene load does: installers bind (one into the parent), then both passes, then use.
    SceneScore* LoadScene(Container& scene) {
        // The binding survives from the first scene, so binding again would be rejected as a
        // duplicate and logged as an error.
        if (!_app.HasLocalBinding<SaveData>()) {
            _app.BindSingleNonLazy<SaveData>([](Container&) { return std::make_unique<SaveData>(); });
        }
        scene.BindSingleNonLazy<SceneScore>([](Container& c) {
            auto score = std::make_unique<SceneScore>();
            score->Save = c.Resolve<SaveData>();
            return score;
        });
        // The parent's pass comes first, so SaveData is already built when the scene's factory
        // asks for it through the chain.
        _app.ResolveNonLazy();
        scene.ResolveNonLazy();
        return scene.TryResolve<SceneScore>();
    }

    // A fixture member, so it outlives the scene containers that the test body creates as its
    // children.
    Container _app;
};

TEST_F(DiSceneReloadTest, ParentNonLazySurvivesChildAndIsSharedWithNextScene) {
    SaveData* firstSave = nullptr;
    {
        // The inner block ends this scene's life while the app container carries on, as a scene
        // change would.
        Container scene(&_app);
        SceneScore* score = LoadScene(scene);
        ASSERT_NE(score, nullptr);
        firstSave = score->Save;
        ASSERT_NE(firstSave, nullptr);
        EXPECT_EQ(SaveData::Constructed, 1);
    }
    EXPECT_EQ(SceneScore::Destroyed, 1) << "the scene's own single dies with the scene";
    EXPECT_EQ(SaveData::Destroyed, 0) << "the app-wide single must outlive the scene";
    EXPECT_EQ(_app.TryResolve<SaveData>(), firstSave);

    Container secondScene(&_app);
    SceneScore* secondScore = LoadScene(secondScene);
    ASSERT_NE(secondScore, nullptr);
    EXPECT_EQ(secondScore->Save, firstSave);
    EXPECT_EQ(secondScene.TryResolve<SaveData>(), firstSave);
    EXPECT_EQ(SaveData::Constructed, 1) << "the save loads once per run";
    EXPECT_TRUE(Errors().empty());
}

// ---- construction failures --------------------------------------------------------------------

struct CycleA {
    // Untyped because CycleB is declared only after this struct.
    void* B = nullptr;
};
struct CycleB {
    CycleA* A = nullptr;
};
struct SelfCycle {};

TEST_F(DiContainerTest, CyclicConstructionIsReportedAndGivesNull) {
    {
        Container container;
        bool bSawNullA = false;
        // Resolving CycleA runs this factory, which resolves CycleB, whose factory asks for CycleA
        // again while it is still being built. That inner request gets null, which ends the
        // recursion.
        container.BindSingle<CycleA>([](Container& c) {
            auto a = std::make_unique<CycleA>();
            a->B = c.Resolve<CycleB>();
            return a;
        });
        container.BindSingle<CycleB>([&bSawNullA](Container& c) {
            auto b = std::make_unique<CycleB>();
            b->A = c.Resolve<CycleA>();
            bSawNullA = b->A == nullptr;
            return b;
        });
        container.Resolve<CycleA>();
        EXPECT_TRUE(bSawNullA);
        std::vector<std::string> errors = Errors();
        // The whole cycle gives a single line that spells out the chain, not one line per
        // unfinished single.
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_TRUE(Contains(errors[0], "CycleA -> CycleB -> CycleA")) << errors[0];
    }
    Log::Clear();
    {
        Container container;
        container.BindSingleNonLazy<SelfCycle>([](Container& c) {
            // TryResolve stays quiet about a missing type, but a cycle is reported even through
            // it.
            EXPECT_EQ(c.TryResolve<SelfCycle>(), nullptr);
            return std::make_unique<SelfCycle>();
        });
        container.ResolveNonLazy();
        std::vector<std::string> errors = Errors();
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_TRUE(Contains(errors[0], "SelfCycle -> SelfCycle")) << errors[0];
    }
}

// A shared dependency reached twice is not a cycle.
TEST_F(DiContainerTest, DiamondDependencyBuildsSharedOnceWithoutError) {
    Journal journal;
    Container parent;
    Container child(&parent);
    // Journalled as "D": the shared end of the diamond, bound in the parent and needed by both
    // singles of the child.
    parent.BindSingle<TrackedC>([&journal](Container&) { return std::make_unique<TrackedC>(journal, "D"); });
    child.BindSingle<TrackedA>([&journal](Container& c) {
        c.Resolve<TrackedC>();
        return std::make_unique<TrackedA>(journal, "A");
    });
    child.BindSingleNonLazy<TrackedB>([&journal](Container& c) {
        // B reaches the shared single twice, first through A and then directly; by the second time
        // it is finished and not under construction, so it is no cycle.
        c.Resolve<TrackedA>();
        c.Resolve<TrackedC>();
        return std::make_unique<TrackedB>(journal, "B");
    });
    // Only B is non-lazy, so A and the shared single are built because its factory resolves them.
    // Each factory resolves before it constructs, which gives the order D, A, B.
    child.ResolveNonLazy();
    EXPECT_EQ(journal.Events, (std::vector<std::string>{"+D", "+A", "+B"}));
    EXPECT_TRUE(Errors().empty());
}

TEST_F(DiContainerTest, FactoryReturningNullIsLoggedOnceAndNotRetried) {
    Container container;
    int calls = 0;
    container.BindSingle<Service>([&calls](Container&) {
        ++calls;
        return std::unique_ptr<Service>();
    });
    EXPECT_EQ(container.TryResolve<Service>(), nullptr);
    // The failure is remembered: the second request gets null again without running the factory or
    // logging another line.
    EXPECT_EQ(container.TryResolve<Service>(), nullptr);
    EXPECT_EQ(calls, 1);
    std::vector<std::string> errors = Errors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_TRUE(Contains(errors[0], "'Service'")) << errors[0];
}

// ---- injection --------------------------------------------------------------------------------

struct Camera {};
struct Level {};

class PlayerController {
public:
    // The parameter types are the whole request: Inject resolves one pointer for each, and a
    // pointer to const is filled from an ordinary binding of Level.
    void Installer(Service* service, Camera* camera, const Level* level) {
        ++Calls;
        GotService = service;
        GotCamera = camera;
        GotLevel = level;
    }
    // Tells a skipped call from a call that received null pointers.
    int Calls = 0;
    Service* GotService = nullptr;
    Camera* GotCamera = nullptr;
    const Level* GotLevel = nullptr;
};

TEST_F(DiContainerTest, InjectPassesResolvedPointersFromTheWholeChain) {
    Service service;
    Camera camera;
    Level level;
    Container parent;
    Container child(&parent);
    // The service is bound only in the parent, so a full injection has to search the chain for
    // each argument separately.
    parent.BindInstance(&service);
    child.BindInstance(&camera);
    child.BindInstance(&level);

    PlayerController player;
    EXPECT_TRUE(child.Inject(player, &PlayerController::Installer));
    EXPECT_EQ(player.Calls, 1);
    EXPECT_EQ(player.GotService, &service);
    EXPECT_EQ(player.GotCamera, &camera);
    EXPECT_EQ(player.GotLevel, &level);
    EXPECT_TRUE(Errors().empty());
}

TEST_F(DiContainerTest, InjectWithMissingTypesNamesThemAllAndSkipsTheCall) {
    Camera camera;
    Container container;
    container.BindInstance(&camera);

    PlayerController player;
    // Service and Level are both unbound; one gap is enough to prevent the call, so the method
    // never sees a partial set of arguments.
    EXPECT_FALSE(container.Inject(player, &PlayerController::Installer));
    EXPECT_EQ(player.Calls, 0);
    std::vector<std::string> errors = Errors();
    ASSERT_EQ(errors.size(), 1u) << "one line per failed injection, not one per missing type";
    EXPECT_TRUE(Contains(errors[0], "'PlayerController'")) << errors[0];
    EXPECT_TRUE(Contains(errors[0], "'Service'")) << errors[0];
    EXPECT_TRUE(Contains(errors[0], "'Level'")) << errors[0];
    EXPECT_FALSE(Contains(errors[0], "'Camera'")) << errors[0];
}

TEST_F(DiContainerTest, InjectAllowingMissingCallsWithNullsAndWarnsOnce) {
    Camera camera;
    Container container;
    container.BindInstance(&camera);

    PlayerController player;
    // False here means that something was missing, not that the method was skipped: it ran once,
    // with null for each gap.
    EXPECT_FALSE(container.InjectAllowingMissing(player, &PlayerController::Installer));
    EXPECT_EQ(player.Calls, 1);
    EXPECT_EQ(player.GotCamera, &camera);
    EXPECT_EQ(player.GotService, nullptr);
    EXPECT_EQ(player.GotLevel, nullptr);
    EXPECT_TRUE(Errors().empty()) << "a tolerated gap is not an error";

    PlayerController complete;
    Service service;
    Level level;
    // Filling the gaps in the same container turns the next result to true, so an earlier miss is
    // not remembered.
    container.BindInstance(&service);
    container.BindInstance(&level);
    EXPECT_TRUE(container.InjectAllowingMissing(complete, &PlayerController::Installer));
    EXPECT_EQ(complete.GotLevel, &level);
}

}  // namespace
