// Resources.h -- data files by resource path or scene name, confined to the data folder, parsed once.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace Engine {

/// Maps the names data and code use to files under one data root:
///   resource "LevelPrefabs/Level_7" -> <root>/levels/Level_7.json (the alias table),
///   resource "Skins/Gloves"         -> <root>/skins/Gloves.json,
///   resource "Arrows/Trident"       -> <root>/Arrows/Trident.json,
///   any other resource "a/b"        -> <root>/prefabs/a/b.json,
///   scene "Boot"                    -> <root>/scenes/Boot.json.
/// Paths that could leave the data folder are refused. Single-threaded.
class Resources {
public:
    explicit Resources(std::filesystem::path dataRoot);

    const std::filesystem::path& DataRoot() const { return _dataRoot; }

    /// The file of a resource path, or nullopt and an error for empty paths, empty, "." or ".."
    /// segments, absolute paths and backslashes. Does not check that the file exists.
    std::optional<std::filesystem::path> ResolveResource(std::string_view resourcePath, std::string& error) const;
    /// The file of a scene; names are letters, digits, '_' and '-'.
    std::optional<std::filesystem::path> ScenePath(std::string_view sceneName, std::string& error) const;

    /// The names of the resources in the resource folder `folder` ("Arrows") whose files end in
    /// `suffix` + ".json" ("Arrows/Trident.sprite.json" lists "Trident" for suffix ".sprite"), without
    /// the ending, in byte order of the names. An empty suffix lists plain resources only (no dot in
    /// the name). A folder that is missing gives an empty list and an error.
    std::vector<std::string> ListFolder(std::string_view folder, std::string_view suffix, std::string& error) const;

    /// The parsed JSON of a data file, cached by path for the run (the pointer stays valid until
    /// ClearCache). nullptr and an error ("file not found", "not valid JSON: ...") on failure;
    /// failures are not cached.
    const nlohmann::json* LoadJson(const std::filesystem::path& file, std::string& error);
    void ClearCache() {
        _cache.clear();
        _derived.clear();
    }

    /// What a loader built from a data file (an animator controller from its JSON), kept beside the parsed
    /// file so each one is built once per run; `kind` tells apart loaders of the same file. Null when none
    /// is kept. ClearCache drops these too.
    std::shared_ptr<const void> Derived(const std::filesystem::path& file, std::string_view kind) const;
    void KeepDerived(const std::filesystem::path& file, std::string_view kind, std::shared_ptr<const void> asset);

    /// `file` as messages name it: relative to the data root with '/' separators ("scenes/Boot.json"),
    /// or as given when it lies elsewhere.
    std::string DisplayName(const std::filesystem::path& file) const;

private:
    std::filesystem::path _dataRoot;
    std::map<std::filesystem::path, std::unique_ptr<nlohmann::json>> _cache;
    std::map<std::pair<std::filesystem::path, std::string>, std::shared_ptr<const void>, std::less<>> _derived;
};

}  // namespace Engine
