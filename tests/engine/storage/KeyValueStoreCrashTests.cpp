// KeyValueStoreCrashTests.cpp -- a writer killed at random moments must always leave a loadable, consistent file.
#include "engine/storage/KeyValueStore.h"

#include "engine/log/Log.h"
#include "engine/storage/TempFolder.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <gtest/gtest.h>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

namespace Engine {
namespace {

namespace fs = std::filesystem;

// A few KB, so a kill often lands inside the write of the file itself.
std::string TextFor(int counter) {
    if (counter == 0) return "<absent>";
    std::string text;
    const std::string digits = std::to_string(counter);
    while (text.size() < 4096) text += digits;
    return text;
}

// Child process body: resumes from the saved counter and writes until killed; exits only on a failure.
// It first completes a pair its predecessor was killed in the middle of, so that on disk "text" always
// matches "counter" or the value just before it.
[[noreturn]] void WriteUntilKilled(const fs::path& path) {
    auto store = KeyValueStore::Open(path);
    const int saved = store->GetInt("counter");
    if (store->GetString("text", TextFor(0)) != TextFor(saved) && !store->SetString("text", TextFor(saved))) {
        ::_exit(3);
    }
    for (int counter = saved + 1;; ++counter) {
        if (!store->SetInt("counter", counter)) ::_exit(1);
        if (!store->SetString("text", TextFor(counter))) ::_exit(2);
    }
}

TEST(KeyValueStoreCrashTest, WriterKilledAtRandomMomentsAlwaysLeavesAWrittenState) {
    constexpr int Kills = 300;
    constexpr int MaxKillDelayMicroseconds = 15000;
    Log::SetEcho(false);
    Log::Clear();
    Testing::TempFolder folder;
    const fs::path path = folder.Path() / "save.json";
    std::mt19937 random(0x6a7e1u);
    std::uniform_int_distribution<int> killDelay(0, MaxKillDelayMicroseconds);

    const auto start = std::chrono::steady_clock::now();
    int lastCounter = 0;
    for (int kill = 0; kill < Kills; ++kill) {
        SCOPED_TRACE("kill " + std::to_string(kill));
        const int delay = killDelay(random);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) WriteUntilKilled(path);
        ::usleep(static_cast<useconds_t>(delay));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the writer stopped by itself, exit code " << (WIFEXITED(status) ? WEXITSTATUS(status) : -1);

        auto store = KeyValueStore::Open(path);
        // Opening removes the killed writer's temporary; anything else left here would be a moved-aside file.
        const std::vector<std::string> names = Testing::TempFolder::EntryNames(folder.Path());
        if (!names.empty()) {
            ASSERT_EQ(names, std::vector<std::string>{"save.json"});
        }
        const int counter = store->GetInt("counter");
        ASSERT_GE(counter, lastCounter);
        // "text" is written right after "counter", so it holds this value or the one before.
        const std::string text = store->GetString("text", TextFor(0));
        ASSERT_TRUE(text == TextFor(counter) || (counter > 0 && text == TextFor(counter - 1)))
            << "counter " << counter << " with text starting " << text.substr(0, 16);
        lastCounter = counter;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("[          ] %d kills in %.2f s, %d values written\n", Kills, seconds, lastCounter);

    EXPECT_GT(lastCounter, Kills / 10) << "the writer barely ran, so the kills proved little";
    EXPECT_TRUE(Log::RecentDiagnostics(Log::RingCapacity).empty());
    Log::SetEcho(true);
}

}  // namespace
}  // namespace Engine
