// StorePlatform.h -- what the platform tells the saved-state store: a call after each committed write and how to judge leftover temporaries.
#pragma once

#include <filesystem>
#include <functional>

namespace Engine {

/// Temporaries ("<filename>.tmp-<pid>") found when a store opens.
enum class LeftoverTemporaries {
    /// Another process may be about to rename its temporary: only those whose writer is gone are stale.
    StaleWhenWriterIsGone,
    /// Nothing else can be writing (one program owns the file system, with no pids to ask): all are stale.
    AllStale,
};

/// Set once by the platform layer before the game opens its store; the desktop keeps the defaults.
struct StorePlatform {
    /// Called after each write that replaced a store file, with that file's path (a browser copies its
    /// in-memory file system to lasting storage here). Not called for failed writes or in-memory stores.
    std::function<void(const std::filesystem::path&)> AfterCommit;
    LeftoverTemporaries Temporaries = LeftoverTemporaries::StaleWhenWriterIsGone;

    static void Set(StorePlatform platform);
    /// Back to the desktop's defaults.
    static void Reset();
    static const StorePlatform& Current();
};

}  // namespace Engine
