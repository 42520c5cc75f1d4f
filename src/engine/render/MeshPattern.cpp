// MeshPattern.cpp -- texture names to procedural patterns.
#include "engine/render/MeshPattern.h"

namespace Engine {

// Maps a texture name to a pattern by exact, case-sensitive match after the prefix: "pattern/dots"
// gives Dots, "pattern/Dots" gives None.
MeshPattern PatternFromTexture(std::string_view textureName) {
    constexpr std::string_view Prefix = "pattern/";
    if (!textureName.starts_with(Prefix)) return MeshPattern::None;
    const std::string_view kind = textureName.substr(Prefix.size());
    if (kind == "stripes") return MeshPattern::Stripes;
    if (kind == "dots") return MeshPattern::Dots;
    if (kind == "checker") return MeshPattern::Checker;
    if (kind == "zigzag") return MeshPattern::Zigzag;
    if (kind == "windows") return MeshPattern::Windows;
    // Reached by unknown kinds and by the bare prefix, whose remainder is empty.
    return MeshPattern::None;
}

}  // namespace Engine
