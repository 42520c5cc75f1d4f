// ObstacleLayers.h -- the physics layers obstacles move between, by name.
#pragma once

namespace Engine {
class Node;
}

namespace Game::Obstacles {

class ObstacleLayers {
public:
    /// An enemy or vehicle on a hook or thrown.
    static constexpr const char* Hooked = "Hooked";
    /// A ragdoll enemy once dead.
    static constexpr const char* Character = "Character";
    /// A vehicle or wooden box back at rest when it dies.
    static constexpr const char* Default = "Default";
    /// Loose debris a barrel blast pushes (a query mask).
    static constexpr const char* Explosion = "Explosion";

    ObstacleLayers() = delete;

    /// Puts `node` (only the node itself) on the named layer; an unknown name is logged and ignored.
    static void MoveTo(Engine::Node& node, const char* layerName);
};

}  // namespace Game::Obstacles
