// BossFixture.h -- a boss level of one wave with slim helicopters, missiles and a boss built from data.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "levels/BossLevel.h"
#include "obstacles/Boss.h"
#include "obstacles/Helicopter.h"
#include "obstacles/HelicopterMissile.h"
#include "obstacles/PropFixture.h"

namespace Testing {

/// A missile as the prefabs lay it out: a kinematic body, a solid sphere that starts switched off, and
/// a silent blast particle. It faces +z.
/// `at` is the missile's path from the root of the data it is built in ("" for its own root).
inline nlohmann::json MissileJson(float speed = 6, float turn = 2, float damage = 10, const std::string& at = "") {
    using nlohmann::json;
    return json{
        {"name", "Missile"},
        {"active", false},
        {"transform", {{"p", {0, 0, 1}}}},
        {"components", json::array({{{"type", "HelicopterMissile"},
                                     {"Damage", damage},
                                     {"_missileSpeed", speed},
                                     {"_missileRotateSpeed", turn},
                                     {"_explosionParticle", "@" + (at.empty() ? std::string() : at + "/") + "Blast"}},
                                    {{"type", "Rigidbody"}, {"isKinematic", true}},
                                    {{"type", "SphereCollider"}, {"radius", 0.2f}},
                                    {{"type", "MeshRenderer"}, {"shape", "capsule"}, {"size", {0.2f, 0.2f, 0.6f}}}})},
        {"children", json::array({{{"name", "Blast"},
                                   {"components", json::array({{{"type", "ParticleSystem"},
                                                                {"playOnAwake", false},
                                                                {"looping", false},
                                                                {"duration", 0.2f},
                                                                {"burstCount", 2},
                                                                {"emissionRate", 0}}})}}})}};
}

/// A helicopter: its kinematic body and solid box, a spinning rotor, one loose tail part held in
/// place, and a mounted missile.
/// `at` is as for MissileJson.
inline nlohmann::json HelicopterJson(float range = 6, bool rise = true, const std::string& at = "") {
    using nlohmann::json;
    const std::string root = at.empty() ? "@" : "@" + at + "/";
    return json{
        {"name", "Helicopter"},
        {"components", json::array({{{"type", "Rigidbody"}, {"isKinematic", true}},
                                    {{"type", "BoxCollider"}, {"size", {1.5f, 1, 3}}},
                                    {{"type", "MeshRenderer"}, {"shape", "box"}},
                                    {{"type", "Helicopter"},
                                     {"MustDead", true},
                                     {"_isMan", false},
                                     {"_explosionRange", range},
                                     {"_startAnimation", rise},
                                     {"_topRotor", root + "Rotor"},
                                     {"_helicopterParts", json::array({root + "Tail"})},
                                     {"_missile", root + "Missile"}}})},
        {"children", json::array({{{"name", "Rotor"},
                                   {"components", json::array({{{"type", "AutoRotate"}, {"_direction", {0, 720, 0}}},
                                                               {{"type", "MeshRenderer"}, {"shape", "box"}}})}},
                                  {{"name", "Tail"},
                                   {"transform", {{"p", {0, 0, -2}}}},
                                   {"components", json::array({{{"type", "Rigidbody"}, {"isKinematic", true}},
                                                               {{"type", "BoxCollider"}},
                                                               {{"type", "MeshRenderer"}, {"shape", "box"}}})}},
                                  MissileJson(6, 2, 10, at.empty() ? "Missile" : at + "/Missile")})}};
}

/// A boss with a launcher and a bar; no rig, so a test sees the rules alone.
inline nlohmann::json BossJson(int maxHealth = 3) {
    using nlohmann::json;
    return json{
        {"name", "Boss"},
        {"components", json::array({{{"type", "Rigidbody"}, {"isKinematic", true}},
                                    {{"type", "CapsuleCollider"}, {"radius", 0.5f}, {"height", 2.5f}},
                                    {{"type", "Boss"},
                                     {"MustDead", true},
                                     {"_maxHealth", maxHealth},
                                     {"_rpg", "@Launcher"},
                                     {"_rigidbody", "@"},
                                     {"_healthCanvas", "@Health"},
                                     {"_healthBar", "@Health/Bar"}}})},
        {"children",
         json::array(
             {{{"name", "Health"}, {"transform", {{"p", {0, 3, 0}}}}, {"children", json::array({{{"name", "Bar"}}})}},
              {{"name", "Launcher"},
               {"transform", {{"p", {0, 2, 0}}}},
               {"components", json::array({{{"type", "RPGWeapon"}, {"_missileTemplate", "@Launcher/Missile"}}})},
               {"children", json::array({MissileJson(6, 2, 10, "Launcher/Missile")})}}})}};
}

/// PropFixture's obstacle level swapped for a boss level whose wave is `wave` (held open by its anchor): three spawn points and
/// an inactive helicopter template, as the level data lays them out.
class BossFixture : public PropFixture {
protected:
    BossFixture() {
        using nlohmann::json;
        json points = json::array();
        json refs = json::array();
        for (int i = 0; i < 3; ++i) {
            const std::string name = "Spawn" + std::to_string(i);
            points.push_back({{"name", name}, {"transform", {{"p", {-6.0f + 6.0f * i, 0, 30}}}}});
            refs.push_back("@" + name);
        }
        json helicopterTemplate = HelicopterJson(6, true, "Helicopter");
        helicopterTemplate["active"] = false;
        points.push_back(helicopterTemplate);
        bossLevelNode = Build(json{{"name", "BossLevel"},
                                   {"components", json::array({{{"type", "BossLevel"},
                                                                {"_heliSpawnPoints", refs},
                                                                {"_helicopterTemplate", "@Helicopter"}}})},
                                   {"children", points}});
        bossLevelNode->SetParent(&levelManager->GetNode(), true);
        bossLevel = bossLevelNode->GetComponent<Game::LevelSystem::BossLevel>();
        wave = world.ActiveScene().CreateNode("BossWave", bossLevelNode)->AddComponent<Game::LevelSystem::LevelWave>();
        bossLevel->CurrentWave = wave;
        levelManager->CurrentLevel = bossLevel;
        // The wave's anchor: an unfired missile far away holds the wave open without keeping the boss
        // company, so it neither completes the wave nor holds back a helicopter.
        anchor = AddObstacle<Game::Obstacles::HelicopterMissile>("BossAnchor", {1000, 0, 0});
    }

    template <class T>
    T* AddFromJson(const nlohmann::json& data, const std::string& name, const Engine::Vector3& position) {
        std::string error;
        std::unique_ptr<Engine::Node> built = loader.BuildNodeFromJson(data, name, error);
        EXPECT_TRUE(built) << error;
        if (!built) return nullptr;
        built->SetName(name);
        built->SetPosition(position);
        Engine::Node* node = wave->GetNode().AddChild(std::move(built));
        auto* obstacle = node->GetComponent<T>();
        wave->AllObstacles.emplace_back(obstacle);
        obstacle->Initialize();
        return obstacle;
    }
    Game::Enemy::Boss* AddBoss(const Engine::Vector3& position = {0, 0, 20}, int maxHealth = 3) {
        Game::Enemy::Boss* boss = AddFromJson<Game::Enemy::Boss>(BossJson(maxHealth), "Boss", position);
        boss->WaveStart();
        return boss;
    }
    Game::Enemy::Helicopter* AddHelicopter(const std::string& name, const Engine::Vector3& position, bool rise = false,
                                           float range = 6) {
        auto* helicopter = AddFromJson<Game::Enemy::Helicopter>(HelicopterJson(range, rise), name, position);
        helicopter->WaveStart();
        return helicopter;
    }

    /// The living helicopters of the wave, in list order.
    std::vector<Game::Enemy::Helicopter*> Helicopters() const {
        std::vector<Game::Enemy::Helicopter*> found;
        for (const auto& handle : wave->AllObstacles)
            if (auto* helicopter = dynamic_cast<Game::Enemy::Helicopter*>(handle.Get()))
                if (!helicopter->IsDead) found.push_back(helicopter);
        return found;
    }
    /// The missiles listed in the wave, in the order they joined it (the anchor left out).
    std::vector<Game::Obstacles::HelicopterMissile*> Missiles() const {
        std::vector<Game::Obstacles::HelicopterMissile*> found;
        for (const auto& handle : wave->AllObstacles)
            if (auto* missile = dynamic_cast<Game::Obstacles::HelicopterMissile*>(handle.Get());
                missile && missile != anchor)
                found.push_back(missile);
        return found;
    }

    Engine::Node* bossLevelNode = nullptr;
    Game::LevelSystem::BossLevel* bossLevel = nullptr;
};

}  // namespace Testing
