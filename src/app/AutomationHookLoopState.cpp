// AutomationHookLoopState.cpp -- the hooks, the player and the haptics in the automation state, and tap targets.
#include <nlohmann/json.hpp>

#include "app/Automation.h"
#include "app/Session.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RaycastHit.h"
#include "engine/platform/Haptics.h"
#include "engine/render/Camera.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "hook/Hook.h"
#include "hook/HookBehaviour.h"
#include "hook/HookController.h"
#include "hook/PlayerController.h"
#include "obstacles/ObstacleBase.h"

namespace App {

namespace {

using Json = nlohmann::ordered_json;

// Fractions of a collider's half height tried for the aim point, the centre first.
constexpr float AimHeights[] = {0.0f, 0.6f, -0.6f, 0.85f, -0.85f};

const char* HookPhaseName(Game::Hook::HookPhase phase) {
    switch (phase) {
        case Game::Hook::HookPhase::Closed: return "closed";
        case Game::Hook::HookPhase::InHand: return "in_hand";
        case Game::Hook::HookPhase::FlyingOut: return "flying_out";
        case Game::Hook::HookPhase::Holding: return "holding";
        case Game::Hook::HookPhase::Returning: return "returning";
    }
    return "unknown";
}

/// Depth-first, roots in order: the first node called `name` that is active in the hierarchy.
Engine::Node* FindActiveNode(Engine::Node& node, const std::string& name) {
    if (!node.ActiveInHierarchy()) return nullptr;
    if (node.Name() == name) return &node;
    for (size_t i = 0; i < node.ChildCount(); ++i)
        if (Engine::Node* found = FindActiveNode(*node.Child(i), name)) return found;
    return nullptr;
}

}  // namespace

void Automation::AddHookLoopState(Json& state, bool haptics) const {
    Engine::World& world = _session.World();
    Json hooks = Json::array();
    if (const auto* behaviour = _hookBehaviour.Get(world)) {
        for (const Game::Hook::Hook* hook : behaviour->Hooks()) {
            if (!hook) continue;
            const Game::Obstacles::ObstacleBase* held = hook->HookedObstacle;
            hooks.push_back(Json{{"available", hook->IsAvailable && behaviour->IsAvailable},
                                 {"phase", HookPhaseName(hook->Phase())},
                                 {"holding", held ? Json(held->GetNode().Name()) : Json(nullptr)}});
        }
    }
    state["hooks"] = hooks;
    if (const auto* player = _player.Get(world))
        state["player"] = Json{{"health", player->Health}, {"dead", player->IsDead}, {"idle_timer", player->PlayerIdleTimer}};
    else
        state["player"] = nullptr;
    if (!haptics) return;
    Json pulses = Json::array();
    for (Engine::HapticPulse pulse : Engine::Haptics::TakeRecent()) pulses.push_back(Engine::HapticPulseName(pulse));
    state["haptics"] = pulses;
}

Engine::Vector3 Automation::AimPoint(const Engine::Node& node) {
    const auto* collider = node.GetComponent<Engine::Collider>();
    if (!collider || !collider->Enabled()) return node.Position();
    const Engine::Vector3 centre = node.TransformPoint(collider->Center());
    const Engine::Camera* camera = Engine::Camera::Main();
    if (!camera) return centre;
    // Something in front (a parked car, a body on the ground) may hide the middle of the collider but
    // not all of it: the first point up or down its height that a tap's own ray reaches.
    const Engine::ColliderShape shape = collider->Shape(node.LossyScale());
    float halfHeight = shape.Radius;
    if (shape.Type == Engine::ColliderShape::Kind::Box) halfHeight = shape.HalfExtents.y;
    if (shape.Type == Engine::ColliderShape::Kind::Capsule && shape.Direction == 1) halfHeight = shape.Height / 2;
    const Engine::Vector3 up = node.Up();
    for (float along : AimHeights) {
        const Engine::Vector3 point = centre + up * (along * halfHeight);
        const Engine::Vector3 screen = camera->WorldToScreenPoint(point);
        if (screen.z <= 0) continue;
        const Engine::Ray ray = camera->ScreenPointToRay(screen);
        Engine::RaycastHit hit;
        // The tap's own query: it may meet the obstacle's body or its larger tap target.
        if (Game::Hook::HookController::CastTapRay(ray, hit) && hit.Collider && &hit.Collider->GetNode() == &node)
            return point;
    }
    return centre;
}

bool Automation::ObjectScreenPoint(const std::string& name, Engine::Vector2& screen, std::string& error) const {
    Engine::Scene& scene = _session.World().ActiveScene();
    // "Placed/Child": the first active node named Placed, then the child at that path under it, so the
    // beams whose names repeat in every scaffold are reached through the scaffold placed in the level.
    const size_t slash = name.find('/');
    const std::string placed = name.substr(0, slash);
    Engine::Node* target = nullptr;
    for (size_t i = 0; i < scene.RootCount() && !target; ++i) target = FindActiveNode(*scene.Root(i), placed);
    if (target && slash != std::string::npos) {
        target = target->Find(std::string_view(name).substr(slash + 1));
        if (target && !target->ActiveInHierarchy()) target = nullptr;
    }
    if (!target) {
        error = "no active object named '" + name + "'";
        return false;
    }
    const Engine::Camera* camera = Engine::Camera::Main();
    if (!camera) {
        error = "this scene has no main camera";
        return false;
    }
    const Engine::Vector3 projected = camera->WorldToScreenPoint(AimPoint(*target));
    if (projected.z <= 0) {
        error = "object '" + name + "' is behind the camera";
        return false;
    }
    screen = {projected.x, projected.y};
    return true;
}

}  // namespace App
