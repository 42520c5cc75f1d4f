// AudioClipLibrary.h -- the game's clips by name, synthesized at start-up from their data descriptions.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/audio/AudioClip.h"

namespace Engine {

class Resources;

/// Owns the clips it made (shared with the sources playing them). Bad entries never stop the rest:
/// each is logged as "<file>: <JSON pointer>: <what was expected>; clip skipped" and left out.
class AudioClipLibrary {
public:
    /// The clip file under the data root.
    static constexpr const char* DefaultFile = "audio/clips.json";

    /// Synthesizes every clip described in `DefaultFile` of `resources`. Returns how many clips were
    /// added; an unreadable or malformed file is one error and adds none.
    size_t Load(Resources& resources);
    /// The same from JSON in memory, {"clips": [ {...}, ... ]}; `origin` names the file in messages.
    size_t LoadJson(const nlohmann::json& json, const std::string& origin);

    /// Adds a ready clip. A clip whose name is taken is refused (false, logged): sources may already
    /// hold the first one.
    bool Add(std::shared_ptr<const AudioClip> clip);

    /// The clip of that name; nullptr when there is none.
    std::shared_ptr<const AudioClip> Find(std::string_view name) const;
    size_t Count() const { return _clips.size(); }
    /// Every name, sorted.
    std::vector<std::string> Names() const;

private:
    std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>> _clips;
};

}  // namespace Engine
