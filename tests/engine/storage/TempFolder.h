// TempFolder.h -- a fresh, uniquely named scratch folder for one storage test, removed with everything in it.
#pragma once

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace Engine::Testing {

class TempFolder {
public:
    TempFolder() {
        static std::atomic<int> nextId{0};
        _path = std::filesystem::temp_directory_path() /
                ("grapnel-storage-" + std::to_string(::getpid()) + "-" + std::to_string(nextId++));
        std::filesystem::remove_all(_path);
        std::filesystem::create_directories(_path);
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(_path, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return _path; }

    /// Names of the entries directly inside `folder`, sorted.
    static std::vector<std::string> EntryNames(const std::filesystem::path& folder) {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

private:
    std::filesystem::path _path;
};

}  // namespace Engine::Testing
