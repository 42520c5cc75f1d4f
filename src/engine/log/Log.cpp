// Log.cpp -- stderr echo and bounded rings of recent lines.
#include "engine/log/Log.h"

#include <cstdio>
#include <mutex>

namespace Engine {

namespace {

struct LogState {
    std::mutex mutex;
    std::deque<std::string> lines;
    std::deque<std::string> diagnostics;
    bool echo = true;
};

LogState& State() {
    static LogState state;
    return state;
}

void Push(std::deque<std::string>& ring, std::string line) {
    if (ring.size() == Log::RingCapacity) ring.pop_front();
    ring.push_back(std::move(line));
}

std::vector<std::string> Tail(const std::deque<std::string>& ring, size_t count) {
    size_t first = ring.size() > count ? ring.size() - count : 0;
    return std::vector<std::string>(ring.begin() + static_cast<std::ptrdiff_t>(first), ring.end());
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
    Push(state.lines, std::string(line));
}

void Log::Diagnostic(LogLevel level, std::string_view message) {
    LogState& state = State();
    std::string line = std::string("[") + LevelName(level) + "] " + std::string(message);
    std::lock_guard<std::mutex> lock(state.mutex);
    if (state.echo) std::fprintf(stderr, "%s\n", line.c_str());
    Push(state.diagnostics, std::move(line));
}

std::vector<std::string> Log::Recent(size_t count) {
    LogState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    return Tail(state.lines, count);
}

std::vector<std::string> Log::RecentDiagnostics(size_t count) {
    LogState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    return Tail(state.diagnostics, count);
}

void Log::SetEcho(bool echo) {
    LogState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    state.echo = echo;
}

void Log::Clear() {
    LogState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    state.lines.clear();
    state.diagnostics.clear();
}

}  // namespace Engine
