// FolderLock.cpp -- flock on a lock file inside the data folder.
#include "engine/storage/FolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <cerrno>
#include <system_error>

namespace Engine {

// `folder` must exist: open creates the lock file but not its folder.
std::unique_ptr<FolderLock> FolderLock::Acquire(const std::filesystem::path& folder, std::string& error) {
    const std::filesystem::path path = folder / FileName;
    // O_CLOEXEC keeps a program started by exec from inheriting the descriptor and holding the
    // lock on.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        error = "cannot open the lock file '" + path.string() +
                "': " + std::error_code(errno, std::generic_category()).message();
        return nullptr;
    }
    int result;
    do {
        // LOCK_NB fails at once instead of waiting for the other holder.
        result = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    if (result != 0) {
        // Saved before close, which may change errno.
        const int code = errno;
        ::close(fd);
        error = code == EWOULDBLOCK ? "the data folder '" + folder.string() + "' is in use by another running game"
                                    : "cannot lock '" + path.string() +
                                          "': " + std::error_code(code, std::generic_category()).message();
        return nullptr;
    }
    return std::unique_ptr<FolderLock>(new FolderLock(fd));
}

// Closing the descriptor releases the lock; the lock file itself stays in the folder.
FolderLock::~FolderLock() { ::close(_fd); }

}  // namespace Engine
