// OptionsTests.cpp -- the command line: accepted forms and the message of each mistake.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>

#include "app/Options.h"

namespace {

// These tests feed command lines to App::ParseOptions and check either the options it returns or
// the error text it leaves behind. Parse puts a program name in front, as a real argv has, and
// works on its own copy of the arguments, so a case table can be reused unchanged. A bad line
// gives an empty optional, and the reason arrives in the error string passed by reference. Most
// tests walk a local table of cases with a fresh error string for each one, so no message leaks
// into the next case; the missing-value test walks the program's own option table instead.
std::optional<App::Options> Parse(std::vector<const char*> args, std::string& error) {
    args.insert(args.begin(), "grapnel");
    return App::ParseOptions(static_cast<int>(args.size()), args.data(), error);
}

TEST(Options, ReadEveryOption) {
    std::string error;
    auto options = Parse({"--headless", "--frames", "30", "--data-dir", "d", "--seed", "9", "--level", "13", "--ab",
                          "ui_v0=2", "--ab", "triple_rope_v1=3", "--ads", "off", "--consent"},
                         error);
    ASSERT_TRUE(options) << error;
    EXPECT_TRUE(options->Headless);
    EXPECT_EQ(options->Frames, 30);
    EXPECT_EQ(options->DataDir, "d");
    EXPECT_EQ(options->Seed, 9u);
    EXPECT_EQ(options->Level, 13);
    // The size is asserted first because the next check indexes the second element. That check
    // also shows that repeated --ab options add up in the order they were written.
    ASSERT_EQ(options->AbOverrides.size(), 2u);
    EXPECT_EQ(options->AbOverrides[1], (std::pair<std::string, int>{"triple_rope_v1", 3}));
    EXPECT_EQ(options->AdsAvailable, false);
    EXPECT_TRUE(options->Consent);
}

// Each case pairs a line with a predicate that looks only at the fields the line is meant to
// affect, so a new option does not disturb the old cases.
TEST(Options, GoodLinesSetWhatTheySay) {
    struct Case {
        std::vector<const char*> Args;
        std::function<bool(const App::Options&)> Holds;
    };
    // Several cases sit on a limit or a default. "--frames 0" must differ from no --frames at all,
    // which the first case reads as an empty value. 18446744073709551615 is 2^64 - 1, the largest
    // seed a uint64_t holds. 16384 is the largest side of a size, and the capital X in "720X1280"
    // is accepted as the separator. Without --repeat the count is 1. The scale 0.75 has an exact
    // binary form, so comparing it with == is sound.
    const Case cases[] = {
        {{}, [](const App::Options& o) { return !o.Headless && !o.Help && !o.Frames && !o.Size && o.DataDir.empty(); }},
        {{"--help"}, [](const App::Options& o) { return o.Help; }},
        {{"-h"}, [](const App::Options& o) { return o.Help; }},
        {{"--headless", "--frames", "0"}, [](const App::Options& o) { return o.Frames == 0; }},
        {{"--headless", "--automation"}, [](const App::Options& o) { return o.Automation && o.ScriptFile.empty(); }},
        {{"--script", "s.txt", "--headless"}, [](const App::Options& o) { return o.ScriptFile == "s.txt" && o.Headless; }},
        // A value is taken as it is, even when it looks like an option.
        {{"--data-dir", "--headless"}, [](const App::Options& o) { return o.DataDir == "--headless" && !o.Headless; }},
        {{"--assets", "a b"}, [](const App::Options& o) { return o.AssetsDir == "a b"; }},
        {{"--seed", "18446744073709551615"},
         [](const App::Options& o) { return o.Seed == std::numeric_limits<uint64_t>::max(); }},
        {{"--ads", "on"}, [](const App::Options& o) { return o.AdsAvailable == true; }},
        {{"--ab", "t=-1"}, [](const App::Options& o) { return o.AbOverrides == decltype(o.AbOverrides){{"t", -1}}; }},
        {{"--size", "720X1280"}, [](const App::Options& o) { return o.Size == std::pair{720, 1280}; }},
        {{"--size", "16384x1", "--fullscreen"}, [](const App::Options& o) { return o.Size == std::pair{16384, 1} && o.Fullscreen; }},
        {{"--headless", "--size", "300x400"}, [](const App::Options& o) { return o.Size == std::pair{300, 400}; }},
        {{"--automation", "--screenshot-at", "0.5", "shot.png"},
         [](const App::Options& o) { return o.ScreenshotAt == 0.5 && o.ScreenshotPath == "shot.png" && o.Automation; }},
        {{"--headless", "--bot", "--levels", "1-12", "--repeat", "84"}, [](const App::Options& o) { return o.Repeat == 84; }},
        {{"--headless", "--bot"}, [](const App::Options& o) { return o.Repeat == 1; }},
        {{"--render-scale", "0.75"}, [](const App::Options& o) { return o.RenderScale == 0.75f; }},
        {{"--render-scale", "1"}, [](const App::Options& o) { return o.RenderScale == 1.0f; }},
        {{"--size", "540x960"}, [](const App::Options& o) { return !o.RenderScale; }},
    };
    for (const Case& c : cases) {
        std::string error;
        auto options = Parse(c.Args, error);
        // The cases have no names, so the printed arguments identify the one that failed.
        const std::string line = ::testing::PrintToString(c.Args);
        // This has to be an ASSERT: the predicate on the next line dereferences the optional. A
        // failure here also ends the loop, so later cases are not run.
        ASSERT_TRUE(options) << line << ": " << error;
        EXPECT_TRUE(c.Holds(*options)) << line;
    }
}

// The cases come from App::OptionTable(), so an option added there with arguments is covered
// without editing this test.
TEST(Options, EveryOptionWithValuesSaysWhatIsMissing) {
    // The option last on the line, with one value too few: never read past the end, and name the option.
    for (const App::OptionEntry& option : App::OptionTable()) {
        const std::string_view arguments = option.Arguments;
        // An option without arguments cannot lack one.
        if (arguments.empty()) continue;
        std::vector<const char*> args{option.Name};
        // Arguments are separated by single spaces, so their number is the spaces plus one, and
        // pushing one "1" per space leaves exactly one value too few. "S PATH" has one space, so
        // the line becomes the option and a single "1"; "N" has none, so the option stands alone.
        for (size_t spaces = std::count(arguments.begin(), arguments.end(), ' '); spaces > 0; --spaces)
            args.push_back("1");
        std::string error;
        EXPECT_FALSE(Parse(args, error)) << option.Name;
        // rfind with position 0 can match only at the very start, so this asks whether the message
        // begins with the option's name.
        EXPECT_EQ(error.rfind(option.Name, 0), 0u) << option.Name << ": " << error;
        EXPECT_NE(error.find("needs"), std::string::npos) << error;
    }
}

// Levels stays empty when --levels is not given, and a single number stands for a range of one
// level: "4" gives the pair 4, 4, the same form as "7-7". The last case puts --levels before --bot
// to show that the order on the line does not matter.
TEST(Options, BotLevelRanges) {
    struct Case {
        std::vector<const char*> Args;
        std::optional<std::pair<int, int>> Levels;
    };
    const Case cases[] = {
        {{"--headless", "--bot"}, std::nullopt},
        {{"--headless", "--bot", "--levels", "1-12"}, std::pair{1, 12}},
        {{"--headless", "--bot", "--levels", "7-7"}, std::pair{7, 7}},
        {{"--headless", "--bot", "--levels", "4"}, std::pair{4, 4}},
        {{"--levels", "3-5", "--bot", "--headless"}, std::pair{3, 5}},
    };
    for (const Case& c : cases) {
        std::string error;
        auto options = Parse(c.Args, error);
        ASSERT_TRUE(options) << error;
        EXPECT_TRUE(options->Bot);
        // Both sides are optionals, so the nullopt case passes only if the parser left the range
        // unset.
        EXPECT_EQ(options->Levels, c.Levels);
    }
    std::string error;
    auto single = Parse({"--headless", "--bot", "--level", "9"}, error);
    ASSERT_TRUE(single) << error;
    EXPECT_EQ(single->Level, 9) << "--level alone chooses the one level the bot plays";
}

// Message is a part of the expected error, not the whole of it, so a case can quote just the words
// that matter to it.
TEST(Options, NameTheOptionThatIsWrong) {
    struct Case {
        std::vector<const char*> Args;
        const char* Message;
    };
    // Many cases lie just past a limit: 16385 is one over the largest side, 0.2 is under the
    // lowest scale of 0.25, and "5-4" is a range that runs backwards. "nan" needs its own refusal,
    // since every ordered comparison with it is false and a plain test for too small or too large
    // would let it through. 99999999999 does not fit a 32-bit int. In "--levels -3" the text is
    // taken as the value and then refused as a range, not read as another option.
    const Case cases[] = {
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"--data-dir", ""}, "--data-dir needs a folder"},
        {{"--headless", "--bot", "--repeat", "3"}, "--repeat goes with --bot and --levels"},
        {{"--headless", "--bot", "--levels", "1-2", "--repeat", "0"}, "--repeat needs a count of 1 or more"},
        {{"--headless", "--script", ""}, "--script needs a file of commands"},
        {{"--headless", "--script", "/"}, "--script needs a file of commands, not a folder, got '/'"},
        {{"--headless", "--frames"}, "--frames needs a value"},
        {{"--headless", "--frames", "-3"}, "--frames needs a whole number"},
        {{"--headless", "--frames", "ten"}, "--frames needs a whole number"},
        {{"--frames", "3"}, "--frames goes with --headless"},
        {{"--level", "0"}, "--level needs a level id of 1 or more"},
        {{"--level", "7x"}, "--level needs a level id of 1 or more"},
        {{"--seed", "-1"}, "--seed needs a whole number"},
        {{"--ab", "ui_v0"}, "--ab needs TEST=GROUP"},
        {{"--ab", "=2"}, "--ab needs TEST=GROUP"},
        {{"--ab", "ui_v0=x"}, "--ab needs TEST=GROUP"},
        {{"--ads", "maybe"}, "--ads needs 'on' or 'off'"},
        {{"--ads", "ON"}, "--ads needs 'on' or 'off'"},
        {{"--size", "0x5"}, "--size needs WIDTHxHEIGHT in pixels (each 1 to 16384), got '0x5'"},
        {{"--size", "540"}, "--size needs WIDTHxHEIGHT"},
        {{"--size", "16385x10"}, "--size needs WIDTHxHEIGHT"},
        {{"--size", "5x"}, "--size needs WIDTHxHEIGHT"},
        {{"--render-scale", "0.2"}, "--render-scale needs a share from 0.25 to 1, got '0.2'"},
        {{"--render-scale", "1.5"}, "--render-scale needs a share from 0.25 to 1"},
        {{"--render-scale", "nan"}, "--render-scale needs a share from 0.25 to 1"},
        {{"--render-scale", "3/4"}, "--render-scale needs a share from 0.25 to 1"},
        {{"--headless", "--fullscreen"}, "--fullscreen goes with the window, not with --headless"},
        {{"--data-dir"}, "--data-dir needs a value"},
        {{"-help"}, "unknown option '-help'"},
        {{"--Headless"}, "unknown option '--Headless'"},
        {{"--automation", "--script", "f"}, "cannot be used together"},
        {{"--bot"}, "--bot goes with --headless"},
        {{"--headless", "--bot", "--automation"}, "--bot plays by itself"},
        {{"--headless", "--bot", "--script", "f"}, "--bot plays by itself"},
        {{"--headless", "--bot", "--frames", "5"}, "--bot plays by itself"},
        {{"--headless", "--levels", "1-2"}, "--levels goes with --bot"},
        {{"--headless", "--bot", "--levels", "1-2", "--level", "3"}, "leave out --level"},
        {{"--headless", "--bot", "--levels"}, "--levels needs a value"},
        {{"--headless", "--bot", "--levels", "0-3"}, "--levels needs A-B with level ids 1 <= A <= B"},
        {{"--headless", "--bot", "--levels", "5-4"}, "--levels needs A-B"},
        {{"--headless", "--bot", "--levels", "-3"}, "--levels needs A-B"},
        {{"--headless", "--bot", "--levels", "2-"}, "--levels needs A-B"},
        {{"--headless", "--bot", "--levels", "a-b"}, "--levels needs A-B"},
        {{"--headless", "--bot", "--levels", "1-99999999999"}, "--levels needs A-B"},
    };
    for (const Case& c : cases) {
        std::string error;
        // A refused line must return no options at all, not a partly filled set.
        EXPECT_FALSE(Parse(c.Args, error)) << c.Message;
        EXPECT_NE(error.find(c.Message), std::string::npos) << "got: " << error;
    }
}

}  // namespace
