// OptionTable.cpp -- every command-line option: its spelling, values, help and what it sets.
#include <charconv>
#include <filesystem>
#include <string_view>
#include <system_error>
#include <type_traits>

#include "app/Options.h"
#include "engine/core/FloatText.h"

namespace App {

namespace {

using Values = std::span<const std::string_view>;

// Turns command-line text into fields of Options through one static table. Each row pairs an
// option's spelling, value names and help with a handler that receives the values as text. A
// handler parses and checks its values through the small helpers first and writes to Options only
// once they pass; on refusal it fills the error text and returns false. The handlers index their
// values without checking the count, so the caller must supply as many as the row's second column
// names. OptionTable hands the rows out as a read-only span.
template <class T>
bool ParseNumber(std::string_view text, T& out) {
    if constexpr (std::is_floating_point_v<T>) {
        return Engine::FloatText::Parse(text, out);
    } else {
        // from_chars skips no leading spaces and takes no plus sign. It stops at the first
        // character that doesn't fit, so the end check is what refuses "12x", where it would
        // otherwise report success with 12. Empty text and numbers too large for T come back as an
        // error code.
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
        return ec == std::errc() && end == text.data() + text.size();
    }
}

// The largest side accepted, inclusive; the --size message prints this same constant, so the limit
// and its text stay in step.
constexpr int MaxWindowSide = 16384;

/// "540x960" (or with 'X'); each side 1 to MaxWindowSide pixels.
bool ParseSize(std::string_view text, std::pair<int, int>& out) {
    // Splits at the first x only: "540x960" gives 540 and 960, while "540x960x2" leaves "960x2"
    // for the height, which fails to parse.
    const size_t separator = text.find_first_of("xX");
    if (separator == std::string_view::npos) return false;
    int width = 0, height = 0;
    if (!ParseNumber(text.substr(0, separator), width) || !ParseNumber(text.substr(separator + 1), height)) return false;
    if (width < 1 || height < 1 || width > MaxWindowSide || height > MaxWindowSide) return false;
    // Written only after both sides pass, so a refused text leaves the caller's pair as it was.
    out = {width, height};
    return true;
}

/// "3-7" or a single level "5"; the first id at least 1, the last not before the first.
bool ParseLevelRange(std::string_view text, std::pair<int, int>& out) {
    // "3-7" splits at index 1 into 3 and 7. A leading minus as in "-5" counts as the separator and
    // leaves an empty first number, which is refused.
    const size_t separator = text.find('-');
    int first = 0, last = 0;
    if (separator == std::string_view::npos) {
        if (!ParseNumber(text, first)) return false;
        last = first;
    } else if (!ParseNumber(text.substr(0, separator), first) || !ParseNumber(text.substr(separator + 1), last)) {
        return false;
    }
    // Also catches "3--7", whose second part parses as -7 and so lies before the first.
    if (first < 1 || last < first) return false;
    out = {first, last};
    return true;
}

/// The message for a value that does not read: "<what>, got '<value>'".
bool Refuse(std::string& error, const std::string& what, std::string_view value) {
    // Always returns false, so a handler can set the message and fail in a single return
    // statement.
    error = what + ", got '" + std::string(value) + "'";
    return false;
}

/// A switch: an option without values that turns one flag on.
template <bool Options::*Flag>
bool Switch(Options& options, Values, std::string&) {
    // The flag is a template argument, so each use, such as Switch<&Options::Bot>, is a plain
    // function with the same signature as the other handlers.
    options.*Flag = true;
    return true;
}

const OptionEntry Table[] = {
    {"--headless", "", "Run modes", "run without a window (null renderer, null audio, fixed 1/60 s frames)",
     Switch<&Options::Headless>},
    {"--frames", "N", "Run modes", "with --headless: run N frames, then exit 0",
     [](Options& o, Values v, std::string& error) {
         int64_t frames = 0;
         // The range is tested only after a successful parse; 0 is a valid count here.
         if (!ParseNumber(v[0], frames) || frames < 0)
             return Refuse(error, "--frames needs a whole number of frames (0 or more)", v[0]);
         o.Frames = frames;
         return true;
     }},
    {"--automation", "", "Run modes", "read one JSON command per line on stdin, answer one JSON line each",
     Switch<&Options::Automation>},
    {"--script", "FILE", "Run modes", "like --automation, with the commands read from FILE",
     [](Options& o, Values v, std::string& error) {
         // The error_code overload keeps a failed file lookup from throwing. A path that doesn't
         // exist is not a directory, so it passes this check.
         std::error_code ignored;
         if (v[0].empty() || std::filesystem::is_directory(v[0], ignored))
             return Refuse(error, "--script needs a file of commands, not a folder", v[0]);
         o.ScriptFile = v[0];
         return true;
     }},
    {"--bot", "", "Run modes",
     "with --headless: play by itself (taps and swipes), one line per level on stdout;\n"
     "exits 0 when every level is won, 3 when one is lost",
     Switch<&Options::Bot>},
    {"--levels", "A-B", "Run modes",
     "with --bot: store level id A, then play levels A to B in a row (default: the\n"
     "saved level only)",
     [](Options& o, Values v, std::string& error) {
         std::pair<int, int> levels;
         if (!ParseLevelRange(v[0], levels)) return Refuse(error, "--levels needs A-B with level ids 1 <= A <= B", v[0]);
         o.Levels = levels;
         return true;
     }},

    {"--repeat", "N", "Run modes", "with --bot and --levels: play the range N times in a row in one process",
     [](Options& o, Values v, std::string& error) {
         int repeat = 0;
         if (!ParseNumber(v[0], repeat) || repeat < 1)
             return Refuse(error, "--repeat needs a count of 1 or more", v[0]);
         o.Repeat = repeat;
         return true;
     }},

    {"--size", "WxH", "Window",
     "window size in pixels (default 540x960, portrait); with --headless, the screen\n"
     "size the game is told",
     [](Options& o, Values v, std::string& error) {
         std::pair<int, int> size;
         if (!ParseSize(v[0], size))
             return Refuse(error, "--size needs WIDTHxHEIGHT in pixels (each 1 to " + std::to_string(MaxWindowSide) + ")",
                           v[0]);
         o.Size = size;
         return true;
     }},
    {"--fullscreen", "", "Window", "start fullscreen (F11 switches at any time; Escape quits)",
     Switch<&Options::Fullscreen>},
    {"--screenshot-at", "S PATH", "Window",
     "save a PNG of the first frame at or after S seconds of game time to PATH, then\n"
     "exit 0 (with --automation or --script the run goes on)",
     [](Options& o, Values v, std::string& error) {
         double seconds = 0;
         // Written as !(seconds >= 0) because every comparison with NaN is false: seconds < 0
         // would let NaN through, this form refuses it.
         if (!ParseNumber(v[0], seconds) || !(seconds >= 0) || seconds > 1e9)
             return Refuse(error, "--screenshot-at needs a time in seconds (0 or more)", v[0]);
         if (v[1].empty()) {
             error = "--screenshot-at needs a PATH for the PNG file";
             return false;
         }
         o.ScreenshotAt = seconds;
         o.ScreenshotPath = v[1];
         return true;
     },
     nullptr, "--screenshot-at needs SECONDS and a PATH"},
    {"--render-scale", "S", "Window",
     "draw the 3D scene at S times the window's size (0.25 to 1), stretched onto it;\n"
     "the UI stays sharp. Default: chosen from the frame time, 0.75 to 1",
     [](Options& o, Values v, std::string& error) {
         float scale = 0;
         // Both bounds are negated for the same reason as in --screenshot-at, so NaN is refused
         // while 0.25 and 1 themselves are accepted.
         if (!ParseNumber(v[0], scale) || !(scale >= 0.25f) || !(scale <= 1.0f))
             return Refuse(error, "--render-scale needs a share from 0.25 to 1", v[0]);
         o.RenderScale = scale;
         return true;
     }},

    {"--data-dir", "DIR", "Game state",
     "where the save, analytics and other player files live\n"
     "(default: $XDG_DATA_HOME/Grapnel/Grapnel or ~/.local/share/Grapnel/Grapnel)",
     [](Options& o, Values v, std::string& error) {
         // An empty value would silently mean the default folder, the player's real saves.
         if (v[0].empty()) return Refuse(error, "--data-dir needs a folder", v[0]);
         o.DataDir = v[0];
         return true;
     }},
    {"--assets", "DIR", "Game state", "the game's data folder (scenes, prefabs, levels); found next to the binary by default",
     [](Options& o, Values v, std::string&) {
         o.AssetsDir = v[0];
         return true;
     }},
    {"--level", "N", "Game state", "store level id N (1 or more) before the game starts",
     [](Options& o, Values v, std::string& error) {
         int level = 0;
         if (!ParseNumber(v[0], level) || level < 1) return Refuse(error, "--level needs a level id of 1 or more", v[0]);
         o.Level = level;
         return true;
     }},
    {"--seed", "N", "Game state", "seed the game's random generator (runs with the same seed repeat exactly)",
     [](Options& o, Values v, std::string& error) {
         uint64_t seed = 0;
         // The unsigned type makes from_chars refuse a minus sign, so "-1" is an error and doesn't
         // wrap to a huge seed; 0 is accepted.
         if (!ParseNumber(v[0], seed)) return Refuse(error, "--seed needs a whole number", v[0]);
         o.Seed = seed;
         return true;
     }},

    {"--ab", "TEST=GROUP", "Publisher simulation", "force an A/B group, e.g. --ab ui_v0=2 (repeatable)",
     [](Options& o, Values v, std::string& error) {
         const size_t equals = v[0].find('=');
         int group = 0;
         // For "ui_v0=2" the equals sign is at index 5, giving the test "ui_v0" and group 2. An
         // empty test name is refused, and so is a second equals sign, since "2=3" isn't a whole
         // number.
         if (equals == std::string_view::npos || equals == 0 || !ParseNumber(v[0].substr(equals + 1), group))
             return Refuse(error, "--ab needs TEST=GROUP with a whole-number group", v[0]);
         // Appends, so repeated --ab options add up in the order given, and a test named twice
         // keeps both entries.
         o.AbOverrides.emplace_back(std::string(v[0].substr(0, equals)), group);
         return true;
     }},
    {"--ads", "on|off", "Publisher simulation", "whether rewarded adverts are available (default on)",
     [](Options& o, Values v, std::string& error) {
         // The match is exact and case-sensitive, so past this line anything other than "on" can
         // only be "off".
         if (v[0] != "on" && v[0] != "off") return Refuse(error, "--ads needs 'on' or 'off'", v[0]);
         o.AdsAvailable = v[0] == "on";
         return true;
     }},
    {"--consent", "", "Publisher simulation", "privacy consent applies to this player (stored)",
     Switch<&Options::Consent>},

    {"--help", "", "", "this text", Switch<&Options::Help>, "-h"},
};

}  // namespace

// The span takes its length from the array, so a new row needs no count updated; the table has
// static storage, so the span stays valid after the call.
std::span<const OptionEntry> OptionTable() { return Table; }

}  // namespace App
