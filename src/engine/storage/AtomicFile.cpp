// AtomicFile.cpp -- POSIX write-temp / fsync / rename / fsync-folder, and the matching whole-file read.
#include "engine/storage/AtomicFile.h"

#include "engine/log/Log.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace Engine {

namespace {

namespace fs = std::filesystem;

// A null `error` means the caller wants no reason; the message is then dropped.
void SetError(std::string* error, std::string message) {
    if (error) *error = std::move(message);
}

std::string Quoted(const fs::path& path) {
    return "'" + path.string() + "'";
}

// Takes the code as a parameter so that a caller can save errno first, before a close or unlink
// overwrites it.
std::string ErrnoText(int code) {
    return std::error_code(code, std::generic_category()).message();
}

// A bare name such as "save.json" has an empty parent path, which cannot be opened as a folder;
// "." stands for the same place.
fs::path FolderOf(const fs::path& path) {
    fs::path folder = path.parent_path();
    return folder.empty() ? fs::path(".") : folder;
}

// Loops because write may take fewer bytes than asked: with 10 bytes left and 4 written, `next`
// moves on by 4 and 6 remain. Empty contents succeed without a write. `errorCode` is set only on
// failure.
bool WriteAll(int fd, std::string_view contents, int& errorCode) {
    const char* next = contents.data();
    size_t left = contents.size();
    while (left > 0) {
        ssize_t written = ::write(fd, next, left);
        if (written < 0) {
            // A signal arrived before any byte was taken, so the same range is tried again.
            if (errno == EINTR) continue;
            errorCode = errno;
            return false;
        }
        next += written;
        left -= static_cast<size_t>(written);
    }
    return true;
}

// Flushes the folder entry so the rename itself survives a power loss, not just the file's bytes.
bool SyncFolder(const fs::path& folder, int& errorCode) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        errorCode = errno;
        return false;
    }
    bool synced = ::fsync(fd) == 0;
    // Saved before close, which may change errno.
    if (!synced) errorCode = errno;
    ::close(fd);
    return synced;
}

}  // namespace

// "saves/a.json" in process 42 gives "saves/a.json.tmp-42". Staying in the same folder keeps the
// rename within one file system. RemoveStaleTemporaryFiles parses this form, so the two must
// change together.
fs::path TemporaryPathFor(const fs::path& path, pid_t pid) {
    fs::path name = path.filename();
    name += ".tmp-" + std::to_string(pid);
    return path.parent_path() / name;
}

bool WriteFileAtomically(const fs::path& path, std::string_view contents, std::string* error) {
    // A path such as "saves/" is refused here, before any folder is created.
    if (!path.has_filename()) {
        SetError(error, "cannot write " + Quoted(path) + ": the path names no file");
        return false;
    }
    const fs::path folder = FolderOf(path);
    if (!CreatePrivateFolders(folder, error)) return false;

    const fs::path temporary = TemporaryPathFor(path, ::getpid());
    // O_TRUNC empties a leftover of the same name, and O_NOFOLLOW refuses a symlink there instead
    // of writing through it. The mode argument counts only when the file is newly created.
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        SetError(error, "cannot create temporary file " + Quoted(temporary) + ": " + ErrnoText(errno));
        return false;
    }

    // The first step that fails stores its code and its text here; an empty `failedStep` means
    // that all went well so far, and the later steps test it.
    int errorCode = 0;
    std::string failedStep;
    // A temporary left by an older writer keeps its mode through O_TRUNC; the save is the player's alone.
    if (::fchmod(fd, 0600) != 0) {
        errorCode = errno;
        failedStep = "cannot make private temporary file ";
    } else if (!WriteAll(fd, contents, errorCode)) {
        failedStep = "cannot write temporary file ";
    } else if (::fsync(fd) != 0) {
        errorCode = errno;
        failedStep = "cannot flush temporary file ";
    }
    // Runs even after a failed step, so the descriptor is released; its own error is recorded only
    // if no earlier one would be hidden by it.
    if (::close(fd) != 0 && failedStep.empty()) {
        errorCode = errno;
        failedStep = "cannot close temporary file ";
    }
    // The rename must follow the fsync: otherwise a power loss could leave the final name pointing
    // at bytes that never reached the disk.
    if (failedStep.empty() && ::rename(temporary.c_str(), path.c_str()) != 0) {
        errorCode = errno;
        failedStep = "cannot rename temporary file over " + Quoted(path) + " from ";
    }
    // The rename has failed or was never tried, so `path` still holds the old file and only the
    // temporary has to go.
    if (!failedStep.empty()) {
        ::unlink(temporary.c_str());
        SetError(error, failedStep + Quoted(temporary) + ": " + ErrnoText(errorCode));
        return false;
    }

    // The new file is in place by now, so there is no temporary to delete and the message says
    // "replaced".
    if (!SyncFolder(folder, errorCode)) {
        SetError(error, "replaced " + Quoted(path) + " but cannot flush folder " + Quoted(folder) + ": " +
                            ErrnoText(errorCode));
        return false;
    }
    return true;
}

// Walks the path from the top: "a/b/c" handles "a", then "a/b", then "a/b/c". A failure part way
// leaves the folders made so far.
bool CreatePrivateFolders(const fs::path& folder, std::string* error) {
    fs::path partial;
    for (const fs::path& part : folder) {
        partial /= part;
        // A folder that is there already is left as it is (mkdir on the root fails with EINVAL in the
        // browser's file system, not EEXIST).
        struct stat info {};
        if (::stat(partial.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) continue;
        // EEXIST covers another process creating the folder between the stat and the mkdir. It
        // also lets a plain file of that name through, which the check after the loop catches.
        if (::mkdir(partial.c_str(), 0700) == 0 || errno == EEXIST) continue;
        SetError(error, "cannot create folder " + Quoted(partial) + ": " + ErrnoText(errno));
        return false;
    }
    std::error_code statusError;
    if (!fs::is_directory(folder, statusError)) {
        SetError(error, "cannot create folder " + Quoted(folder) + ": a file of that name is in the way");
        return false;
    }
    return true;
}

// An empty file gives an empty string, not nullopt, so callers can tell it from a failure.
std::optional<std::string> ReadWholeFile(const fs::path& path, std::string* error) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        int code = errno;
        // ENOTDIR means that a parent in the path is not a folder, so the file cannot exist
        // either.
        if (code == ENOENT || code == ENOTDIR) {
            SetError(error, Quoted(path) + " does not exist");
        } else {
            SetError(error, "cannot open " + Quoted(path) + ": " + ErrnoText(code));
        }
        return std::nullopt;
    }
    std::string contents;
    char buffer[64 * 1024];
    // Reads until read returns 0 instead of asking for the size first; a short read just means
    // another turn.
    for (;;) {
        ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) continue;
            int code = errno;
            ::close(fd);
            SetError(error, "cannot read " + Quoted(path) + ": " + ErrnoText(code));
            return std::nullopt;
        }
        if (got == 0) break;
        contents.append(buffer, static_cast<size_t>(got));
    }
    ::close(fd);
    return contents;
}

// For "a.json" the prefix is "a.json.tmp-": "a.json.tmp-42" belongs to pid 42, while "a.json.tmp-"
// and "a.json.tmp-4x" are not ours and stay.
size_t RemoveStaleTemporaryFiles(const fs::path& path, LeftoverTemporaries rule) {
    const std::string prefix = path.filename().string() + ".tmp-";
    const fs::path folder = FolderOf(path);
    std::error_code listError;
    fs::directory_iterator entries(folder, listError);
    if (listError) return 0;  // No folder yet means no leftovers.

    size_t removed = 0;
    for (const fs::directory_entry& entry : entries) {
        const std::string name = entry.path().filename().string();
        if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) continue;
        const std::string digits = name.substr(prefix.size());
        // At most nine digits, so the value stays below 1000000000, which fits a 32-bit pid and
        // cannot make stol throw.
        if (digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos) continue;
        const pid_t pid = static_cast<pid_t>(std::stol(digits));
        if (rule == LeftoverTemporaries::StaleWhenWriterIsGone) {
            // kill with pid 0 addresses the caller's own process group, so it says nothing about
            // one writer.
            if (pid <= 0 || pid == ::getpid()) continue;
            // ESRCH means nobody owns it any more; EPERM means a live process we may not signal.
            if (::kill(pid, 0) == 0 || errno != ESRCH) continue;
        }
        std::error_code removeError;
        // When the file has already gone, remove returns false without an error, and it is neither
        // counted nor logged.
        if (fs::remove(entry.path(), removeError)) {
            ++removed;
        } else if (removeError) {
            Log::Warning("AtomicFile: cannot remove stale temporary file " + Quoted(entry.path()) + ": " +
                         removeError.message());
        }
    }
    return removed;
}

}  // namespace Engine
