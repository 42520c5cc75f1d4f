// KeyValueStore.h -- the game's persistent saved state: integer and string values by key, one JSON file.
#pragma once

#include <cstddef>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

namespace Engine {

/// Typed key-value pairs kept in memory and mirrored to one file on every change. The file reads
///   {"int": {"level_id": 3}, "string": {"user_data": "..."}}
/// pretty-printed with sorted keys, and read by the game's one JSON reader (an int takes 3 or 3.0, never
/// 3.5 or a value outside 32 bits). Every setter rewrites the whole file atomically (see AtomicFile.h), so
/// a crash leaves either the previous or the new state on disk. Not thread-safe: one owner, one thread.
/// Several stores on one file (in one process or several) overwrite each other's changes.
class KeyValueStore {
public:
    /// A store kept only in memory (tests, tools): same semantics, nothing touches the disk.
    static std::unique_ptr<KeyValueStore> InMemory();
    /// Opens the store file at `path` (the file need not exist yet; it is created by the first write).
    /// A file that exists but cannot be read (not JSON, wrong shape, a value of the wrong type, a member
    /// other than "int" and "string", a key that is both) is renamed aside to
    /// "<filename>.unreadable-<UTC yyyymmddThhmmssZ>" (with "-<n>" appended if that name is taken), the
    /// rename is logged with Log::Error naming the file, the reason and the new name, and the store starts
    /// empty. Such a file is never silently overwritten: if it can be neither read nor moved aside, the
    /// store starts empty and refuses every write (each logged, each returning false).
    /// Temporaries left next to the file by writers that were killed are ignored and deleted (which ones
    /// are stale is the platform's rule, see StorePlatform.h).
    static std::unique_ptr<KeyValueStore> Open(const std::filesystem::path& path);

    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    bool HasKey(const std::string& key) const;
    /// Value of an integer key; `defaultValue` when absent or when the key holds a string.
    int GetInt(const std::string& key, int defaultValue = 0) const;
    /// Value of a string key; `defaultValue` when absent or when the key holds an integer.
    std::string GetString(const std::string& key, const std::string& defaultValue = "") const;

    /// Each of these writes the whole store at once, durably and atomically, before returning (inside a
    /// Transaction: at its end instead), then calls the platform's AfterCommit.
    /// A key holds one type: setting an int replaces a string of the same key and vice versa.
    /// On a write failure the in-memory value is still changed, the failure is logged with Log::Error
    /// (file and reason) and the call returns false; the next successful write saves it.
    /// A call that changes nothing writes nothing (unless an earlier change is still unsaved) and returns
    /// true. Keys and string values must be valid UTF-8: anything else is logged and refused (false, the
    /// store unchanged), since it could never be saved.
    bool SetInt(const std::string& key, int value);
    bool SetString(const std::string& key, const std::string& value);
    bool DeleteKey(const std::string& key);
    bool DeleteAll();

    /// Groups the changes of one player action into one write: while a transaction is open the setters
    /// change memory only, and the outermost one's Commit (or its end of scope) writes the whole store in
    /// one atomic file replace, so a kill leaves all of the action's values or none. Nested transactions
    /// join the outer one. Commit returns what the write returned (true when nothing changed).
    class Transaction {
    public:
        explicit Transaction(KeyValueStore& store);
        ~Transaction();
        Transaction(const Transaction&) = delete;
        Transaction& operator=(const Transaction&) = delete;
        bool Commit();

    private:
        KeyValueStore* _store;
    };

    /// Writes what earlier failed writes left unsaved (true when everything is saved).
    bool Flush();
    /// Whether changes in memory are not on disk because a write failed or was refused.
    bool HasUnsavedChanges() const { return _unsaved && _batchDepth == 0; }
    /// Why the last write failed, while its changes are still unsaved; empty once everything is saved.
    const std::string& SaveFailure() const { return _saveFailure; }
    /// How many writes have failed over the store's life (a notice compares it to the count it showed).
    size_t FailedWriteCount() const { return _failedWriteCount; }

    /// How many successful writes this store has made (for tests that check "nothing was written").
    /// In-memory stores count the writes they would have made.
    size_t WriteCount() const;
    /// The file behind the store; empty for an in-memory store.
    const std::filesystem::path& Path() const;

private:
    explicit KeyValueStore(std::filesystem::path path);

    void Load();
    bool Save();
    bool SaveIfNeeded(bool changed);
    bool Fail(const std::string& reason);

    std::filesystem::path _path;
    std::map<std::string, int> _ints;
    std::map<std::string, std::string> _strings;
    size_t _writeCount = 0;
    size_t _failedWriteCount = 0;
    int _batchDepth = 0;
    bool _unsaved = false;
    std::string _saveFailure;
    // Set when the file on disk could be neither loaded nor moved aside; writing would destroy it.
    std::string _writeBlockedReason;
};

}  // namespace Engine
