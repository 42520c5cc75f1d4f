// FloatTextTests.cpp -- float text is the standard shortest text on every build, and reading stops and fails as the standard parse does.
#include <gtest/gtest.h>

#include <charconv>
#include <limits>
#include <string>

#include "engine/core/FloatText.h"

namespace {

using Engine::FloatText::Format;
using Engine::FloatText::Parse;
namespace Portable = Engine::FloatText::Portable;

// Checks number text in both directions: Format and the portable writer against fixed shortest
// texts, then the portable reader and Parse against fixed outcomes. Where the standard library
// offers floating-point from_chars, the reader is also compared with it directly, so the table and
// the library have to agree. The portable functions are called by name, which tests them on every
// build.
template <class Float>
std::string PortableText(Float value) {
    char buffer[64];
    const auto result = Portable::Write(buffer, buffer + sizeof buffer, value);
    EXPECT_EQ(result.ec, std::errc());
    // The length comes from the returned end pointer, not from a terminator.
    return std::string(buffer, result.ptr);
}

// One table type for both widths, as float and double need different digits for the same fraction.
template <class Float>
struct TextCase {
    Float value;
    const char* text;
};

TEST(FloatText, FloatsAreTheStandardShortestText) {
    // Plain and exponent forms, the boundary where the exponent form gets shorter, and round-trip digits.
    const TextCase<float> floats[] = {
        {0.0f, "0"}, {-0.0f, "-0"}, {0.5f, "0.5"}, {0.1f, "0.1"}, {1.0f / 3.0f, "0.33333334"}, {100.0f, "100"},
        {1e6f, "1e+06"}, {1234567.0f, "1234567"}, {1e-7f, "1e-07"}, {0.0001f, "1e-04"}, {123456.79f, "123456.79"},
        {-2.5f, "-2.5"}, {16777216.0f, "16777216"}, {std::numeric_limits<float>::max(), "3.4028235e+38"},
        {std::numeric_limits<float>::min(), "1.1754944e-38"}, {std::numeric_limits<float>::infinity(), "inf"}};
    // The shorter form wins: 0.0001 takes six characters and 1e-04 five, while 100 takes three
    // against five for 1e+02. Digits stop as soon as the text reads back to the same value, so a
    // third as a float is 0.33333334.
    for (const auto& [value, text] : floats) {
        EXPECT_EQ(Format(value), text);
        EXPECT_EQ(PortableText(value), text);
    }
    const TextCase<double> doubles[] = {{0.1, "0.1"}, {2.0 / 3.0, "0.6666666666666666"}, {1e21, "1e+21"},
                                        {123456789012345680.0, "123456789012345680"}, {5e-324, "5e-324"},
                                        {-1.5e-10, "-1.5e-10"}, {1e100, "1e+100"}};
    for (const auto& [value, text] : doubles) {
        EXPECT_EQ(Format(value), text);
        EXPECT_EQ(PortableText(value), text);
    }
}

TEST(FloatText, PortableTextRefusesABufferTooSmall) {
    char buffer[3];
    // The text 0.125 needs five characters and the buffer holds three; the failure returns the end
    // of the buffer, as std::to_chars does.
    const auto result = Portable::Write(buffer, buffer + sizeof buffer, 0.125f);
    EXPECT_EQ(result.ec, std::errc::value_too_large);
    EXPECT_EQ(result.ptr, buffer + sizeof buffer);
}

TEST(FloatText, ReadingStopsAndFailsAsTheStandardParse) {
    // text | how much the standard parse consumes | what it reports
    struct Case {
        std::string text;
        // Counted from the start of the text, so it is 3 for "1.5x". An out-of-range number is
        // still consumed whole, and a text that is no number consumes nothing.
        long consumed;
        std::errc error;
    };
    const Case cases[] = {{"1.5", 3, {}},
                          {"-0.25", 5, {}},
                          {"1.5x", 3, {}},
                          {"1e3", 3, {}},
                          {"inf", 3, {}},
                          {" 1", 0, std::errc::invalid_argument},
                          {"+1", 0, std::errc::invalid_argument},
                          {"abc", 0, std::errc::invalid_argument},
                          {"", 0, std::errc::invalid_argument},
                          {".5", 2, {}},
                          {"1e999", 5, std::errc::result_out_of_range}};
    for (const Case& c : cases) {
        // A value none of the texts produces, so a result that was never written stands out.
        float value = -7;
        const auto result = Portable::Read(c.text.data(), c.text.data() + c.text.size(), value);
        EXPECT_EQ(result.ec, c.error) << '"' << c.text << '"';
        EXPECT_EQ(result.ptr - c.text.data(), c.consumed) << '"' << c.text << '"';
#if defined(__cpp_lib_to_chars)
        float standard = -7;
        const auto expected = std::from_chars(c.text.data(), c.text.data() + c.text.size(), standard);
        EXPECT_EQ(result.ec, expected.ec) << '"' << c.text << '"';
        EXPECT_EQ(result.ptr, expected.ptr) << '"' << c.text << '"';
        // Only successful reads have a value worth comparing.
        if (expected.ec == std::errc()) {
            EXPECT_EQ(value, standard) << '"' << c.text << '"';
        }
#endif
    }
}

TEST(FloatText, ParseTakesOnlyAWholeNumber) {
    float value = -7;
    EXPECT_TRUE(Parse("0.25", value));
    EXPECT_EQ(value, 0.25f);
    double wide = -7;
    EXPECT_TRUE(Parse("2.5e-3", wide));
    EXPECT_EQ(wide, 2.5e-3);
    // A number followed by more, a blank, a sign the standard parse refuses, or a value out of range
    // leaves the output alone.
    for (const char* text : {"1.5x", " 1", "+1", "", "1e999", "."}) {
        // Reset for each text, so a write caused by one cannot be mistaken for another's.
        value = -7;
        // "1.5x" is the telling case: the reader above accepts its first three characters, but
        // Parse refuses because one is left over.
        EXPECT_FALSE(Parse(text, value)) << '"' << text << '"';
        EXPECT_EQ(value, -7) << '"' << text << '"';
    }
}

}  // namespace
