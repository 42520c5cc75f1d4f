// PlayerPrefs.cpp -- forwarding to the bound store.
#include "engine/platform/PlayerPrefs.h"

#include <memory>

#include "engine/storage/KeyValueStore.h"

namespace Engine {

namespace {

// Forwards static settings calls to the bound store, or to an in-memory one when none is bound.
// Each read and write goes through Store(), which tests the pointer anew, so a Bind takes effect
// from the next call.
KeyValueStore*& Bound() {
    static KeyValueStore* bound = nullptr;
    return bound;
}

uint64_t& BindCount() {
    static uint64_t count = 0;
    return count;
}

// Made on first use and then kept, so values written here are not carried into a store bound
// later.
KeyValueStore& Fallback() {
    static std::unique_ptr<KeyValueStore> memory = KeyValueStore::InMemory();
    return *memory;
}

}  // namespace

void PlayerPrefs::Bind(KeyValueStore* store) {
    Bound() = store;
    // Binding the same pointer again counts too.
    ++BindCount();
}
uint64_t PlayerPrefs::Binding() { return BindCount(); }
KeyValueStore& PlayerPrefs::Store() { return Bound() ? *Bound() : Fallback(); }

bool PlayerPrefs::HasKey(const std::string& key) { return Store().HasKey(key); }
int PlayerPrefs::GetInt(const std::string& key, int defaultValue) { return Store().GetInt(key, defaultValue); }
std::string PlayerPrefs::GetString(const std::string& key, const std::string& defaultValue) {
    return Store().GetString(key, defaultValue);
}
bool PlayerPrefs::SetInt(const std::string& key, int value) { return Store().SetInt(key, value); }
bool PlayerPrefs::SetString(const std::string& key, const std::string& value) { return Store().SetString(key, value); }
bool PlayerPrefs::DeleteKey(const std::string& key) { return Store().DeleteKey(key); }

}  // namespace Engine
