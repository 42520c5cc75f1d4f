// LogRingTests.cpp -- the ring of recent log lines: order, bound, and lines that cost no allocation.
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/log/Log.h"

namespace {

class LogRing : public ::testing::Test {
protected:
    LogRing() {
        Engine::Log::SetEcho(false);
        Engine::Log::Clear();
    }
    ~LogRing() override {
        Engine::Log::Clear();
        Engine::Log::SetEcho(true);
    }
};

TEST_F(LogRing, KeepsTheNewestLinesOldestFirstAcrossTheWrap) {
    const size_t written = Engine::Log::RingCapacity + 7;
    for (size_t i = 0; i < written; ++i) Engine::Log::Write("line " + std::to_string(i));
    const auto tail = Engine::Log::Recent(3);
    ASSERT_EQ(tail.size(), 3u);
    EXPECT_EQ(tail[0], "line " + std::to_string(written - 3));
    EXPECT_EQ(tail[2], "line " + std::to_string(written - 1));
    EXPECT_EQ(Engine::Log::Recent(10 * Engine::Log::RingCapacity).size(), Engine::Log::RingCapacity);
    EXPECT_EQ(Engine::Log::Recent(10 * Engine::Log::RingCapacity).front(), "line 7");
}

// Every wave start, wave end and death writes a line; the game's frames must not allocate for them.
TEST_F(LogRing, WritingLinesAllocatesNothing) {
    if (!Testing::AllocationCountingWorks()) GTEST_SKIP() << "allocations are not counted in this build (ASan)";
    const std::string line = "LevelWave => Stage Completed! and some more words to pass the short-string buffer";
    Engine::Log::Write(line);  // the ring itself exists from here
    const long long before = Testing::AllocationCount.load();
    for (size_t i = 0; i < 2 * Engine::Log::RingCapacity; ++i) Engine::Log::Write(line);
    EXPECT_EQ(Testing::AllocationCount.load() - before, 0);
}

}  // namespace
