// Layers.h -- the 32 render/physics layers by index and by name.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace Engine {

/// One process-wide table of layer names. Index 0..31; unnamed indices have the name "".
/// Defaults: 0 "Default", 1 "TransparentFX", 2 "Ignore Raycast", 4 "Water", 5 "UI". Not thread-safe:
/// register the game's names at start-up, before any scene loads.
class Layers {
public:
    static constexpr int Count = 32;

    /// The index of a named layer; -1 when no layer has that name.
    static int NameToLayer(std::string_view name);
    /// The name of a layer index; "" for an unnamed or out-of-range index.
    static std::string LayerToName(int layer);
    /// Names (or renames) a layer. An index outside 0..31 or an empty name is logged and ignored.
    static void Register(int layer, std::string name);
    /// The bit mask (1 << index) of the named layers; unknown names are logged and contribute nothing.
    static int Mask(std::initializer_list<const char*> names);
};

}  // namespace Engine
