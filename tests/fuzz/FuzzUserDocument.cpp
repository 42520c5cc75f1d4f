// FuzzUserDocument.cpp -- any stored player document loads or is kept aside, and what loads writes back the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/log/Log.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/storage/KeyValueStore.h"
#include "startup/UserDataJson.h"
#include "startup/UserDataManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        Engine::Log::SetEcho(false);
        return true;
    }();
    (void)quiet;
    const std::string text(reinterpret_cast<const char*>(data), size);

    // The reader: whatever it keeps must survive a write and a second read unchanged.
    const Game::User::UserDataReadResult read = Game::User::UserDataJson::Read(text);
    if (read.IsObject) {
        const std::string written = Game::User::UserDataJson::Write(read.Data);
        const Game::User::UserDataReadResult again = Game::User::UserDataJson::Read(written);
        if (!again.IsObject || !again.Problems.empty() || !(again.Data == read.Data)) std::abort();
    }

    // The whole load path, as a start of the game sees it: the player always ends with a valid document.
    auto store = Engine::KeyValueStore::InMemory();
    Engine::PlayerPrefs::Bind(store.get());
    if (store->SetString(Game::User::UserDataManager::StorageKey, text)) {
        Game::User::UserDataManager manager;
        const Game::User::UserDataReadResult stored =
            Game::User::UserDataJson::Read(store->GetString(Game::User::UserDataManager::StorageKey));
        if (!stored.IsObject || manager.UserData().Money < 0) std::abort();
    }
    Engine::PlayerPrefs::Bind(nullptr);
    Engine::Log::Clear();
    return 0;
}
