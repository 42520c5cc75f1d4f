// Options.h -- the command line of the game binary.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace App {

struct Options {
    bool Help = false;
    bool Headless = false;
    bool Automation = false;
    std::optional<int64_t> Frames;
    std::string ScriptFile;
    std::string DataDir;
    std::string AssetsDir;
    std::optional<uint64_t> Seed;
    std::optional<int> Level;
    std::vector<std::pair<std::string, int>> AbOverrides;
    std::optional<bool> AdsAvailable;
    bool Consent = false;
};

/// Parses argv. On a bad command line returns nullopt and fills `error` with a message naming the option.
std::optional<Options> ParseOptions(int argc, const char* const* argv, std::string& error);

/// The text of --help.
std::string UsageText();

}  // namespace App
