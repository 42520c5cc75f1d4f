// FuzzStoreFile.cpp -- any store file opens (or is moved aside), and what opens saves and reopens the same.
#include <unistd.h>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "engine/log/Log.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/KeyValueStore.h"

namespace {

const std::filesystem::path& Folder() {
    static const std::filesystem::path folder = [] {
        // In memory where there is such a folder: every save flushes to disk, and a disk would slow the fuzzer down.
        std::error_code ignored;
        const std::filesystem::path base = std::filesystem::is_directory("/dev/shm", ignored)
                                               ? std::filesystem::path("/dev/shm")
                                               : std::filesystem::temp_directory_path();
        std::filesystem::path path = base / ("grapnel-fuzz-store-" + std::to_string(::getpid()));
        std::filesystem::create_directories(path);
        return path;
    }();
    return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        Engine::Log::SetEcho(false);
        return true;
    }();
    (void)quiet;
    const std::filesystem::path path = Folder() / "prefs.json";
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(Folder(), ignored))
        std::filesystem::remove(entry.path(), ignored);
    if (!Engine::WriteFileAtomically(path, std::string_view(reinterpret_cast<const char*>(data), size))) std::abort();

    auto store = Engine::KeyValueStore::Open(path);
    // Either it loaded (the file is still there) or it was moved aside and the store starts empty.
    const bool loaded = std::filesystem::exists(path);
    if (!loaded && (store->HasKey("level_id") || store->HasKey("user_data"))) std::abort();

    // A marker write saves everything back; a reopen must see the same values.
    const int levelId = store->GetInt("level_id", 1);
    const std::string userData = store->GetString("user_data");
    if (!store->SetInt("fuzz_marker", 1)) std::abort();
    auto reopened = Engine::KeyValueStore::Open(path);
    if (reopened->GetInt("level_id", 1) != levelId || reopened->GetString("user_data") != userData ||
        reopened->GetInt("fuzz_marker") != 1)
        std::abort();
    Engine::Log::Clear();
    return 0;
}
