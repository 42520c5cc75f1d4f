// UILookup.cpp -- path lookup over both scenes and rectangle centres.
#include "engine/ui/UILookup.h"

#include <string>

#include "engine/log/Log.h"
#include "engine/scene/World.h"
#include "engine/ui/RectTransform.h"

namespace Engine::UI {

// Resolves a path to a node and a node to the centre of its rectangle. The path overload of
// ScreenCentre chains the two steps and logs which one failed, while the other two functions fail
// silently.
Node* UILookup::FindByPath(World& world, std::string_view path) {
    if (path.empty()) return nullptr;
    // When both scenes contain the path, the active scene wins.
    if (Node* found = world.ActiveScene().Find(path)) return found;
    return world.PersistentScene().Find(path);
}

bool UILookup::ScreenCentre(const Node& node, Vector2& centre) {
    const auto* rect = node.GetComponent<RectTransform>();
    if (!rect) return false;
    centre = rect->ScreenRect().Center();
    return true;
}

bool UILookup::ScreenCentre(World& world, std::string_view path, Vector2& centre) {
    const Node* node = FindByPath(world, path);
    if (!node) {
        Log::Warning("UILookup: no node at '" + std::string(path) + "'");
        return false;
    }
    // On failure `centre` keeps the caller's value.
    if (!ScreenCentre(*node, centre)) {
        Log::Warning("UILookup: '" + std::string(path) + "' has no RectTransform");
        return false;
    }
    return true;
}

}  // namespace Engine::UI
