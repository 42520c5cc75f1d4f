// AudioClipLibrary.cpp -- reading the clip file and synthesizing each described clip.
#include "engine/audio/AudioClipLibrary.h"

#include "engine/audio/ClipDescription.h"
#include "engine/audio/ClipSynthesizer.h"
#include "engine/log/Log.h"
#include "engine/scene/JsonFieldReader.h"
#include "engine/scene/Resources.h"

namespace Engine {

// Turns a JSON list of clip descriptions into rendered clips, kept in a map by name. Load only
// reads the file and passes the JSON to LoadJson, which parses, checks and synthesizes one entry
// at a time and stores each result through Add. A bad file or list ends the load with 0, while a
// bad or duplicate entry costs only itself. Find hands out shared pointers, so a clip stays alive
// for its holders.
size_t AudioClipLibrary::Load(Resources& resources) {
    const std::filesystem::path file = resources.DataRoot() / DefaultFile;
    std::string error;
    const nlohmann::json* json = resources.LoadJson(file, error);
    if (!json) {
        Log::Error(resources.DisplayName(file) + ": " + error + "; no sounds loaded");
        return 0;
    }
    return LoadJson(*json, resources.DisplayName(file));
}

size_t AudioClipLibrary::LoadJson(const nlohmann::json& json, const std::string& origin) {
    // end() stands in for a non-object, and the test below checks is_object again first, so
    // `clips` is dereferenced only when it points at a real member.
    const auto clips = json.is_object() ? json.find("clips") : json.end();
    if (!json.is_object() || clips == json.end() || !clips->is_array()) {
        Log::Error(origin + ": /clips: expected a list of clip descriptions; no sounds loaded");
        return 0;
    }
    size_t added = 0;
    for (size_t i = 0; i < clips->size(); ++i) {
        const nlohmann::json& entry = (*clips)[i];
        const std::string pointer = JsonFieldReader::ChildPointer("/clips", i);
        std::string error;
        std::optional<ClipDescription> description = ClipDescription::Parse(entry, pointer, error);
        if (!description) {
            const auto name = entry.is_object() ? entry.find("name") : entry.end();
            const std::string which = name != entry.end() && name->is_string() ? "clip " + name->dump() : "clip";
            Log::Error(origin + ": " + error + "; " + which + " skipped");
            continue;
        }
        // Checked before rendering, so a duplicate costs no synthesis and the message can point at
        // its entry.
        if (_clips.count(description->Name)) {
            Log::Error(origin + ": " + pointer + "/name: the name \"" + description->Name +
                       "\" is already taken; the later clip skipped");
            continue;
        }
        auto clip = std::make_shared<const AudioClip>(description->Name, ClipSynthesizer::Render(*description));
        if (Add(std::move(clip))) ++added;
    }
    return added;
}

bool AudioClipLibrary::Add(std::shared_ptr<const AudioClip> clip) {
    if (!clip) return false;
    if (_clips.count(clip->Name())) {
        Log::Error("AudioClipLibrary: a clip named \"" + clip->Name() + "\" exists already; the new one is refused");
        return false;
    }
    // Copied first, so the key does not depend on the pointer that the next call moves from.
    const std::string name = clip->Name();
    _clips.emplace(name, std::move(clip));
    return true;
}

std::shared_ptr<const AudioClip> AudioClipLibrary::Find(std::string_view name) const {
    // The map's std::less<> compares a string_view directly, with no temporary string.
    auto found = _clips.find(name);
    return found == _clips.end() ? nullptr : found->second;
}

std::vector<std::string> AudioClipLibrary::Names() const {
    std::vector<std::string> names;
    names.reserve(_clips.size());
    for (const auto& entry : _clips) names.push_back(entry.first);
    return names;
}

}  // namespace Engine
