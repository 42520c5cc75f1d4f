// Options.h -- the command line of the game binary.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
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
    /// The share of the window's size the 3D scene is drawn at, pinned (0.25 to 1); unset: chosen from
    /// the measured frame time (never below 0.75).
    std::optional<float> RenderScale;
    /// Play by itself through the automation inputs (with --headless).
    bool Bot = false;
    /// Level ids, first then last (first >= 1, last >= first), that the bot plays in a row.
    std::optional<std::pair<int, int>> Levels;
    /// With --bot and --levels: how many times the range is played in a row in one process (soak runs).
    int Repeat = 1;
};

/// One option of the command line: how it is written, what follows it, its --help entry and what it sets.
struct OptionEntry {
    const char* Name;       ///< "--frames"
    const char* Arguments;  ///< placeholders of the values that follow, one word each ("S PATH"); "" for a switch
    const char* Group;      ///< the --help heading it is listed under; "" lists it after the headed groups
    const char* Help;       ///< its --help text, a '\n' between lines
    /// Sets the option from its values (as many as Arguments has words); false with `error` filled when a
    /// value is wrong.
    bool (*Apply)(Options& options, std::span<const std::string_view> values, std::string& error);
    const char* Alias = nullptr;    ///< a second spelling ("-h"), not listed
    const char* Missing = nullptr;  ///< the message when the values are missing; "<Name> needs a value" by default
};

/// Every option, in the order --help lists them.
std::span<const OptionEntry> OptionTable();

/// Parses argv. On a bad command line returns nullopt and fills `error` with a message naming the option.
std::optional<Options> ParseOptions(int argc, const char* const* argv, std::string& error);

/// The text of --help, made from the option table.
std::string UsageText();

}  // namespace App
