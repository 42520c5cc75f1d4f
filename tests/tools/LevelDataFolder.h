// LevelDataFolder.h -- a scratch data folder holding the game's prefabs and the level files a test writes.
#pragma once

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <unistd.h>

namespace Testing {

/// Levels are built from the shipped prefabs (the rifleman), so those are copied in; levels/ starts
/// empty. Removed with everything in it.
class LevelDataFolder {
public:
    LevelDataFolder() {
        static std::atomic<int> nextId{0};
        _root = std::filesystem::temp_directory_path() /
                ("grapnel-leveldata-" + std::to_string(::getpid()) + "-" + std::to_string(nextId++));
        std::filesystem::remove_all(_root);
        std::filesystem::create_directories(_root / "levels");
        std::filesystem::copy(std::filesystem::path(GRAPNEL_SOURCE_DATA_DIR) / "prefabs", _root / "prefabs",
                              std::filesystem::copy_options::recursive);
    }
    ~LevelDataFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(_root, ignored);
    }
    LevelDataFolder(const LevelDataFolder&) = delete;
    LevelDataFolder& operator=(const LevelDataFolder&) = delete;

    const std::filesystem::path& Root() const { return _root; }
    std::filesystem::path Levels() const { return _root / "levels"; }

    void WriteLevel(const std::string& fileName, const std::string& text) const {
        std::ofstream(Levels() / fileName, std::ios::binary) << text;
    }

private:
    std::filesystem::path _root;
};

}  // namespace Testing
