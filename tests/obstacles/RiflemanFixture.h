// RiflemanFixture.h -- the one-wave obstacle level with riflemen built from data, a player to shoot at,
// the fire gate and the sounds a shot plays.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/GameComponents.h"
#include "audio/AudioManager.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Random.h"
#include "engine/physics/Physics.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneLoader.h"
#include "engine/storage/KeyValueStore.h"
#include "hook/PlayerController.h"
#include "levels/LevelFireManager.h"
#include "obstacles/EnemyMan.h"
#include "obstacles/ObstacleFixture.h"
#include "obstacles/RiffleBullet.h"
#include "obstacles/RiffleWeapon.h"

namespace Testing {

/// A rifleman laid out as the enemy prefab lays it out, with a slim rig: the root's kinematic body and
/// capsule, "Model" with the animator and the ragdoll, its "Skins" with one blinking mesh and the
/// "Pelvis" relay, the death particle, and "Rifle" with its muzzle flash and inactive "Bullet" template
/// 0.6 ahead of the root (the rifleman faces -z).
inline nlohmann::json RiflemanJson(float damage = 20, float radius = 0.2f) {
    using nlohmann::json;
    const json silentBurst = {{"type", "ParticleSystem"}, {"playOnAwake", false}, {"looping", false},
                              {"duration", 0.5f},         {"burstCount", 4},      {"emissionRate", 0}};
    return json{
        {"name", "Rifleman"},
        {"components",
         json::array({{{"type", "Rigidbody"}, {"isKinematic", true}},
                      {{"type", "CapsuleCollider"}, {"radius", radius}, {"height", 1.8f}, {"center", {0, 0.9f, 0}}},
                      {{"type", "EnemyMan"},
                       {"MustDead", true},
                       {"Damage", damage},
                       {"_weapon", "@Rifle"},
                       {"EnemyRb", "@"},
                       {"_animator", "@Model"},
                       {"_ragdoll", "@Model"},
                       {"_mainRigidbody", "@Model/Skins/Pelvis"},
                       {"_deadParticle", "@DeadParticle"}}})},
        {"children",
         json::array(
             {{{"name", "Model"},
               {"components", json::array({{{"type", "Animator"}}, {{"type", "ActiveRagdoll"}}})},
               {"children",
                json::array({{{"name", "Skins"},
                              {"children",
                               json::array({{{"name", "Pelvis"},
                                             {"components", json::array({{{"type", "MeshRenderer"}},
                                                                         {{"type", "CollisionHelper"}}})}}})}}})}},
              {{"name", "DeadParticle"}, {"components", json::array({silentBurst})}},
              {{"name", "Rifle"},
               {"components",
                json::array({{{"type", "RiffleWeapon"}, {"_muzzleEffect", "@Rifle/Muzzle"}, {"_bullet", "@Rifle/Bullet"}}})},
               {"children",
                json::array({{{"name", "Muzzle"}, {"components", json::array({silentBurst})}},
                             {{"name", "Bullet"},
                              {"active", false},
                              {"transform", {{"p", {0, 1.4f, -0.6f}}}},
                              {"components",
                               json::array({{{"type", "RiffleBullet"}},
                                            {{"type", "MeshRenderer"}, {"shape", "sphere"}, {"size", {0.2f, 0.2f, 0.2f}}},
                                            {{"type", "SphereCollider"}, {"radius", 0.1f}},
                                            {{"type", "Rigidbody"}, {"isKinematic", true}}})}}})}}})}};
}

/// ObstacleFixture's level, plus what a shot reaches in a play scene: a player standing at
/// PlayerPosition, the level's fire gate and an audio manager with long clips (so "is it playing" can
/// be asked frames later), all bound in the play container, and a loader in the project container for
/// the rifle's bullet copies. The level id store is fresh and the random draws are seeded per test.
class RiflemanFixture : public ObstacleFixture {
protected:
    static constexpr Engine::Vector3 PlayerPosition{0, 1.6f, 0};

    RiflemanFixture() : resources(GRAPNEL_SOURCE_DATA_DIR), loader(registry, resources) {
        Engine::Random::InitState(1);
        App::RegisterGameComponents(registry);
        Engine::Physics::RegisterLayers();
        Engine::PlayerPrefs::Bind(store.get());
        world.ProjectContainer().BindInstance<Engine::SceneLoader>(&loader);
        world.ProjectContainer().BindInstance<Engine::Resources>(&resources);
        for (const char* clip : {"shot", "hit", "death", "rotor", "laser", "boom"})
            world.GetSystem<Engine::AudioSystem>().Clips().Add(std::make_shared<const Engine::AudioClip>(
                clip, std::vector<float>(static_cast<size_t>(3 * Engine::AudioClip::SampleRate), 0.5f)));
        audio = Build(nlohmann::json{
            {"name", "AudioManager"},
            {"components", nlohmann::json::array({{{"type", "AudioManager"}}})},
            {"children",
             nlohmann::json::array(
                 {{{"name", "GunShot"},
                   {"components", nlohmann::json::array({{{"type", "AudioItem"}, {"AudioType", "GunShot"}, {"AudioClip", "shot"}}})}},
                  {{"name", "Bullet"},
                   {"components", nlohmann::json::array({{{"type", "AudioItem"}, {"AudioType", "Bullet"}, {"AudioClip", "hit"}}})}},
                  {{"name", "Death"},
                   {"components", nlohmann::json::array({{{"type", "AudioItem"}, {"AudioType", "EnemyDamageTaken"},
                                                          {"AudioClip", "death"}}})}},
                  {{"name", "Rotor"},
                   {"components", nlohmann::json::array({{{"type", "AudioItem"}, {"AudioType", "HelicopterRotor"},
                                                          {"AudioClip", "rotor"}}})}},
                  {{"name", "Laser"},
                   {"components", nlohmann::json::array({{{"type", "AudioItem"}, {"AudioType", "Laser"}, {"AudioClip", "laser"}}})}},
                  {{"name", "Explosion"},
                   {"components", nlohmann::json::array({{{"type", "AudioItem"}, {"AudioType", "Explosion"}, {"AudioClip", "boom"}}})}}})}})
                    ->GetComponent<Game::Audio::AudioManager>();
        Engine::Node* playerNode = world.ActiveScene().CreateNode("Player");
        playerNode->SetPosition(PlayerPosition);
        player = playerNode->AddComponent<Game::Controllers::PlayerController>();
        fireManager = world.ActiveScene().CreateNode("LevelFireManager")->AddComponent<Game::Managers::LevelFireManager>();
        container.BindInstance<Game::Controllers::PlayerController>(player);
        container.BindInstance<Game::Managers::LevelFireManager>(fireManager);
        container.BindInstance<Game::Audio::AudioManager>(audio);
    }
    ~RiflemanFixture() override { Engine::PlayerPrefs::Bind(nullptr); }

    /// A root of the scene built from node data.
    Engine::Node* Build(const nlohmann::json& data) {
        std::string error;
        std::unique_ptr<Engine::Node> node = loader.BuildNodeFromJson(data, "test data", error);
        EXPECT_TRUE(node) << error;
        return node ? world.ActiveScene().AdoptRoot(std::move(node)) : nullptr;
    }

    /// A rifleman under the wave at `position`, listed in it and initialised, as the wave does it.
    Game::Enemy::EnemyMan* AddRifleman(const std::string& name, const Engine::Vector3& position = {0, 0, 10},
                                       const nlohmann::json& data = RiflemanJson()) {
        std::string error;
        std::unique_ptr<Engine::Node> built = loader.BuildNodeFromJson(data, name, error);
        EXPECT_TRUE(built) << error;
        if (!built) return nullptr;
        built->SetName(name);
        built->SetPosition(position);
        Engine::Node* node = wave->GetNode().AddChild(std::move(built));
        auto* enemy = node->GetComponent<Game::Enemy::EnemyMan>();
        wave->AllObstacles.emplace_back(enemy);
        enemy->Initialize();
        return enemy;
    }

    template <class T>
    static T* Part(Game::Enemy::EnemyMan* enemy, const std::string& path) {
        Engine::Node* node = path.empty() ? &enemy->GetNode() : enemy->GetNode().Find(path);
        return node ? node->GetComponent<T>() : nullptr;
    }
    static Game::Weapons::RiffleWeapon* Rifle(Game::Enemy::EnemyMan* enemy) {
        return Part<Game::Weapons::RiffleWeapon>(enemy, "Rifle");
    }

    /// The bullets fired so far, in the order they joined the wave.
    std::vector<Game::Obstacles::RiffleBullet*> Bullets() const {
        std::vector<Game::Obstacles::RiffleBullet*> bullets;
        for (const auto& handle : wave->AllObstacles)
            if (auto* bullet = dynamic_cast<Game::Obstacles::RiffleBullet*>(handle.Get())) bullets.push_back(bullet);
        return bullets;
    }

    std::unique_ptr<Engine::KeyValueStore> store = Engine::KeyValueStore::InMemory();
    Engine::ComponentRegistry registry;
    Engine::Resources resources;
    Engine::SceneLoader loader;
    Game::Audio::AudioManager* audio = nullptr;
    Game::Controllers::PlayerController* player = nullptr;
    Game::Managers::LevelFireManager* fireManager = nullptr;
};

}  // namespace Testing
