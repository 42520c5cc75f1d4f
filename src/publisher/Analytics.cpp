// Analytics.cpp -- recording events in memory and as JSON lines.
#include "publisher/Analytics.h"

#include <chrono>
#include <cstdio>
#include <memory>
#include <string_view>
#include <nlohmann/json.hpp>

#include "engine/log/Log.h"

namespace Publisher {

namespace {

// Records kept before the vector grows; a run plays a few events per wave.
constexpr size_t ReservedRecords = 1024;
constexpr size_t LineCapacity = 512;

struct AnalyticsState {
    AnalyticsState() {
        events.reserve(ReservedRecords);
        line.reserve(LineCapacity);
    }
    ~AnalyticsState() {
        if (out) std::fclose(out);
    }
    AnalyticsState(const AnalyticsState&) = delete;
    AnalyticsState& operator=(const AnalyticsState&) = delete;

    std::filesystem::path file;
    // Open from the first event on, each line flushed as it is written: an event costs no open, no
    // buffer and no formatting allocation, and a crash still loses none that was logged.
    FILE* out = nullptr;
    std::string line;
    std::vector<Analytics::Record> events;
    ABTests groups;
    bool reportedWriteFailure = false;
};

std::unique_ptr<AnalyticsState>& StateHolder() {
    static std::unique_ptr<AnalyticsState> state = std::make_unique<AnalyticsState>();
    return state;
}

AnalyticsState& State() { return *StateHolder(); }

/// Milliseconds since the Unix epoch.
long long UnixMilliseconds() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

/// `text` as a JSON string's contents into `line`.
void AppendEscaped(std::string& line, std::string_view text) {
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            line += '\\';
            line += c;
        } else if (byte < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
            line += escaped;
        } else {
            line += c;
        }
    }
}

void AppendNumber(std::string& line, const char* format, long long value) {
    char text[32];
    std::snprintf(text, sizeof text, format, value);
    line += text;
}

/// The event's JSON line into `line`: {"t":…,"event":…,"level":…[,"seconds":…][,"parameters":{…}]}.
void FormatLine(std::string& line, const char* event, const std::string& levelId, const int* seconds,
                const Analytics::Parameters* parameters) {
    const long long milliseconds = UnixMilliseconds();
    line.clear();
    line += "{\"t\":";
    AppendNumber(line, "%lld", milliseconds / 1000);
    AppendNumber(line, ".%03lld", milliseconds % 1000);
    line += ",\"event\":\"";
    AppendEscaped(line, event);
    line += "\",\"level\":\"";
    AppendEscaped(line, levelId);
    line += '"';
    if (seconds) {
        line += ",\"seconds\":";
        AppendNumber(line, "%lld", *seconds);
    }
    if (parameters) {
        line += ",\"parameters\":";
        line += nlohmann::json(*parameters).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    }
    line += "}\n";
}

}  // namespace

void Analytics::Append(const char* event, const std::string& levelId, const int* seconds,
                       const Parameters* parameters) {
    AnalyticsState& state = State();
    state.events.push_back(Record{event, levelId, seconds ? *seconds : 0});
    if (state.file.empty()) return;

    FormatLine(state.line, event, levelId, seconds, parameters);
    if (!state.out) {
        state.out = std::fopen(state.file.c_str(), "ab");
        // Whole lines go out at once, so the stream needs no buffer of its own.
        if (state.out) std::setvbuf(state.out, nullptr, _IONBF, 0);
    }
    const bool ok = state.out && std::fwrite(state.line.data(), 1, state.line.size(), state.out) == state.line.size();
    if (!ok && state.out) {
        // Opened again at the next event, in case the folder comes back.
        std::fclose(state.out);
        state.out = nullptr;
    }
    if (!ok && !state.reportedWriteFailure) {
        // Analytics must never stop the game; say it once.
        state.reportedWriteFailure = true;
        Engine::Log::Warning("Analytics events cannot be written to " + state.file.string());
    }
}

void Analytics::LogLevelStarted(const std::string& levelId, const Parameters* parameters) {
    Append("level_started", levelId, nullptr, parameters);
}

void Analytics::LogLevelSucceeded(const std::string& levelId, int seconds, const Parameters* parameters) {
    Append("level_succeeded", levelId, &seconds, parameters);
}

void Analytics::LogLevelFailed(const std::string& levelId, int seconds, const Parameters* parameters) {
    Append("level_failed", levelId, &seconds, parameters);
}

int Analytics::GetGroupForABTest(const std::string& testName) { return State().groups.GroupFor(testName); }

void Analytics::SetOutputFile(std::filesystem::path file) {
    AnalyticsState& state = State();
    if (state.out) {
        std::fclose(state.out);
        state.out = nullptr;
    }
    state.file = std::move(file);
}

const std::vector<Analytics::Record>& Analytics::Events() { return State().events; }

ABTests& Analytics::Groups() { return State().groups; }

void Analytics::Reset() { StateHolder() = std::make_unique<AnalyticsState>(); }

}  // namespace Publisher
