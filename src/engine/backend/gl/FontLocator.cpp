// FontLocator.cpp -- the fallback folder list and the two-pass search.
#include "engine/backend/gl/FontLocator.h"

#include <system_error>

namespace Engine {

// Resolves a font file name to a path in two passes over a list of folders. The first tests for a
// direct child of a folder, which costs one file check per folder; the recursive walk starts once
// that pass has missed everywhere. Order is priority in both passes, so the broad root stands last
// here.
std::vector<std::filesystem::path> FontLocator::DefaultFolders() {
    return {"/usr/share/fonts/truetype/quicksand",
            "/usr/share/fonts/truetype/dejavu",
            "/usr/share/fonts/dejavu",
            "/usr/share/fonts/TTF",
            "/usr/share/fonts/dejavu-sans-fonts",
            "/usr/local/share/fonts",
            "/usr/share/fonts"};
}

std::filesystem::path FontLocator::Find(std::string_view fileName, std::span<const std::filesystem::path> folders) {
    // The error_code overloads report a missing or unreadable path instead of throwing.
    std::error_code ec;
    for (const std::filesystem::path& folder : folders) {
        const std::filesystem::path candidate = folder / fileName;
        if (std::filesystem::is_regular_file(candidate, ec)) return candidate;
    }
    for (const std::filesystem::path& folder : folders) {
        if (!std::filesystem::is_directory(folder, ec)) continue;
        auto options = std::filesystem::directory_options::skip_permission_denied;
        // An error during the walk ends it for this folder, and the outer loop goes on with the
        // next.
        for (auto it = std::filesystem::recursive_directory_iterator(folder, options, ec);
             !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
            if (it->path().filename() == fileName && it->is_regular_file(ec)) return it->path();
        }
        ec.clear();
    }
    return {};
}

}  // namespace Engine
