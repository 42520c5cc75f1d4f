// PlayerPrefs.h -- the game's view of the key-value settings store: static calls over one bound store.
#pragma once

#include <cstdint>
#include <string>

namespace Engine {

class KeyValueStore;

/// The app binds the store of its data folder at start-up; until then (and in tests that bind
/// nothing) an in-memory store serves, so nothing ever writes to an unexpected place.
class PlayerPrefs {
public:
    /// Binds `store` (not owned; it must outlive its use here). nullptr returns to the in-memory store.
    static void Bind(KeyValueStore* store);
    static KeyValueStore& Store();
    /// Counts the calls of Bind: a value read from the store may be kept until this changes.
    static uint64_t Binding();

    static bool HasKey(const std::string& key);
    static int GetInt(const std::string& key, int defaultValue = 0);
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    /// The setters return what the store's write returned (false: not saved; the store logs why).
    static bool SetInt(const std::string& key, int value);
    static bool SetString(const std::string& key, const std::string& value);
    static bool DeleteKey(const std::string& key);
};

}  // namespace Engine
