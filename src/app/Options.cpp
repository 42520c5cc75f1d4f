// Options.cpp -- reads argv through the option table, checks how the options combine, writes --help.
#include "app/Options.h"

#include <algorithm>
#include <array>
#include <cassert>

namespace App {

namespace {

/// How many values follow an option: the words of its placeholder.
size_t ValueCount(const OptionEntry& option) {
    // Counts spaces, so the words must be separated by single ones: "S PATH" has one space and
    // gives 2. An empty text is tested first because the sum would make it 1.
    const std::string_view arguments = option.Arguments;
    if (arguments.empty()) return 0;
    return 1 + static_cast<size_t>(std::count(arguments.begin(), arguments.end(), ' '));
}

// Matches the whole argument, case included; the result points into the option table, and nullptr
// means no entry has that spelling.
const OptionEntry* FindOption(std::string_view name) {
    for (const OptionEntry& option : OptionTable())
        if (name == option.Name || (option.Alias && name == option.Alias)) return &option;
    return nullptr;
}

/// Options that each read well but not together; the first broken rule is the one reported.
struct CombinationRule {
    bool (*Broken)(const Options&);
    const char* Message;
};

bool Scripted(const Options& o) { return o.Automation || !o.ScriptFile.empty(); }

// The order decides the message: --bot with --frames but without --headless breaks three of these
// rules, and the first one, about --frames, is reported. A Repeat of 1 equals the default, so the
// last rule cannot tell that it was given.
constexpr CombinationRule CombinationRules[] = {
    {[](const Options& o) { return o.Frames && !o.Headless; }, "--frames goes with --headless"},
    {[](const Options& o) { return o.Headless && o.Fullscreen; }, "--fullscreen goes with the window, not with --headless"},
    {[](const Options& o) { return o.Headless && o.ScreenshotAt.has_value(); },
     "--screenshot-at goes with the window, not with --headless"},
    {[](const Options& o) { return o.Automation && !o.ScriptFile.empty(); },
     "--automation and --script cannot be used together"},
    {[](const Options& o) { return o.Levels && !o.Bot; }, "--levels goes with --bot"},
    {[](const Options& o) { return o.Bot && !o.Headless; }, "--bot goes with --headless"},
    {[](const Options& o) { return o.Bot && (Scripted(o) || o.Frames); },
     "--bot plays by itself: it cannot be used with --automation, --script or --frames"},
    {[](const Options& o) { return o.Bot && o.Levels && o.Level; }, "--levels already sets the first level: leave out --level"},
    {[](const Options& o) { return o.Repeat != 1 && !(o.Bot && o.Levels); }, "--repeat goes with --bot and --levels"},
};

constexpr size_t HelpColumn = 26;

}  // namespace

std::optional<Options> ParseOptions(int argc, const char* const* argv, std::string& error) {
    Options options;
    // Bounds the buffer that each option's values are copied into; an option with more placeholder
    // words needs this raised first.
    constexpr size_t MaxValues = 4;
    std::array<std::string_view, MaxValues> values;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        const OptionEntry* option = FindOption(arg);
        if (!option) {
            error = "unknown option '" + std::string(arg) + "'";
            return std::nullopt;
        }
        const size_t count = ValueCount(*option);
        assert(count <= MaxValues);
        // argc - 1 - i is the number of arguments after this one. With argc 3 and the option at
        // index 1, one is left, too few for "S PATH".
        if (static_cast<size_t>(argc - 1 - i) < count) {
            error = option->Missing ? option->Missing : std::string(option->Name) + " needs a value";
            return std::nullopt;
        }
        // Moving i past the values keeps them from being looked up as options, so a value may
        // itself start with "--".
        for (size_t v = 0; v < count; ++v) values[v] = argv[++i];
        if (!option->Apply(options, std::span(values.data(), count), error)) return std::nullopt;
    }
    for (const CombinationRule& rule : CombinationRules)
        if (rule.Broken(options)) {
            error = rule.Message;
            return std::nullopt;
        }
    return options;
}

std::string UsageText() {
    std::string text = "Usage: grapnel [options]\n";
    std::string_view group;
    bool first = true;
    for (const OptionEntry& option : OptionTable()) {
        // A heading is written when the group changes, so entries of one group must be adjacent in
        // the table. The flag gives a first entry without a group its blank line too.
        if (first || group != option.Group) {
            group = option.Group;
            text += '\n';
            if (!group.empty()) text.append(group).append(":\n");
        }
        first = false;
        std::string entry = std::string("  ") + option.Name;
        if (*option.Arguments) entry.append(" ").append(option.Arguments);
        // Pads to the help column but keeps at least two spaces: an entry of 10 characters grows
        // to 26, one of 25 to 27, which pushes its first help line one column right.
        entry.resize(std::max(entry.size() + 2, HelpColumn), ' ');
        text += entry;
        // Each further line of the help starts under the first.
        for (const char c : std::string_view(option.Help)) {
            text += c;
            if (c == '\n') text.append(HelpColumn, ' ');
        }
        text += '\n';
    }
    return text;
}

}  // namespace App
