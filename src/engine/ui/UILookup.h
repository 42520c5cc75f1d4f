// UILookup.h -- finds UI elements by path and where they are on screen, for automation and tests.
#pragma once

#include <string_view>

#include "engine/math/Vector2.h"

namespace Engine {
class Node;
class World;
}  // namespace Engine

namespace Engine::UI {

class UILookup {
public:
    UILookup() = delete;

    /// A node by "Canvas/Panel/Button" (root name first) in the active scene, then in the persistent
    /// one; inactive nodes included. nullptr when absent.
    static Node* FindByPath(World& world, std::string_view path);
    /// The centre of the node's rectangle in screen pixels (origin bottom-left); false when the node
    /// has no RectTransform.
    static bool ScreenCentre(const Node& node, Vector2& centre);
    /// Both at once; false (and a logged warning naming the path) when either fails.
    static bool ScreenCentre(World& world, std::string_view path, Vector2& centre);
};

}  // namespace Engine::UI
