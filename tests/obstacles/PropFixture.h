// PropFixture.h -- the one-wave obstacle level with physics, and props built the way their prefabs are.
#pragma once

#include <string>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/scene/Node.h"
#include "obstacles/RiflemanFixture.h"

namespace Testing {

/// A collision as the physics world reports it: the other collider and a total impulse.
inline Engine::Collision Struck(Engine::Collider* other, float impulse) {
    Engine::Collision collision;
    collision.OtherCollider = other;
    collision.Impulse = {0, impulse, 0};
    return collision;
}

/// Hands `collision` to `component` as the physics world would after a step, so that a threshold can
/// be met to the newton (a falling body never lands with an exact impulse).
inline void Touch(Engine::Component& component, const Engine::Collision& collision) {
    struct Access : Engine::Component {
        static void Enter(Engine::Component& target, const Engine::Collision& report) {
            (target.*&Access::OnCollisionEnter)(report);
        }
    };
    Access::Enter(component, collision);
}

/// An obstacle that records what reaches it and dies like the plain base (a stand-in enemy).
class Victim : public Game::Obstacles::ObstacleBase {
public:
    std::vector<Engine::Vector3> Blasts;
    int Deaths = 0;
    void ExplosionDead(Engine::Vector3 force) override {
        Blasts.push_back(force);
        ObstacleBase::ExplosionDead(force);
    }
    void Dead() override {
        ++Deaths;
        ObstacleBase::Dead();
    }
};

/// RiflemanFixture's level (physics, loader, audio, riflemen) and the shipped prop prefabs placed in
/// its wave the way a level places them.
class PropFixture : public RiflemanFixture {
protected:
    /// A static floor whose top is at y = 0, so loose pieces have somewhere to settle.
    PropFixture() {
        Engine::Node* floor = world.ActiveScene().CreateNode("Floor");
        floor->SetPosition({0, -0.5f, 0});
        floor->AddComponent<Engine::BoxCollider>()->SetSize({400, 1, 400});
    }

    /// The prefab "props/<prefab>" at `position` under the wave (or under `parent`); every obstacle in
    /// it is listed in the wave and initialised, as the wave does at level build.
    Engine::Node* AddProp(const std::string& prefab, const std::string& name, const Engine::Vector3& position,
                          bool mustDead = false, const nlohmann::json& overrides = nlohmann::json::object()) {
        nlohmann::json data = {{"prefab", "props/" + prefab}, {"name", name}};
        if (!overrides.empty()) data["overrides"] = overrides;
        std::string error;
        std::unique_ptr<Engine::Node> built = loader.BuildNodeFromJson(data, name, error);
        EXPECT_TRUE(built) << error;
        if (!built) return nullptr;
        built->SetPosition(position);
        Engine::Node* node = wave->GetNode().AddChild(std::move(built));
        std::vector<Game::Obstacles::ObstacleBase*> obstacles;
        node->GetComponentsInChildren<Game::Obstacles::ObstacleBase>(obstacles);
        for (auto* obstacle : obstacles) {
            obstacle->MustDead = mustDead;
            wave->AllObstacles.emplace_back(obstacle);
        }
        for (auto* obstacle : obstacles) obstacle->Initialize();
        return node;
    }
    template <class T>
    T* AddPropOf(const std::string& prefab, const std::string& name, const Engine::Vector3& position,
                 bool mustDead = false) {
        Engine::Node* node = AddProp(prefab, name, position, mustDead);
        return node ? node->GetComponent<T>() : nullptr;
    }

    /// The fixed step's force threshold `force` (N) as a collision impulse.
    float ImpulseFor(float force) const { return force * world.GetTime().FixedDeltaTime(); }

    /// A kinematic body with a solid unit box on `node`, and a trigger as its tap target.
    static Engine::Rigidbody* Solidify(Engine::Node& node, bool kinematic = true) {
        auto* body = node.AddComponent<Engine::Rigidbody>();
        body->SetIsKinematic(kinematic);
        node.AddComponent<Engine::BoxCollider>();
        node.AddComponent<Engine::SphereCollider>()->SetIsTrigger(true);
        return body;
    }

    /// A piece under `parent`: a kinematic body, a box collider that is switched off, a mesh.
    Engine::Rigidbody* Piece(Engine::Node& parent, const std::string& name, const Engine::Vector3& local) {
        Engine::Node* node = world.ActiveScene().CreateNode(name, &parent);
        node->SetLocalPosition(local);
        auto* body = node->AddComponent<Engine::Rigidbody>();
        body->SetIsKinematic(true);
        node->AddComponent<Engine::BoxCollider>()->SetEnabled(false);
        node->AddComponent<Engine::MeshRenderer>();
        return body;
    }

    /// A victim with a solid collider of its own, standing at `position`.
    Victim* AddVictim(const std::string& name, const Engine::Vector3& position, bool mustDead = true) {
        Victim* victim = AddObstacle<Victim>(name, position, mustDead);
        Solidify(victim->GetNode());
        return victim;
    }

    static Engine::Collider* SolidOf(Game::Obstacles::ObstacleBase& obstacle) {
        return obstacle.GetNode().GetComponent<Engine::BoxCollider>();
    }
    static float Highlight(Engine::Node& node) {
        return node.GetComponent<Engine::MeshRenderer>()->GetMaterial().GetFloat(Engine::Material::Highlight);
    }
};

}  // namespace Testing
