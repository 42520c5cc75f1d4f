// MaterialSwitch.h -- one float material property switched together on a set of renderers.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"

namespace Engine {
class MeshRenderer;
class Node;
}  // namespace Engine

namespace Game::Obstacles {

/// The highlight and the hook blink light one obstacle's meshes through their own material instances,
/// never a shared one. Renderers are held weakly: one destroyed on its own is skipped.
class MaterialSwitch {
public:
    explicit MaterialSwitch(std::string_view property);

    void Clear() { _renderers.clear(); }
    void Add(Engine::MeshRenderer& renderer);
    /// Adds every mesh renderer on `root` and below it, inactive nodes included.
    void AddUnder(Engine::Node& root);
    /// Writes `value` to the property on every live renderer.
    void Set(float value) const;

    size_t Count() const { return _renderers.size(); }
    const std::string& Property() const { return _property; }

private:
    std::string _property;
    std::vector<Engine::Weak<Engine::MeshRenderer>> _renderers;
};

}  // namespace Game::Obstacles
