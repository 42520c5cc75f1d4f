// PropParts.cpp -- solid collider lookup, loosening a piece, highlights.
#include "obstacles/PropParts.h"

#include <vector>

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Node.h"
#include "obstacles/LevelDrop.h"

namespace Game::Obstacles {

// Moves a prop's piece between being held and flying free, and sets highlight values on renderers.
// Hold and Loosen are opposites built on EnableColliders: one makes the body kinematic with its
// colliders off, the other undoes both and throws the piece, while Scatter only throws. The
// component queries fill function-static lists that are cleared and refilled on each call, so none
// of these functions may be entered again while its list is being walked.
Engine::Collider* PropParts::SolidCollider(Engine::Node& node) {
    static std::vector<Engine::Collider*> colliders;
    colliders.clear();
    node.GetComponents<Engine::Collider>(colliders);
    for (Engine::Collider* collider : colliders)
        if (!collider->IsTrigger()) return collider;
    return nullptr;
}

namespace {

// Covers triggers as well as solid colliders, but only those on the node itself; colliders on
// child nodes keep their state.
void EnableColliders(Engine::Node& node, bool enabled) {
    static std::vector<Engine::Collider*> colliders;
    colliders.clear();
    node.GetComponents<Engine::Collider>(colliders);
    for (Engine::Collider* collider : colliders) collider->SetEnabled(enabled);
}

}  // namespace

void PropParts::Hold(Engine::Rigidbody& piece) {
    piece.SetIsKinematic(true);
    EnableColliders(piece.GetNode(), false);
}

void PropParts::Loosen(Engine::Rigidbody& piece, Game::Managers::LevelManager* levelManager,
                       const Engine::Vector3& inherited, const Engine::Vector3& centre) {
    Engine::Node& node = piece.GetNode();
    // Reparented while still kinematic and without colliders, so physics takes over a piece that
    // already has its new parent.
    LevelDrop::IntoLevel(levelManager, node);
    EnableColliders(node, true);
    piece.SetIsKinematic(false);
    Engine::Vector3 away = node.Position() - centre;
    // The limit is on the squared length, so a piece within 0.001 of the centre has no usable
    // direction and goes straight up.
    away = away.SqrMagnitude() > 1e-6f ? away.Normalized() : Engine::Vector3::Up();
    // VelocityChange ignores mass, so heavy and light pieces part equally fast: with inherited (2,
    // 0, 0) and a piece to the right, the change is (3.5, 0, 0).
    piece.AddForce(inherited + away * BreakApartSpeed, Engine::ForceMode::VelocityChange);
}

void PropParts::Scatter(Engine::Rigidbody& piece, const Engine::Vector3& centre, float speed) {
    Engine::Vector3 away = piece.GetNode().Position() - centre;
    // Height is dropped before normalising, so the whole speed stays horizontal: an offset of (3,
    // 5, 4) gives (0.6, 0, 0.8).
    away.y = 0;
    // A piece right above the centre falls towards the player's side.
    away = away.SqrMagnitude() > 1e-4f ? away.Normalized() : Engine::Vector3{0, 0, -1};
    piece.AddForce(away * speed, Engine::ForceMode::VelocityChange);
    // The axis is horizontal and square to the push: away (1, 0, 0) at speed 2 gives a spin of (0,
    // 0, -3), which tips the top the way the piece flies.
    piece.AddTorque(Engine::Vector3::Cross(Engine::Vector3::Up(), away) * (speed * 1.5f),
                    Engine::ForceMode::VelocityChange);
}

void PropParts::SetHighlight(Engine::MeshRenderer* renderer, float value) {
    if (renderer) renderer->GetMaterial().SetFloat(Engine::Material::Highlight, value);
}

void PropParts::SetHighlightUnder(Engine::Node& node, float value) {
    static std::vector<Engine::MeshRenderer*> renderers;
    renderers.clear();
    node.GetComponentsInChildren<Engine::MeshRenderer>(renderers, true);
    for (Engine::MeshRenderer* renderer : renderers) SetHighlight(renderer, value);
}

}  // namespace Game::Obstacles
