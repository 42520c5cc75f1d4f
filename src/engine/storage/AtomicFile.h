// AtomicFile.h -- whole-file reads and crash-safe whole-file replacement.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>

#include "engine/storage/StorePlatform.h"

namespace Engine {

/// Replaces `path` with `contents` so that a crash or kill at any instant leaves either the old or the new
/// file, never a torn one: writes "<filename>.tmp-<pid>" in the same folder, fsyncs it, renames it over
/// `path`, then fsyncs the folder. The file is private to the user (mode 0600) after every write, whatever
/// the umask or the old file's mode. Creates the folder (mode 0700) if missing. Returns false and fills `error` (if given)
/// with a readable reason on failure; the old file is then untouched and no temporary file is left behind.
/// One exception: if only the final folder flush fails, the new contents are already in place but may not
/// survive a power loss; that is still reported as a failure. Writers of one path must not overlap within
/// a process (they would share the temporary name).
bool WriteFileAtomically(const std::filesystem::path& path, std::string_view contents, std::string* error = nullptr);

/// Creates `folder` and any missing parents, each new one private to the user (mode 0700); folders that
/// exist keep their mode. False with `error` filled when one cannot be made or a part is not a folder.
bool CreatePrivateFolders(const std::filesystem::path& folder, std::string* error = nullptr);

/// Reads a whole file. Returns std::nullopt if it does not exist or cannot be read (error filled).
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path, std::string* error = nullptr);

/// The temporary name WriteFileAtomically uses for `path` in process `pid`.
std::filesystem::path TemporaryPathFor(const std::filesystem::path& path, pid_t pid);

/// Deletes temporaries of `path` left by writers that were killed mid-write: "<filename>.tmp-<pid>" where
/// no process `pid` is alive. Temporaries of live processes (including this one) are kept, since their
/// writer may be about to rename them. With LeftoverTemporaries::AllStale every one is deleted (a
/// program alone on its file system, where a pid says nothing). Returns how many were removed; failures
/// are logged, never fatal.
size_t RemoveStaleTemporaryFiles(const std::filesystem::path& path,
                                 LeftoverTemporaries rule = LeftoverTemporaries::StaleWhenWriterIsGone);

}  // namespace Engine
