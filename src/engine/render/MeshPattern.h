// MeshPattern.h -- the procedural patterns a material's main texture may name ("pattern/stripes").
#pragma once

#include <string_view>

namespace Engine {

/// Drawn by the renderer in the mesh's own unit space, so a pattern wraps a primitive the way a texture
/// would and stretches with it. The pattern's second colour is the material's "_PatternColor".
enum class MeshPattern { None = 0, Stripes = 1, Dots = 2, Checker = 3, Zigzag = 4 };

/// "pattern/stripes", "pattern/dots", "pattern/checker", "pattern/zigzag"; None for anything else
/// (no texture, or a picture the renderer does not draw yet).
MeshPattern PatternFromTexture(std::string_view textureName);

}  // namespace Engine
