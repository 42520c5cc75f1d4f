// WindowOptionsTests.cpp -- the command-line options of the window: accepted forms and precise refusals.
#include <gtest/gtest.h>

#include "app/Options.h"

namespace {

// Puts a program name in front of the arguments, because ParseOptions takes an argc/argv pair, and
// hands back its optional result. Both tests go through here: one reads the fields of accepted
// options, the other expects an empty optional and looks at the text left in error. The vector is
// taken by value, so the insertion leaves a caller's list as it was.
std::optional<App::Options> Parse(std::vector<const char*> args, std::string& error) {
    args.insert(args.begin(), "grapnel");
    return App::ParseOptions(static_cast<int>(args.size()), args.data(), error);
}

TEST(WindowOptions, ReadSizeFullscreenAndScreenshot) {
    std::string error;
    auto options = Parse({"--size", "720x1280", "--fullscreen", "--screenshot-at", "2.5", "out/shot.png"}, error);
    ASSERT_TRUE(options) << error;
    EXPECT_EQ(options->Size, (std::pair{720, 1280}));
    EXPECT_TRUE(options->Fullscreen);
    EXPECT_EQ(options->ScreenshotAt, 2.5);
    EXPECT_EQ(options->ScreenshotPath, "out/shot.png");
    EXPECT_FALSE(options->Headless);

    // The capital X is accepted as a separator just like the small one above.
    options = Parse({"--headless", "--frames", "3", "--size", "300X400"}, error);
    ASSERT_TRUE(options) << error;
    EXPECT_EQ(options->Size, (std::pair{300, 400})) << "a headless run reports the size to the game";
}

TEST(WindowOptions, NameTheWindowOptionThatIsWrong) {
    struct Case {
        std::vector<const char*> Args;
        const char* Message;
    };
    // The sizes cover a missing half, a zero, a negative number, a third part and a value that is
    // too large, and all of them must give the same message.
    const Case cases[] = {
        {{"--size"}, "--size needs a value"},
        {{"--size", "540"}, "--size needs WIDTHxHEIGHT"},
        {{"--size", "0x960"}, "--size needs WIDTHxHEIGHT"},
        {{"--size", "540x-1"}, "--size needs WIDTHxHEIGHT"},
        {{"--size", "540x960x2"}, "--size needs WIDTHxHEIGHT"},
        {{"--size", "99999x960"}, "--size needs WIDTHxHEIGHT"},
        {{"--screenshot-at", "1"}, "--screenshot-at needs SECONDS and a PATH"},
        {{"--screenshot-at", "soon", "a.png"}, "--screenshot-at needs a time in seconds"},
        {{"--screenshot-at", "-1", "a.png"}, "--screenshot-at needs a time in seconds"},
        {{"--screenshot-at", "1", ""}, "--screenshot-at needs a PATH"},
        {{"--headless", "--frames", "1", "--fullscreen"}, "--fullscreen goes with the window"},
        {{"--headless", "--automation", "--screenshot-at", "1", "a.png"}, "--screenshot-at goes with the window"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(Parse(c.Args, error)) << c.Message;
        // The message is searched for as a fragment, so error may hold more text around it.
        EXPECT_NE(error.find(c.Message), std::string::npos) << "got: " << error;
    }
}

}  // namespace
