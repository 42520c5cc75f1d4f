// ThrownRiflemanTests.cpp -- the shipped rifleman flung over a street floor: he goes limp and flails
// in the air, and a sideways slam carries his body on into the neighbour beside him.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/ActiveRagdoll.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Node.h"
#include "obstacles/RiflemanFixture.h"

namespace {

using Engine::Quaternion;
using Engine::Vector3;
using Game::Enemy::EnemyMan;

class ThrownRiflemanTest : public Testing::RiflemanFixture {
protected:
    ThrownRiflemanTest() {
        Engine::Node* floor = world.ActiveScene().CreateNode("Street");
        floor->SetPosition({0, -0.5f, 0});
        floor->AddComponent<Engine::BoxCollider>()->SetSize({200, 1, 200});
    }

    /// The enemy prefab as the levels place it, in the wave, initialised and started (its rig built).
    EnemyMan* Spawn(const std::string& name, const Vector3& position) {
        std::string error;
        std::unique_ptr<Engine::Node> built = loader.InstantiatePrefab("enemies/EnemyMan", error);
        EXPECT_TRUE(built) << error;
        if (!built) return nullptr;
        built->SetName(name);
        built->SetPosition(position);
        Engine::Node* node = wave->GetNode().AddChild(std::move(built));
        auto* enemy = node->GetComponent<EnemyMan>();
        wave->AllObstacles.emplace_back(enemy);
        enemy->Initialize();
        enemy->WaveStart();
        Frames(1);
        return enemy;
    }

    /// Held on the rope for a moment, as a player holds him before the swipe.
    void HookAndHold(EnemyMan* enemy) {
        enemy->Hooked(nullptr);
        Seconds(0.3f);
    }

    static Engine::ActiveRagdoll* RagdollOf(EnemyMan* enemy) {
        return enemy->GetNode().GetComponentInChildren<Engine::ActiveRagdoll>(true);
    }
    static Vector3 Pelvis(EnemyMan* enemy) { return RagdollOf(enemy)->RootBone()->WorldCenterOfMass(); }

    /// Each bone's rotation relative to the bone above it (the pelvis: relative to the world).
    static std::vector<Quaternion> JointAngles(const Engine::ActiveRagdoll& ragdoll) {
        std::vector<Quaternion> angles;
        for (int i = 0; i < ragdoll.BoneCount(); ++i) {
            const int parent = ragdoll.ParentBoneOf(i);
            const Quaternion own = ragdoll.Bone(i)->Rotation();
            angles.push_back(parent < 0 ? own : Quaternion::Inverse(ragdoll.Bone(parent)->Rotation()) * own);
        }
        return angles;
    }
};

TEST_F(ThrownRiflemanTest, TossedHeGoesLimpWithTheThrowRollsAlongItAndFlails) {
    EnemyMan* enemy = Spawn("Tossed", {0, 0, 10});
    HookAndHold(enemy);
    Engine::ActiveRagdoll* ragdoll = RagdollOf(enemy);
    const std::vector<Quaternion> held = JointAngles(*ragdoll);
    const Quaternion chestHeld = ragdoll->Bone(1)->Rotation();

    // An upward swipe slightly to the right: (10·sx, 10, 2·HookZ) with sx = 1.
    const Vector3 swipe{10, 10, -2};
    enemy->Throw(swipe);
    Vector3 momentum = Vector3::Zero();
    float mass = 0;
    for (int i = 0; i < ragdoll->BoneCount(); ++i) {
        const Engine::Rigidbody* bone = ragdoll->Bone(i);
        EXPECT_FALSE(bone->IsKinematic()) << bone->GetNode().Name() << ": physics drives him from the throw on";
        momentum += bone->Velocity() * bone->Mass();
        mass += bone->Mass();
    }
    EXPECT_LT(Vector3::Distance(momentum / mass, swipe * 0.5f), 0.5f) << "the body as a whole takes the root's throw";
    const Vector3 headLead = ragdoll->Bone(2)->Velocity() - ragdoll->RootBone()->Velocity();
    EXPECT_GT(Vector3::Dot(headLead, swipe.Normalized()), 1.0f) << "the head leads the roll along the throw";

    Seconds(0.4f);
    ASSERT_FALSE(enemy->IsDead) << "still in the air";
    EXPECT_GT(Pelvis(enemy).y, 1.5f) << "flying up with the throw, not dropping out of it";
    const std::vector<Quaternion> flown = JointAngles(*ragdoll);
    int swung = 0;
    for (size_t i = 1; i < flown.size(); ++i)
        if (Quaternion::Angle(held[i], flown[i]) > 15) ++swung;
    EXPECT_GE(swung, 7) << "arms, legs and head swing on their joints instead of keeping the held pose";
    EXPECT_GT(Quaternion::Angle(chestHeld, ragdoll->Bone(1)->Rotation()), 60) << "the body tumbles";
}

TEST_F(ThrownRiflemanTest, ASidewaysSlamCarriesHisBodyOnThroughTheFirstContactIntoTheNeighbour) {
    struct Case {
        const char* Name;
        float NeighbourX;  // at the thrown man's depth, in the direction of the swipe
        float SwipeX;      // the swipe's x scaled to length 5: nearly flat strokes reach about 4.5..5
    };
    const Case cases[] = {{"close, full stroke", 1.6f, 5}, {"a row's gap", 2.6f, 4.6f}, {"at the reach", 3.0f, 4.5f}};
    float z = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        EnemyMan* thrown = Spawn(std::string("Thrown ") + c.Name, {0, 0, z});
        EnemyMan* neighbour = Spawn(std::string("Neighbour ") + c.Name, {c.NeighbourX, 0, z});
        z += 8;
        HookAndHold(thrown);
        const float startX = Pelvis(thrown).x;
        thrown->Throw({10 * c.SwipeX, -20, 0});

        float diedAtX = 0;
        float speedAtDeath = 0;
        float killedAfter = -1;
        for (int frame = 1; frame <= 45 && killedAfter < 0; ++frame) {
            Frames(1);
            if (thrown->IsDead && diedAtX == 0) {
                diedAtX = Pelvis(thrown).x;
                speedAtDeath = RagdollOf(thrown)->RootBone()->Velocity().x;
            }
            if (neighbour->IsDead) killedAfter = frame / 60.0f;
        }
        ASSERT_TRUE(thrown->IsDead);
        EXPECT_LT(diedAtX - startX, c.NeighbourX - 0.3f) << "he dies on his first hard contact, before the neighbour";
        EXPECT_GT(speedAtDeath, 0.5f * (5 * c.SwipeX)) << "and his body keeps most of the throw's speed through it";
        EXPECT_GT(killedAfter, 0) << "the body kept going and struck him";
        EXPECT_LT(killedAfter, 0.5f);
    }
}

}  // namespace

namespace {

// However he dies, the limp man's root comes to rest on the street (its position is what the state
// reports, where his shadow lies and what the camera looks at), not sunk under it.
TEST_F(ThrownRiflemanTest, ALimpBodysRootRestsOnTheStreet) {
    struct Case {
        const char* Name;
        std::function<void(EnemyMan*)> Kill;
    };
    const Case cases[] = {
        {"tossed up and landing alive", [this](EnemyMan* e) { HookAndHold(e); e->Throw({0, 6, 2}); }},
        {"slammed down", [this](EnemyMan* e) { HookAndHold(e); e->Throw({0, -12, 4}); }},
        {"killed where he stands", [](EnemyMan* e) { e->Dead(); }},
        {"blasted", [](EnemyMan* e) { e->ExplosionDead({3, 0, 1}); }},
    };
    float x = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        EnemyMan* enemy = Spawn(std::string("Limp_") + c.Name, {x, 0, 10});
        x += 12;
        ASSERT_TRUE(enemy);
        c.Kill(enemy);
        Seconds(4);
        ASSERT_TRUE(enemy->IsDead);
        EXPECT_LT(Pelvis(enemy).y, 0.3f) << "he lies on the street";
        EXPECT_NEAR(enemy->GetNode().Position().y, 0.0f, 0.08f) << "his root lies with him, on the street";
    }
}

}  // namespace
