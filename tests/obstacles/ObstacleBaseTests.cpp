// ObstacleBaseTests.cpp -- the base operations: hooking, throwing, dying, highlight, disable, blasts.
#include <gtest/gtest.h>

#include <string>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/JsonFieldWriter.h"
#include "obstacles/ObstacleBase.h"
#include "obstacles/ObstacleFixture.h"

namespace {

using Engine::Material;
using Engine::MeshRenderer;
using Engine::Rigidbody;
using Engine::Vector3;
using Game::Obstacles::ObstacleBase;

// Exercises the plain base class through its public calls and watches the results on the node, its
// body, its material and the level. Deaths can be seen in two places: subscribers of
// OnObstacleDead, and the recording level's counter, which is reached through the level manager
// found in MainContainer. Some tests therefore remove the container or the manager to see what a
// death does without them. Time advances only when a test calls Seconds or Frames, so a throw's
// delayed kill lands on a predictable frame.
class ObstacleBaseTest : public Testing::ObstacleFixture {
protected:
    /// An obstacle with a kinematic, fully constrained body, as the rifleman hangs on a rope.
    ObstacleBase* AddHeldBody(const std::string& name, const Vector3& position) {
        // Initialize has already run when the body is added below, so Throw must find the
        // Rigidbody later than that.
        ObstacleBase* obstacle = AddObstacle(name, position);
        obstacle->GetNode().AddComponent<Engine::BoxCollider>();
        Rigidbody* body = obstacle->GetNode().AddComponent<Rigidbody>();
        // Without gravity, a speed seen after a throw comes from the throw alone.
        body->SetUseGravity(false);
        body->SetIsKinematic(true);
        body->SetConstraints(Engine::RigidbodyConstraints::FreezeAll);
        return obstacle;
    }
};

TEST_F(ObstacleBaseTest, InitializeLooksAtItselfAndWaveStartWakesIt) {
    ObstacleBase* obstacle = AddObstacle("Crate");
    EXPECT_EQ(obstacle->LookAtObject, &obstacle->GetNode());
    EXPECT_FALSE(obstacle->AutoPullBack());
    EXPECT_FLOAT_EQ(obstacle->HookZ, -1);

    // WaveStart is called on a switched-off node here, so it must not depend on the node being
    // active.
    obstacle->GetNode().SetActive(false);
    obstacle->WaveStart();
    EXPECT_TRUE(obstacle->GetNode().ActiveSelf());
}

TEST_F(ObstacleBaseTest, HookedKeepsTheHookAndHighlights) {
    ObstacleBase* obstacle = AddObstacle("Crate");
    auto* renderer = obstacle->GetNode().AddComponent<MeshRenderer>();
    auto* hook = reinterpret_cast<Game::Hook::Hook*>(0x10);  // only stored, never touched

    obstacle->Hooked(hook);
    EXPECT_EQ(obstacle->Hook, hook);
    EXPECT_TRUE(obstacle->IsHooked);
    EXPECT_FLOAT_EQ(renderer->GetMaterial().GetFloat(Material::Highlight), 1);

    // A zero velocity makes this a plain release. The obstacle has no Rigidbody either, and
    // IsHooked must still be cleared.
    obstacle->Throw({});
    EXPECT_FALSE(obstacle->IsHooked);
    EXPECT_EQ(obstacle->Hook, hook) << "the hook stays set after the rope lets go";
}

TEST_F(ObstacleBaseTest, HighlightIsPerInstanceAndOffWhenDead) {
    ObstacleBase* a = AddObstacle("A");
    ObstacleBase* b = AddObstacle("B", {5, 0, 0});
    Material& materialA = a->GetNode().AddComponent<MeshRenderer>()->GetMaterial();
    Material& materialB = b->GetNode().AddComponent<MeshRenderer>()->GetMaterial();

    a->HighlightObject();
    EXPECT_FLOAT_EQ(materialA.GetFloat(Material::Highlight), 1);
    EXPECT_FLOAT_EQ(materialB.GetFloat(Material::Highlight), 0) << "lighting one obstacle lights no other";

    a->Dead();
    EXPECT_FLOAT_EQ(materialA.GetFloat(Material::Highlight), 0);
    // Asks for the light again after death, which shows that HighlightObject itself checks for it
    // and that Dead does more than switch the light off once.
    a->HighlightObject();
    EXPECT_FLOAT_EQ(materialA.GetFloat(Material::Highlight), 0) << "a dead obstacle is never lit";

    // Without a MeshRenderer both calls must return quietly. There is nothing to assert beyond
    // getting past them.
    ObstacleBase* bare = AddObstacle("NoRenderer", {9, 0, 0});
    bare->HighlightObject();
    bare->DisableHighlightObject();
}

TEST_F(ObstacleBaseTest, ThrowFreesTheBodyAndKillsItAfterSevenTenths) {
    ObstacleBase* obstacle = AddHeldBody("Thrown", {0, 5, 0});
    Rigidbody* body = obstacle->GetNode().GetComponent<Rigidbody>();
    // Sets the hooked state directly, leaving out the highlight and the stored hook that Hooked
    // brings.
    obstacle->IsHooked = true;

    obstacle->Throw({0, 0, 12});
    // Both holds have to go: a kinematic body ignores velocity, and frozen axes would cancel the
    // movement.
    EXPECT_FALSE(body->IsKinematic());
    EXPECT_EQ(body->Constraints(), Engine::RigidbodyConstraints::None);
    EXPECT_FLOAT_EQ(body->Velocity().z, 12) << "added as a velocity change, mass ignored";

    // The kill is due at 0.7 s, which is 42 frames. This runs 39 frames, and the 6 after it make
    // 45, so the two checks lie on either side of the deadline.
    Seconds(0.65f);
    EXPECT_FALSE(obstacle->IsDead);
    Seconds(0.1f);
    EXPECT_TRUE(obstacle->IsDead);
    EXPECT_EQ(level->ObstacleDeaths, 1);
}

TEST_F(ObstacleBaseTest, ThrowTimerDoesNotKillWhatAnImpactKilledFirst) {
    ObstacleBase* obstacle = AddObstacle("Thrown");
    int deaths = 0;
    obstacle->OnObstacleDead.Subscribe([&deaths] { ++deaths; });

    obstacle->Throw({});
    Seconds(0.3f);
    obstacle->Dead();
    // Carries the clock to 1.3 s after the throw, well past the 0.7 s timer, so a second death
    // would have been counted by now.
    Seconds(1.0f);
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(level->ObstacleDeaths, 1);
}

TEST_F(ObstacleBaseTest, ThrowTimerOutlivingItsObstacleDoesNothing) {
    ObstacleBase* obstacle = AddObstacle("Thrown");
    obstacle->Throw({});
    // Destroyed with the whole 0.7 s still to run, so the timer comes due for an obstacle that is
    // gone and must notice this without touching it.
    world.Destroy(&obstacle->GetNode());
    Seconds(1.0f);
    EXPECT_EQ(level->ObstacleDeaths, 0);
}

TEST_F(ObstacleBaseTest, DeadReportsEveryCallAsDocumented) {
    ObstacleBase* obstacle = AddObstacle("Crate");
    int deaths = 0;
    obstacle->OnObstacleDead.Subscribe([&deaths] { ++deaths; });
    obstacle->Dead();
    obstacle->Dead();
    EXPECT_TRUE(obstacle->IsDead);
    EXPECT_EQ(deaths, 2) << "the base does not test IsDead; overrides do";
    // The level's counter rises on the second call as well, so an override that should report once
    // must test IsDead before it calls the base.
    EXPECT_EQ(level->ObstacleDeaths, 2);
}

TEST_F(ObstacleBaseTest, DeadResolvesTheLevelManagerWhenInitializeMissedIt) {
    Game::Installers::GameInstaller::MainContainer = nullptr;
    ObstacleBase* early = AddObstacle("InitialisedWithoutContainer");
    // Built without AddObstacle, so Initialize never runs and the wave's list does not contain it.
    // It stands for an obstacle spawned during play.
    Engine::Node* spawnedNode = world.ActiveScene().CreateNode("NeverInitialised", &wave->GetNode());
    auto* spawned = spawnedNode->AddComponent<ObstacleBase>();

    // Both die once without a container and once with it. Four calls leave a count of 2, so the
    // failed lookup is tried again at the next death and the lost ones are not made up.
    early->Dead();
    spawned->Dead();
    EXPECT_EQ(level->ObstacleDeaths, 0) << "no container, no level manager: the death is dropped silently";

    Game::Installers::GameInstaller::MainContainer = &container;
    early->Dead();
    spawned->Dead();
    EXPECT_EQ(level->ObstacleDeaths, 2);
}

TEST_F(ObstacleBaseTest, DeathAfterTheLevelManagerWasDestroyedTouchesNothing) {
    // A spawned obstacle outside the level keeps the manager it resolved; the manager's scene part dies.
    auto* survivor = world.ActiveScene().CreateNode("Survivor")->AddComponent<ObstacleBase>();
    // Runs while the container is still set, so the manager is resolved here and kept.
    survivor->Initialize();
    // Clearing the container rules out a new lookup, which leaves the kept manager as the only one
    // Dead could reach.
    Game::Installers::GameInstaller::MainContainer = nullptr;
    // Level and wave hang below the manager's node and go with it, while the survivor was created
    // at the scene root. After this the fixture's level, wave and anchor pointers must not be
    // used.
    world.Destroy(&levelManager->GetNode());
    Frames(1);
    survivor->Dead();
    EXPECT_TRUE(survivor->IsDead);
}

TEST_F(ObstacleBaseTest, DisableHidesOnlyWhatMustDie) {
    struct Case {
        const char* Name;
        bool MustDead;
        bool Dead;
        bool ActiveAfter;
    };
    // Alive and dead rows come in pairs with the same result, so MustDead alone decides whether
    // the node is hidden.
    const Case cases[] = {
        {"EnemyAlive", true, false, false},
        {"EnemyDead", true, true, false},
        {"PropAlive", false, false, true},
        {"PropDead", false, true, true},
    };
    for (const Case& c : cases) {
        ObstacleBase* obstacle = AddObstacle(c.Name, {}, c.MustDead);
        if (c.Dead) obstacle->IsDead = true;
        obstacle->Disable();
        EXPECT_EQ(obstacle->GetNode().ActiveSelf(), c.ActiveAfter) << c.Name;
    }
}

TEST_F(ObstacleBaseTest, ExplosionDeadOnThePlainBaseOnlyPushes) {
    ObstacleBase* obstacle = AddObstacle("Crate", {0, 3, 0});
    obstacle->GetNode().AddComponent<Engine::BoxCollider>();
    Rigidbody* body = obstacle->GetNode().AddComponent<Rigidbody>();
    // With a mass of 10 an impulse of 4 would give a speed of 0.4. The expected 4 shows that the
    // push is a velocity change.
    body->SetMass(10);

    obstacle->ExplosionDead({4, 0, 0});
    EXPECT_FLOAT_EQ(body->Velocity().x, 4);
    EXPECT_FALSE(obstacle->IsDead);
    EXPECT_EQ(level->ObstacleDeaths, 0);
    EXPECT_EQ(wave->GetActiveObstacles().size(), 2u) << "it still counts for its wave (beside the anchor)";

    ObstacleBase* bodiless = AddObstacle("Bodiless", {9, 0, 0});
    bodiless->ExplosionDead({4, 0, 0});
    bodiless->Throw({4, 0, 0});
    // Read before any frame runs, so the timer started by Throw has not come due. The check covers
    // the immediate effect of both calls on an obstacle without a body.
    EXPECT_FALSE(bodiless->IsDead);
}

TEST_F(ObstacleBaseTest, AuthoredFieldsUseTheirDataNames) {
    ObstacleBase* obstacle = AddObstacle("Crate");
    obstacle->MultipleHook = true;
    // Differs from the initial -1, so finding it in the output proves that the current value was
    // written.
    obstacle->HookZ = -5;
    nlohmann::json object;
    Engine::JsonFieldWriter writer(object);
    obstacle->VisitFields(writer);
    // dump() without an indent puts no space after the colon, which the search strings rely on.
    // They are matched as substrings, so a number written as -5.0 is found too.
    const std::string json = object.dump();
    for (const char* name : {"\"ForceToHook\"", "\"MustDead\":true", "\"MultipleHook\":true", "\"HookZ\":-5"})
        EXPECT_NE(json.find(name), std::string::npos) << name << " in " << json;
}

}  // namespace
