// RiffleWeaponTests.cpp -- the rifleman's wind-up and the rifle's shot: fire gate, idle timer, bullet
// copies in the wave, the flight to where the player stood, and shots that cannot be made.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio/AudioType.h"
#include "engine/animation/Animator.h"
#include "engine/log/Log.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "hook/SimplePath.h"
#include "engine/scene/NodeCloner.h"
#include "obstacles/RiflemanFixture.h"
#include "startup/BNUtils.h"

namespace {

using Engine::Vector3;
using Game::Audio::AudioType;
using Game::Enemy::EnemyMan;
using Game::Obstacles::RiffleBullet;

// Follows a shot from the rifleman's wind-up to the bullet's landing, and checks what it changes
// on the way. EnemyMan::Fire triggers the animation and shoots half a second later, while the
// rifle's own Fire shoots at once, so tests call whichever they need. A shot opens the fire gate,
// resets the player's idle timer, plays a sound and puts a clone of the hidden template into the
// wave. SetUp gives gate and timer values a shot must change. The last two tests check the cloning
// itself, which needs a scene loader.
class RiffleWeaponTest : public Testing::RiflemanFixture {
protected:
    void SetUp() override {
        Frames(1);  // the fire manager's first frame opens the gate; the tests close it themselves
        fireManager->CanFire = false;
        player->PlayerIdleTimer = 2.5f;
    }

    // Compares whole lines, not parts of them, over everything the log ring still holds. Tests
    // clear the log first, so a match belongs to their own shot.
    static bool Logged(const std::string& line) {
        for (const std::string& recent : Engine::Log::Recent(Engine::Log::RingCapacity))
            if (recent == line) return true;
        return false;
    }
    // The start of a shot is the world position of the hidden bullet template, not of the
    // "Rifle/Muzzle" node, which carries the flash. It needs a rifleman that still exists.
    static Vector3 Muzzle(EnemyMan* enemy) { return enemy->GetNode().Find("Rifle/Bullet")->Position(); }
};

TEST_F(RiffleWeaponTest, FireWindsUpThenShootsHalfASecondLater) {
    EnemyMan* enemy = AddRifleman("Rifleman", {0, 0, 10});
    Engine::Log::Clear();
    enemy->Fire();
    EXPECT_TRUE(Part<Engine::Animator>(enemy, "Model")->WasTriggered(EnemyMan::ShootTrigger));

    // The checks at 0.45 s and 0.55 s bracket the half-second wind-up: nothing but the animation
    // may have happened at the first, and the whole shot at the second.
    Seconds(0.45f);
    EXPECT_TRUE(Bullets().empty());
    EXPECT_FALSE(fireManager->CanFire);
    EXPECT_FLOAT_EQ(player->PlayerIdleTimer, 2.5f);
    EXPECT_FALSE(audio->IsAudioPlaying(AudioType::GunShot));

    Seconds(0.1f);
    ASSERT_EQ(Bullets().size(), 1u);
    RiffleBullet* bullet = Bullets()[0];
    EXPECT_TRUE(fireManager->CanFire) << "the shot reopens the fire gate";
    EXPECT_EQ(player->PlayerIdleTimer, 0) << "and restarts every warning";
    EXPECT_TRUE(audio->IsAudioPlaying(AudioType::GunShot));
    EXPECT_TRUE(Logged("RiffleWeapon => Weapon Fired!"));
    EXPECT_TRUE(bullet->MustDead);
    EXPECT_FALSE(bullet->IsDead);
    EXPECT_TRUE(bullet->AutoPullBack());
    EXPECT_EQ(bullet->HookZ, -1);
    EXPECT_EQ(bullet->GetNode().Parent(), &level->GetNode());
    EXPECT_TRUE(bullet->GetNode().ActiveInHierarchy());
    EXPECT_TRUE(bullet->MovementTween.IsActive());
    // The way to the player is about 9.4 units in 5 s, under 2 units per second on average, so a
    // bullet fired 0.05 s ago has moved about 0.1.
    EXPECT_LT(Vector3::Distance(bullet->GetNode().Position(), Muzzle(enemy)), 0.3f) << "it leaves from the muzzle";
    EXPECT_LT(bullet->GetNode().Forward().z, -0.9f) << "turned to the player";
    auto* muzzle = Part<Engine::ParticleSystem>(enemy, "Rifle/Muzzle");
    EXPECT_TRUE(muzzle->IsPlaying());
    // The test data gives the flash no scale, so the 3 has to come from the game code.
    EXPECT_EQ(muzzle->GetNode().LocalScale(), (Vector3{3, 3, 3}));
    EXPECT_FALSE(enemy->GetNode().Find("Rifle/Bullet")->ActiveSelf()) << "the template stays put and hidden";
}

TEST_F(RiffleWeaponTest, EveryShotFliesItsOwnCopyOfTheTemplate) {
    EnemyMan* enemy = AddRifleman("Rifleman", {0, 0, 10});
    Game::Weapons::RiffleWeapon* rifle = Rifle(enemy);
    rifle->Fire(enemy->Damage);
    Seconds(1);
    rifle->Fire(enemy->Damage);
    ASSERT_EQ(Bullets().size(), 2u);
    EXPECT_NE(Bullets()[0], Bullets()[1]);
    // One second of flight covers nearly 2 units on average, so two copies fired a second apart
    // are well separated. A shared bullet would have been moved back to the muzzle instead.
    EXPECT_GT(Vector3::Distance(Bullets()[0]->GetNode().Position(), Bullets()[1]->GetNode().Position()), 1.0f);

    Engine::Node& copy = Bullets()[0]->GetNode();  // the nearer one: nothing stands between it and the player
    EXPECT_EQ(copy.Name(), "Bullet");
    auto* mesh = copy.GetComponent<Engine::MeshRenderer>();
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->Shape(), Engine::PrimitiveShape::Sphere);
    EXPECT_EQ(mesh->Size(), (Vector3{0.2f, 0.2f, 0.2f}));
    auto* sphere = copy.GetComponent<Engine::SphereCollider>();
    ASSERT_NE(sphere, nullptr);
    EXPECT_TRUE(sphere->IsSimulated());
    // The player's tap ray ignores triggers and "Ignore Raycast": the bullet in flight must be hit.
    const Vector3 toBullet = copy.Position() - player->GetNode().Position();
    Engine::RaycastHit hit;
    ASSERT_TRUE(Engine::Physics::Raycast(player->GetNode().Position(), toBullet.Normalized(), hit, 100));
    EXPECT_EQ(&hit.Collider->GetNode(), &copy) << "tappable in flight";
    ASSERT_NE(copy.GetComponent<Engine::Rigidbody>(), nullptr);
    EXPECT_TRUE(copy.GetComponent<Engine::Rigidbody>()->IsKinematic());
}

TEST_F(RiffleWeaponTest, WindUpShootsForADeadRiflemanButNotForADestroyedOne) {
    EnemyMan* dying = AddRifleman("Dying", {-2, 0, 10});
    EnemyMan* removed = AddRifleman("Removed", {2, 0, 10});
    dying->Fire();
    removed->Fire();
    // Both riflemen go at 0.2 s, inside the wind-up, so their pending shots still lie ahead.
    Seconds(0.2f);
    dying->Dead();
    world.Destroy(&removed->GetNode());
    Seconds(0.5f);
    ASSERT_EQ(Bullets().size(), 1u) << "only the dead rifleman's shot leaves";
    // The shot left at 0.5 s and it is now 0.7 s, so the bullet is about 0.4 units out. The dead
    // rifleman's node still exists, which is why its muzzle can be read.
    EXPECT_LT(Vector3::Distance(Bullets()[0]->GetNode().Position(), Muzzle(dying)), 0.5f);
}

TEST_F(RiffleWeaponTest, BulletHitsWherePlayerStoodAfterFiveSecondsWithTheLevelsDamage) {
    struct Case {
        int LevelId;
        float Health;  // after one hit of a rifleman authored with 20
    };
    // The same authored damage of 20 costs 20 health on level 1 and 21 on level 2, so the level id
    // has to be set before the shot.
    const Case cases[] = {{1, 80}, {2, 79}};
    float x = -3;
    for (const Case& c : cases) {
        Helpers::BNUtils::SetLevelId(c.LevelId);
        player->SetHealth(100);
        // The previous case left the player hurt and standing aside; the bullet's aim is taken
        // from this position when the rifle fires.
        player->GetNode().SetPosition(PlayerPosition);
        EnemyMan* enemy = AddRifleman("Rifleman" + std::to_string(c.LevelId), {x, 0, 10});
        x += 6;
        Rifle(enemy)->Fire(enemy->Damage);
        RiffleBullet* bullet = Bullets().back();
        const int deathsBefore = level->ObstacleDeaths;
        // The hit comes from the end of the flight, not from contact: the player loses health
        // although the bullet lands where it no longer stands.
        player->GetNode().SetPosition({4, 1.6f, -2});  // it steps aside: the bullet keeps its aim

        Seconds(4.9f);
        EXPECT_FLOAT_EQ(player->Health, 100) << "level " << c.LevelId;
        EXPECT_FALSE(bullet->IsDead);
        EXPECT_FALSE(audio->IsAudioPlaying(AudioType::Bullet));

        // This crosses the 5 s mark, from 4.9 s to 5.05 s.
        Seconds(0.15f);
        EXPECT_NEAR(player->Health, c.Health, 1e-3f) << "level " << c.LevelId;
        EXPECT_TRUE(bullet->IsDead);
        // The one added death is the bullet's own: it is an obstacle of the wave and dies on
        // landing.
        EXPECT_EQ(level->ObstacleDeaths, deathsBefore + 1);
        EXPECT_FALSE(bullet->GetNode().ActiveSelf());
        EXPECT_NEAR(Vector3::Distance(bullet->GetNode().Position(), PlayerPosition), 0, 1e-4f);
        EXPECT_TRUE(audio->IsAudioPlaying(AudioType::Bullet));
        EXPECT_EQ(bullet->GetNode().Parent(), &level->GetNode()) << "a bullet is never destroyed";
        Seconds(3);  // the hit sound ends before the next case
    }
}

TEST_F(RiffleWeaponTest, ShotThatCannotFlyStillSoundsAndOpensTheGate) {
    struct Case {
        const char* Name;
        bool Player;
        bool Template;
    };
    const Case cases[] = {
        {"no player to aim at", false, true},
        {"no bullet template", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Holds the play scene's bindings, less the player in the first case, so the rifle finds
        // nobody to aim at.
        Engine::Di::Container scoped;
        if (c.Player) scoped.BindInstance<Game::Controllers::PlayerController>(player);
        scoped.BindInstance<Game::Managers::LevelManager>(levelManager);
        scoped.BindInstance<Game::Managers::LevelFireManager>(fireManager);
        scoped.BindInstance<Game::Audio::AudioManager>(audio);
        // Swapped in before the rifleman is built and kept through the shot, so setup and firing
        // both see the reduced bindings.
        Game::Installers::GameInstaller::MainContainer = &scoped;
        nlohmann::json data = Testing::RiflemanJson();
        // Child 2 is "Rifle" and its component 0 the RiffleWeapon. The path goes by position, so
        // reordering RiflemanJson would clear the wrong field.
        if (!c.Template) data["children"][2]["components"][0]["_bullet"] = nullptr;
        EnemyMan* enemy = AddRifleman(std::string("Rifleman ") + c.Name, {0, 0, 10}, data);
        // The first case leaves the gate open; without closing it again the second would prove
        // nothing.
        fireManager->CanFire = false;
        player->SetHealth(100);
        Engine::Log::Clear();

        Rifle(enemy)->Fire(enemy->Damage);
        EXPECT_TRUE(Bullets().empty());
        EXPECT_TRUE(fireManager->CanFire);
        EXPECT_TRUE(audio->IsAudioPlaying(AudioType::GunShot));
        EXPECT_TRUE(Logged("RiffleWeapon => Weapon Fired!"));
        // Longer than the 5 s flight, so a hit from a bullet that should not exist would show in
        // the health.
        Seconds(5.5f);
        EXPECT_FLOAT_EQ(player->Health, 100);
        // Must happen before the iteration ends: the local container dies there and the static
        // pointer would dangle.
        Game::Installers::GameInstaller::MainContainer = &container;
        world.Destroy(&enemy->GetNode());
        Seconds(3);
    }
}

TEST_F(RiffleWeaponTest, TemplateCopyAimsInnerReferencesAtItselfAndKeepsOuterOnes) {
    EnemyMan* original = AddRifleman("Original", {0, 0, 10});
    Engine::Node* path = world.ActiveScene().CreateNode("SharedPath");
    // The path's node lies outside the rifleman's tree and EnemyRb inside it, which gives one
    // reference of each kind to compare after cloning.
    original->StartPath = path->AddComponent<Game::Models::SimplePath>();
    // These changes are made on the live node after it was built, so a copy made from the original
    // JSON would miss them.
    Part<Engine::Animator>(original, "Model")->SetEnabled(false);
    Engine::Node* model = original->GetNode().Find("Model");
    model->SetLocalEulerAngles({12.3f, 45.6f, 78.9f});
    model->SetLocalScale({1, 2, 3});

    std::string error;
    std::unique_ptr<Engine::Node> copy = Engine::NodeCloner::Clone(original->GetNode(), error);
    ASSERT_TRUE(copy) << error;
    auto* duplicate = copy->GetComponent<EnemyMan>();
    ASSERT_NE(duplicate, nullptr);
    EXPECT_EQ(duplicate->EnemyRb, copy->GetComponent<Engine::Rigidbody>()) << "its own body, not the original's";
    EXPECT_EQ(duplicate->StartPath, original->StartPath) << "a path outside the template is shared";
    EXPECT_TRUE(duplicate->MustDead);
    EXPECT_FLOAT_EQ(duplicate->Damage, original->Damage);
    Engine::Node* copiedModel = copy->Find("Model");
    ASSERT_NE(copiedModel, nullptr);
    const Engine::Quaternion copied = copiedModel->LocalRotation();
    const Engine::Quaternion authored = model->LocalRotation();
    // Compared with == on purpose: a round trip through Euler angles could change the last bits,
    // and a tolerance would hide that.
    EXPECT_TRUE(copied.x == authored.x && copied.y == authored.y && copied.z == authored.z && copied.w == authored.w)
        << "exact, not through Euler angles";
    EXPECT_EQ(copiedModel->LocalScale(), (Vector3{1, 2, 3}));
    EXPECT_FALSE(copiedModel->GetComponent<Engine::Animator>()->Enabled());
    EXPECT_FALSE(copy->Find("Rifle/Bullet")->ActiveSelf());
    EXPECT_EQ(copy->Find("Rifle/Bullet")->LocalPosition(), (Vector3{0, 1.4f, -0.6f}));
}

// Uses a world of its own, because RiflemanFixture binds a SceneLoader in the project container
// and Clone could not fail this way there. The result is null and the error names what is missing.
TEST(NodeClonerTest, WithoutALoaderThereIsNoCopy) {
    Engine::Log::SetEcho(false);
    Engine::World world;
    Engine::Node* node = world.ActiveScene().CreateNode("Bullet");
    std::string error;
    EXPECT_FALSE(Engine::NodeCloner::Clone(*node, error));
    EXPECT_NE(error.find("SceneLoader"), std::string::npos) << error;
}

}  // namespace
