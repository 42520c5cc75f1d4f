// KeyValueStoreTests.cpp -- saved-state semantics, the file format, and what happens to broken files.
#include "engine/storage/KeyValueStore.h"

#include "engine/log/Log.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/TempFolder.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <ctime>
#include <gtest/gtest.h>
#include <regex>
#include <sys/wait.h>
#include <unistd.h>

namespace Engine {
namespace {

namespace fs = std::filesystem;
using Testing::TempFolder;

// Pins down how KeyValueStore behaves as a map of ints and strings, what its JSON file looks like,
// and how it treats files it cannot load or write. The semantic tests run once in memory and once
// on disk, reopening the file in the second case to see what was really saved. The file tests
// plant contents with WriteFileAtomically, open a store on them and then compare values, folder
// entries and log lines. Log lines are searched by a level tag at the very start, such as
// "[error]", and a text anywhere in the line, so the log has to be cleared before each test.
bool AnyDiagnosticContains(const std::string& level, const std::string& text) {
    for (const std::string& line : Log::RecentDiagnostics(Log::RingCapacity)) {
        if (line.rfind("[" + level + "]", 0) == 0 && line.find(text) != std::string::npos) return true;
    }
    return false;
}

// Base for the fixtures here. Clearing the log before each test is what lets tests demand an empty
// log or exactly one message; a derived fixture that overrides SetUp has to call this one.
class QuietLogTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        Log::Clear();
    }
    void TearDown() override { Log::SetEcho(true); }
};

// ---- Semantics, identical for the in-memory and the file-backed store ----

class StoreSemanticsTest : public ::testing::WithParamInterface<bool>, public QuietLogTest {
protected:
    bool OnDisk() const { return GetParam(); }
    // Each on-disk call opens the same file, so a second store sees what the first has saved.
    std::unique_ptr<KeyValueStore> MakeStore() {
        return OnDisk() ? KeyValueStore::Open(_folder.Path() / "save.json") : KeyValueStore::InMemory();
    }
    // The state as the next session would see it; the same store when nothing is on disk.
    KeyValueStore& Reloaded(std::unique_ptr<KeyValueStore>& store) {
        // The new store is opened before the assignment destroys the old one, so it sees just what
        // the setters have already written. References to the old store are dangling afterwards.
        if (OnDisk()) store = KeyValueStore::Open(_folder.Path() / "save.json");
        return *store;
    }

    // Exists for the in-memory runs too, where nothing is written to it.
    TempFolder _folder;
};

// Reads a key under the type it was not stored as: no conversion takes place, and the caller gets
// the default as if the key were absent.
TEST_P(StoreSemanticsTest, AbsentAndWrongTypeKeysGiveTheDefault) {
    auto store = MakeStore();
    ASSERT_TRUE(store->SetInt("level_id", 7));
    ASSERT_TRUE(store->SetString("user_data", "{}"));

    EXPECT_FALSE(store->HasKey("missing"));
    EXPECT_EQ(store->GetInt("missing"), 0);
    EXPECT_EQ(store->GetInt("missing", -5), -5);
    EXPECT_EQ(store->GetString("missing"), "");
    EXPECT_EQ(store->GetString("missing", "fallback"), "fallback");
    EXPECT_EQ(store->GetInt("user_data", 42), 42);
    EXPECT_EQ(store->GetString("level_id", "fallback"), "fallback");
    // A default different from the stored 7 shows that the stored value wins.
    EXPECT_EQ(store->GetInt("level_id", 42), 7);
}

// A key has one type at a time. The switch is made in both directions, int to string and back,
// with a reload after each to show that the file holds no leftover of the old type.
TEST_P(StoreSemanticsTest, SettingTheOtherTypeReplacesTheKey) {
    auto store = MakeStore();
    ASSERT_TRUE(store->SetInt("k", 5));
    ASSERT_TRUE(store->SetString("k", "five"));
    {
        // Scoped to this block because the next reload replaces the store that the reference
        // points to.
        KeyValueStore& seen = Reloaded(store);
        EXPECT_TRUE(seen.HasKey("k"));
        // The default of -1 comes back because the int 5 is gone, even though the key itself still
        // exists.
        EXPECT_EQ(seen.GetInt("k", -1), -1);
        EXPECT_EQ(seen.GetString("k"), "five");
    }
    ASSERT_TRUE(store->SetInt("k", 6));
    KeyValueStore& seen = Reloaded(store);
    EXPECT_EQ(seen.GetInt("k"), 6);
    EXPECT_EQ(seen.GetString("k", "gone"), "gone");
}

// Deletes the string while two ints stay, then clears the rest, and looks at the reloaded state
// after each step.
TEST_P(StoreSemanticsTest, DeleteKeyAndDeleteAllRemoveBothTypes) {
    auto store = MakeStore();
    ASSERT_TRUE(store->SetInt("a", 1));
    ASSERT_TRUE(store->SetString("b", "two"));
    ASSERT_TRUE(store->SetInt("c", 3));
    ASSERT_TRUE(store->DeleteKey("b"));
    {
        KeyValueStore& seen = Reloaded(store);
        EXPECT_FALSE(seen.HasKey("b"));
        EXPECT_EQ(seen.GetInt("a"), 1);
        EXPECT_EQ(seen.GetInt("c"), 3);
    }
    ASSERT_TRUE(store->DeleteAll());
    KeyValueStore& seen = Reloaded(store);
    EXPECT_FALSE(seen.HasKey("a"));
    EXPECT_FALSE(seen.HasKey("c"));
}

TEST_P(StoreSemanticsTest, OnlyRealChangesWrite) {
    auto store = MakeStore();
    EXPECT_EQ(store->WriteCount(), 0u);
    // Deleting from an empty store succeeds, since the wanted state already holds, and costs no
    // write.
    EXPECT_TRUE(store->DeleteAll());
    EXPECT_TRUE(store->DeleteKey("absent"));
    EXPECT_EQ(store->WriteCount(), 0u);

    // writesAfter is the running total for the store, not the cost of the single step.
    struct Step {
        const char* name;
        bool (*apply)(KeyValueStore&);
        size_t writesAfter;
    };
    // The steps share one store, so their order is part of the test. For example, "string over
    // int" is one write (2 to 3), replacing the int and adding the string together, and "delete
    // all" still finds "n" to remove (5 to 6).
    const Step steps[] = {
        {"new int", [](KeyValueStore& s) { return s.SetInt("n", 1); }, 1},
        {"same int", [](KeyValueStore& s) { return s.SetInt("n", 1); }, 1},
        {"changed int", [](KeyValueStore& s) { return s.SetInt("n", 2); }, 2},
        {"string over int", [](KeyValueStore& s) { return s.SetString("n", "2"); }, 3},
        {"same string", [](KeyValueStore& s) { return s.SetString("n", "2"); }, 3},
        {"empty string is a value", [](KeyValueStore& s) { return s.SetString("e", ""); }, 4},
        {"delete absent", [](KeyValueStore& s) { return s.DeleteKey("absent"); }, 4},
        {"delete present", [](KeyValueStore& s) { return s.DeleteKey("e"); }, 5},
        {"delete all", [](KeyValueStore& s) { return s.DeleteAll(); }, 6},
        {"delete all again", [](KeyValueStore& s) { return s.DeleteAll(); }, 6},
    };
    for (const Step& step : steps) {
        EXPECT_TRUE(step.apply(*store)) << step.name;
        EXPECT_EQ(store->WriteCount(), step.writesAfter) << step.name;
    }
    (void)store->GetInt("n");
    (void)store->HasKey("n");
    // Reading leaves the total where the last step put it.
    EXPECT_EQ(store->WriteCount(), 6u);
}

// Tries the bad bytes as a value, as a string's key and as an int's key. Each must be refused
// before it enters the store, because text that is not UTF-8 cannot be written as JSON and would
// make later saves fail as well.
TEST_P(StoreSemanticsTest, InvalidUtf8IsRefusedWithoutPoisoningTheStore) {
    auto store = MakeStore();
    ASSERT_TRUE(store->SetString("user_data", "kept"));
    const std::string bad = "caf\xc3";  // A truncated two-byte sequence.

    EXPECT_FALSE(store->SetString("user_data", bad));
    EXPECT_FALSE(store->SetString(bad, "value"));
    EXPECT_FALSE(store->SetInt(bad, 1));
    EXPECT_TRUE(AnyDiagnosticContains("error", "not valid UTF-8"));
    EXPECT_EQ(store->GetString("user_data"), "kept");
    EXPECT_FALSE(store->HasKey(bad));
    // The one write is the first SetString; the three refused calls add none.
    EXPECT_EQ(store->WriteCount(), 1u);

    // A valid change after the refusals must still save, which shows that no bad text stayed
    // behind in memory.
    ASSERT_TRUE(store->SetInt("level_id", 2));
    KeyValueStore& seen = Reloaded(store);
    EXPECT_EQ(seen.GetString("user_data"), "kept");
    EXPECT_EQ(seen.GetInt("level_id"), 2);
}

INSTANTIATE_TEST_SUITE_P(InMemoryAndOnDisk, StoreSemanticsTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             // Readable names in place of the default index suffixes 0 and 1.
                             return info.param ? "OnDisk" : "InMemory";
                         });

// ---- The file ----

class StoreFileTest : public QuietLogTest {
protected:
    TempFolder _folder;
    fs::path _path = _folder.Path() / "save.json";
};

// The folder listing guards against stray files, and the last check shows that a file-backed store
// reports its path even before the file exists.
TEST_F(StoreFileTest, InMemoryStoreHasNoPathAndLeavesTheDiskAlone) {
    auto store = KeyValueStore::InMemory();
    ASSERT_TRUE(store->SetInt("level_id", 1));
    EXPECT_TRUE(store->Path().empty());
    EXPECT_TRUE(TempFolder::EntryNames(_folder.Path()).empty());
    EXPECT_EQ(KeyValueStore::Open(_path)->Path(), _path);
}

TEST_F(StoreFileTest, ValuesSurviveReopeningExactly) {
    // Includes both ends of the int range and 0, which is also the value GetInt gives for an
    // absent key.
    const std::pair<std::string, int> ints[] = {
        {"level_id", 3}, {"zero", 0}, {"negative", -1}, {"max", INT_MAX}, {"min", INT_MIN}};
    // Covers text that JSON must escape or could lose: nested quotes and backslashes, characters
    // outside ASCII, control characters, an empty value and an empty key. "controls" passes its
    // length of 19 because it contains a zero byte.
    const std::pair<std::string, std::string> strings[] = {
        {"user_data", R"({"coins":5,"name":"A \"quoted\" \\ name","list":[1,2]})"},
        {"empty", ""},
        {"unicode", "caf\u00e9 \u65e5\u672c \U0001F600"},
        {"controls", std::string("line\nbreak\ttab\0nul\x01", 19)},
        {"", "an empty key"},
        {"key with \"quotes\" and spaces", "v"},
    };
    {
        // The store is destroyed at the end of this block, so the values below can come from
        // nowhere but the file.
        auto store = KeyValueStore::Open(_path);
        for (const auto& [key, value] : ints) ASSERT_TRUE(store->SetInt(key, value)) << key;
        for (const auto& [key, value] : strings) ASSERT_TRUE(store->SetString(key, value)) << key;
    }
    auto reopened = KeyValueStore::Open(_path);
    // 12345 is none of the stored numbers, so a lost key cannot pass for a saved one; "<absent>"
    // does the same for the strings, where the empty text is a real value.
    for (const auto& [key, value] : ints) EXPECT_EQ(reopened->GetInt(key, 12345), value) << key;
    for (const auto& [key, value] : strings) EXPECT_EQ(reopened->GetString(key, "<absent>"), value) << key;
    // Loading does not count as a write.
    EXPECT_EQ(reopened->WriteCount(), 0u);
    EXPECT_TRUE(Log::RecentDiagnostics(Log::RingCapacity).empty());
}

// Compares the whole file, so a change of indentation, order or final newline fails here. level_id
// is set before b_key but comes after it in the file, and the JSON in user_data is saved as one
// escaped string, not as a nested object.
TEST_F(StoreFileTest, FileIsIndentedJsonWithSortedKeys) {
    auto store = KeyValueStore::Open(_path);
    ASSERT_TRUE(store->SetString("user_data", R"({"coins":5})"));
    ASSERT_TRUE(store->SetInt("level_id", 3));
    ASSERT_TRUE(store->SetInt("b_key", 1));
    EXPECT_EQ(ReadWholeFile(_path).value_or("<missing>"),
              "{\n"
              "  \"int\": {\n"
              "    \"b_key\": 1,\n"
              "    \"level_id\": 3\n"
              "  },\n"
              "  \"string\": {\n"
              "    \"user_data\": \"{\\\"coins\\\":5}\"\n"
              "  }\n"
              "}");
}

TEST_F(StoreFileTest, LoadsHandWrittenFilesWithoutTouchingThem) {
    struct Case {
        const char* contents;
        int levelId;
        const char* userData;
    };
    // Either section may be missing or empty, spacing and member order are free, and both limits
    // of a 32-bit int are accepted.
    const Case cases[] = {
        {"{}", 0, ""},
        {R"({"int":{"level_id":4}})", 4, ""},
        {R"({"string":{"user_data":"x"}})", 0, "x"},
        {R"({"int":{},"string":{}})", 0, ""},
        {" \n{ \"string\" : { \"user_data\" : \"\\u00e9\" } , \"int\" : { \"level_id\" : -2147483648 } }\n",
         INT_MIN, "\u00e9"},
        {R"({"int":{"level_id":2147483647}})", INT_MAX, ""},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.contents);
        ASSERT_TRUE(WriteFileAtomically(_path, testCase.contents));
        auto store = KeyValueStore::Open(_path);
        EXPECT_EQ(store->GetInt("level_id", 0), testCase.levelId);
        EXPECT_EQ(store->GetString("user_data"), testCase.userData);
        // Opening must not rewrite the file in the store's own layout; the bytes stay as they were
        // until a value changes.
        EXPECT_EQ(ReadWholeFile(_path).value_or("<missing>"), testCase.contents);
        EXPECT_EQ(TempFolder::EntryNames(_folder.Path()), std::vector<std::string>{"save.json"});
    }
    EXPECT_TRUE(Log::RecentDiagnostics(Log::RingCapacity).empty());
}

// One row of the table below. The name also becomes the test's name once its punctuation is
// stripped, so rows must still differ after that.
struct BrokenFile {
    const char* name;
    std::string contents;
    const char* reason;  // Part of the logged reason.
};

// Every JSON-shaped case has a valid "level_id" before the bad value, so a half-load would show.
const BrokenFile BrokenFiles[] = {
    {"not JSON", "level_id = 3", "not valid JSON"},
    {"empty file", "", "not valid JSON"},
    {"truncated", R"({"int":{"level_id":3,"zz":)", "not valid JSON"},
    {"invalid UTF-8", "{\"int\":{\"level_id\":3},\"string\":{\"zz\":\"\xff\"}}", "not valid JSON"},
    {"an array", R"([{"int":{"level_id":3}}])", "array"},
    {"a bare string", R"("level_id")", "string"},
    {"int not an object", R"({"string":{"user_data":"x"},"int":[3]})", "/int: expected an object, got an array"},
    {"string not an object", R"({"int":{"level_id":3},"string":"x"})", "/string: expected an object, got a string"},
    {"string under int", R"({"int":{"level_id":3,"zz":"4"}})", "/int/zz: expected an integer, got a string"},
    {"1e20 under int", R"({"int":{"level_id":3,"zz":1e20}})", "/int/zz: integer 1e+20 does not fit 32 bits"},
    {"5.5 under int", R"({"int":{"level_id":3,"zz":5.5}})", "/int/zz: expected an integer, got 5.5"},
    {"2^31 under int", R"({"int":{"level_id":3,"zz":2147483648}})", "/int/zz: integer 2147483648 does not fit"},
    {"below -2^31 under int", R"({"int":{"level_id":3,"zz":-2147483649}})", "/int/zz: integer -2147483649"},
    {"null under int", R"({"int":{"level_id":3,"zz":null}})", "/int/zz: expected an integer, got null"},
    {"number under string", R"({"int":{"level_id":3},"string":{"zz":42}})", "/string/zz: expected a string, got a number"},
    {"object under string", R"({"int":{"level_id":3},"string":{"zz":{"a":1}}})", "/string/zz: expected a string, got an object"},
    {"one key as both types", R"({"int":{"level_id":3,"zz":1},"string":{"zz":"1"}})", "both"},
    {"unknown member", R"({"int":{"level_id":3},"float":{"zz":1.5}})", "/float: unknown field 'float'"},
};

class BrokenFileTest : public QuietLogTest, public ::testing::WithParamInterface<BrokenFile> {
protected:
    TempFolder _folder;
    fs::path _path = _folder.Path() / "save.json";
};

// The broken file must survive under another name with its bytes unchanged, and nothing of it may
// be loaded, not even the valid entries. One error message has to tell the whole story: the old
// path, the new path and the reason.
TEST_P(BrokenFileTest, IsMovedAsideIntactAndTheStoreStartsEmpty) {
    const BrokenFile& broken = GetParam();
    ASSERT_TRUE(WriteFileAtomically(_path, broken.contents));

    auto store = KeyValueStore::Open(_path);
    EXPECT_FALSE(store->HasKey("level_id"));
    EXPECT_FALSE(store->HasKey("user_data"));
    EXPECT_FALSE(store->HasKey("zz"));
    EXPECT_FALSE(fs::exists(_path));

    const std::vector<std::string> names = TempFolder::EntryNames(_folder.Path());
    ASSERT_EQ(names.size(), 1u);
    // Eight digits, T, six digits and Z form the time stamp; no numbered suffix is expected,
    // because the folder held nothing but the broken file.
    EXPECT_TRUE(std::regex_match(names[0], std::regex(R"(save\.json\.unreadable-\d{8}T\d{6}Z)"))) << names[0];
    const fs::path aside = _folder.Path() / names[0];
    EXPECT_EQ(ReadWholeFile(aside).value_or("<missing>"), broken.contents);

    const std::vector<std::string> diagnostics = Log::RecentDiagnostics(Log::RingCapacity);
    // Exactly one message: a second one for the same file would be a failure too.
    ASSERT_EQ(diagnostics.size(), 1u);
    EXPECT_EQ(diagnostics[0].rfind("[error]", 0), 0u) << diagnostics[0];
    for (const std::string& part : {_path.string(), aside.string(), std::string(broken.reason)}) {
        EXPECT_NE(diagnostics[0].find(part), std::string::npos) << "missing " << part << " in " << diagnostics[0];
    }

    // The fresh store saves normally and never touches the moved file.
    ASSERT_TRUE(store->SetInt("level_id", 9));
    EXPECT_EQ(KeyValueStore::Open(_path)->GetInt("level_id"), 9);
    EXPECT_EQ(ReadWholeFile(aside).value_or("<missing>"), broken.contents);
}

INSTANTIATE_TEST_SUITE_P(Table, BrokenFileTest, ::testing::ValuesIn(BrokenFiles),
                         [](const ::testing::TestParamInfo<BrokenFile>& info) {
                             // Test names may not contain spaces or punctuation, so "5.5 under
                             // int" turns into "55underint".
                             std::string name;
                             for (const char* c = info.param.name; *c; ++c) {
                                 if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
                             }
                             return name;
                         });

// Builds the same form of time stamp that the store puts into the names of moved-aside files. It
// uses UTC, as the final Z says, and a four-digit year gives 16 characters, well within the
// buffer.
std::string StampAt(std::time_t when) {
    std::tm utc{};
    gmtime_r(&when, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);
    return stamp;
}

TEST_F(StoreFileTest, AsideNameThatIsTakenGetsANumberedSuffix) {
    // Two earlier unreadable files per second, for every second the open below could land on.
    const std::time_t now = std::time(nullptr);
    // Four seconds with two names each make eight files. Whichever of these seconds the open falls
    // in, both the plain name and "-1" are taken.
    std::vector<fs::path> earlier;
    for (std::time_t second = now; second <= now + 3; ++second) {
        const std::string stamped = "save.json.unreadable-" + StampAt(second);
        // The contents include the file's own name, so an overwritten or swapped file would be
        // noticed at the end.
        for (const std::string& name : {stamped, stamped + "-1"}) {
            earlier.push_back(_folder.Path() / name);
            ASSERT_TRUE(WriteFileAtomically(earlier.back(), "earlier " + name));
        }
    }
    ASSERT_TRUE(WriteFileAtomically(_path, "not json"));

    // The returned store is dropped at once, as opening alone already moves the unreadable file
    // aside.
    KeyValueStore::Open(_path);

    std::vector<std::string> newNames;
    for (const std::string& name : TempFolder::EntryNames(_folder.Path())) {
        // Leaves just the names that were not planted above.
        if (std::find(earlier.begin(), earlier.end(), _folder.Path() / name) == earlier.end()) {
            newNames.push_back(name);
        }
    }
    ASSERT_EQ(newNames.size(), 1u);
    // Expects "-2", the first free suffix after the plain name and "-1".
    EXPECT_TRUE(std::regex_match(newNames[0], std::regex(R"(save\.json\.unreadable-\d{8}T\d{6}Z-2)")))
        << newNames[0];
    EXPECT_EQ(ReadWholeFile(_folder.Path() / newNames[0]).value_or(""), "not json");
    for (const fs::path& path : earlier) {
        EXPECT_EQ(ReadWholeFile(path).value_or(""), "earlier " + path.filename().string());
    }
}

TEST_F(StoreFileTest, WriteFailureKeepsTheValueInMemoryAndLogs) {
    // A parent that is a regular file stops the write even for root, where permissions would not.
    ASSERT_TRUE(WriteFileAtomically(_folder.Path() / "blocker", "plain file"));
    const fs::path path = _folder.Path() / "blocker" / "save.json";

    auto store = KeyValueStore::Open(path);
    // Opening is silent here: a path below a regular file is treated as a save that does not exist
    // yet, and the trouble is first reported by the write.
    EXPECT_TRUE(Log::RecentDiagnostics(Log::RingCapacity).empty());
    EXPECT_FALSE(store->SetInt("level_id", 4));
    // The call returned false, yet the new value is readable: a failed save does not undo the
    // change in memory.
    EXPECT_EQ(store->GetInt("level_id"), 4);
    // Failed attempts are not part of WriteCount.
    EXPECT_EQ(store->WriteCount(), 0u);
    EXPECT_TRUE(AnyDiagnosticContains("error", path.string()));
    EXPECT_EQ(ReadWholeFile(_folder.Path() / "blocker").value_or(""), "plain file");
}

// Several changes pile up while writing is blocked. The old file must stay byte for byte the same
// meanwhile, and the first write that works must save all of them, not just its own.
TEST_F(StoreFileTest, FailedWriteLeavesTheOldFileAndTheNextWriteSavesEverything) {
    auto store = KeyValueStore::Open(_path);
    ASSERT_TRUE(store->SetInt("level_id", 1));
    const std::string saved = ReadWholeFile(_path).value();

    // Named for this live process, so the folder blocks the store's temporary and opening another
    // store does not clear it away as stale.
    const fs::path blocker = TemporaryPathFor(_path, ::getpid());
    fs::create_directory(blocker);
    EXPECT_FALSE(store->SetInt("level_id", 2));
    EXPECT_FALSE(store->SetString("user_data", "u"));
    EXPECT_EQ(store->GetInt("level_id"), 2);
    EXPECT_EQ(ReadWholeFile(_path).value_or("<missing>"), saved);
    EXPECT_TRUE(AnyDiagnosticContains("error", _path.string()));
    // A fresh store still loads 1 from the disk while the first one already holds 2.
    EXPECT_EQ(KeyValueStore::Open(_path)->GetInt("level_id"), 1);

    fs::remove(blocker);
    // Changes nothing in memory, but must still flush what the failed writes left unsaved.
    EXPECT_TRUE(store->SetInt("level_id", 2));
    // Counts the very first save and this one; the two failed attempts in between are left out.
    EXPECT_EQ(store->WriteCount(), 2u);
    auto reopened = KeyValueStore::Open(_path);
    EXPECT_EQ(reopened->GetInt("level_id"), 2);
    EXPECT_EQ(reopened->GetString("user_data"), "u");
    EXPECT_EQ(TempFolder::EntryNames(_folder.Path()), std::vector<std::string>{"save.json"});
}

TEST_F(StoreFileTest, PathThatCannotBeReadIsNeverOverwritten) {
    // Creates save.json as a folder, because missing parents are created, so reading it fails
    // although something is there.
    ASSERT_TRUE(WriteFileAtomically(_path / "inside", "precious"));

    auto store = KeyValueStore::Open(_path);
    EXPECT_TRUE(AnyDiagnosticContains("error", _path.string()));
    // The store refuses to save over something it could not read, since it cannot know what would
    // be lost. The value remains in memory for this session.
    EXPECT_FALSE(store->SetInt("level_id", 1));
    EXPECT_EQ(store->GetInt("level_id"), 1);
    EXPECT_EQ(ReadWholeFile(_path / "inside").value_or(""), "precious");
    EXPECT_EQ(TempFolder::EntryNames(_folder.Path()), std::vector<std::string>{"save.json"});
}

TEST_F(StoreFileTest, TemporaryOfAKilledWriterIsIgnoredAndRemoved) {
    // The store is a temporary object, gone at the end of the statement with level 5 already on
    // disk.
    ASSERT_TRUE(KeyValueStore::Open(_path)->SetInt("level_id", 5));
    // The child exits at once and is reaped below, which leaves a pid with no process behind it.
    pid_t deadPid = ::fork();
    if (deadPid == 0) ::_exit(0);
    ::waitpid(deadPid, nullptr, 0);
    ASSERT_TRUE(WriteFileAtomically(_folder.Path() / "torn", R"({"int":{"level_id":6)"));
    // Planted by a rename, because a temporary written the normal way would carry this process's
    // own pid.
    fs::rename(_folder.Path() / "torn", TemporaryPathFor(_path, deadPid));

    auto store = KeyValueStore::Open(_path);
    // The torn file held 6, so reading 5 shows that a leftover temporary is not used as a source
    // of data.
    EXPECT_EQ(store->GetInt("level_id"), 5);
    // Clearing up after a killed writer is routine and logs nothing.
    EXPECT_TRUE(Log::RecentDiagnostics(Log::RingCapacity).empty());
    EXPECT_EQ(TempFolder::EntryNames(_folder.Path()), std::vector<std::string>{"save.json"});
}

}  // namespace
}  // namespace Engine
