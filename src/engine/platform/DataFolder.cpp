// DataFolder.cpp -- the per-user data folder from the environment.
#include "engine/platform/DataFolder.h"

#include "engine/storage/AtomicFile.h"

#include <cstdlib>
#include <system_error>

namespace Engine {

std::optional<std::filesystem::path> DefaultDataFolder(const std::string& org, const std::string& app,
                                                       std::string& error) {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / org / app;
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / org / app;
    error = "neither XDG_DATA_HOME nor HOME is set; give a folder with --data-dir";
    return std::nullopt;
}

bool EnsureFolder(const std::filesystem::path& folder, std::string& error) {
    // The player's saves are theirs alone: a folder made here is 0700 (one that exists keeps its mode).
    return CreatePrivateFolders(folder, &error);
}

}  // namespace Engine
