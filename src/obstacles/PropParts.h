// PropParts.h -- the small steps the props share: their solid collider, a loose piece, a highlight.
#pragma once

#include "engine/math/Vector3.h"

namespace Engine {
class Collider;
class MeshRenderer;
class Node;
class Rigidbody;
}  // namespace Engine
namespace Game::Managers {
class LevelManager;
}

namespace Game::Obstacles {

class PropParts {
public:
    PropParts() = delete;

    /// m/s a loose piece flies off from the prop's centre when it breaks away, on top of the speed the
    /// prop had: enough to read as a break, not as a blast.
    static constexpr float BreakApartSpeed = 1.5f;

    /// The first collider on `node` itself that is not a trigger (triggers are tap targets); null if none.
    static Engine::Collider* SolidCollider(Engine::Node& node);
    /// A piece held in its prop: kinematic (it follows its node) with its colliders off.
    static void Hold(Engine::Rigidbody& piece);
    /// A piece comes loose: its colliders on, its body dynamic, moved under the current level (keeping
    /// its pose) and sent off with `inherited` plus BreakApartSpeed away from `centre`.
    static void Loosen(Engine::Rigidbody& piece, Game::Managers::LevelManager* levelManager,
                       const Engine::Vector3& inherited, const Engine::Vector3& centre);
    /// A piece that stays where it is (its node and colliders as they are) is sent off with `speed`
    /// away from `centre` in the horizontal plane, and a spin about the axis across that direction, so
    /// that stacked pieces topple rather than stand balanced on each other.
    static void Scatter(Engine::Rigidbody& piece, const Engine::Vector3& centre, float speed);
    /// "_HighlightONOFF" on the renderer's own material; a missing renderer is skipped.
    static void SetHighlight(Engine::MeshRenderer* renderer, float value);
    /// SetHighlight on every renderer on `node` and below it.
    static void SetHighlightUnder(Engine::Node& node, float value);
};

}  // namespace Game::Obstacles
