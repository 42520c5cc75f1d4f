// SpriteSizes.h -- the native size of every sprite by name, for SetNativeSize and aspect keeping.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/math/Vector2.h"

namespace Engine::UI {

/// One table for the process. The window back end registers each sprite it loads; headless runs and
/// tests register the sizes they need. Sizes are in reference units (1 unit = 1 pixel of the
/// 1080 x 1920 reference layout). Main thread only.
class SpriteSizes {
public:
    SpriteSizes() = delete;

    /// Adds or replaces a sprite's size; a non-positive size is logged and ignored.
    static void Register(std::string_view sprite, Vector2 size);
    /// The size of `sprite`, or false when it is unknown (the empty name is never known).
    static bool Find(std::string_view sprite, Vector2& size);
    static void Clear();

private:
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
    };
    static std::unordered_map<std::string, Vector2, NameHash, std::equal_to<>>& Table();
};

}  // namespace Engine::UI
