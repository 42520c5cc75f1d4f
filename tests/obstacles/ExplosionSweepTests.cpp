// ExplosionSweepTests.cpp -- which obstacles a blast reaches, with what force, and chained blasts.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "obstacles/ExplosionSweep.h"
#include "obstacles/ObstacleBase.h"
#include "obstacles/ObstacleFixture.h"

namespace {

using Engine::Vector3;
using Game::Obstacles::Blast;
using Game::Obstacles::BlastFalloff;
using Game::Obstacles::ExplosionSweep;
using Game::Obstacles::ObstacleBase;

/// Records the blasts that reach it and, like the plain base, survives them.
class Target : public ObstacleBase {
public:
    // One entry per blast, in order of arrival, so the size tells how often this obstacle was hit.
    std::vector<Vector3> Forces;
    void ExplosionDead(Vector3 explosionForce) override {
        Forces.push_back(explosionForce);
        ObstacleBase::ExplosionDead(explosionForce);
    }
};

/// Dies when a blast reaches it and then blasts its own radius, as a barrel does.
class Barrel : public Target {
public:
    static constexpr float Radius = 4;
    void ExplosionDead(Vector3 explosionForce) override {
        // The force is recorded before Dead, because Dead sets off further blasts before it
        // returns.
        Target::ExplosionDead(explosionForce);
        Dead();
    }
    void Dead() override {
        // Ends the chain: a barrel that has already gone off does not go off again, however many
        // blasts lead back to it.
        if (IsDead) return;
        // Must come before the sweep. It marks this barrel dead, and a sweep passes over the dead;
        // otherwise two barrels within each other's radius would keep setting each other off
        // without end.
        ObstacleBase::Dead();
        Blast blast;
        blast.Centre = GetNode().Position();
        blast.Radius = Radius;
        blast.Source = this;
        ExplosionSweep::Sweep(_levelManager.Get(), blast);
    }
};

class ExplosionSweepTest : public Testing::ObstacleFixture {};

TEST_F(ExplosionSweepTest, ReachesEverythingLivingUpToTheRadiusInclusive) {
    struct Case {
        const char* Name;
        Vector3 Position;
        bool MustDead;
        bool Dead;
        bool Reached;
    };
    const Case cases[] = {
        {"inside", {3, 0, 0}, true, false, true},
        {"exactly at the radius", {0, 0, -4}, true, false, true},
        {"exactly at the radius, above", {0, 4, 0}, true, false, true},
        {"just outside", {4.001f, 0, 0}, true, false, false},
        {"a prop without MustDead", {0, 2, 0}, false, false, true},
        {"already dead", {1, 0, 0}, true, true, false},
    };
    std::vector<Target*> targets;
    for (const Case& c : cases) {
        targets.push_back(AddObstacle<Target>(c.Name, c.Position, c.MustDead));
        // The flag is set directly instead of calling Dead, so the obstacle is dead for the sweep
        // without a death being reported to the level.
        targets.back()->IsDead = c.Dead;
    }
    auto* source = AddObstacle<Target>("Source", {0, 0, 0});

    Blast blast;
    blast.Radius = 4;
    blast.Source = source;
    int expected = 0;
    // Each true counts as 1, which makes 4 here: the one inside, the two exactly at the radius and
    // the prop. MustDead plays no part in who is reached.
    for (const Case& c : cases) expected += c.Reached;
    EXPECT_EQ(ExplosionSweep::Sweep(levelManager, blast), expected);
    for (size_t i = 0; i < targets.size(); ++i)
        EXPECT_EQ(targets[i]->Forces.size(), cases[i].Reached ? 1u : 0u) << cases[i].Name;
    EXPECT_TRUE(source->Forces.empty()) << "the source is never hit by its own blast";
    // Without a level manager there is nothing to sweep, and the result is 0 instead of a crash.
    EXPECT_EQ(ExplosionSweep::Sweep(nullptr, blast), 0);
}

TEST_F(ExplosionSweepTest, ForceFollowsTheSourcesFalloff) {
    struct Case {
        const char* Name;
        BlastFalloff Falloff;
        Vector3 Position;
        Vector3 Expected;
    };
    const Vector3 centre{1, 0, 1};
    // With the centre at {1, 0, 1}, the first case is offset by {2, 0, 0}: 6 / 2 = 3 along x. At
    // the edge 6 / 6 leaves 1. Constant turns the offset {0, 0, -3} into a unit direction times
    // 10, and the raw offset {3, 4, 0} is passed on as it is.
    const Case cases[] = {
        {"R / d, near", BlastFalloff::InverseDistance, {3, 0, 1}, {3, 0, 0}},    // d 2, R 6
        {"R / d, at the edge", BlastFalloff::InverseDistance, {1, 6, 1}, {0, 1, 0}},
        {"constant", BlastFalloff::Constant, {1, 0, -2}, {0, 0, -10}},
        {"raw offset", BlastFalloff::RawOffset, {4, 4, 1}, {3, 4, 0}},
    };
    for (const Case& c : cases) {
        Blast blast;
        blast.Centre = centre;
        blast.Radius = 6;
        blast.Falloff = c.Falloff;
        // Set for all cases, though only the constant falloff uses it. The other expected forces
        // therefore also show that strength does not leak into them.
        blast.Strength = 10;
        const Vector3 force = ExplosionSweep::ForceAt(blast, c.Position);
        EXPECT_NEAR(force.x, c.Expected.x, 1e-5f) << c.Name;
        EXPECT_NEAR(force.y, c.Expected.y, 1e-5f) << c.Name;
        EXPECT_NEAR(force.z, c.Expected.z, 1e-5f) << c.Name;
    }
}

TEST_F(ExplosionSweepTest, AnObstacleAtTheVeryCentreGetsAFiniteUpwardPush) {
    Blast blast;
    blast.Centre = {2, 1, 2};
    blast.Radius = 5;
    // The raw offset is left out, since at the centre it is simply zero. These two need a
    // direction and would divide by a distance of 0, so they fall back to straight up.
    for (BlastFalloff falloff : {BlastFalloff::InverseDistance, BlastFalloff::Constant}) {
        blast.Falloff = falloff;
        blast.Strength = 3;
        const Vector3 force = ExplosionSweep::ForceAt(blast, blast.Centre);
        EXPECT_TRUE(std::isfinite(force.x) && std::isfinite(force.y) && std::isfinite(force.z));
        EXPECT_EQ(force.x, 0);
        EXPECT_GT(force.y, 0);
    }
    blast.Falloff = BlastFalloff::InverseDistance;
    // The distance is held at MinDistance or more, so the force at the centre is capped at radius
    // / MinDistance instead of growing without limit.
    EXPECT_FLOAT_EQ(ExplosionSweep::ForceAt(blast, blast.Centre).y, 5 / ExplosionSweep::MinDistance);
}

TEST_F(ExplosionSweepTest, ChainsReachFurtherAndNeverHitTheirSources) {
    auto* first = AddObstacle<Barrel>("First", {0, 0, 0});
    auto* second = AddObstacle<Barrel>("Second", {3, 0, 0});   // in the first's radius
    auto* third = AddObstacle<Barrel>("Third", {6, 0, 0});     // only in the second's
    auto* nearFirst = AddObstacle<Target>("NearFirst", {-2, 0, 0});
    auto* farEnd = AddObstacle<Target>("FarEnd", {9.5f, 0, 0});  // only in the third's
    auto* outOfReach = AddObstacle<Target>("OutOfReach", {20, 0, 0});

    // The blasts nest: the sweep of the first kills the second, whose own sweep kills the third,
    // all before this call returns. Neighbouring barrels are 3 apart with a radius of 4, while the
    // first and third are 6 apart.
    first->Dead();

    EXPECT_TRUE(first->Forces.empty()) << "the second and third blasts find the first already dead";
    EXPECT_EQ(second->Forces.size(), 1u);
    EXPECT_EQ(third->Forces.size(), 1u) << "the third is reached only by the second's blast, once";
    EXPECT_EQ(nearFirst->Forces.size(), 1u);
    EXPECT_EQ(farEnd->Forces.size(), 1u);
    EXPECT_TRUE(outOfReach->Forces.empty());
    EXPECT_TRUE(second->IsDead && third->IsDead);
    EXPECT_FALSE(nearFirst->IsDead) << "a plain obstacle only gets pushed";
    // The three barrels, each reported once. The two plain targets that were hit are pushed but do
    // not die.
    EXPECT_EQ(level->ObstacleDeaths, 3);
}

TEST_F(ExplosionSweepTest, ObstaclesAppendedOrDestroyedDuringTheSweepAreSafe) {
    // A blast that spawns debris into the wave, and a listed obstacle destroyed before the blast.
    class Spawner : public Target {
    public:
        Game::LevelSystem::LevelWave* Wave = nullptr;
        ObstacleBase* Debris = nullptr;
        void ExplosionDead(Vector3 explosionForce) override {
            Target::ExplosionDead(explosionForce);
            // 64 additions make the list's storage move while the sweep is still going through it.
            // A sweep that held iterators or references into the list would then read freed
            // memory.
            for (int i = 0; i < 64; ++i) Wave->AllObstacles.emplace_back(Debris);
        }
    };
    auto* gone = AddObstacle<Target>("Gone", {1, 0, 0});
    // The node is destroyed but its entry stays in the wave's list, so the sweep meets a reference
    // whose obstacle no longer exists and has to pass over it.
    world.Destroy(&gone->GetNode());
    Frames(1);
    std::vector<Spawner*> spawners;
    for (int i = 0; i < 3; ++i) {
        spawners.push_back(AddObstacle<Spawner>("Spawner" + std::to_string(i), {0, 0, static_cast<float>(i)}));
        spawners.back()->Wave = wave;
        // The debris sits 30 units up, outside the radius of 5. The entries added during the sweep
        // therefore cannot change the count, which stays at the three spawners at z = 0, 1 and 2.
        spawners.back()->Debris = AddObstacle<Target>("Debris" + std::to_string(i), {0, 30, 0});
    }
    Blast blast;
    blast.Radius = 5;
    EXPECT_EQ(ExplosionSweep::Sweep(levelManager, blast), 3);
    for (Spawner* spawner : spawners) EXPECT_EQ(spawner->Forces.size(), 1u);
}

}  // namespace
