// KeyValueStore.cpp -- loading, validating and atomically rewriting the saved-state file.
#include "engine/storage/KeyValueStore.h"

#include "engine/log/Log.h"
#include "engine/scene/Fields.h"
#include "engine/scene/JsonFieldReader.h"
#include "engine/scene/JsonFieldWriter.h"
#include "engine/scene/JsonParse.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/StorePlatform.h"

#include <ctime>
#include <nlohmann/json.hpp>
#include <optional>
#include <system_error>

namespace Engine {

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// These names are part of the file format: after a rename, files already saved would be rejected
// on load.
constexpr const char* IntMember = "int";
constexpr const char* StringMember = "string";

std::string Quoted(const fs::path& path) {
    return "'" + path.string() + "'";
}

// Returns the reason a text could never be written to the file, or nothing when it is valid UTF-8.
// Asks the serializer itself so the check cannot drift from what Save() accepts.
std::optional<std::string> Utf8Problem(const std::string& text) {
    // dump throws on invalid UTF-8 under its default error handling; the text it returns is not
    // needed.
    try {
        (void)Json(text).dump();
        return std::nullopt;
    } catch (const Json::exception& exception) {
        return std::string(exception.what());
    }
}

// Holds the parsed values apart from the store, so Load takes them over only after every check has
// passed.
struct Contents {
    std::map<std::string, int> ints;
    std::map<std::string, std::string> strings;
};

/// The file's two tables: the one field list that reading and writing the file share.
struct StoreTables {
    static constexpr RecordShape Record{"the store file"};
    // References, so the same type can fill a parse result when reading and expose the store's own
    // maps when writing.
    std::map<std::string, int>& Ints;
    std::map<std::string, std::string>& Strings;

    void VisitFields(FieldVisitor& visitor) {
        Fields::Map(visitor, IntMember, Ints);
        Fields::Map(visitor, StringMember, Strings);
    }
};

// All-or-nothing: any value of the wrong type rejects the whole file, so a half-loaded store can never be
// saved back over the original.
std::optional<Contents> ParseContents(const std::string& text, std::string& reason) {
    std::optional<Json> root = JsonParse::Parse(text, reason);
    if (!root) return std::nullopt;
    Contents contents;
    StoreTables tables{contents.ints, contents.strings};
    const auto errors = JsonFieldReader::ReadRecord(*root, tables, JsonFieldReader::Mode::Strict);
    if (!errors.empty()) {
        // Only the first error is reported, even if the reader found several.
        reason = errors.front().Text();
        return std::nullopt;
    }
    // {"int": {"a": 1}, "string": {"a": "x"}} is rejected: the setters keep a key in one table at
    // most, and a loaded file must hold to that too.
    for (const auto& [key, value] : contents.strings)
        if (contents.ints.count(key) != 0) {
            reason = JsonFieldReader::ChildPointer(std::string("/") + StringMember, key) +
                     ": the key is both an int and a string";
            return std::nullopt;
        }
    return contents;
}

// The stamp counts whole seconds, so two files set aside within one second get the same one; Load
// then adds a number.
std::string UtcStamp() {
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);
    return stamp;
}

// symlink_status looks at the link itself, so a dangling symlink counts as taken too; exists alone
// would follow it and report the name as free.
bool NameTaken(const fs::path& path) {
    std::error_code ignored;
    return fs::exists(fs::symlink_status(path, ignored));
}

}  // namespace

KeyValueStore::KeyValueStore(fs::path path) : _path(std::move(path)) {}

// An empty path with no blocked reason is what marks a memory-only store; Save tests for exactly
// this pair.
std::unique_ptr<KeyValueStore> KeyValueStore::InMemory() {
    return std::unique_ptr<KeyValueStore>(new KeyValueStore(fs::path()));
}

std::unique_ptr<KeyValueStore> KeyValueStore::Open(const fs::path& path) {
    std::unique_ptr<KeyValueStore> store(new KeyValueStore(path));
    if (path.empty()) {
        // The reason sets this store apart from an in-memory one, whose path is empty too: Save
        // refuses here instead of counting a write.
        store->_writeBlockedReason = "the store was opened with an empty path";
        Log::Error("KeyValueStore: cannot open a store with an empty path; it will not be saved");
        return store;
    }
    store->Load();
    return store;
}

// Ends in one of three states: loaded; empty and writable (no file, or a bad one moved aside); or
// empty with `_writeBlockedReason` set, which makes each later Save fail.
void KeyValueStore::Load() {
    RemoveStaleTemporaryFiles(_path, StorePlatform::Current().Temporaries);

    std::error_code statusError;
    const fs::file_status status = fs::status(_path, statusError);
    // Tested before `statusError`, which may be set for a missing file as well. A missing file is
    // the normal first start, not an error.
    if (status.type() == fs::file_type::not_found) return;

    std::string readError;
    std::optional<std::string> text;
    if (statusError) {
        readError = "cannot inspect " + Quoted(_path) + ": " + statusError.message();
    } else {
        text = ReadWholeFile(_path, &readError);
    }
    // The file exists but its contents are unknown, so writes are blocked to keep a save from
    // replacing it.
    if (!text) {
        _writeBlockedReason = readError;
        Log::Error("KeyValueStore: " + readError + "; starting empty and leaving it alone (changes will not be saved)");
        return;
    }

    std::string reason;
    // On failure neither map has been touched, so the store is still empty.
    if (std::optional<Contents> contents = ParseContents(*text, reason)) {
        _ints = std::move(contents->ints);
        _strings = std::move(contents->strings);
        return;
    }

    fs::path aside = _path;
    aside += ".unreadable-" + UtcStamp();
    const fs::path stampedName = aside;
    // Each turn starts again from the stamped name, so the second try ends in "-2", not "-1-2".
    // The check matters because rename would replace an existing file.
    for (int suffix = 1; NameTaken(aside); ++suffix) {
        aside = stampedName;
        aside += "-" + std::to_string(suffix);
    }
    std::error_code renameError;
    fs::rename(_path, aside, renameError);
    // The bad file still sits at `_path`, where the next save would replace it, so writes are
    // blocked. After a successful move the name is free and saving works as usual.
    if (renameError) {
        _writeBlockedReason = Quoted(_path) + " is unreadable (" + reason + ") and could not be moved aside";
        Log::Error("KeyValueStore: " + Quoted(_path) + " is unreadable (" + reason + ") and cannot be moved to " +
                   Quoted(aside) + ": " + renameError.message() +
                   "; starting empty and leaving it alone (changes will not be saved)");
        return;
    }
    Log::Error("KeyValueStore: " + Quoted(_path) + " is unreadable (" + reason + "); moved it aside to " +
               Quoted(aside) + " and starting empty");
}

// Writes the whole store whatever the batch depth; the setters come through SaveIfNeeded, which
// decides whether a write is due.
bool KeyValueStore::Save() {
    if (_path.empty() && _writeBlockedReason.empty()) {
        ++_writeCount;
        _unsaved = false;
        return true;
    }
    // Set before anything can fail, so each failing exit below leaves it true and a later setter
    // or Flush tries again. Inside this function only a completed write clears it.
    _unsaved = true;
    if (!_writeBlockedReason.empty()) {
        Log::Error("KeyValueStore: not saving " + Quoted(_path) + ": " + _writeBlockedReason);
        return Fail(_writeBlockedReason);
    }

    std::string text;
    try {
        Json root = Json::object();
        JsonFieldWriter writer(root);
        // The same field list that ParseContents reads with, here visited by a writer, so both
        // directions agree on the member names.
        StoreTables{_ints, _strings}.VisitFields(writer);
        text = root.dump(2);
    } catch (const Json::exception& exception) {
        Log::Error("KeyValueStore: cannot save " + Quoted(_path) + ": " + exception.what());
        return Fail(exception.what());
    }

    std::string error;
    if (!WriteFileAtomically(_path, text, &error)) {
        Log::Error("KeyValueStore: cannot save " + Quoted(_path) + ": " + error);
        return Fail(error);
    }
    ++_writeCount;
    _unsaved = false;
    _saveFailure.clear();
    // The hook is optional. It runs last, when the file is in place and the counters and flags
    // already show the save as done.
    if (const auto& afterCommit = StorePlatform::Current().AfterCommit) afterCommit(_path);
    return true;
}

// Returns false so that Save can end with it directly. `_unsaved` is left alone, as Save has
// already set it.
bool KeyValueStore::Fail(const std::string& reason) {
    ++_failedWriteCount;
    _saveFailure = reason;
    return false;
}

// Inside a transaction a change is only noted in `_unsaved` and the result is true; a write
// failure then shows up in the outermost Commit.
bool KeyValueStore::SaveIfNeeded(bool changed) {
    if (_batchDepth > 0) {
        _unsaved = _unsaved || changed;
        return true;
    }
    // An earlier failed save keeps `_unsaved` true, so even a call that changes nothing tries the
    // write again.
    if (!changed && !_unsaved) return true;
    return Save();
}

// Passing false means that only leftovers are written; inside an open transaction nothing is
// written and the result is true.
bool KeyValueStore::Flush() { return SaveIfNeeded(false); }

// Keeps a bare pointer, so the store must outlive the transaction.
KeyValueStore::Transaction::Transaction(KeyValueStore& store) : _store(&store) { ++_store->_batchDepth; }

// Does nothing after an explicit Commit. The result is dropped here, so a caller that needs to
// know about a failed write must call Commit itself.
KeyValueStore::Transaction::~Transaction() { Commit(); }

bool KeyValueStore::Transaction::Commit() {
    if (!_store) return true;
    KeyValueStore& store = *_store;
    // Cleared first, so a second Commit or the destructor cannot lower the depth twice.
    _store = nullptr;
    // With two open, the inner Commit lowers the depth from 2 to 1 and returns true without
    // writing; the outer one reaches 0 and saves if a setter marked `_unsaved`.
    return --store._batchDepth > 0 || store.SaveIfNeeded(false);
}

bool KeyValueStore::HasKey(const std::string& key) const {
    return _ints.count(key) != 0 || _strings.count(key) != 0;
}

int KeyValueStore::GetInt(const std::string& key, int defaultValue) const {
    auto found = _ints.find(key);
    return found == _ints.end() ? defaultValue : found->second;
}

std::string KeyValueStore::GetString(const std::string& key, const std::string& defaultValue) const {
    auto found = _strings.find(key);
    return found == _strings.end() ? defaultValue : found->second;
}

bool KeyValueStore::SetInt(const std::string& key, int value) {
    if (std::optional<std::string> problem = Utf8Problem(key)) {
        Log::Error("KeyValueStore: refusing an int whose key is not valid UTF-8: " + *problem);
        return false;
    }
    // Replacing a string counts as a change in itself: with "a" holding "3", SetInt("a", 3) drops
    // the string, adds the int and saves once.
    bool changed = _strings.erase(key) != 0;
    // try_emplace leaves an existing value alone, so the old one can still be compared: setting 3
    // over 3 changes nothing, setting 4 over 3 does.
    auto [slot, inserted] = _ints.try_emplace(key, value);
    if (inserted || slot->second != value) {
        slot->second = value;
        changed = true;
    }
    return SaveIfNeeded(changed);
}

bool KeyValueStore::SetString(const std::string& key, const std::string& value) {
    if (std::optional<std::string> problem = Utf8Problem(key)) {
        Log::Error("KeyValueStore: refusing a string whose key is not valid UTF-8: " + *problem);
        return false;
    }
    // Both checks come before the first erase, so a refused call leaves an int under the same key
    // intact.
    if (std::optional<std::string> problem = Utf8Problem(value)) {
        Log::Error("KeyValueStore: refusing string \"" + key + "\": its value is not valid UTF-8: " + *problem);
        return false;
    }
    bool changed = _ints.erase(key) != 0;
    auto [slot, inserted] = _strings.try_emplace(key, value);
    if (inserted || slot->second != value) {
        slot->second = value;
        changed = true;
    }
    return SaveIfNeeded(changed);
}

bool KeyValueStore::DeleteKey(const std::string& key) {
    // Added rather than joined with ||, which would skip the second erase whenever the first one
    // removed something.
    const bool changed = _ints.erase(key) + _strings.erase(key) != 0;
    return SaveIfNeeded(changed);
}

bool KeyValueStore::DeleteAll() {
    // Taken before the maps are cleared; on a store that is already empty it is false and causes
    // no write.
    const bool changed = !_ints.empty() || !_strings.empty();
    _ints.clear();
    _strings.clear();
    return SaveIfNeeded(changed);
}

size_t KeyValueStore::WriteCount() const {
    return _writeCount;
}

const fs::path& KeyValueStore::Path() const {
    return _path;
}

}  // namespace Engine
