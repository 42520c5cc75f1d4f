// PhysicsDeterminismTests.cpp -- the same scene, built and stepped twice from scratch, gives the
// same bodies bit for bit.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "engine/core/Random.h"
#include "engine/log/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"

namespace {

using namespace Engine;

// Runs one seeded scene twice and compares the recorded body states byte for byte. Simulate builds
// a new World, drops a heap, pushes a kinematic box through it and copies the states out before
// the World is destroyed; SameBits then compares the two recordings. These fields are compared as
// raw memory, so a pointer or padding added here would make equal runs look different.
struct BodyState {
    Vector3 Position;
    Quaternion Rotation;
    Vector3 Velocity;
    Vector3 AngularVelocity;
};

bool SameBits(const std::vector<BodyState>& a, const std::vector<BodyState>& b) {
    // The size check comes first because memcmp reads a.size() elements from both vectors.
    // Comparing bits is stricter than comparing floats: 0 and -0 count as different.
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(BodyState)) == 0;
}

/// A heap of mixed shapes dropped onto a floor with a kinematic sweeper, sampled every 10 steps.
std::vector<BodyState> Simulate() {
    World world;
    Log::SetEcho(false);
    Scene& scene = world.ActiveScene();
    Node* floor = scene.CreateNode("Floor");
    floor->SetPosition({0, -0.5f, 0});
    floor->AddComponent<BoxCollider>()->SetSize({30, 1, 30});

    // Reseeding on each call gives the second run the same positions and angles as the first.
    Random::InitState(1234);
    std::vector<Rigidbody*> bodies;
    for (int i = 0; i < 24; ++i) {
        Node* node = scene.CreateNode("Body");
        // A braced list is evaluated left to right, so the random numbers are drawn in a fixed
        // order. Heights run from 1 to 14.8.
        node->SetPosition({Random::Range(-2.0f, 2.0f), 1 + i * 0.6f, Random::Range(-2.0f, 2.0f)});
        node->SetEulerAngles({Random::Range(0.0f, 90.0f), Random::Range(0.0f, 90.0f), 0});
        switch (i % 3) {
            case 0: node->AddComponent<BoxCollider>()->SetSize({0.8f, 0.5f, 0.6f}); break;
            case 1: node->AddComponent<SphereCollider>()->SetRadius(0.35f); break;
            default: node->AddComponent<CapsuleCollider>()->SetHeight(1.2f); break;
        }
        Rigidbody* body = node->AddComponent<Rigidbody>();
        body->SetMass(0.5f + i * 0.1f);
        bodies.push_back(body);
    }
    Node* sweeper = scene.CreateNode("Sweeper");
    sweeper->SetPosition({-6, 0.5f, 0});
    sweeper->AddComponent<BoxCollider>()->SetSize({1, 1, 8});
    sweeper->AddComponent<Rigidbody>()->SetIsKinematic(true);

    std::vector<BodyState> samples;
    for (int step = 1; step <= 300; ++step) {
        // At 0.04 per step the sweeper goes from x = -6 to x = 6 in 300 steps, through the middle
        // of the heap.
        sweeper->Translate({0.04f, 0, 0});
        world.Frame(Time::DefaultFixedDeltaTime);
        if (step % 10 != 0) continue;
        for (Rigidbody* body : bodies)
            samples.push_back({body->Position(), body->Rotation(), body->Velocity(), body->AngularVelocity()});
    }
    return samples;
}

TEST(PhysicsDeterminism, SameSceneTwiceGivesIdenticalBodies) {
    const std::vector<BodyState> first = Simulate();
    const std::vector<BodyState> second = Simulate();
    // Two empty recordings would compare as equal, so the test insists on samples first.
    ASSERT_FALSE(first.empty());
    EXPECT_TRUE(SameBits(first, second));
    // The scene did something: the heap moved.
    EXPECT_NE(first.front().Position.y, first.back().Position.y);
}

}  // namespace
