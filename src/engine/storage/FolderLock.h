// FolderLock.h -- an advisory lock that keeps a second running game off one data folder.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace Engine {

/// Holds an exclusive advisory lock (flock) on "<folder>/lock" for its lifetime. Two games on one folder
/// would each save their own state over the other's; the second one is refused instead. The lock goes
/// with the process, so a killed game never leaves the folder locked.
class FolderLock {
public:
    static constexpr const char* FileName = "lock";

    /// The lock on `folder`, or nullptr with `error` filled: "the data folder '…' is in use by another
    /// running game" when another holds it, or why the lock file cannot be opened.
    static std::unique_ptr<FolderLock> Acquire(const std::filesystem::path& folder, std::string& error);
    ~FolderLock();

    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

private:
    explicit FolderLock(int fd) : _fd(fd) {}
    int _fd;
};

}  // namespace Engine
