// SpriteSizes.cpp -- the process-wide sprite size table.
#include "engine/ui/SpriteSizes.h"

#include "engine/log/Log.h"

namespace Engine::UI {

// Keeps sprite sizes in one table that is created on the first call, so registering does not
// depend on the initialisation order of other globals. Register, Find and Clear all reach it
// through this accessor.
std::unordered_map<std::string, Vector2, SpriteSizes::NameHash, std::equal_to<>>& SpriteSizes::Table() {
    static std::unordered_map<std::string, Vector2, NameHash, std::equal_to<>> table;
    return table;
}

void SpriteSizes::Register(std::string_view sprite, Vector2 size) {
    // The comparisons are negated so that a NaN size is refused too.
    if (sprite.empty() || !(size.x > 0) || !(size.y > 0)) {
        Log::Error("SpriteSizes::Register: sprite '" + std::string(sprite) + "' needs a name and a positive size");
        return;
    }
    Table().insert_or_assign(std::string(sprite), size);
}

bool SpriteSizes::Find(std::string_view sprite, Vector2& size) {
    if (sprite.empty()) return false;
    const auto& table = Table();
    auto found = table.find(sprite);
    if (found == table.end()) return false;
    size = found->second;
    return true;
}

void SpriteSizes::Clear() { Table().clear(); }

}  // namespace Engine::UI
