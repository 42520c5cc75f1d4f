// DataFolder.h -- where the player's files live when the command line does not say.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace Engine {

/// The per-user folder for an app's files: $XDG_DATA_HOME/<org>/<app>/, else
/// $HOME/.local/share/<org>/<app>/ (the same place the windowing layer's preference path gives).
/// nullopt with `error` filled when neither variable is set.
std::optional<std::filesystem::path> DefaultDataFolder(const std::string& org, const std::string& app,
                                                       std::string& error);

/// Creates `folder` (and its parents, each 0700) if needed; false with `error` filled when it cannot be made.
bool EnsureFolder(const std::filesystem::path& folder, std::string& error);

}  // namespace Engine
