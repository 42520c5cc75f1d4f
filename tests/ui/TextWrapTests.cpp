// TextWrapTests.cpp -- line breaking for texts whose content is not authored: at spaces, inside long
// words at the places a path reads well, never inside a code point, and never over the width.
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/HeadlessTextMeasurer.h"
#include "ui/TextWrap.h"

namespace {

using Helpers::UI::TextWrap;

// The headless measurer gives every code point half the font size: at size 10 a 50-unit line holds
// ten of them.
constexpr float Size = 10;
constexpr float Width = 50;

TEST(TextWrap, BreaksWhereALineIsFullAndNowhereElse) {
    const Engine::UI::HeadlessTextMeasurer measurer;
    struct Case {
        const char* Name;
        const char* Text;
        const char* Wrapped;
    };
    const Case cases[] = {
        {"fits", "short text", "short text"},
        {"at spaces", "one two three four", "one two\nthree four"},
        {"runs of spaces", "one   two", "one two"},
        {"a path at its separators", "levels/Level_12.json", "levels/\nLevel_12.\njson"},
        {"a word without separators", "abcdefghijklmno", "abcdefghij\nklmno"},
        {"whole code points", "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9",
         "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\n\xC3\xA9"},
        {"its own breaks stay", "ab\n\ncd", "ab\n\ncd"},
        {"a long word after a short one", "file: data/levels/x", "file:\ndata/\nlevels/x"},
    };
    for (const Case& c : cases) EXPECT_EQ(TextWrap::Wrap(c.Text, Size, Width, measurer), c.Wrapped) << c.Name;
}

// Whatever the message, every line fits and no visible character is lost.
TEST(TextWrap, EveryLineFitsAndKeepsEveryCharacter) {
    const Engine::UI::HeadlessTextMeasurer measurer;
    const std::string message = "prefab 'LevelPrefabs/Level_12': file not found (levels/Level_12.json)";
    for (const float width : {50.0f, 90.0f, 200.0f, 1000.0f}) {
        const std::string wrapped = TextWrap::Wrap(message, Size, width, measurer);
        std::string visible;
        size_t start = 0;
        while (start <= wrapped.size()) {
            size_t end = wrapped.find('\n', start);
            if (end == std::string::npos) end = wrapped.size();
            const std::string line = wrapped.substr(start, end - start);
            EXPECT_LE(measurer.Width(line, Size, false), width) << width << ": " << line;
            visible += line;
            start = end + 1;
        }
        std::string expected = message;
        std::erase(expected, ' ');
        std::erase(visible, ' ');
        EXPECT_EQ(visible, expected) << width;
    }
}

}  // namespace
