// UserData.h -- the player's lasting state: coins, owned and worn skins, keys, sound and vibration.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/FieldVisitor.h"

namespace Game::User {

/// A plain record. Constructing one sets nothing: every field starts at its type's zero value and a
/// missing list or string is "none" (stored as null). The new-player values are written by
/// UserDataManager. Field order is the order of the stored JSON members; VisitFields is the one list
/// of them, read and written by UserDataJson.
struct UserData {
    static constexpr Engine::RecordShape Record{"the player document"};

    int32_t Money = 0;
    std::optional<std::vector<int32_t>> OwnedWatchIds;
    std::optional<std::vector<std::string>> OwnedGloveIds;
    std::optional<std::vector<std::string>> OwnedArrowIds;
    int32_t CurrentWatch = 0;
    std::optional<std::string> CurrentGlove;
    std::optional<std::string> CurrentArrow;
    int32_t KeyCount = 0;
    bool SoundState = false;
    bool HapticState = false;

    /// The members, named exactly as the fields, in declaration order.
    void VisitFields(Engine::FieldVisitor& visitor);

    friend bool operator==(const UserData&, const UserData&) = default;
};

}  // namespace Game::User
