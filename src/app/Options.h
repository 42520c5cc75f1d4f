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
    /// Pixels, width then height: the window's size, or the screen size a headless run reports.
    std::optional<std::pair<int, int>> Size;
    bool Fullscreen = false;
    /// Seconds of game time after which the window saves ScreenshotPath (a PNG) and the run ends.
    std::optional<double> ScreenshotAt;
    std::string ScreenshotPath;
    /// Play by itself through the automation inputs (with --headless).
    bool Bot = false;
    /// Level ids, first then last (first >= 1, last >= first), that the bot plays in a row.
    std::optional<std::pair<int, int>> Levels;
};

/// Parses argv. On a bad command line returns nullopt and fills `error` with a message naming the option.
std::optional<Options> ParseOptions(int argc, const char* const* argv, std::string& error);

/// The text of --help.
std::string UsageText();

}  // namespace App
