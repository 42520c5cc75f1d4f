// Options.cpp -- command-line parsing with precise messages.
#include "app/Options.h"

#include <charconv>
#include <string_view>

namespace App {

namespace {

template <class T>
bool ParseNumber(std::string_view text, T& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

constexpr int MaxWindowSide = 16384;

/// "540x960" (or with 'X'); each side 1 to MaxWindowSide pixels.
bool ParseSize(std::string_view text, std::pair<int, int>& out) {
    const size_t separator = text.find_first_of("xX");
    if (separator == std::string_view::npos) return false;
    int width = 0, height = 0;
    if (!ParseNumber(text.substr(0, separator), width) || !ParseNumber(text.substr(separator + 1), height)) return false;
    if (width < 1 || height < 1 || width > MaxWindowSide || height > MaxWindowSide) return false;
    out = {width, height};
    return true;
}

/// "3-7" or a single level "5"; the first id at least 1, the last not before the first.
bool ParseLevelRange(std::string_view text, std::pair<int, int>& out) {
    const size_t separator = text.find('-');
    int first = 0, last = 0;
    if (separator == std::string_view::npos) {
        if (!ParseNumber(text, first)) return false;
        last = first;
    } else if (!ParseNumber(text.substr(0, separator), first) || !ParseNumber(text.substr(separator + 1), last)) {
        return false;
    }
    if (first < 1 || last < first) return false;
    out = {first, last};
    return true;
}

}  // namespace

std::string UsageText() {
    return R"(Usage: grapnel [options]

Run modes:
  --headless              run without a window (null renderer, null audio, fixed 1/60 s frames)
  --frames N              with --headless: run N frames, then exit 0
  --automation            read one JSON command per line on stdin, answer one JSON line each
  --script FILE           like --automation, with the commands read from FILE
  --bot                   with --headless: play by itself (taps and swipes), one line per level on stdout;
                          exits 0 when every level is won, 3 when one is lost
  --levels A-B            with --bot: store level id A, then play levels A to B in a row (default: the
                          saved level only)

Window:
  --size WxH              window size in pixels (default 540x960, portrait); with --headless, the screen
                          size the game is told
  --fullscreen            start fullscreen (F11 switches at any time; Escape quits)
  --screenshot-at S PATH  save a PNG of the first frame at or after S seconds of game time to PATH, then
                          exit 0 (with --automation or --script the run goes on)

Game state:
  --data-dir DIR          where the save, analytics and other player files live
                          (default: $XDG_DATA_HOME/Grapnel/Grapnel or ~/.local/share/Grapnel/Grapnel)
  --assets DIR            the game's data folder (scenes, prefabs, levels); found next to the binary by default
  --level N               store level id N (1 or more) before the game starts
  --seed N                seed the game's random generator (runs with the same seed repeat exactly)

Publisher simulation:
  --ab TEST=GROUP         force an A/B group, e.g. --ab ui_v0=2 (repeatable)
  --ads on|off            whether rewarded adverts are available (default on)
  --consent               privacy consent applies to this player (stored)

  --help                  this text
)";
}

std::optional<Options> ParseOptions(int argc, const char* const* argv, std::string& error) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        auto value = [&](std::string_view& out) {
            if (i + 1 >= argc) {
                error = std::string(arg) + " needs a value";
                return false;
            }
            out = argv[++i];
            return true;
        };
        std::string_view text;
        if (arg == "--help" || arg == "-h") {
            options.Help = true;
        } else if (arg == "--headless") {
            options.Headless = true;
        } else if (arg == "--automation") {
            options.Automation = true;
        } else if (arg == "--bot") {
            options.Bot = true;
        } else if (arg == "--levels") {
            if (!value(text)) return std::nullopt;
            std::pair<int, int> levels;
            if (!ParseLevelRange(text, levels)) {
                error = "--levels needs A-B with level ids 1 <= A <= B, got '" + std::string(text) + "'";
                return std::nullopt;
            }
            options.Levels = levels;
        } else if (arg == "--consent") {
            options.Consent = true;
        } else if (arg == "--frames") {
            if (!value(text)) return std::nullopt;
            int64_t frames = 0;
            if (!ParseNumber(text, frames) || frames < 0) {
                error = "--frames needs a whole number of frames (0 or more), got '" + std::string(text) + "'";
                return std::nullopt;
            }
            options.Frames = frames;
        } else if (arg == "--script") {
            if (!value(text)) return std::nullopt;
            options.ScriptFile = text;
        } else if (arg == "--data-dir") {
            if (!value(text)) return std::nullopt;
            options.DataDir = text;
        } else if (arg == "--assets") {
            if (!value(text)) return std::nullopt;
            options.AssetsDir = text;
        } else if (arg == "--seed") {
            if (!value(text)) return std::nullopt;
            uint64_t seed = 0;
            if (!ParseNumber(text, seed)) {
                error = "--seed needs a whole number, got '" + std::string(text) + "'";
                return std::nullopt;
            }
            options.Seed = seed;
        } else if (arg == "--level") {
            if (!value(text)) return std::nullopt;
            int level = 0;
            if (!ParseNumber(text, level) || level < 1) {
                error = "--level needs a level id of 1 or more, got '" + std::string(text) + "'";
                return std::nullopt;
            }
            options.Level = level;
        } else if (arg == "--ab") {
            if (!value(text)) return std::nullopt;
            size_t equals = text.find('=');
            int group = 0;
            if (equals == std::string_view::npos || equals == 0 || !ParseNumber(text.substr(equals + 1), group)) {
                error = "--ab needs TEST=GROUP with a whole-number group, got '" + std::string(text) + "'";
                return std::nullopt;
            }
            options.AbOverrides.emplace_back(std::string(text.substr(0, equals)), group);
        } else if (arg == "--ads") {
            if (!value(text)) return std::nullopt;
            if (text != "on" && text != "off") {
                error = "--ads needs 'on' or 'off', got '" + std::string(text) + "'";
                return std::nullopt;
            }
            options.AdsAvailable = text == "on";
        } else if (arg == "--size") {
            if (!value(text)) return std::nullopt;
            std::pair<int, int> size;
            if (!ParseSize(text, size)) {
                error = "--size needs WIDTHxHEIGHT in pixels (each 1 to " + std::to_string(MaxWindowSide) + "), got '" +
                        std::string(text) + "'";
                return std::nullopt;
            }
            options.Size = size;
        } else if (arg == "--fullscreen") {
            options.Fullscreen = true;
        } else if (arg == "--screenshot-at") {
            if (i + 2 >= argc) {
                error = "--screenshot-at needs SECONDS and a PATH";
                return std::nullopt;
            }
            text = argv[++i];
            double seconds = 0;
            if (!ParseNumber(text, seconds) || !(seconds >= 0) || seconds > 1e9) {
                error = "--screenshot-at needs a time in seconds (0 or more), got '" + std::string(text) + "'";
                return std::nullopt;
            }
            options.ScreenshotAt = seconds;
            options.ScreenshotPath = argv[++i];
            if (options.ScreenshotPath.empty()) {
                error = "--screenshot-at needs a PATH for the PNG file";
                return std::nullopt;
            }
        } else {
            error = "unknown option '" + std::string(arg) + "'";
            return std::nullopt;
        }
    }
    if (options.Frames && !options.Headless) {
        error = "--frames goes with --headless";
        return std::nullopt;
    }
    if (options.Headless && options.Fullscreen) {
        error = "--fullscreen goes with the window, not with --headless";
        return std::nullopt;
    }
    if (options.Headless && options.ScreenshotAt) {
        error = "--screenshot-at goes with the window, not with --headless";
        return std::nullopt;
    }
    if (options.Automation && !options.ScriptFile.empty()) {
        error = "--automation and --script cannot be used together";
        return std::nullopt;
    }
    if (options.Levels && !options.Bot) {
        error = "--levels goes with --bot";
        return std::nullopt;
    }
    if (options.Bot) {
        if (!options.Headless) {
            error = "--bot goes with --headless";
            return std::nullopt;
        }
        if (options.Automation || !options.ScriptFile.empty() || options.Frames) {
            error = "--bot plays by itself: it cannot be used with --automation, --script or --frames";
            return std::nullopt;
        }
        if (options.Levels && options.Level) {
            error = "--levels already sets the first level: leave out --level";
            return std::nullopt;
        }
    }
    return options;
}

}  // namespace App
