// PhysicsFixture.h -- a headless world with a floor, body helpers, a fixed step and a contact recorder.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/log/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"

namespace Testing {

/// Records the contact reports its node receives, in order.
class ContactProbe : public Engine::Component {
public:
    struct Entry {
        std::string What;  // "enter", "exit", "trigger-enter", "trigger-exit"
        std::string Other;  // the other collider's node name
        Engine::Collision Report;
    };

    std::vector<Entry> Entries;
    std::function<void(const Engine::Collision&)> OnEnter;

    int Count(const std::string& what) const {
        int count = 0;
        for (const Entry& entry : Entries) count += entry.What == what;
        return count;
    }
    const Entry* First(const std::string& what) const {
        for (const Entry& entry : Entries)
            if (entry.What == what) return &entry;
        return nullptr;
    }

protected:
    void OnCollisionEnter(const Engine::Collision& collision) override {
        Entries.push_back({"enter", collision.OtherCollider->GetNode().Name(), collision});
        if (OnEnter) OnEnter(collision);
    }
    void OnCollisionExit(const Engine::Collision& collision) override {
        Entries.push_back({"exit", collision.OtherCollider->GetNode().Name(), collision});
    }
    void OnTriggerEnter(Engine::Collider& other) override { Entries.push_back({"trigger-enter", other.GetNode().Name(), {}}); }
    void OnTriggerExit(Engine::Collider& other) override { Entries.push_back({"trigger-exit", other.GetNode().Name(), {}}); }
};

/// A world whose floor is a static 40 x 1 x 40 box with its top face at y = 0. Step(n) runs n frames
/// of exactly one fixed step each (0.02 s), so end-of-frame destruction happens as in the game.
class PhysicsFixture : public ::testing::Test {
protected:
    static constexpr float FixedStep = Engine::Time::DefaultFixedDeltaTime;

    PhysicsFixture() : physics(world.GetSystem<Engine::PhysicsWorld>()) {
        Engine::Log::SetEcho(false);
        floor = world.ActiveScene().CreateNode("Floor");
        floor->SetPosition({0, -0.5f, 0});
        floor->AddComponent<Engine::BoxCollider>()->SetSize({40, 1, 40});
    }

    Engine::Node* CreateNode(const std::string& name, const Engine::Vector3& position, Engine::Node* parent = nullptr) {
        Engine::Node* node = world.ActiveScene().CreateNode(name, parent);
        node->SetPosition(position);
        return node;
    }

    /// A dynamic box; the collider is added first, so the body gathers it when it joins.
    Engine::Rigidbody* CreateBox(const Engine::Vector3& position, const Engine::Vector3& size = {1, 1, 1},
                                 float mass = 1, const std::string& name = "Box") {
        Engine::Node* node = CreateNode(name, position);
        node->AddComponent<Engine::BoxCollider>()->SetSize(size);
        Engine::Rigidbody* body = node->AddComponent<Engine::Rigidbody>();
        body->SetMass(mass);
        return body;
    }

    Engine::Rigidbody* CreateSphere(const Engine::Vector3& position, float radius = 0.5f, float mass = 1,
                                    const std::string& name = "Sphere") {
        Engine::Node* node = CreateNode(name, position);
        node->AddComponent<Engine::SphereCollider>()->SetRadius(radius);
        Engine::Rigidbody* body = node->AddComponent<Engine::Rigidbody>();
        body->SetMass(mass);
        return body;
    }

    Engine::BoxCollider* CreateStaticBox(const Engine::Vector3& position, const Engine::Vector3& size = {1, 1, 1},
                                         const std::string& name = "Wall") {
        Engine::Node* node = CreateNode(name, position);
        auto* collider = node->AddComponent<Engine::BoxCollider>();
        collider->SetSize(size);
        return collider;
    }

    void Step(int count = 1) {
        for (int i = 0; i < count; ++i) world.Frame(FixedStep);
    }

    Engine::World world;
    Engine::PhysicsWorld& physics;
    Engine::Node* floor = nullptr;
};

}  // namespace Testing
