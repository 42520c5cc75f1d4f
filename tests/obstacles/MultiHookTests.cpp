// MultiHookTests.cpp -- hooking one obstacle drags its same-class neighbours within 2 units.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hook/HookController.h"
#include "obstacles/ObstacleBase.h"
#include "obstacles/ObstacleFixture.h"

namespace {

using Engine::Vector3;
using Game::Obstacles::ObstacleBase;

// Covers the group grab that Hooked starts on an obstacle whose MultipleHook flag is set, and
// which members of the wave it takes or leaves. Obstacles are placed with the fixture's
// AddObstacle, so they sit in the wave's AllObstacles list in creation order, and their flags are
// adjusted before the leader's Hooked is called. Rifleman notes the origin node of each
// ConnectToHook call, which tells a real connection apart from a flag a test set itself. Later
// tests use local classes whose ConnectToHook changes other obstacles or the list itself while the
// grab is in progress.
class Rifleman : public ObstacleBase {
public:
    std::vector<Engine::Node*> Origins;
    void ConnectToHook(Engine::Node* originObject) override {
        Origins.push_back(originObject);
        // The base call must stay, because the tests expect IsConnectedToHook to be true on a
        // grabbed neighbour and this override does not set it.
        ObstacleBase::ConnectToHook(originObject);
    }
};
// Both add nothing to Rifleman, so they differ from it in runtime type alone. A dynamic_cast to
// Rifleman would accept them, while an exact type comparison rejects them.
class Shielded : public Rifleman {};
class Sniper : public Rifleman {};

class MultiHookTest : public Testing::ObstacleFixture {
protected:
    // The leader takes the default position, the origin, so a neighbour's position is also its
    // offset and the length of that vector is its distance.
    Rifleman* Leader() {
        Rifleman* leader = AddObstacle<Rifleman>("Leader");
        leader->MultipleHook = true;
        return leader;
    }
};

TEST_F(MultiHookTest, GrabsOnlyLivingFreeSameClassMustDieNeighboursWithinTwoUnits) {
    enum class Kind { Same, Derived, OtherBranch };
    struct Case {
        const char* Name;
        Kind Type;
        Vector3 Position;
        bool MustDead;
        bool Dead;
        bool Hooked;
        bool Connected;
        bool Grabbed;
    };
    // Each rejected row departs from the accepted "near" row in one field, so a failing name
    // points at one condition. The limit is inclusive: 2.0 is taken and 2.01 is not. The row below
    // the leader shows that height counts towards the distance too.
    const Case cases[] = {
        {"near", Kind::Same, {1, 0, 0}, true, false, false, false, true},
        {"exactly 2.0 away", Kind::Same, {0, 0, 2}, true, false, false, false, true},
        {"2.0 away below", Kind::Same, {0, -2, 0}, true, false, false, false, true},
        {"2.01 away", Kind::Same, {2.01f, 0, 0}, true, false, false, false, false},
        {"a subclass", Kind::Derived, {1, 0, 0}, true, false, false, false, false},
        {"a sibling class", Kind::OtherBranch, {1, 0, 0}, true, false, false, false, false},
        {"without MustDead", Kind::Same, {1, 0, 0}, false, false, false, false, false},
        {"dead", Kind::Same, {1, 0, 0}, true, true, false, false, false},
        {"hooked itself", Kind::Same, {1, 0, 0}, true, false, true, false, false},
        {"already connected", Kind::Same, {1, 0, 0}, true, false, false, true, false},
    };
    // All rows share one wave and are judged by a single Hooked call, so a neighbour that is
    // wrongly skipped or taken shows up beside the others.
    Rifleman* leader = Leader();
    std::vector<Rifleman*> neighbours;
    for (const Case& c : cases) {
        Rifleman* neighbour = nullptr;
        if (c.Type == Kind::Same) neighbour = AddObstacle<Rifleman>(c.Name, c.Position, c.MustDead);
        else if (c.Type == Kind::Derived) neighbour = AddObstacle<Shielded>(c.Name, c.Position, c.MustDead);
        else neighbour = AddObstacle<Sniper>(c.Name, c.Position, c.MustDead);
        // Flags are written after AddObstacle, which has already run Initialize. Setting IsDead
        // directly marks the neighbour dead without reporting a death to the level.
        neighbour->IsDead = c.Dead;
        neighbour->IsHooked = c.Hooked;
        neighbour->IsConnectedToHook = c.Connected;
        neighbours.push_back(neighbour);
    }

    leader->Hooked(nullptr);

    // neighbours was filled in the order of cases, so one index serves both.
    for (size_t i = 0; i < neighbours.size(); ++i) {
        const Case& c = cases[i];
        // Counts calls instead of reading the flag, since the "already connected" row starts with
        // IsConnectedToHook set. Expecting exactly one also catches a neighbour connected twice.
        EXPECT_EQ(neighbours[i]->Origins.size(), c.Grabbed ? 1u : 0u) << c.Name;
        if (c.Grabbed) {
            EXPECT_TRUE(neighbours[i]->IsConnectedToHook) << c.Name;
            EXPECT_EQ(neighbours[i]->Origins[0], &leader->GetNode()) << c.Name;
        }
    }
    // The leader is in the same list, at distance zero and of its own class, so the walk has to
    // leave it out explicitly or through its hooked state.
    EXPECT_TRUE(leader->Origins.empty()) << "the hooked obstacle never connects to itself";
    EXPECT_FALSE(leader->IsConnectedToHook);
}

TEST_F(MultiHookTest, TheMagnetTakesNoNeighbours) {
    struct Case {
        const char* Name;
        // Says whether the controller is bound in the container. The component is created in each
        // row, so the first row shows that one merely present in the scene has no effect.
        bool Controller;
        bool SpecialPull;
        bool Grabbed;
    };
    const Case cases[] = {
        {"no hook controller in the scene", false, false, true},
        {"magnet off", true, false, true},
        {"magnet on", true, true, false},
    };
    float z = 0;
    for (const Case& c : cases) {
        // A fresh container for each row keeps one row's controller binding from reaching the
        // next. The level manager has to be bound again because obstacles look it up through
        // MainContainer.
        Engine::Di::Container scoped;
        scoped.BindInstance<Game::Managers::LevelManager>(levelManager);
        auto* hookController =
            world.ActiveScene().CreateNode(std::string("Hooks ") + c.Name)->AddComponent<Game::Hook::HookController>();
        hookController->SpecialPull = c.SpecialPull;
        if (c.Controller) scoped.BindInstance<Game::Hook::HookController>(hookController);
        // Set before the obstacles are added, as AddObstacle runs Initialize, which may already
        // consult the container.
        Game::Installers::GameInstaller::MainContainer = &scoped;
        Rifleman* leader = AddObstacle<Rifleman>(std::string("Leader ") + c.Name, {0, 0, z});
        leader->MultipleHook = true;
        Rifleman* neighbour = AddObstacle<Rifleman>(std::string("Neighbour ") + c.Name, {1, 0, z});
        // Earlier pairs stay in the wave, so each new pair is moved 10 units on, well outside the
        // 2 unit reach of the others.
        z += 10;
        leader->Hooked(nullptr);
        EXPECT_EQ(neighbour->IsConnectedToHook, c.Grabbed) << c.Name;
        // scoped is destroyed at the end of this iteration, so the global pointer must go back to
        // the fixture's container first.
        Game::Installers::GameInstaller::MainContainer = &container;
    }
}

TEST_F(MultiHookTest, OnlyTheMultipleHookFlagOfTheHookedObstacleCounts) {
    Rifleman* loner = AddObstacle<Rifleman>("Loner");
    Rifleman* neighbour = AddObstacle<Rifleman>("Neighbour", {1, 0, 0});
    // The neighbour would qualify by distance, class and MustDead. Only the missing flag on the
    // hooked obstacle keeps it free.
    neighbour->MultipleHook = true;
    loner->Hooked(nullptr);
    EXPECT_FALSE(neighbour->IsConnectedToHook);
}

TEST_F(MultiHookTest, NeighboursAreChosenBeforeAnyIsConnected) {
    // A neighbour that, once connected, hooks the next one must not change who else is chosen.
    class Chaining : public ObstacleBase {
    public:
        ObstacleBase* Next = nullptr;
        int Connections = 0;
        void ConnectToHook(Engine::Node* originObject) override {
            ++Connections;
            ObstacleBase::ConnectToHook(originObject);
            // Marks the next obstacle as hooked, a state that the first test shows to rule a
            // neighbour out.
            if (Next) Next->IsHooked = true;
        }
    };
    Chaining* leader = AddObstacle<Chaining>("Leader");
    leader->MultipleHook = true;
    Chaining* first = AddObstacle<Chaining>("First", {1, 0, 0});
    Chaining* second = AddObstacle<Chaining>("Second", {-1, 0, 0});
    // first is listed before second, so connecting first sets second's IsHooked before second's
    // turn comes. A walk that tested and connected in one pass would then skip second and leave
    // its count at 0.
    first->Next = second;
    leader->Hooked(nullptr);
    EXPECT_EQ(first->Connections, 1);
    EXPECT_EQ(second->Connections, 1);
}

TEST_F(MultiHookTest, ListGrowingDuringConnectionsIsSafe) {
    // A connected enemy may spawn obstacles into the wave (bullets) while the leader walks its list.
    class Spawner : public ObstacleBase {
    public:
        Game::LevelSystem::LevelWave* Wave = nullptr;
        ObstacleBase* Bullet = nullptr;
        void ConnectToHook(Engine::Node* originObject) override {
            ObstacleBase::ConnectToHook(originObject);
            // Four members add 64 entries each, so 256 land in a list that began with six.
            // Iterators or references into a growing vector would not survive that.
            for (int i = 0; i < 64; ++i) Wave->AllObstacles.emplace_back(Bullet);
        }
    };
    Spawner* leader = AddObstacle<Spawner>("Leader");
    leader->MultipleHook = true;
    std::vector<Spawner*> group;
    for (int i = 0; i < 4; ++i) {
        // Members stand at 0.3, 0.6, 0.9 and 1.2 units, all within reach of the leader.
        group.push_back(AddObstacle<Spawner>("Member" + std::to_string(i), {0.3f * static_cast<float>(i + 1), 0, 0}));
        group.back()->Wave = wave;
        // The anchor stands in for the bullet: it is alive, already initialised and 1000 units
        // away, so the repeated entries cannot join the group.
        group.back()->Bullet = anchor;
    }
    leader->Hooked(nullptr);
    for (Spawner* member : group) EXPECT_TRUE(member->IsConnectedToHook);
}

TEST_F(MultiHookTest, DestroyedNeighboursAreSkipped) {
    Rifleman* leader = Leader();
    // Listed ahead of kept, so a walk in list order meets the destroyed entry first and must carry
    // on past it.
    Rifleman* gone = AddObstacle<Rifleman>("Gone", {1, 0, 0});
    Rifleman* kept = AddObstacle<Rifleman>("Kept", {0, 1, 0});
    // From here on gone must not be dereferenced. The test leaves the wave's list as it is, so
    // skipping the entry is up to the code under test.
    world.Destroy(&gone->GetNode());
    Frames(1);
    leader->Hooked(nullptr);
    EXPECT_TRUE(kept->IsConnectedToHook);
}

}  // namespace
