// AtomicFileTests.cpp -- whole-file replacement: contents exact, failures leave the old file and no temporary.
#include "engine/storage/AtomicFile.h"

#include "engine/storage/TempFolder.h"

#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace Engine {
namespace {

namespace fs = std::filesystem;
using Testing::TempFolder;

// Exercises WriteFileAtomically, ReadWholeFile and RemoveStaleTemporaryFiles on real files in a
// temporary folder. The main checks read the contents back and list the folder, where a leftover
// temporary would show as an extra name. Failures are provoked by something standing in the way on
// disk or by a file size limit, not by permissions, which would not stop root. TemporaryPathFor
// builds a name from the target and a process id, so the tests can occupy that name beforehand or
// plant one for a process that has ended.
class AtomicFileTest : public ::testing::Test {
protected:
    TempFolder _folder;
    // Must stay below _folder: members are initialised in declaration order, and this one needs
    // the folder's path.
    fs::path _file = _folder.Path() / "save.json";
};

TEST_F(AtomicFileTest, EachWriteReplacesTheFileWithExactlyItsContents) {
    // The length is passed explicitly, since the embedded zero byte would otherwise end the string
    // after "a".
    std::string binary("a\0b\xff\r\n\x01", 7);
    std::string large(200 * 1024, 'x');  // Larger than one read chunk.
    // Varies one byte in 97 so that lost or reordered chunks can show: index 97 becomes 't' (97 %
    // 26 = 19) and index 194 becomes 'm' (194 % 26 = 12).
    for (size_t i = 0; i < large.size(); i += 97) large[i] = static_cast<char>('a' + i % 26);
    // The order matters, as each case overwrites the one before: the empty string and "short
    // again" follow longer contents and would reveal leftover bytes.
    const std::string cases[] = {"first", "", binary, large, "short again"};

    for (const std::string& contents : cases) {
        std::string error;
        ASSERT_TRUE(WriteFileAtomically(_file, contents, &error)) << error;
        std::optional<std::string> readBack = ReadWholeFile(_file, &error);
        ASSERT_TRUE(readBack.has_value()) << error;
        EXPECT_EQ(*readBack, contents);
        EXPECT_EQ(TempFolder::EntryNames(_folder.Path()), std::vector<std::string>{"save.json"});
    }
}

TEST_F(AtomicFileTest, CreatesMissingFolders) {
    const fs::path nested = _folder.Path() / "a" / "b" / "save.json";
    std::string error;
    ASSERT_TRUE(WriteFileAtomically(nested, "{}", &error)) << error;
    EXPECT_EQ(ReadWholeFile(nested).value_or("<missing>"), "{}");
}

TEST_F(AtomicFileTest, ReadFailsWithAReasonForMissingFilesAndFolders) {
    // The last case is a folder that does exist, so existence alone must not count as readable.
    const fs::path cases[] = {_folder.Path() / "absent.json", _folder.Path() / "absent" / "save.json",
                              _folder.Path()};
    for (const fs::path& path : cases) {
        std::string error;
        EXPECT_FALSE(ReadWholeFile(path, &error).has_value()) << path;
        EXPECT_NE(error.find(path.string()), std::string::npos) << error;
    }
}

// Each case blocks a different step of the write; none may disturb what was there or leave a temporary.
TEST_F(AtomicFileTest, FailedWriteLeavesOldStateAndNoTemporary) {
    // block puts an obstacle into a fresh folder, and target is the path whose write must then
    // fail.
    struct Case {
        const char* name;
        void (*block)(const fs::path& folder);
        const char* target;  // Relative to the folder.
    };
    const Case cases[] = {
        {"parent is a regular file",
         [](const fs::path& folder) { ASSERT_TRUE(WriteFileAtomically(folder / "blocker", "not a folder")); },
         "blocker/save.json"},
        {"temporary name taken by a folder",
         [](const fs::path& folder) {
             ASSERT_TRUE(WriteFileAtomically(folder / "save.json", "old"));
             // A write from this process uses the same name for its temporary, so the folder
             // stands exactly where that file would go.
             fs::create_directory(TemporaryPathFor(folder / "save.json", ::getpid()));
         },
         "save.json"},
        {"target is a folder that cannot be replaced",
         [](const fs::path& folder) { ASSERT_TRUE(WriteFileAtomically(folder / "save.json" / "inside", "old")); },
         "save.json"},
    };

    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        TempFolder folder;
        testCase.block(folder.Path());
        const std::vector<std::string> before = TempFolder::EntryNames(folder.Path());
        // No value when save.json is absent or a folder, as in the first and third cases; the
        // comparison after the write then demands that it is still unreadable.
        const std::optional<std::string> oldContents = ReadWholeFile(folder.Path() / "save.json");

        std::string error;
        EXPECT_FALSE(WriteFileAtomically(folder.Path() / testCase.target, "new", &error));
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(TempFolder::EntryNames(folder.Path()), before);
        EXPECT_EQ(ReadWholeFile(folder.Path() / "save.json"), oldContents);
        if (fs::is_directory(folder.Path() / "save.json")) {
            EXPECT_EQ(ReadWholeFile(folder.Path() / "save.json" / "inside").value_or(""), "old");
        }
    }
}

// A disk that fills up mid-write: simulated with a file size limit, which binds even for root. Runs in a
// child so the limit cannot touch this process's own output.
TEST_F(AtomicFileTest, WriteCutShortRemovesThePartialTemporary) {
    ASSERT_TRUE(WriteFileAtomically(_file, "old"));
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // By default SIGXFSZ kills the process. Ignored, it lets the write call fail with an error
        // instead, so the cleanup gets to run.
        std::signal(SIGXFSZ, SIG_IGN);
        // 4096 bytes is far below the 65536 written, so the failure comes after part of the data
        // is already in the temporary.
        rlimit limit{4096, 4096};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(10);
        std::string error;
        const bool written = WriteFileAtomically(_file, std::string(64 * 1024, 'n'), &error);
        ::_exit(written ? 11 : error.find("cannot write") == std::string::npos ? 12 : 0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "10: no limit, 11: write succeeded, 12: wrong reason";
    EXPECT_EQ(ReadWholeFile(_file).value_or("<missing>"), "old");
    EXPECT_EQ(TempFolder::EntryNames(_folder.Path()), std::vector<std::string>{"save.json"});
}

// The wait is essential: until it is reaped, a finished child remains as a zombie and its pid
// still counts as existing.
pid_t ReapedChildPid() {
    pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return child;
}

TEST_F(AtomicFileTest, RemovesOnlyTemporariesOfDeadWriters) {
    const pid_t deadPid = ReapedChildPid();
    ASSERT_TRUE(WriteFileAtomically(_file, "kept"));
    const fs::path kept[] = {
        TemporaryPathFor(_file, ::getpid()),                 // This process may be mid-write.
        TemporaryPathFor(_file, ::getppid()),                // A live process.
        TemporaryPathFor(_folder.Path() / "other.json", deadPid),  // Another file's.
        _folder.Path() / "save.json.tmp-abc",
        _folder.Path() / "save.json.unreadable-20240101T000000Z",
    };
    for (const fs::path& path : kept) ASSERT_TRUE(WriteFileAtomically(path, "x"));
    // Renamed into place: written directly, it would carry this process's pid.
    ASSERT_TRUE(WriteFileAtomically(_folder.Path() / "dead", "{ torn"));
    fs::rename(_folder.Path() / "dead", TemporaryPathFor(_file, deadPid));

    // Of the six planted files one matches both conditions, a temporary name for _file and a pid
    // with no process behind it.
    EXPECT_EQ(RemoveStaleTemporaryFiles(_file), 1u);
    EXPECT_FALSE(fs::exists(TemporaryPathFor(_file, deadPid)));
    for (const fs::path& path : kept) EXPECT_TRUE(fs::exists(path)) << path;
    EXPECT_EQ(ReadWholeFile(_file).value_or(""), "kept");
}

}  // namespace
}  // namespace Engine
