// OptionsTests.cpp -- the command line: accepted forms and the message of each mistake.
#include <gtest/gtest.h>

#include "app/Options.h"

namespace {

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
    ASSERT_EQ(options->AbOverrides.size(), 2u);
    EXPECT_EQ(options->AbOverrides[1], (std::pair<std::string, int>{"triple_rope_v1", 3}));
    EXPECT_EQ(options->AdsAvailable, false);
    EXPECT_TRUE(options->Consent);
}

TEST(Options, NameTheOptionThatIsWrong) {
    struct Case {
        std::vector<const char*> Args;
        const char* Message;
    };
    const Case cases[] = {
        {{"--bogus"}, "unknown option '--bogus'"},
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
        {{"--automation", "--script", "f"}, "cannot be used together"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(Parse(c.Args, error)) << c.Message;
        EXPECT_NE(error.find(c.Message), std::string::npos) << "got: " << error;
    }
}

}  // namespace
