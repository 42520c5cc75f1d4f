// KeyValueStoreSafetyTests.cpp -- one write per transaction, told failures, private files, hostile files.
#include "engine/storage/KeyValueStore.h"

#include "engine/log/Log.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/FolderLock.h"
#include "engine/storage/TempFolder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <csignal>
#include <random>

namespace Engine {
namespace {

namespace fs = std::filesystem;
using Testing::TempFolder;

// Checks what KeyValueStore guarantees around its writes, and that FolderLock admits one holder at
// a time. Changes made inside a transaction reach the disk together when the outermost one ends; a
// failed write stays recorded in the store until a later write or Flush succeeds. The fixture
// gives each test its own folder and an emptied, silent log, so a test can treat the diagnostics
// it finds as its own. Tests about sudden death fork a child, kill it with SIGKILL and then
// inspect the folder from the parent.
class StoreSafetyTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        Log::Clear();
    }
    void TearDown() override { Log::SetEcho(true); }

    // Returns the permission bits without the file type, so a regular file with st_mode 0100600
    // gives 0600. A failed stat gives 0, which matches none of the expected modes.
    static mode_t ModeOf(const fs::path& path) {
        struct stat info {};
        if (::stat(path.c_str(), &info) != 0) return 0;
        return info.st_mode & 07777;
    }

    TempFolder _folder;
    fs::path _path = _folder.Path() / "save.json";
};

// ---- Transactions ----

TEST_F(StoreSafetyTest, ATransactionWritesAllItsChangesInOneReplaceAndNestedOnesJoinIt) {
    for (bool onDisk : {false, true}) {
        SCOPED_TRACE(onDisk ? "on disk" : "in memory");
        auto store = onDisk ? KeyValueStore::Open(_path) : KeyValueStore::InMemory();
        // This write outside a transaction brings WriteCount to 1, the baseline for the counts
        // below.
        ASSERT_TRUE(store->SetInt("level_id", 4));
        {
            KeyValueStore::Transaction outer(*store);
            EXPECT_TRUE(store->SetInt("level_id", 5));
            {
                KeyValueStore::Transaction inner(*store);
                EXPECT_TRUE(store->SetString("user_data", "{\"Money\":30}"));
                // Committing the inner transaction reports success although nothing is written
                // yet; the outer one still holds the changes.
                EXPECT_TRUE(inner.Commit());
            }
            EXPECT_EQ(store->WriteCount(), 1u) << "nothing is written before the outer transaction ends";
            if (onDisk) {
                // A second store reads the file as it is on disk, where the level is still 4
                // although the first store already holds 5.
                EXPECT_EQ(KeyValueStore::Open(_path)->GetInt("level_id"), 4);
            }
        }
        // The end of the outer scope wrote both changes at once, hence 2 and not 3.
        EXPECT_EQ(store->WriteCount(), 2u);
        if (onDisk) {
            auto reopened = KeyValueStore::Open(_path);
            EXPECT_EQ(reopened->GetInt("level_id"), 5);
            EXPECT_EQ(reopened->GetString("user_data"), "{\"Money\":30}");
        }
        // A transaction that changes nothing writes nothing.
        { KeyValueStore::Transaction idle(*store); }
        EXPECT_EQ(store->WriteCount(), 2u);
        if (onDisk) fs::remove(_path);
    }
}

// A writer SIGKILLed at random moments while it pays and advances in one transaction: every state on
// disk has both values from the same step, never the coins of one and the level of another.
TEST_F(StoreSafetyTest, AKillNeverSeparatesTheValuesOfOneTransaction) {
    // The fixed seed repeats the same delays on each run, though where a kill lands still depends
    // on scheduling.
    std::mt19937 random(18);
    for (int kill = 0; kill < 20; ++kill) {
        const pid_t writer = ::fork();
        ASSERT_GE(writer, 0);
        if (writer == 0) {
            auto store = KeyValueStore::Open(_path);
            // Resumes from the saved level, so progress carries over from one killed writer to the
            // next.
            for (int step = store->GetInt("level_id"); step < 1000000; ++step) {
                // Lives for one pass of the loop, so its destructor writes once per step: step 0
                // saves coins 10 and level_id 1 together.
                KeyValueStore::Transaction oneWrite(*store);
                store->SetInt("coins", (step + 1) * 10);
                store->SetInt("level_id", step + 1);
            }
            ::_exit(0);
        }
        ::usleep(std::uniform_int_distribution<useconds_t>(500, 20000)(random));
        ::kill(writer, SIGKILL);
        ::waitpid(writer, nullptr, 0);
        auto store = KeyValueStore::Open(_path);
        // Also holds when the writer died before its first save: both keys are absent and read as
        // 0.
        EXPECT_EQ(store->GetInt("coins"), store->GetInt("level_id") * 10) << "after kill " << kill;
    }
    EXPECT_TRUE(Log::RecentDiagnostics(Log::RingCapacity).empty()) << "no file was torn or moved aside";
}

// ---- Failures are kept for the notice, and cleared by a write that works ----

TEST_F(StoreSafetyTest, AFailedWriteKeepsItsReasonUntilAWriteWorks) {
    auto store = KeyValueStore::Open(_path);
    ASSERT_TRUE(store->SetInt("level_id", 1));
    EXPECT_FALSE(store->HasUnsavedChanges());
    EXPECT_TRUE(store->SaveFailure().empty());

    // The store's next write needs this name for its temporary, and a folder there makes it fail.
    const fs::path blocker = TemporaryPathFor(_path, ::getpid());
    fs::create_directory(blocker);  // stops the write even for root
    EXPECT_FALSE(store->SetInt("level_id", 2));
    EXPECT_TRUE(store->HasUnsavedChanges());
    EXPECT_EQ(store->FailedWriteCount(), 1u);
    EXPECT_NE(store->SaveFailure().find(blocker.string()), std::string::npos) << store->SaveFailure();
    // Flush tries the write again and, while the obstacle remains, counts as a second failure.
    EXPECT_FALSE(store->Flush());
    EXPECT_EQ(store->FailedWriteCount(), 2u);

    fs::remove(blocker);
    EXPECT_TRUE(store->Flush());
    EXPECT_FALSE(store->HasUnsavedChanges());
    EXPECT_TRUE(store->SaveFailure().empty());
    // The value set during the failure was kept in memory, so the successful Flush saved 2 without
    // another SetInt.
    EXPECT_EQ(KeyValueStore::Open(_path)->GetInt("level_id"), 2);
}

TEST_F(StoreSafetyTest, AStoreThatCouldNotReadItsFileTellsWhyEveryWriteIsRefused) {
    fs::create_directory(_path);  // unreadable for root too
    auto store = KeyValueStore::Open(_path);
    EXPECT_FALSE(store->SetInt("level_id", 3));
    EXPECT_TRUE(store->HasUnsavedChanges());
    EXPECT_NE(store->SaveFailure().find(_path.string()), std::string::npos) << store->SaveFailure();
    EXPECT_TRUE(fs::is_directory(_path)) << "left alone";
}

// ---- Private files ----

TEST_F(StoreSafetyTest, TheFileIsPrivateInAPrivateFolderAfterEveryWrite) {
    const fs::path folder = _folder.Path() / "new" / "saves";
    const fs::path path = folder / "prefs.json";
    // With a umask of 0 the modes found below are those the store asked for, not ones narrowed by
    // the environment. The umask belongs to the whole process, so it is put back at the end.
    const mode_t oldMask = ::umask(0);  // the most permissive umask must not leak through
    auto store = KeyValueStore::Open(path);
    EXPECT_TRUE(store->SetInt("level_id", 1));
    EXPECT_EQ(ModeOf(folder), 0700u);
    EXPECT_EQ(ModeOf(folder.parent_path()), 0700u);
    EXPECT_EQ(ModeOf(path), 0600u);

    // A save written by an older game with looser modes is tightened by the next write.
    ::chmod(path.c_str(), 0644);
    // The value has to differ from the stored 1, because setting an equal value writes nothing and
    // would leave the mode at 0644.
    EXPECT_TRUE(store->SetInt("level_id", 2));
    EXPECT_EQ(ModeOf(path), 0600u);
    EXPECT_TRUE(store->SetString("user_data", "x"));
    EXPECT_EQ(ModeOf(path), 0600u);
    ::umask(oldMask);
}

// ---- Hostile files ----

TEST_F(StoreSafetyTest, AValueNestedAHundredThousandDeepIsMovedAsideAndTheStoreStarts) {
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    // Places the nesting under a string key, under an int key and at the top level, so that the
    // depth limit is met on each of these paths.
    for (const std::string& text : {R"({"int":{"level_id":3},"string":{"user_data":)" + deep + "}}",
                                    R"({"int":{"level_id":)" + deep + "}}", deep}) {
        ASSERT_TRUE(WriteFileAtomically(_path, text));
        auto store = KeyValueStore::Open(_path);
        EXPECT_FALSE(store->HasKey("level_id"));
        EXPECT_FALSE(fs::exists(_path));
        const std::vector<std::string> diagnostics = Log::RecentDiagnostics(Log::RingCapacity);
        ASSERT_FALSE(diagnostics.empty());
        EXPECT_NE(diagnostics.back().find("nesting deeper than"), std::string::npos) << diagnostics.back();
        EXPECT_LT(diagnostics.back().size(), 1000u) << "the message never quotes the file";
        // Empties the folder, moved-aside file included, so that the next text starts from the
        // same state.
        for (const std::string& name : TempFolder::EntryNames(_folder.Path())) fs::remove(_folder.Path() / name);
        // Without this, the next pass could find the message of the previous one and pass on it.
        Log::Clear();
    }
}

// ---- The folder lock ----

TEST_F(StoreSafetyTest, ASecondLockOnOneFolderIsRefusedUntilTheFirstGoes) {
    std::string error;
    auto first = FolderLock::Acquire(_folder.Path(), error);
    ASSERT_TRUE(first) << error;
    EXPECT_EQ(ModeOf(_folder.Path() / FolderLock::FileName), 0600u);

    EXPECT_FALSE(FolderLock::Acquire(_folder.Path(), error));
    EXPECT_NE(error.find("is in use by another running game"), std::string::npos) << error;
    EXPECT_NE(error.find(_folder.Path().string()), std::string::npos) << error;

    // Released before the fork, since the child has to be able to take the lock itself.
    first.reset();
    // A lock held by another process refuses this one, and goes with that process when it is killed.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t holder = ::fork();
    if (holder == 0) {
        std::string childError;
        auto mine = FolderLock::Acquire(_folder.Path(), childError);
        const char held = mine ? '1' : '0';
        (void)!::write(ready[1], &held, 1);
        // Keeps the lock held until the SIGKILL; the child never reaches a destructor that could
        // release it.
        for (;;) ::pause();
    }
    char held = 0;
    // Blocks until the child has tried to take the lock, so the attempt below cannot run too
    // early.
    ASSERT_EQ(::read(ready[0], &held, 1), 1);
    EXPECT_EQ(held, '1');
    EXPECT_FALSE(FolderLock::Acquire(_folder.Path(), error));
    ::kill(holder, SIGKILL);
    ::waitpid(holder, nullptr, 0);
    ::close(ready[0]);
    ::close(ready[1]);
    // The child has been killed and reaped by now, so the lock must have gone with the process,
    // with no cleanup by its holder.
    EXPECT_TRUE(FolderLock::Acquire(_folder.Path(), error)) << error;
}

}  // namespace
}  // namespace Engine
