// PlayerPrefs.cpp -- forwarding to the bound store.
#include "engine/platform/PlayerPrefs.h"

#include <memory>

#include "engine/storage/KeyValueStore.h"

namespace Engine {

namespace {

KeyValueStore*& Bound() {
    static KeyValueStore* bound = nullptr;
    return bound;
}

KeyValueStore& Fallback() {
    static std::unique_ptr<KeyValueStore> memory = KeyValueStore::InMemory();
    return *memory;
}

}  // namespace

void PlayerPrefs::Bind(KeyValueStore* store) { Bound() = store; }
KeyValueStore& PlayerPrefs::Store() { return Bound() ? *Bound() : Fallback(); }

bool PlayerPrefs::HasKey(const std::string& key) { return Store().HasKey(key); }
int PlayerPrefs::GetInt(const std::string& key, int defaultValue) { return Store().GetInt(key, defaultValue); }
std::string PlayerPrefs::GetString(const std::string& key, const std::string& defaultValue) {
    return Store().GetString(key, defaultValue);
}
void PlayerPrefs::SetInt(const std::string& key, int value) { Store().SetInt(key, value); }
void PlayerPrefs::SetString(const std::string& key, const std::string& value) { Store().SetString(key, value); }
void PlayerPrefs::DeleteKey(const std::string& key) { Store().DeleteKey(key); }

}  // namespace Engine
