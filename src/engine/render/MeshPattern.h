// MeshPattern.h -- the procedural patterns a material's main texture may name ("pattern/stripes").
#pragma once

#include <string_view>

namespace Engine {

/// Drawn by the renderer in the mesh's own unit space, so a pattern wraps a primitive the way a texture
/// would and stretches with it. The pattern's second colour is the material's "_PatternColor".
/// Windows is one storey of a facade per mesh height: four bays across each side face, a pane in the
/// middle half of each bay from 0.3 to 0.8 of the height (a 3 m storey: sill at 0.9 m, head at 2.4 m),
/// none on the top and bottom faces.
enum class MeshPattern { None = 0, Stripes = 1, Dots = 2, Checker = 3, Zigzag = 4, Windows = 5 };

/// "pattern/stripes", "pattern/dots", "pattern/checker", "pattern/zigzag", "pattern/windows"; None for
/// anything else (no texture, or a picture the renderer does not draw yet).
MeshPattern PatternFromTexture(std::string_view textureName);

}  // namespace Engine
