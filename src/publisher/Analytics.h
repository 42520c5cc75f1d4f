// Analytics.h -- level events and A/B groups; each event is one JSON line in the data folder.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "publisher/ABTests.h"

namespace Publisher {

class Analytics {
public:
    using Parameters = std::map<std::string, std::string>;

    struct Record {
        /// "level_started", "level_succeeded", "level_failed": names that live for the program, so a record
        /// costs no copy of its name (it would not fit a short string on every platform).
        std::string_view Event;
        std::string Level;  ///< level id × 1000 + wave number, as text
        int Seconds = 0;
    };

    static void LogLevelStarted(const std::string& levelId, const Parameters* parameters = nullptr);
    static void LogLevelSucceeded(const std::string& levelId, int seconds, const Parameters* parameters = nullptr);
    static void LogLevelFailed(const std::string& levelId, int seconds, const Parameters* parameters = nullptr);
    /// The player's group in a test (drawn once per install, see ABTests::GroupFor).
    static int GetGroupForABTest(const std::string& testName);

    // --- the local simulation ---------------------------------------------------------------------
    /// Events are appended to this file ("analytics.jsonl" in the data folder); empty keeps them in memory only.
    static void SetOutputFile(std::filesystem::path file);
    /// Events of this run, oldest first.
    static const std::vector<Record>& Events();
    static ABTests& Groups();
    static void Reset();

private:
    static void Append(const char* event, const std::string& levelId, const int* seconds, const Parameters* parameters);
};

}  // namespace Publisher
