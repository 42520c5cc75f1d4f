// DataFolder.cpp -- the per-user data folder from the environment.
#include "engine/platform/DataFolder.h"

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
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec || !std::filesystem::is_directory(folder, ec)) {
        error = "cannot create the folder " + folder.string() + (ec ? ": " + ec.message() : "");
        return false;
    }
    return true;
}

}  // namespace Engine
