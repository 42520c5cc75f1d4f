// StorePlatformTests.cpp -- the platform's call after each committed write, and its rule for temporaries found when a store opens.
#include "engine/storage/StorePlatform.h"

#include "engine/log/Log.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/storage/TempFolder.h"

#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace Engine {
namespace {

namespace fs = std::filesystem;
using Testing::TempFolder;

class StorePlatformTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        Log::Clear();
    }
    void TearDown() override {
        StorePlatform::Reset();
        Log::SetEcho(true);
    }

    TempFolder _folder;
    fs::path _path = _folder.Path() / "save.json";
};

TEST_F(StorePlatformTest, EachCommittedWriteAndOnlyThoseReachThePlatform) {
    std::vector<fs::path> commits;
    StorePlatform::Set({.AfterCommit = [&](const fs::path& path) { commits.push_back(path); }});
    auto store = KeyValueStore::Open(_path);

    ASSERT_TRUE(store->SetInt("level_id", 2));
    EXPECT_EQ(commits, std::vector<fs::path>{_path});
    ASSERT_TRUE(store->SetInt("level_id", 2));  // no change, no write
    EXPECT_EQ(commits.size(), 1u);
    {
        KeyValueStore::Transaction action(*store);
        store->SetInt("coins", 10);
        store->SetString("hat", "red");
        EXPECT_EQ(commits.size(), 1u) << "a write inside a transaction is not committed yet";
        ASSERT_TRUE(action.Commit());
    }
    EXPECT_EQ(commits.size(), 2u);

    // A write that fails reaches the platform only once it succeeds.
    const fs::path blocker = TemporaryPathFor(_path, ::getpid());
    fs::create_directory(blocker);
    EXPECT_FALSE(store->SetInt("level_id", 3));
    EXPECT_EQ(commits.size(), 2u);
    fs::remove(blocker);
    ASSERT_TRUE(store->Flush());
    EXPECT_EQ(commits.size(), 3u);
    EXPECT_EQ(KeyValueStore::Open(_path)->GetInt("level_id"), 3) << "the file was written before the call";

    // A store in memory has nothing to commit.
    ASSERT_TRUE(KeyValueStore::InMemory()->SetInt("level_id", 4));
    EXPECT_EQ(commits.size(), 3u);
}

TEST_F(StorePlatformTest, LeftoverTemporariesFollowThePlatformsRule) {
    // Temporaries of writers that are alive (this process, its parent): the desktop keeps them, since
    // their writer may be about to rename them; alone on its file system every one is a dead writer's.
    // (A dead writer's temporary is removed under both rules: AtomicFileTests.)
    struct Case {
        LeftoverTemporaries rule;
        bool removed;
    };
    const Case cases[] = {{LeftoverTemporaries::StaleWhenWriterIsGone, false}, {LeftoverTemporaries::AllStale, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.removed ? "all stale" : "stale when the writer is gone");
        ASSERT_TRUE(KeyValueStore::Open(_path)->SetInt("level_id", 5));
        const fs::path leftovers[] = {TemporaryPathFor(_path, ::getpid()), TemporaryPathFor(_path, ::getppid())};
        for (const fs::path& leftover : leftovers) ASSERT_TRUE(WriteFileAtomically(leftover, R"({"int":{"level_id":6)"));

        StorePlatform::Set({.Temporaries = c.rule});
        auto store = KeyValueStore::Open(_path);
        EXPECT_EQ(store->GetInt("level_id"), 5) << "a temporary is never read";
        for (const fs::path& leftover : leftovers) EXPECT_EQ(fs::exists(leftover), !c.removed) << leftover;
        StorePlatform::Reset();
        for (const fs::path& leftover : leftovers) fs::remove(leftover);
    }
}

}  // namespace
}  // namespace Engine
