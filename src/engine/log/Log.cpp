// Log.cpp -- stderr echo and bounded rings of recent lines, written over in place.
#include "engine/log/Log.h"

#include <cstdio>
#include <mutex>

namespace Engine {

namespace {

/// The newest RingCapacity lines, oldest first from `first`. Slots are written over in place, so once
/// each has held a line as long as the new one, a line costs no allocation.
struct Ring {
    // Room for a typical line in every slot from the start (a few tens of kilobytes).
    static constexpr size_t SlotRoom = 160;

    Ring() : slots(Log::RingCapacity) {
        for (std::string& slot : slots) slot.reserve(SlotRoom);
    }

    std::vector<std::string> slots;
    size_t first = 0;
    size_t count = 0;

    std::string& Next() {
        std::string& slot = slots[(first + count) % slots.size()];
        if (count == slots.size()) first = (first + 1) % slots.size();
        else ++count;
        slot.clear();
        return slot;
    }
    std::vector<std::string> Tail(size_t wanted) const {
        const size_t taken = wanted < count ? wanted : count;
        std::vector<std::string> tail;
        tail.reserve(taken);
        for (size_t i = count - taken; i < count; ++i) tail.push_back(slots[(first + i) % slots.size()]);
        return tail;
    }
    void Clear() { first = count = 0; }
};

struct LogState {
    std::mutex mutex;
    Ring lines;
    Ring diagnostics;
    bool echo = true;
};

LogState& State() {
    static LogState state;
    return state;
}

const char* LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug: return "debug";
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "?";
}

}  // namespace

void Log::Write(std::string_view line) {
    LogState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    if (state.echo) std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
    state.lines.Next().assign(line);
}

void Log::Diagnostic(LogLevel level, std::string_view message) {
    LogState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    std::string& line = state.diagnostics.Next();
    line += '[';
    line += LevelName(level);
    line += "] ";
    line += message;
    if (state.echo) std::fprintf(stderr, "%s\n", line.c_str());
}

std::vector<std::string> Log::Recent(size_t count) {
    LogState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    return state.lines.Tail(count);
}

std::vector<std::string> Log::RecentDiagnostics(size_t count) {
    LogState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    return state.diagnostics.Tail(count);
}

void Log::SetEcho(bool echo) {
    LogState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    state.echo = echo;
}

void Log::Clear() {
    LogState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    state.lines.Clear();
    state.diagnostics.Clear();
}

}  // namespace Engine
