// Resources.cpp -- resource path checks, the folder alias table and the parsed-file cache.
#include "engine/scene/Resources.h"

#include "engine/scene/JsonParse.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace Engine {

namespace {

struct FolderAlias {
    std::string_view Prefix;
    std::string_view Folder;
};

// Resource prefixes that live in their own folder instead of prefabs/.
constexpr FolderAlias Aliases[] = {
    {"LevelPrefabs", "levels"},
    {"Skins", "skins"},
    {"Arrows", "Arrows"},
};

}  // namespace

Resources::Resources(std::filesystem::path dataRoot) : _dataRoot(std::move(dataRoot)) {}

// Checks the whole text first, then walks it segment by segment. "Skins/Gloves" becomes skins,
// then skins/Gloves, then skins/Gloves.json under the root.
std::optional<std::filesystem::path> Resources::ResolveResource(std::string_view resourcePath,
                                                                 std::string& error) const {
    const std::string quoted = "bad resource path '" + std::string(resourcePath) + "': ";
    if (resourcePath.empty()) {
        error = quoted + "empty";
        return std::nullopt;
    }
    // Windows treats a backslash as a separator, so "a\..\b" would pass the segment checks below
    // as one harmless-looking name.
    if (resourcePath.find('\\') != std::string_view::npos) {
        error = quoted + "backslashes are not allowed, use '/'";
        return std::nullopt;
    }
    // The segment loop would also refuse a leading slash, as an empty segment; this check gives
    // the clearer message.
    if (resourcePath.front() == '/') {
        error = quoted + "absolute paths are not allowed";
        return std::nullopt;
    }
    // The cast matters where char is signed: bytes of 0x80 and above, as in UTF-8 names, would be
    // negative there and be refused as control characters.
    for (char c : resourcePath)
        if (static_cast<unsigned char>(c) < 0x20) {
            error = quoted + "control characters are not allowed";
            return std::nullopt;
        }

    std::filesystem::path relative;
    size_t start = 0;
    bool first = true;
    while (true) {
        const size_t slash = resourcePath.find('/', start);
        // On the last segment `slash` is npos, and substr cuts the oversized count down to the
        // rest of the text.
        const std::string_view segment = resourcePath.substr(start, slash - start);
        // Catches "a//b" as well as a trailing slash, as in "a/".
        if (segment.empty()) {
            error = quoted + "empty segment";
            return std::nullopt;
        }
        if (segment == "." || segment == "..") {
            error = quoted + "'" + std::string(segment) + "' segments are not allowed";
            return std::nullopt;
        }
        const bool last = slash == std::string_view::npos;
        if (first) {
            std::string_view folder = "prefabs";
            bool aliased = false;
            // An alias applies only when something follows it: "Skins/Gloves" goes to skins/,
            // while "Skins" alone is the resource prefabs/Skins.json.
            for (const FolderAlias& alias : Aliases)
                if (!last && segment == alias.Prefix) {
                    folder = alias.Folder;
                    aliased = true;
                }
            relative = std::filesystem::path(std::string(folder));
            if (!aliased) relative /= std::string(segment);
            first = false;
        } else {
            relative /= std::string(segment);
        }
        if (last) break;
        start = slash + 1;
    }
    // Appending keeps dots already in the name: "Arrows/Trident.sprite" ends as
    // Trident.sprite.json. Replacing the extension would lose ".sprite".
    relative += ".json";
    return _dataRoot / relative;
}

// Neither '.' nor a separator is among the allowed characters, so a scene name cannot point out of
// the scenes folder. The explicit ASCII ranges do not depend on the locale.
std::optional<std::filesystem::path> Resources::ScenePath(std::string_view sceneName, std::string& error) const {
    bool valid = !sceneName.empty();
    for (char c : sceneName) {
        const bool letterOrDigit = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        valid = valid && (letterOrDigit || c == '_' || c == '-');
    }
    if (!valid) {
        error = "bad scene name '" + std::string(sceneName) + "': use letters, digits, '_' and '-' only";
        return std::nullopt;
    }
    return _dataRoot / "scenes" / (std::string(sceneName) + ".json");
}

std::vector<std::string> Resources::ListFolder(std::string_view folder, std::string_view suffix,
                                               std::string& error) const {
    std::vector<std::string> names;
    // A probe name inside the folder resolves it by the same rules (and aliases) as any resource.
    const std::optional<std::filesystem::path> probe = ResolveResource(std::string(folder) + "/probe", error);
    // An empty folder name gives the probe "/probe", which is refused as an absolute path.
    if (!probe) return names;
    // Dropping the probe's file name leaves the folder: "Arrows" resolves as Arrows/probe.json,
    // whose parent is Arrows.
    const std::filesystem::path directory = probe->parent_path();
    std::error_code code;
    if (!std::filesystem::is_directory(directory, code)) {
        error = "folder '" + DisplayName(directory) + "' not found";
        return names;
    }
    const std::string ending = std::string(suffix) + ".json";
    for (const auto& entry : std::filesystem::directory_iterator(directory, code)) {
        if (!entry.is_regular_file()) continue;
        const std::string file = entry.path().filename().string();
        // The name must be longer than the ending, so a file called just ".sprite.json" does not
        // yield an empty resource name.
        if (file.size() <= ending.size() || !file.ends_with(ending)) continue;
        // For "Trident.sprite.json" and suffix ".sprite" the file has 19 characters and the ending
        // 12, so the first 7, "Trident", remain.
        const std::string name = file.substr(0, file.size() - ending.size());
        // "a.sprite.json" is no resource "a.sprite" when only plain files are asked for.
        if (suffix.empty() && name.find('.') != std::string::npos) continue;
        names.push_back(name);
    }
    // The file system's order differs between machines; byte order is the same everywhere.
    std::sort(names.begin(), names.end());
    return names;
}

const nlohmann::json* Resources::LoadJson(const std::filesystem::path& file, std::string& error) {
    // The key is the path as spelled; two spellings of one file are two entries. A hit leaves
    // `error` untouched.
    auto cached = _cache.find(file);
    if (cached != _cache.end()) return cached->second.get();

    std::error_code code;
    if (!std::filesystem::is_regular_file(file, code)) {
        error = "file not found";
        return nullptr;
    }
    std::ifstream stream(file, std::ios::binary);
    if (!stream) {
        error = "file could not be read";
        return nullptr;
    }
    std::ostringstream text;
    text << stream.rdbuf();

    std::optional<nlohmann::json> json = JsonParse::Parse(text.str(), error);
    if (!json) return nullptr;
    auto parsed = std::make_unique<nlohmann::json>(std::move(*json));
    // The pointer is taken before ownership moves into the cache, since `parsed` is empty
    // afterwards.
    const nlohmann::json* result = parsed.get();
    _cache.emplace(file, std::move(parsed));
    return result;
}

// The type is erased, so the caller has to cast back to what was stored under the same `kind`.
std::shared_ptr<const void> Resources::Derived(const std::filesystem::path& file, std::string_view kind) const {
    auto found = _derived.find(std::pair<std::filesystem::path, std::string>(file, std::string(kind)));
    return found == _derived.end() ? nullptr : found->second;
}

void Resources::KeepDerived(const std::filesystem::path& file, std::string_view kind,
                            std::shared_ptr<const void> asset) {
    // An asset already kept under this key is replaced; holders of the old pointer keep it alive.
    _derived[{file, std::string(kind)}] = std::move(asset);
}

std::string Resources::DisplayName(const std::filesystem::path& file) const {
    // Purely textual, without touching the disk. With root "data", "data/scenes/Boot.json" becomes
    // "scenes/Boot.json", while "other/x.json" becomes "../other/x.json" and is therefore shown as
    // given.
    const std::filesystem::path relative = file.lexically_relative(_dataRoot);
    if (relative.empty() || *relative.begin() == "..") return file.generic_string();
    return relative.generic_string();
}

}  // namespace Engine
