// BarrelTests.cpp -- the barrel's explosion: when it goes off, what its blast reaches, chains and debris.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "engine/log/Log.h"
#include "engine/physics/Physics.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Layers.h"
#include "obstacles/Barrel.h"
#include "obstacles/ExplosionSweep.h"
#include "obstacles/PropFixture.h"

namespace {

using Engine::Vector3;
using Game::Obstacles::Barrel;
using Game::Obstacles::ExplosionSweep;
using Testing::Victim;

class BarrelTest : public Testing::PropFixture {
protected:
    // Subscribes each new barrel to a counter of its own. The level's ObstacleDeaths is only a
    // total, so it could not show that one barrel died twice while another did not die.
    Barrel* AddBarrel(const std::string& name, const Vector3& position, bool mustDead = false) {
        Barrel* barrel = AddPropOf<Barrel>("Barrel", name, position, mustDead);
        barrel->OnObstacleDead.Subscribe([this, barrel] { ++deaths[barrel]; });
        return barrel;
    }
    // Keyed by barrel; one that never died has no entry and reads as 0 through operator[].
    std::map<const Barrel*, int> deaths;
};

TEST_F(BarrelTest, HookedItExplodesAtOnceHidesAndLeavesItsBlastPlayingInTheLevel) {
    Barrel* barrel = AddBarrel("Barrel", {0, 0, 10});
    EXPECT_TRUE(barrel->AutoPullBack());
    barrel->Hooked(nullptr);

    EXPECT_TRUE(barrel->IsDead);
    EXPECT_FALSE(barrel->GetNode().ActiveSelf());
    EXPECT_EQ(level->ObstacleDeaths, 1);
    // The blast has to sit under the level: the barrel's own node is inactive by now, and anything
    // still below it would be inactive in the hierarchy too.
    Engine::Node* blast = level->GetNode().Find("Explosion");
    ASSERT_NE(blast, nullptr) << "the particles moved under the level";
    EXPECT_TRUE(blast->ActiveInHierarchy());
    EXPECT_TRUE(blast->GetComponent<Engine::ParticleSystem>()->IsPlaying());
    for (const char* part : {"FireBall", "Smoke", "Debris"})
        EXPECT_TRUE(blast->Find(part)->GetComponent<Engine::ParticleSystem>()->IsPlaying()) << part;
    // Two other ways to set the barrel off, both after its death; neither may add to the level's
    // count.
    barrel->Dead();
    barrel->ExplosionDead({1, 0, 0});
    EXPECT_EQ(level->ObstacleDeaths, 1) << "it explodes exactly once";
}

TEST_F(BarrelTest, AChainOfThreeResolvesInTheSameCallEachDyingOnce) {
    // Each barrel is in range (4) only of its neighbours; the enemies stand by the last one.
    Barrel* first = AddBarrel("First", {0, 0, 10});
    Barrel* second = AddBarrel("Second", {3.5f, 0, 10});
    Barrel* third = AddBarrel("Third", {7, 0, 10});
    // 2 from the third barrel but 5.5 from the second, so exactly one blast reaches it.
    Victim* nearThird = AddVictim("NearThird", {9, 0, 10});
    Victim* atThird = AddVictim("AtThird", {7, 0, 10});  // the third's exact centre, in the second's range
    // 4.2 from the third barrel, just outside the range of 4.
    Victim* beyond = AddVictim("Beyond", {11.2f, 0, 10});

    first->Hooked(nullptr);  // no frame passes: the whole chain is this call

    EXPECT_TRUE(second->IsDead && third->IsDead);
    EXPECT_EQ(deaths[first], 1);
    EXPECT_EQ(deaths[second], 1);
    EXPECT_EQ(deaths[third], 1);
    ASSERT_EQ(nearThird->Blasts.size(), 1u);
    EXPECT_NEAR(nearThird->Blasts[0].x, 2.0f, 1e-4f) << "R / d = 4 / 2 along +x";
    ASSERT_EQ(atThird->Blasts.size(), 2u) << "the second's blast, then the third's";
    // The second barrel stands 3.5 away, so its push is 4 / 3.5, about 1.14 along x.
    EXPECT_NEAR(atThird->Blasts[0].x, 4 / 3.5f, 1e-4f);
    const Vector3 centred = atThird->Blasts[1];
    EXPECT_TRUE(std::isfinite(centred.y) && centred.x == 0 && centred.z == 0);
    // At distance 0 the division R / d has no result and there is no direction. The distance is
    // taken as MinDistance instead, and the push points straight up.
    EXPECT_FLOAT_EQ(centred.y, 4 / ExplosionSweep::MinDistance) << "the one rule for a body at the centre";
    EXPECT_TRUE(beyond->Blasts.empty());
    EXPECT_EQ(level->ObstacleDeaths, 3) << "three barrels; the plain victims are only pushed";
    EXPECT_TRUE(wave->HasActiveObstacles()) << "the wave still waits for its must-die obstacles";
    EXPECT_FALSE(ExplosionSweep::IsDraining());
}

// The push is range over distance, so at the very edge it is 4 / 4 = 1. The edge itself still
// counts as reached, while 4.01 does not.
TEST_F(BarrelTest, TheBlastReachesExactlyItsRangeWithAPushOfOne) {
    struct Case {
        const char* Name;
        Vector3 Offset;
        bool Reached;
    };
    const Case cases[] = {
        {"at the range, sideways", {4, 0, 0}, true},
        {"at the range, above", {0, 4, 0}, true},
        {"just beyond", {0, 0, 4.01f}, false},
    };
    const Vector3 centre{0, 0, 10};
    std::vector<Victim*> victims;
    for (const Case& c : cases) victims.push_back(AddVictim(c.Name, centre + c.Offset));
    AddBarrel("Barrel", centre)->ExplosionDead({});
    for (size_t i = 0; i < victims.size(); ++i) {
        SCOPED_TRACE(cases[i].Name);
        ASSERT_EQ(victims[i]->Blasts.size(), cases[i].Reached ? 1u : 0u);
        if (cases[i].Reached) {
            EXPECT_NEAR(victims[i]->Blasts[0].Magnitude(), 1.0f, 1e-5f);
        }
    }
}

TEST_F(BarrelTest, ItExplodesOnAnImpactAboveOneHundredFiftyOnly) {
    struct Case {
        float Force;
        bool Explodes;
    };
    // The limit is strict: exactly 150 leaves the barrel standing.
    const Case cases[] = {{149.5f, false}, {150, false}, {150.5f, true}};
    float x = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Force);
        // Each case moves 20 further along x, well beyond a blast range of 4, so the one barrel
        // that explodes cannot disturb the other pairs.
        Barrel* barrel = AddBarrel("Barrel_" + std::to_string(c.Force), {x += 20, 0, 10});
        // Standing 1 away, the striker is itself within range, so its blast count shows whether
        // the barrel went off.
        Victim* striker = AddVictim("Striker_" + std::to_string(c.Force), {x + 1, 0, 10});
        Testing::Touch(*barrel, Testing::Struck(SolidOf(*striker), ImpulseFor(c.Force)));
        EXPECT_EQ(barrel->IsDead, c.Explodes);
        EXPECT_EQ(striker->Blasts.size(), c.Explodes ? 1u : 0u);
    }
}

TEST_F(BarrelTest, AChainStopsAtItsBoundAndTheRestStandsAlive) {
    // A line longer than any chain may be: every blast sets off the next barrel.
    const int count = ExplosionSweep::MaxChainedBlasts + 4;
    std::vector<Barrel*> barrels;
    // At a spacing of 3 with a range of 4, a blast reaches the next barrel but not the one after
    // it at 6, so the line can only go off one by one.
    for (int i = 0; i < count; ++i) barrels.push_back(AddBarrel("B" + std::to_string(i), {i * 3.0f, 0, 50}));
    Engine::Log::Clear();
    barrels[0]->Dead();
    int dead = 0;
    for (Barrel* barrel : barrels) dead += barrel->IsDead;
    // The first barrel and one more for each of the MaxChainedBlasts blasts die. With
    // MaxChainedBlasts + 4 in the line, the last three are left standing.
    EXPECT_EQ(dead, ExplosionSweep::MaxChainedBlasts + 1) << "the last blast's victim dies, its blast is dropped";
    EXPECT_FALSE(barrels.back()->IsDead);
    EXPECT_FALSE(ExplosionSweep::IsDraining()) << "the next blast starts a fresh chain";
    // Sets off a new chain from the far end. Its neighbour, 3 away, survived the first chain and
    // dies now, which shows that the bound is not carried over.
    barrels.back()->Dead();
    EXPECT_TRUE(barrels[count - 2]->IsDead);
}

TEST_F(BarrelTest, DebrisOnTheExplosionLayerIsThrownAndOtherBodiesAreLeftAlone) {
    // The bodies start kinematic, so they neither fall nor drift, and a body that has lost that
    // flag was released by the blast.
    auto makeBody = [this](const std::string& name, const Vector3& position, const char* layer) {
        Engine::Node* node = world.ActiveScene().CreateNode(name);
        node->SetPosition(position);
        node->SetLayer(Engine::Layers::NameToLayer(layer));
        auto* body = node->AddComponent<Engine::Rigidbody>();
        body->SetIsKinematic(true);
        node->AddComponent<Engine::BoxCollider>();
        return node;
    };
    Engine::Node* debris = makeBody("Debris", {1.5f, 0.5f, 10}, "Explosion");
    // Mirrors the debris at the same distance from the barrel, so only the layer can explain a
    // different result. The far debris has the right layer but lies 20 away.
    Engine::Node* scenery = makeBody("Scenery", {-1.5f, 0.5f, 10}, "Default");
    Engine::Node* farDebris = makeBody("FarDebris", {0, 0.5f, 30}, "Explosion");
    // Gives the new bodies a frame in the world before the blast looks for them.
    Frames(1);
    AddBarrel("Barrel", {0, 0, 10})->Dead();
    Frames(10);
    EXPECT_FALSE(debris->GetComponent<Engine::Rigidbody>()->IsKinematic());
    // It started at a height of 0.5, so being above 1 after ten frames means it was thrown
    // upwards.
    EXPECT_GT(debris->Position().y, 1.0f) << "thrown up and out";
    EXPECT_TRUE(scenery->GetComponent<Engine::Rigidbody>()->IsKinematic());
    EXPECT_EQ(scenery->Position(), (Vector3{-1.5f, 0.5f, 10}));
    EXPECT_TRUE(farDebris->GetComponent<Engine::Rigidbody>()->IsKinematic());
}

TEST_F(BarrelTest, ARangeThatIsNotPositiveIsNamedAndReplaced) {
    // Drops earlier lines, so that what is found below was logged while this barrel was being set
    // up.
    Engine::Log::Clear();
    Engine::Node* node = AddProp("Barrel", "Bad", {0, 0, 10}, false, {{"components", {{"Barrel", {{"_range", -2}}}}}});
    Frames(1);
    EXPECT_GT(node->GetComponent<Barrel>()->Range(), 0);
    bool named = false;
    // Both words must stand in the same line; a node named in one message and a field in another
    // would not count.
    for (const std::string& line : Engine::Log::RecentDiagnostics(20))
        named |= line.find("Bad") != std::string::npos && line.find("_range") != std::string::npos;
    EXPECT_TRUE(named) << "the log names the node and the field";
}

}  // namespace
