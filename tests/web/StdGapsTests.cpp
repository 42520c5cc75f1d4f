// StdGapsTests.cpp -- the browser build's float to_chars/from_chars give what the standard library gives here.
#include <gtest/gtest.h>

#include <charconv>
#include <limits>
#include <string>

#include "engine/backend/web/WebStdGaps.h"

namespace {

// Holds the browser build's number text against the standard library of the machine running the
// tests. Both sides get the same value or text, and the results are compared: characters when
// writing; error code, stopping point and value when reading. Most expectations are thus computed,
// not written down.
template <class Float>
std::string Standard(Float value) {
    // Ample room: the longest shortest-form double takes 24 characters.
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    // to_chars writes no terminating zero, so the end comes from the returned pointer.
    return std::string(buffer, result.ptr);
}

// maxDigits caps the significant digits tried: 9 always bring a float back exactly, 17 a double.
template <class Float>
std::string Web(Float value, int maxDigits) {
    char buffer[64];
    const auto result = Engine::WebStd::Shortest(buffer, buffer + sizeof buffer, value, maxDigits);
    EXPECT_EQ(result.ec, std::errc());
    return std::string(buffer, result.ptr);
}

TEST(WebStdGaps, FloatTextIsTheStandardShortestText) {
    // Plain and exponent forms, the boundary where the exponent form gets shorter, and round-trip digits.
    const float floats[] = {0.0f, -0.0f, 0.5f, 0.1f, 1.0f / 3.0f, 100.0f, 1e6f, 1234567.0f, 1e-7f, 0.0001f, 123456.79f,
                            -2.5f, 16777216.0f, std::numeric_limits<float>::max(), std::numeric_limits<float>::min(),
                            std::numeric_limits<float>::infinity()};
    for (const float value : floats) EXPECT_EQ(Web(value, 9), Standard(value)) << "float " << Standard(value);
    const double doubles[] = {0.1, 2.0 / 3.0, 1e21, 123456789012345680.0, 5e-324, -1.5e-10, 1e100};
    for (const double value : doubles) EXPECT_EQ(Web(value, 17), Standard(value)) << "double " << Standard(value);
}

TEST(WebStdGaps, FloatTextRefusesABufferTooSmall) {
    char buffer[3];
    // 0.125 needs five characters and the buffer holds three. As with to_chars, the pointer must
    // then be the buffer's end.
    const auto result = Engine::WebStd::Shortest(buffer, buffer + sizeof buffer, 0.125f, 9);
    EXPECT_EQ(result.ec, std::errc::value_too_large);
    EXPECT_EQ(result.ptr, buffer + sizeof buffer);
}

TEST(WebStdGaps, ReadingAFloatStopsAndFailsAsTheStandardOne) {
    // text | what the standard parse consumes and reports
    const std::string cases[] = {"1.5", "-0.25", "1.5x", "1e3", "inf", " 1", "+1", "abc", "", ".5", "1e999"};
    for (const std::string& text : cases) {
        // Both start from a value that none of the texts spells, so a parse that reports success
        // without storing anything is noticed.
        float standard = -7, web = -7;
        const auto expected = std::from_chars(text.data(), text.data() + text.size(), standard);
        const auto actual = Engine::WebStd::Parse(text.data(), text.data() + text.size(), web);
        EXPECT_EQ(actual.ec, expected.ec) << '"' << text << '"';
        EXPECT_EQ(actual.ptr - text.data(), expected.ptr - text.data()) << '"' << text << '"';
        // A failed parse gives no number to compare, so only its error and position count.
        if (expected.ec == std::errc()) {
            EXPECT_EQ(web, standard) << '"' << text << '"';
        }
    }
}

}  // namespace
