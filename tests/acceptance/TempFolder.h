// TempFolder.h -- a fresh, uniquely named folder under the system temp path, removed with its contents.
#pragma once

#include <filesystem>
#include <string>

namespace Testing {

class TempFolder {
public:
    explicit TempFolder(const std::string& prefix = "grapnel");
    ~TempFolder();

    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return _path; }
    std::string String() const { return _path.string(); }

private:
    std::filesystem::path _path;
};

}  // namespace Testing
