// Analytics.cpp -- recording events in memory and as JSON lines.
#include "publisher/Analytics.h"

#include <chrono>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "engine/log/Log.h"

namespace Publisher {

namespace {

struct AnalyticsState {
    std::filesystem::path file;
    std::vector<Analytics::Record> events;
    ABTests groups;
    bool reportedWriteFailure = false;
};

AnalyticsState& State() {
    static AnalyticsState state;
    return state;
}

double UnixSeconds() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count() / 1000.0;
}

}  // namespace

void Analytics::Append(const char* event, const std::string& levelId, const int* seconds,
                       const Parameters* parameters) {
    AnalyticsState& state = State();
    state.events.push_back(Record{event, levelId, seconds ? *seconds : 0});
    if (state.file.empty()) return;

    nlohmann::ordered_json line;
    line["t"] = UnixSeconds();
    line["event"] = event;
    line["level"] = levelId;
    if (seconds) line["seconds"] = *seconds;
    if (parameters) line["parameters"] = *parameters;
    const std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    FILE* out = std::fopen(state.file.c_str(), "ab");
    bool ok = out && std::fwrite(text.data(), 1, text.size(), out) == text.size();
    if (out) ok = std::fclose(out) == 0 && ok;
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

void Analytics::SetOutputFile(std::filesystem::path file) { State().file = std::move(file); }

const std::vector<Analytics::Record>& Analytics::Events() { return State().events; }

ABTests& Analytics::Groups() { return State().groups; }

void Analytics::Reset() { State() = AnalyticsState{}; }

}  // namespace Publisher
