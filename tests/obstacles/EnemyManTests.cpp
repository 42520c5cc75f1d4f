// EnemyManTests.cpp -- the rifleman: damage by level, entry walk, hook and multi-hook throw, its deaths,
// the impact rule on both of its bodies, and the authored prefab.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "audio/AudioType.h"
#include "engine/animation/ActiveRagdoll.h"
#include "engine/animation/Animator.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Layers.h"
#include "hook/CollisionHelper.h"
#include "hook/EnemyWarningController.h"
#include "hook/SimplePath.h"
#include "engine/render/Camera.h"
#include "obstacles/RiflemanFixture.h"
#include "support/AllocationCounter.h"
#include "startup/BNUtils.h"

namespace {

using Engine::Vector3;
using Game::Enemy::EnemyMan;

// Gives the tests typed access to the rifleman's parts. He has two bodies that can take impacts:
// the capsule and rigidbody looked up with an empty path, which are on his root node, and the
// ragdoll under "Model" with its pelvis bone.
class EnemyManTest : public Testing::RiflemanFixture {
protected:
    Engine::Animator* AnimatorOf(EnemyMan* enemy) { return Part<Engine::Animator>(enemy, "Model"); }
    Engine::ActiveRagdoll* RagdollOf(EnemyMan* enemy) { return Part<Engine::ActiveRagdoll>(enemy, "Model"); }
    Engine::CapsuleCollider* CapsuleOf(EnemyMan* enemy) { return Part<Engine::CapsuleCollider>(enemy, ""); }
    Engine::Rigidbody* BodyOf(EnemyMan* enemy) { return Part<Engine::Rigidbody>(enemy, ""); }
    static int Layer(const char* name) { return Engine::Layers::NameToLayer(name); }

    /// A SimplePath under the wave through `points`.
    Game::Models::SimplePath* Path(const std::vector<Vector3>& points) {
        // The path hangs under the wave, not under the rifleman, so its points stay put while he
        // walks along them.
        Engine::Node* node = world.ActiveScene().CreateNode("StartPath", &wave->GetNode());
        for (size_t i = 0; i < points.size(); ++i)
            world.ActiveScene().CreateNode("P" + std::to_string(i), node)->SetPosition(points[i]);
        // The component goes on after the point nodes exist, so whatever it reads from its
        // children is already there, in walking order.
        return node->AddComponent<Game::Models::SimplePath>();
    }

    /// The shipped rifleman prefab standing at `at` in the wave, initialised and started; null, failing
    /// the test, when it does not load.
    Engine::Node* StartedShippedRifleman(const Vector3& at) {
        std::string error;
        std::unique_ptr<Engine::Node> built = loader.InstantiatePrefab("enemies/EnemyMan", error);
        EXPECT_TRUE(built) << error;
        // A gtest ASSERT returns void and cannot be used in a function that returns a pointer. The
        // load is therefore checked with EXPECT plus this early return, and callers must assert
        // the result before using it.
        if (!built) return nullptr;
        // AddChild takes over ownership of the built tree. From here on the raw pointer is just a
        // view, valid as long as the node stays in the wave.
        Engine::Node* root = wave->GetNode().AddChild(std::move(built));
        root->SetPosition(at);
        auto* enemy = root->GetComponent<EnemyMan>();
        wave->AllObstacles.emplace_back(enemy);
        // Initialize comes before WaveStart: the first sets him up against his rig, the second
        // wakes him and his fire warning.
        enemy->Initialize();
        enemy->WaveStart();
        return root;
    }
};

TEST_F(EnemyManTest, DamageGrowsFivePercentPerLevelOnce) {
    struct Case {
        int StoredLevelId;  // 0: nothing stored
        float Expected;
    };
    // The rule is 20 * 1.05^(id - 1): id 2 gives 21 and id 11 gives about 32.58. Id 1 and no
    // stored id both leave the authored 20.
    const Case cases[] = {
        {0, 20.0f},
        {1, 20.0f},
        {2, 21.0f},
        {11, 20.0f * std::pow(1.05f, 10.0f)},  // about 1.63 times
    };
    for (const Case& c : cases) {
        // A stored id stays in place for the following rounds of the loop, so the case with
        // nothing stored has to come first. Moved further down, it would silently test the id of
        // the case before it.
        if (c.StoredLevelId > 0) Helpers::BNUtils::SetLevelId(c.StoredLevelId);
        EnemyMan* enemy = AddRifleman("Rifleman" + std::to_string(c.StoredLevelId));
        EXPECT_NEAR(enemy->Damage, c.Expected, 1e-3f) << "level id " << c.StoredLevelId;
        // AddRifleman has already initialised him, as the scaled damage above shows. Were the
        // growth applied again, level 2 would go from 21 to 22.05.
        enemy->Initialize();
        EXPECT_NEAR(enemy->Damage, c.Expected, 1e-3f) << "a second Initialize must not compound, level " << c.StoredLevelId;
    }
}

TEST_F(EnemyManTest, InitializeAimsTheCameraAtTheBodyAndCollectsTheSkins) {
    EnemyMan* enemy = AddRifleman("Rifleman");
    EXPECT_EQ(enemy->LookAtObject, enemy->GetNode().Find("Model"));
    // The fixture's small rig has one skin, so one mesh is the complete set. The shipped prefab
    // has its own rig, and its test just asks for more than zero.
    EXPECT_EQ(enemy->Blink().Meshes().Count(), 1u);
}

TEST_F(EnemyManTest, WithoutStartPathItStandsAndNeverWalks) {
    EnemyMan* enemy = AddRifleman("Rifleman", {2, 0, 10});
    enemy->WaveStart();
    EXPECT_FALSE(enemy->StartPathAnimation().IsActive());
    // 300 frames are 5 s at 60 frames a second, well past the 3.5 s at which an entry walk would
    // be over. Checking on each frame also catches a walk flag that flickers on briefly.
    for (int frame = 0; frame < 300; ++frame) {
        Frames(1);
        ASSERT_FALSE(AnimatorOf(enemy)->GetBool(EnemyMan::MovementBool)) << "frame " << frame;
    }
    EXPECT_EQ(enemy->GetNode().Position(), (Vector3{2, 0, 10}));
}

TEST_F(EnemyManTest, EntryWalkRunsLinearlyFromHalfASecondToThreeAndAHalf) {
    EnemyMan* enemy = AddRifleman("Rifleman", {0, 0, 10});
    // 12 units: 6 towards the player, then 6 to the side.
    enemy->StartPath = Path({{0, 0, 10}, {0, 0, 4}, {6, 0, 4}});
    enemy->WaveStart();

    // -1 means not seen yet. The second counter is set only after walking was seen, so the wait
    // before the first step is not mistaken for the end of the walk.
    int firstOn = -1;
    int firstOffAfter = -1;
    Vector3 atTwoSeconds;
    Vector3 forwardAtOne;
    // 240 frames are 4 s. The walk should cover frames 30 to 210, which leaves half a second at
    // the end to show that he stays at the last point.
    for (int frame = 1; frame <= 240; ++frame) {
        Frames(1);
        const bool walking = AnimatorOf(enemy)->GetBool(EnemyMan::MovementBool);
        if (walking && firstOn < 0) firstOn = frame;
        if (!walking && firstOn >= 0 && firstOffAfter < 0) firstOffAfter = frame;
        // At 1 s he has walked for 0.5 s at 12 units / 3 s = 4 units a second. That puts him 2
        // units into the first leg, which runs towards negative z, so his forward must point that
        // way.
        if (frame == 60) forwardAtOne = enemy->GetNode().Forward();
        // At 2 s he has walked for 1.5 s, half of the 3 s, which makes 6 of the 12 units: exactly
        // the corner at {0, 0, 4}.
        if (frame == 120) atTwoSeconds = enemy->GetNode().Position();
        if (firstOn < 0) {
            ASSERT_EQ(enemy->GetNode().Position(), (Vector3{0, 0, 10})) << "still waiting at frame " << frame;
        }
    }
    // One frame of tolerance covers the step on which the delay runs out, since time advances in
    // whole frames.
    EXPECT_NEAR(firstOn, 30, 1) << "the walk starts after 0.5 s";
    EXPECT_NEAR(firstOffAfter, 210, 1) << "and lasts 3 s";
    EXPECT_NEAR(Vector3::Distance(atTwoSeconds, {0, 0, 4}), 0, 0.05f) << "half the length at half the time";
    EXPECT_LT(forwardAtOne.z, -0.9f) << "it looks ahead along the path";
    EXPECT_NEAR(Vector3::Distance(enemy->GetNode().Position(), {6, 0, 4}), 0, 1e-4f);
    EXPECT_FALSE(enemy->StartPathAnimation().IsActive());
}

TEST_F(EnemyManTest, DownAFlightOfStairsHeWalksUprightLookingAlongTheStreet) {
    EnemyMan* enemy = AddRifleman("Rifleman", {0, 1, 15});
    // Out of a truck: along its floor, down steep stairs, then along the street towards the player.
    enemy->StartPath = Path({{0, 1, 14}, {0, 0, 13}, {0, 0, 9}});
    enemy->WaveStart();
    for (int frame = 1; frame <= 210; ++frame) {
        Frames(1);
        // The pose is judged only while the walk moves him: frames up to 30 are the 0.5 s wait,
        // and after the last point there is no direction of travel left to compare with.
        if (!enemy->StartPathAnimation().IsActive() || frame < 31) continue;
        const Vector3 forward = enemy->GetNode().Forward();
        // The stairs drop 1 unit over 1 unit of z. Looking straight along that leg would give
        // forward.y of about -0.707, so this holds only if the height difference is left out of
        // the facing.
        ASSERT_NEAR(forward.y, 0, 1e-3f) << "no pitch at frame " << frame;
        ASSERT_LT(forward.z, -0.99f) << "facing along the path at frame " << frame;
        ASSERT_NEAR(enemy->GetNode().Up().y, 1, 1e-3f);
    }
}

TEST_F(EnemyManTest, DeathStopsTheEntryWalk) {
    EnemyMan* enemy = AddRifleman("Rifleman", {0, 0, 10});
    enemy->StartPath = Path({{0, 0, 10}, {0, 0, 4}});
    enemy->WaveStart();
    // At 1.5 s he is one second into a walk of 6 units in 3 s, so about 2 units along with 2 s
    // still to go.
    Seconds(1.5f);
    enemy->Dead();
    const Vector3 where = enemy->GetNode().Position();
    // Longer than the 2 s the walk had left. If death did not stop it, he would have slid on to
    // {0, 0, 4} by now.
    Seconds(3);
    EXPECT_FALSE(enemy->StartPathAnimation().IsActive());
    EXPECT_EQ(enemy->GetNode().Position(), where);
}

TEST_F(EnemyManTest, CaughtDuringTheEntryWalkHeStopsWalkingAndTheThrowFlingsHim) {
    struct Case {
        const char* Name;
        bool ByNeighbour;  // false: hooked himself; true: grabbed by a hooked leader beside his path
        float CaughtAfter;  // seconds after WaveStart; the walk runs from 0.5 s to 3.5 s
    };
    // The third case is caught at 0.2 s, while the 0.5 s delay is still running. It shows that a
    // hook cancels a walk that is due and not just one in progress.
    const Case cases[] = {{"hooked", false, 1.5f}, {"connected", true, 1.5f}, {"hooked before his first step", false, 0.2f}};
    float x = 0;
    for (const Case& c : cases) {
        // Six units sideways in 3 s; one second into the walk he is 2 units along.
        EnemyMan* walker = AddRifleman(std::string("Walker ") + c.Name, {x, 0, 10});
        walker->StartPath = Path({{x, 0, 10}, {x + 6, 0, 10}});
        EnemyMan* leader = nullptr;
        if (c.ByNeighbour) {
            // The leader stands one unit to the side of the spot the walker reaches at 1.5 s, x +
            // 2. At the start of the walk the two are about 2.24 apart, so the catch has to be
            // timed for the passing moment.
            leader = AddRifleman(std::string("Leader ") + c.Name, {x + 2, 0, 11});
            leader->MultipleHook = true;
        }
        // Each case gets its own stretch of 20 units, so the men left over from one case are out
        // of reach of the next one's hook and throw.
        x += 20;
        walker->WaveStart();
        Seconds(c.CaughtAfter);
        // The animation counts as active during its delay too, which is why this also holds for
        // the case caught at 0.2 s.
        ASSERT_TRUE(walker->StartPathAnimation().IsActive()) << c.Name << ": his walk is due when caught";
        // Hook and throw go to the man on the rope. The walker is either that man or one connected
        // to him, and the checks below look at the walker in both cases.
        EnemyMan* held = c.ByNeighbour ? leader : walker;
        held->Hooked(nullptr);
        ASSERT_EQ(walker->IsConnectedToHook, c.ByNeighbour) << c.Name;

        Seconds(0.3f);  // a connected one has closed in by now
        // Sampled after the 0.2 s of closing in, because a connected walker is still being moved
        // until then. In the third case this is also the moment, 0.2 + 0.3 s, at which his walk
        // would begin, so the next second would show it.
        const Vector3 caughtAt = walker->GetNode().Position();
        Seconds(1);
        EXPECT_FALSE(walker->StartPathAnimation().IsActive()) << c.Name;
        EXPECT_FALSE(AnimatorOf(walker)->GetBool(EnemyMan::MovementBool)) << c.Name << ": a held man does not walk";
        EXPECT_NEAR(Vector3::Distance(walker->GetNode().Position(), caughtAt), 0, 1e-4f) << c.Name << ": he hangs where caught";

        // Each thrown man gets half the swipe, here {0, 4, 8}. In 0.3 s that carries him about 2.4
        // units along z, above the 1.5 asked for, while a walk still running at 2 units a second
        // would add 0.6 along x and break the 0.5 limit.
        const Vector3 swipe{0, 8, 16};
        held->Throw(swipe);
        EXPECT_NEAR(Vector3::Distance(BodyOf(walker)->Velocity(), swipe * 0.5f), 0, 1e-4f) << c.Name;
        Seconds(0.3f);
        const Vector3 flown = walker->GetNode().Position() - caughtAt;
        EXPECT_GT(flown.z, 1.5f) << c.Name << ": the fling carries him off, not the path";
        EXPECT_LT(std::abs(flown.x), 0.5f) << c.Name << ": nothing drags him on along the path";
    }
}

TEST_F(EnemyManTest, HookedRiflemanHangsKinematicOnTheHookedLayerAndBlinks) {
    EnemyMan* enemy = AddRifleman("Rifleman");
    // The body is made dynamic first, so that finding it kinematic below is the work of Hooked and
    // not left over from the setup.
    BodyOf(enemy)->SetIsKinematic(false);
    enemy->Hooked(nullptr);
    EXPECT_TRUE(enemy->IsHooked);
    EXPECT_EQ(enemy->GetNode().Layer(), Layer("Hooked"));
    EXPECT_TRUE(BodyOf(enemy)->IsKinematic());
    EXPECT_TRUE(AnimatorOf(enemy)->WasTriggered(EnemyMan::HookedTrigger));
    EXPECT_TRUE(enemy->Blink().IsRunning());
}

TEST_F(EnemyManTest, ThrowReleasesConnectedNeighboursIntoTheLevelWithHalfTheSwipeEach) {
    EnemyMan* leader = AddRifleman("Leader", {0, 0, 10});
    leader->MultipleHook = true;
    EnemyMan* left = AddRifleman("Left", {-1.5f, 0, 10});
    EnemyMan* behind = AddRifleman("Behind", {0, 0, 11.8f});
    // The neighbours at 1.5 and 1.8 units are taken along and this one at 2.5 is not, so the test
    // pins the reach of a multiple hook between 1.8 and 2.5.
    EnemyMan* farAway = AddRifleman("FarAway", {2.5f, 0, 10});

    leader->Hooked(nullptr);
    for (EnemyMan* neighbour : {left, behind}) {
        EXPECT_TRUE(neighbour->IsConnectedToHook) << neighbour->GetNode().Name();
        // Connected neighbours become children of the leader, so they travel with him on the rope.
        // Throw has to undo this, or they would be dragged along by his node as well as flying on
        // their own velocity.
        EXPECT_EQ(neighbour->GetNode().Parent(), &leader->GetNode());
        EXPECT_EQ(neighbour->GetNode().Layer(), Layer("Hooked"));
        EXPECT_TRUE(AnimatorOf(neighbour)->WasTriggered(EnemyMan::HookedTrigger));
        EXPECT_TRUE(neighbour->Blink().IsRunning());
    }
    EXPECT_FALSE(farAway->IsConnectedToHook);
    Seconds(0.25f);
    EXPECT_NEAR(Vector3::Distance(left->GetNode().Position(), {-0.5f, 0, 10}), 0, 1e-3f) << "closed in to 0.5";
    EXPECT_NEAR(Vector3::Distance(behind->GetNode().Position(), {0, 0, 10.5f}), 0, 1e-3f);

    // Half of this is {0, 2, 10} for each man, the leader included; it is not divided by the
    // number of men held. With one shared velocity they fly side by side and do not run into each
    // other.
    const Vector3 swipe{0, 4, 20};
    leader->Throw(swipe);
    for (EnemyMan* enemy : {leader, left, behind}) {
        const std::string name = enemy->GetNode().Name();
        EXPECT_FALSE(BodyOf(enemy)->IsKinematic()) << name;
        EXPECT_NEAR(Vector3::Distance(BodyOf(enemy)->Velocity(), swipe * 0.5f), 0, 1e-4f) << name;
        EXPECT_FLOAT_EQ(CapsuleOf(enemy)->Height(), EnemyMan::ThrownColliderHeight) << name;
    }
    EXPECT_EQ(left->GetNode().Parent(), &level->GetNode());
    EXPECT_EQ(behind->GetNode().Parent(), &level->GetNode());

    // A thrown man who hits nothing dies 0.7 s after the throw. The two checks at 0.6 s and 0.75 s
    // enclose that moment, and the first also proves that no contact killed him earlier.
    Seconds(0.6f);
    EXPECT_FALSE(leader->IsDead || left->IsDead || behind->IsDead) << "nothing hit anything";
    Seconds(0.15f);
    EXPECT_TRUE(leader->IsDead && left->IsDead && behind->IsDead);
    EXPECT_EQ(level->ObstacleDeaths, 3);
    EXPECT_FALSE(farAway->IsDead);
}

TEST_F(EnemyManTest, ThrowDuringTheClosingInLetsTheNeighbourFlyFree) {
    EnemyMan* leader = AddRifleman("Leader", {0, 0, 10});
    leader->MultipleHook = true;
    EnemyMan* neighbour = AddRifleman("Neighbour", {-1.5f, 0, 10});
    leader->Hooked(nullptr);
    // Three frames are 0.05 s, a quarter of the closing in.
    Frames(3);  // well inside the 0.2 s of closing in
    leader->Throw({0, 0, 20});
    // 0.15 s at half the swipe, 10 units a second, is 1.5 units, so z should come to about 11.5.
    // The closing in would also be complete by now and would have brought x to -0.5, so staying to
    // the left of that shows it was cancelled.
    Seconds(0.15f);
    const Vector3 at = neighbour->GetNode().Position();
    EXPECT_GT(at.z, 11) << "it flies with the throw";
    EXPECT_LT(at.x, -0.5f) << "and is not pulled on towards where the leader used to be";
}

TEST_F(EnemyManTest, DeathOnTheRopeDropsIntoTheLevelAsARagdollOnce) {
    EnemyMan* enemy = AddRifleman("Rifleman");
    enemy->Hooked(nullptr);
    Engine::Node* hookEnd = world.ActiveScene().CreateNode("HookEnd");
    // He is hung below a foreign node, as on a real rope, so that the parent check below shows
    // Dead moving him back into the level. Otherwise the body would keep following the hook.
    enemy->GetNode().SetParent(hookEnd);

    enemy->Dead();
    // The repeated call must change nothing: deaths are reported to the level once per man, and
    // the count below would otherwise be 2.
    enemy->Dead();
    EXPECT_TRUE(enemy->IsDead);
    EXPECT_EQ(level->ObstacleDeaths, 1);
    EXPECT_EQ(enemy->GetNode().Parent(), &level->GetNode());
    EXPECT_FALSE(enemy->IsHooked);
    // An ordinary death hands over to the ragdoll: the capsule goes off and the root body is
    // kinematic, so the limp figure is no longer carried by the body he had while alive.
    EXPECT_FALSE(CapsuleOf(enemy)->Enabled());
    EXPECT_EQ(enemy->GetNode().Layer(), Layer("Character"));
    EXPECT_EQ(RagdollOf(enemy)->Mode(), Engine::RagdollMode::Active);
    EXPECT_EQ(RagdollOf(enemy)->State(), Engine::RagdollState::Dead);
    EXPECT_TRUE(BodyOf(enemy)->IsKinematic());
    EXPECT_TRUE(Part<Engine::ParticleSystem>(enemy, "DeadParticle")->IsPlaying());
    EXPECT_FALSE(enemy->Blink().IsRunning());
    // Stopping the blink is not enough, as the glow could freeze at whatever strength it had. The
    // material value has to be back at 0.
    EXPECT_EQ(Part<Engine::MeshRenderer>(enemy, "Model/Skins/Pelvis")->GetMaterial().GetFloat(Engine::Material::Fresnel), 0);
    EXPECT_TRUE(audio->IsAudioPlaying(Game::Audio::AudioType::EnemyDamageTaken));
}

TEST_F(EnemyManTest, BlastDeathShovesTheLimpBodyByPhysicsKeepingItsCollider) {
    EnemyMan* enemy = AddRifleman("Rifleman", {1, 0, 10});
    // The rotation lock is set on purpose, so that finding no constraints afterwards shows the
    // blast removed it and the body can tumble.
    BodyOf(enemy)->SetConstraints(Engine::RigidbodyConstraints::FreezeRotation);
    enemy->ExplosionDead({3, 25, 4});

    EXPECT_TRUE(enemy->IsDead);
    EXPECT_EQ(level->ObstacleDeaths, 1);
    EXPECT_FALSE(BodyOf(enemy)->IsKinematic());
    EXPECT_EQ(BodyOf(enemy)->Constraints(), Engine::RigidbodyConstraints::None);
    EXPECT_EQ(RagdollOf(enemy)->State(), Engine::RagdollState::Dead);
    // A blast death differs from Dead: the root body stays in charge and flies by physics, so it
    // keeps its capsule, its layer and the ragdoll's mode, and the death particle does not play.
    EXPECT_EQ(RagdollOf(enemy)->Mode(), Engine::RagdollMode::Kinematic) << "the mode is left alone";
    EXPECT_TRUE(CapsuleOf(enemy)->Enabled());
    EXPECT_EQ(enemy->GetNode().Layer(), 0);
    EXPECT_FALSE(Part<Engine::ParticleSystem>(enemy, "DeadParticle")->IsPlaying());
    const Vector3 velocity = BodyOf(enemy)->Velocity();
    // The blast is {3, 25, 4}, so its horizontal direction has x / z = 3 / 4 = 0.75. The ratio is
    // tested instead of the speed, which leaves the strength of the shove free to be tuned.
    EXPECT_NEAR(velocity.x / velocity.z, 0.75f, 1e-3f) << "along the horizontal part of the blast";
    EXPECT_GT(velocity.y, 0) << "lifted off its feet";

    Seconds(0.5f);
    const Vector3 moved = enemy->GetNode().Position() - Vector3{1, 0, 10};
    EXPECT_GT(moved.x, 0.5f);
    EXPECT_GT(moved.z, 0.7f);
    EXPECT_FALSE(enemy->StartPathAnimation().IsActive());

    // A second blast finds it dead: no second report, no second shove.
    const Vector3 before = BodyOf(enemy)->Velocity();
    // This one points the other way, so a second shove would be plain to see in the velocity.
    enemy->ExplosionDead({-10, 0, 0});
    EXPECT_EQ(level->ObstacleDeaths, 1);
    EXPECT_EQ(BodyOf(enemy)->Velocity(), before);
}

TEST_F(EnemyManTest, ThrownRiflemanKillsTheOneItHitsAndItself) {
    EnemyMan* thrown = AddRifleman("Thrown", {0, 0, 10});
    EnemyMan* struck = AddRifleman("Struck", {1.5f, 0, 10});
    EnemyMan* bystander = AddRifleman("Bystander", {-3, 0, 10});
    thrown->Hooked(nullptr);
    // He flies at 12 units a second and meets the other man within the 1.5 unit gap. The 0.3 s
    // that follow end well before the 0.7 s at which a thrown man dies anyway, so his death here
    // comes from the impact.
    thrown->Throw({24, 0, 0});
    Seconds(0.3f);
    EXPECT_TRUE(thrown->IsDead);
    EXPECT_TRUE(struck->IsDead);
    EXPECT_FALSE(bystander->IsDead);
    EXPECT_EQ(level->ObstacleDeaths, 2);
}

TEST_F(EnemyManTest, TheRagdollsMainBoneReportsImpactsToo) {
    struct Case {
        const char* Name;
        float ImpulseY;  // over the 0.02 s step: 3 is exactly 150
        bool Kills;
    };
    // The rule compares impulse divided by step time: 3 / 0.02 = 150 does not kill, 3.1 / 0.02 =
    // 155 does. The limit itself still counts as survivable.
    const Case cases[] = {{"exactly 150", 3.0f, false}, {"above 150", 3.1f, true}};
    float x = 0;
    for (const Case& c : cases) {
        EnemyMan* enemy = AddRifleman(std::string("Enemy ") + c.Name, {x, 0, 10});
        EnemyMan* other = AddRifleman(std::string("Other ") + c.Name, {x + 1, 0, 10});
        x += 5;
        Engine::Collision collision;
        collision.Impulse = {0, c.ImpulseY, 0};
        collision.OtherCollider = CapsuleOf(other);
        // The contact is raised by hand on the pelvis, because a simulated hit could not be tuned
        // to land exactly on the limit. One report has to kill both the man who owns the bone and
        // the owner of the other collider.
        Part<Helpers::Collision::CollisionHelper>(enemy, "Model/Skins/Pelvis")->OnCollisionEnterEvent.Invoke(collision);
        EXPECT_EQ(enemy->IsDead, c.Kills) << c.Name;
        EXPECT_EQ(other->IsDead, c.Kills) << c.Name;
    }
}

TEST_F(EnemyManTest, AuthoredPrefabLoadsWiredForPlay) {
    std::string error;
    std::unique_ptr<Engine::Node> built = loader.InstantiatePrefab("enemies/EnemyMan", error);
    ASSERT_TRUE(built) << error;
    Engine::Node* root = wave->GetNode().AddChild(std::move(built));
    root->SetPosition({0, 0, 10});
    auto* enemy = root->GetComponent<EnemyMan>();
    ASSERT_NE(enemy, nullptr);
    EXPECT_EQ(root->Name(), "EnemyMan");
    EXPECT_TRUE(enemy->MustDead);
    EXPECT_NEAR(enemy->Damage, 20, 1e-4f) << "five hits kill a 100-health player at level 1";
    ASSERT_NE(enemy->EnemyRb, nullptr);
    EXPECT_EQ(&enemy->EnemyRb->GetNode(), root);
    EXPECT_TRUE(enemy->EnemyRb->IsKinematic());
    auto* capsule = root->GetComponent<Engine::CapsuleCollider>();
    ASSERT_NE(capsule, nullptr) << "the player's tap ray needs a body to hit";
    EXPECT_NEAR(capsule->Height(), 1.8f, 0.2f);
    EXPECT_NEAR(capsule->Center().y, 0.9f, 0.1f);
    EXPECT_NE(root->GetComponent<Game::UI::Models::EnemyWarningController>(), nullptr);
    ASSERT_NE(root->Find("WarningSign"), nullptr);
    EXPECT_NE(root->Find("WarningSign")->GetComponentInChildren<Engine::MeshRenderer>(true), nullptr);
    ASSERT_NE(root->Find("Model"), nullptr);
    ASSERT_NE(root->Find("Rifle"), nullptr);
    auto* rifle = root->Find("Rifle")->GetComponent<Game::Weapons::RiffleWeapon>();
    ASSERT_NE(rifle, nullptr);
    Engine::Node* bulletTemplate = root->Find("Rifle/Bullet");
    ASSERT_NE(bulletTemplate, nullptr);
    // The bullet in the prefab is a template from which each shot is copied. It has to stay
    // inactive, or it would act as a live bullet from the moment the prefab loads.
    EXPECT_FALSE(bulletTemplate->ActiveSelf());
    EXPECT_NE(bulletTemplate->GetComponent<Game::Obstacles::RiffleBullet>(), nullptr);
    EXPECT_NE(bulletTemplate->GetComponent<Engine::Collider>(), nullptr);
    EXPECT_NE(root->Find("Rifle")->GetComponentInChildren<Engine::ParticleSystem>(true), nullptr);

    // Played through: it initialises against the rig, shoots a copy of its bullet and dies as a ragdoll.
    wave->AllObstacles.emplace_back(enemy);
    enemy->Initialize();
    enemy->WaveStart();
    EXPECT_NE(enemy->LookAtObject, root) << "the camera follows the ragdoll";
    EXPECT_GT(enemy->Blink().Meshes().Count(), 0u) << "the rig's skins blink";
    Engine::Node* pelvis = root->Find("Model/Skins/Pelvis");
    ASSERT_NE(pelvis, nullptr);
    EXPECT_NE(pelvis->GetComponent<Helpers::Collision::CollisionHelper>(), nullptr) << "the main bone relays its contacts";
    EXPECT_LT(root->Forward().z, -0.9f) << "it faces the player, so an entry walk keeps it facing ahead";
    // One frame lets the warning update once and hide its sign.
    Frames(1);
    EXPECT_FALSE(root->Find("WarningSign")->ActiveInHierarchy()) << "hidden at start";

    enemy->Fire();
    // The shot has a wind-up, so the bullet appears some time after Fire; 0.6 s covers it.
    Seconds(0.6f);
    ASSERT_EQ(Bullets().size(), 1u);
    EXPECT_TRUE(Bullets()[0]->GetNode().ActiveInHierarchy());
    EXPECT_LT(Bullets()[0]->GetNode().Position().z, 9.3f) << "from the muzzle, ahead of the rifleman";

    // Thrown into open air it flies, neither held back nor killed by its own limbs, and dies 0.7 s on.
    enemy->Hooked(nullptr);
    // Half the swipe is {0, 4, 8}: after 0.4 s he is about 3.2 units on, near z = 13.2. Limbs
    // colliding with his own capsule would slow him down or kill him before that.
    enemy->Throw({0, 8, 16});
    Seconds(0.4f);
    EXPECT_FALSE(enemy->IsDead);
    EXPECT_GT(root->Position().z, 12.5f);
    // 0.75 s after the throw, just past the 0.7 s limit.
    Seconds(0.35f);
    EXPECT_TRUE(enemy->IsDead);
    auto* ragdoll = root->GetComponentInChildren<Engine::ActiveRagdoll>(true);
    ASSERT_NE(ragdoll, nullptr);
    EXPECT_EQ(ragdoll->State(), Engine::RagdollState::Dead);
    // Another half second with the dead ragdoll in the simulation; simply getting through it is
    // the check.
    Frames(30);
}

// The shipped rifleman shows his shot coming: he lifts the rifle to his shoulder during the wind-up, and
// the muzzle lights for a moment when the bullet leaves.
TEST_F(EnemyManTest, TheShippedRiflemanAimsBeforeTheShotAndFlashesWithIt) {
    Engine::Node* root = StartedShippedRifleman({0, 0, 10});
    ASSERT_NE(root, nullptr);
    auto* enemy = root->GetComponent<EnemyMan>();
    Frames(2);
    Engine::Node* rifle = root->Find("Rifle");
    Engine::Node* flash = root->Find("Rifle/Flash");
    ASSERT_NE(flash, nullptr);
    // Taken before Fire, as the raise and the later lowering are both measured against it.
    const float restHeight = rifle->Position().y;
    EXPECT_FALSE(flash->ActiveInHierarchy()) << "dark until a shot";

    enemy->Fire();
    // Still inside the wind-up: the rifle is up, but neither flash nor bullet may be there yet.
    Seconds(0.35f);
    EXPECT_GT(rifle->Position().y, restHeight + 0.1f) << "raised to the shoulder while he aims";
    EXPECT_FALSE(flash->ActiveInHierarchy()) << "no flash before the bullet leaves";
    EXPECT_TRUE(Bullets().empty());

    // Now 0.55 s after Fire. Together with the check at 0.35 s this places the shot between the
    // two, and the flash must be out again by 0.65 s.
    Seconds(0.2f);
    ASSERT_EQ(Bullets().size(), 1u);
    EXPECT_TRUE(flash->ActiveInHierarchy()) << "the muzzle lights with the shot";
    Seconds(0.1f);
    EXPECT_FALSE(flash->ActiveInHierarchy()) << "a flash, not a lamp";
    Seconds(1.0f);
    EXPECT_NEAR(rifle->Position().y, restHeight, 0.03f) << "lowered again once the shot is over";
}

// A shipped rifleman whose warning grows keeps his badge turned to the camera and his rifle in his
// hands every frame without allocating.
TEST_F(EnemyManTest, AWarningRiflemanAllocatesNothingPerFrame) {
    if (!Testing::AllocationCountingWorks()) GTEST_SKIP() << "allocations are not counted in this build";
    Engine::Node* cameraNode = world.ActiveScene().CreateNode("Camera");
    cameraNode->SetPosition({0, 1.6f, 0});
    // The camera is bound before the rifleman exists, so it can be found whenever his badge needs
    // it to turn towards.
    container.BindInstance<Engine::Camera>(cameraNode->AddComponent<Engine::Camera>());
    Engine::Node* root = StartedShippedRifleman({1, 0, 10});
    ASSERT_NE(root, nullptr);
    player->_trackPlayerIdleTime = true;
    // Sets the idle time directly instead of letting over three seconds pass, which puts the
    // warning in its growing phase at once.
    player->PlayerIdleTimer = 3.1f;
    // These frames let one-time setup allocations happen before the counter is read.
    Frames(3);
    // Without a visible sign the badge would have nothing to do, and a count of zero would prove
    // nothing.
    ASSERT_TRUE(root->Find("WarningSign")->ActiveSelf());
    const long long before = Testing::AllocationCount.load();
    Frames(60);
    EXPECT_EQ(Testing::AllocationCount.load() - before, 0);
}

}  // namespace
