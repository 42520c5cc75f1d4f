// CityStreetTests.cpp -- the city street's solid props leave every rifleman of the chapter free and in sight.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/GameComponents.h"
#include "engine/log/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Node.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/World.h"
#include "hook/SimplePath.h"
#include "levels/ActiveComponents.h"
#include "levels/LevelWave.h"
#include "obstacles/EnemyMan.h"

namespace {

using Engine::Vector3;

constexpr int ChapterLevels = 16;  // levels 13+ play on the same street (NewLevels_2)
/// The player's eye above his stand point, as the player rig carries the camera.
constexpr Vector3 EyeOffset{0, 1.6f, -0.1f};
/// A rifleman's body: the enemy's capsule radius, and the heights a tap or a look goes to.
constexpr float BodyRadius = 0.3f;
constexpr float BodyHeights[] = {0.5f, 0.9f, 1.3f, 1.7f};
/// Walks are checked at points this far apart.
constexpr float WalkStep = 0.25f;

/// A solid prop of the street: its collider's box in the prop's own frame.
struct Prop {
    const Engine::Node* Node;
    Vector3 Centre;
    Vector3 HalfSize;

    Vector3 Local(const Vector3& world) const { return Node->InverseTransformPoint(world) - Centre; }

    /// Whether the upright body standing at `feet` overlaps the box (inflated by the body's radius
    /// across, so a body touching it counts).
    bool Holds(const Vector3& feet) const {
        for (const float height : BodyHeights) {
            const Vector3 p = Local(feet + Vector3{0, height, 0});
            if (std::abs(p.x) < HalfSize.x + BodyRadius && std::abs(p.y) < HalfSize.y &&
                std::abs(p.z) < HalfSize.z + BodyRadius)
                return true;
        }
        return false;
    }

    /// Whether the segment from `from` to `to` passes through the box (slab test in the prop's frame).
    bool Blocks(const Vector3& from, const Vector3& to) const {
        const Vector3 a = Local(from), b = Local(to);
        const float start[3] = {a.x, a.y, a.z}, delta[3] = {b.x - a.x, b.y - a.y, b.z - a.z};
        const float half[3] = {HalfSize.x, HalfSize.y, HalfSize.z};
        float enter = 0, leave = 1;
        for (int axis = 0; axis < 3; ++axis) {
            if (std::abs(delta[axis]) < 1e-6f) {
                if (std::abs(start[axis]) > half[axis]) return false;
                continue;
            }
            float t0 = (-half[axis] - start[axis]) / delta[axis], t1 = (half[axis] - start[axis]) / delta[axis];
            if (t0 > t1) std::swap(t0, t1);
            enter = std::max(enter, t0);
            leave = std::min(leave, t1);
            if (enter > leave) return false;
        }
        return true;
    }
};

/// Every box collider below the scene roots that hold the street's furniture and houses.
void CollectProps(const Engine::Node& node, std::vector<Prop>& props) {
    if (const auto* box = node.GetComponent<Engine::BoxCollider>())
        props.push_back({&node, box->Center(), box->Size() * 0.5f});
    for (size_t i = 0; i < node.ChildCount(); ++i) CollectProps(*node.Child(i), props);
}

/// Where a rifleman is ever to be found: his stand point, and every step of his walk in to it.
std::vector<Vector3> PlacesOf(const Game::Enemy::EnemyMan& enemy) {
    std::vector<Vector3> places{enemy.GetNode().Position()};
    if (!enemy.StartPath) return places;
    for (const Vector3& next : enemy.StartPath->GetPoints()) {
        const Vector3 from = places.back();
        const int steps = std::max(1, static_cast<int>(std::ceil(Vector3::Distance(from, next) / WalkStep)));
        for (int s = 1; s <= steps; ++s) places.push_back(Vector3::Lerp(from, next, static_cast<float>(s) / steps));
    }
    return places;
}

/// "" when no prop holds or hides the rifleman anywhere he stands or walks, seen from `eye`; else the
/// first such place and prop.
std::string FirstProblem(const Game::Enemy::EnemyMan& rifleman, const Vector3& eye, const std::vector<Prop>& props) {
    for (const Vector3& place : PlacesOf(rifleman)) {
        char at[64];
        std::snprintf(at, sizeof at, "at (%.2f, %.2f)", place.x, place.z);
        for (const Prop& prop : props) {
            if (prop.Holds(place)) return std::string(at) + " stands inside " + prop.Node->Path();
            for (const float height : BodyHeights)
                if (prop.Blocks(eye, place + Vector3{0, height, 0}))
                    return std::string(at) + " is hidden behind " + prop.Node->Path() + " at " +
                           std::to_string(height).substr(0, 3) + " m above the road";
        }
    }
    return "";
}

class CityStreet : public ::testing::Test {
protected:
    CityStreet() : resources(GRAPNEL_SOURCE_DATA_DIR), loader(registry, resources) {
        Engine::Log::SetEcho(false);
        App::RegisterGameComponents(registry);
        Engine::Physics::RegisterLayers();
    }

    Engine::ComponentRegistry registry;
    Engine::Resources resources;
    Engine::SceneLoader loader;
    Engine::World world;
};

TEST_F(CityStreet, NoSolidPropHoldsOrHidesARiflemanOfTheChapter) {
    std::string error;
    std::unique_ptr<Engine::Scene> street = loader.LoadScene(world, "NewLevels_1", error);
    ASSERT_TRUE(street) << error;
    std::vector<Prop> props;
    for (const char* root : {"CityStreet/Decor", "CityStreet/Facades"}) {
        const Engine::Node* node = street->Find(root);
        ASSERT_NE(node, nullptr) << root;
        CollectProps(*node, props);
    }
    const bool hasCars = std::any_of(props.begin(), props.end(), [](const Prop& p) { return p.Node->Name().starts_with("Car_"); });
    ASSERT_TRUE(hasCars) << "the street's parked cars are solid props";

    for (int index = 0; index < ChapterLevels; ++index) {
        const std::string levelName = "Level_" + std::to_string(index);
        std::unique_ptr<Engine::Node> level = loader.InstantiatePrefab("LevelPrefabs/" + levelName, error);
        ASSERT_TRUE(level) << error;
        std::vector<Game::LevelSystem::LevelWave*> waves;
        Game::LevelSystem::CollectActiveComponents(*level, waves);
        std::sort(waves.begin(), waves.end(), [](const auto* a, const auto* b) { return a->WaveId < b->WaveId; });
        ASSERT_FALSE(waves.empty()) << levelName;
        Vector3 stand = Vector3::Zero();
        for (const auto* wave : waves) {
            std::vector<Game::Enemy::EnemyMan*> riflemen;
            Game::LevelSystem::CollectActiveComponents(wave->GetNode(), riflemen);
            const Vector3 eye = stand + EyeOffset;
            for (const auto* rifleman : riflemen)
                EXPECT_EQ(FirstProblem(*rifleman, eye, props), "")
                    << levelName << "/" << wave->GetNode().Name() << "/" << rifleman->GetNode().Name()
                    << ", seen from the stand at z " << stand.z;
            if (wave->RunPath && !wave->RunPath->GetPoints().empty()) stand = wave->RunPath->GetPoints().back();
        }
    }
}

}  // namespace
