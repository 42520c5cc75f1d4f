// FontLocator.h -- finds the game's font files in the usual system font folders, without fontconfig.
#pragma once

#include <filesystem>
#include <span>
#include <string_view>
#include <vector>

namespace Engine {

/// The UI is set in a bold, rounded display face (Quicksand Bold, Debian's fonts-quicksand), and in
/// DejaVu Sans (and its bold cut) where that is not installed. Distributions put fonts in different
/// folders, so the search tries the known folders first and then walks the font trees below them.
class FontLocator {
public:
    static constexpr std::string_view DisplayFile = "Quicksand-Bold.ttf";
    static constexpr std::string_view RegularFile = "DejaVuSans.ttf";
    static constexpr std::string_view BoldFile = "DejaVuSans-Bold.ttf";

    FontLocator() = delete;

    /// Debian's package folder first, then other distributions' and the local ones, then the roots.
    static std::vector<std::filesystem::path> DefaultFolders();
    /// The first `fileName` directly inside one of `folders` (in order), else the first found anywhere
    /// below them. Empty when there is none; unreadable folders are skipped.
    static std::filesystem::path Find(std::string_view fileName, std::span<const std::filesystem::path> folders);
};

}  // namespace Engine
