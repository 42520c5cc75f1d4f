// UserDataJson.h -- the stored text of UserData: compact JSON, members in declaration order.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "startup/UserData.h"

namespace Game::User {

/// What reading a stored document gave.
struct UserDataReadResult {
    UserData Data;
    /// False when the text is not JSON or not a JSON object; Data is then all zero values.
    bool IsObject = false;
    /// One line per member that had the wrong JSON type ("/Money: expected an integer, got a string");
    /// such a member keeps its zero value.
    std::vector<std::string> Problems;
};

class UserDataJson {
public:
    /// `{"Money":0,"OwnedWatchIds":[-1],…,"HapticState":true}`: no spaces, null for a missing list or string.
    static std::string Write(const UserData& data);
    /// Accepts any JSON object: members are matched by name, unknown ones ignored, absent ones left at
    /// their zero value (the game's one reader, in its tolerant mode). Never throws.
    static UserDataReadResult Read(std::string_view text);
};

}  // namespace Game::User
