// Layers.cpp -- the layer name table.
#include "engine/scene/Layers.h"

#include <array>

#include "engine/log/Log.h"

namespace Engine {

namespace {

// Keeps the layer names in one function-local table, built with its defaults on first use, so no
// caller can reach it before they are set. Lookups scan it in index order, Register rewrites it in
// place, and Mask resolves names through NameToLayer before turning them into bits.
std::array<std::string, Layers::Count>& Names() {
    static std::array<std::string, Layers::Count> names = [] {
        std::array<std::string, Layers::Count> defaults;
        defaults[0] = "Default";
        defaults[1] = "TransparentFX";
        defaults[2] = "Ignore Raycast";
        defaults[4] = "Water";
        defaults[5] = "UI";
        return defaults;
    }();
    return names;
}

}  // namespace

int Layers::NameToLayer(std::string_view name) {
    // Unnamed layers hold an empty string, so without this check an empty name would match the
    // first of them, index 3 by default.
    if (name.empty()) return -1;
    const auto& names = Names();
    for (int i = 0; i < Count; ++i)
        if (names[i] == name) return i;
    return -1;
}

std::string Layers::LayerToName(int layer) {
    if (layer < 0 || layer >= Count) return {};
    return Names()[layer];
}

void Layers::Register(int layer, std::string name) {
    if (layer < 0 || layer >= Count || name.empty()) {
        Log::Error("Layers::Register: layer " + std::to_string(layer) + " '" + name +
                   "' needs an index in 0..31 and a non-empty name");
        return;
    }
    // A name stays unique: moving it to a new index frees the old one.
    auto& names = Names();
    // Clearing comes before the assignment, so registering a name again at its own index still
    // leaves it set.
    for (auto& existing : names)
        if (existing == name) existing.clear();
    names[layer] = std::move(name);
}

int Layers::Mask(std::initializer_list<const char*> names) {
    int mask = 0;
    for (const char* name : names) {
        int layer = name ? NameToLayer(name) : -1;
        if (layer < 0) {
            Log::Warning(std::string("Layers::Mask: unknown layer '") + (name ? name : "") + "'");
            continue;
        }
        // The shift is unsigned so that layer 31 can reach the top bit. "Default" and "UI" give 1
        // | 32 = 33.
        mask |= static_cast<int>(1u << layer);
    }
    return mask;
}

}  // namespace Engine
