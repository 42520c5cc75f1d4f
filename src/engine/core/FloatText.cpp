// FloatText.cpp -- shortest float text through the standard library where it has it, through the C library elsewhere.
#include "engine/core/FloatText.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <system_error>

namespace Engine::FloatText {

namespace {

// Turns floats into short text and back. Format and Parse go through FormatAny and ParseAny, which
// choose at compile time between the standard charconv functions and the Portable ones;
// Portable::Write runs Shortest and Portable::Read runs Parsed. Shortest relies on ReadBack to
// test whether its text still gives the same value, and Parsed uses it for the conversion itself.
// ReadBack calls strtof for float because going through double could round twice.
template <class Float>
Float ReadBack(const char* text, char** end) {
    if constexpr (sizeof(Float) == sizeof(float)) return std::strtof(text, end);
    else return std::strtod(text, end);
}

template <class Float>
std::to_chars_result Shortest(char* first, char* last, Float value, int maxDigits) {
    // The fewest significant digits that read back as the value, in exponent form first.
    char scientific[48];
    int digits = 1;
    // The precision counts digits after the point, hence digits - 1. 0.1f stops at one digit,
    // "1e-01". The last count needs no test: 9 digits for float and 17 for double suffice to read
    // back the same value.
    for (; digits < maxDigits; ++digits) {
        std::snprintf(scientific, sizeof scientific, "%.*e", digits - 1, static_cast<double>(value));
        if (ReadBack<Float>(scientific, nullptr) == value) break;
    }
    std::snprintf(scientific, sizeof scientific, "%.*e", digits - 1, static_cast<double>(value));
    std::string text = scientific;
    // NaN fails the first test and infinity the second, since infinity minus itself is NaN; their
    // text has no exponent to split at.
    if (value == value && value - value == 0) {  // finite: build the plain form and keep the shorter
        const size_t e = text.find('e');
        const int exponent = std::atoi(text.c_str() + e + 1);
        const bool negative = text[0] == '-';
        std::string mantissa;
        for (size_t i = negative ? 1 : 0; i < e; ++i)
            if (text[i] != '.') mantissa += text[i];
        std::string plain = negative ? "-" : "";
        // The exponent places the point among the bare digits: 1.5e+02 has whole = 3, so "15" is
        // padded to "150"; 1.234e+02 becomes "123.4"; 2.5e-03 becomes "0." with two zeros and
        // "25".
        if (exponent >= 0) {
            const size_t whole = static_cast<size_t>(exponent) + 1;
            if (mantissa.size() <= whole) plain += mantissa + std::string(whole - mantissa.size(), '0');
            else plain += mantissa.substr(0, whole) + "." + mantissa.substr(whole);
        } else {
            plain += "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + mantissa;
        }
        // A tie goes to the plain form: 10000 beats "1e+04" at five characters each, while 100000
        // loses to "1e+05".
        if (plain.size() <= text.size()) text = plain;
    }
    if (text.size() > static_cast<size_t>(last - first)) return {last, std::errc::value_too_large};
    std::memcpy(first, text.data(), text.size());
    return {first + text.size(), std::errc()};
}

template <class Float>
std::from_chars_result Parsed(const char* first, const char* last, Float& value) {
    // strtod would skip blanks and take a '+' sign; from_chars takes neither.
    if (first == last || *first == '+' || *first == ' ' || *first == '\t' || *first == '\n')
        return {first, std::errc::invalid_argument};
    // strtof and strtod need a terminated string, which the caller's range need not be.
    const std::string text(first, last);
    char* end = nullptr;
    // The C functions set errno on a range error but do not clear it on success, so an old ERANGE
    // would reject a good number.
    errno = 0;
    const Float parsed = ReadBack<Float>(text.c_str(), &end);
    if (end == text.c_str()) return {first, std::errc::invalid_argument};
    const char* stop = first + (end - text.c_str());
    if (errno == ERANGE) return {stop, std::errc::result_out_of_range};
    value = parsed;
    return {stop, std::errc()};
}

// libstdc++ has float to_chars and from_chars; the browser's libc++ has the integer ones only.
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
constexpr bool HasStandardFloatText = true;
#else
constexpr bool HasStandardFloatText = false;
#endif

template <class Float>
std::string FormatAny(Float value) {
    char buffer[64];
    std::to_chars_result result;
    if constexpr (HasStandardFloatText) result = std::to_chars(buffer, buffer + sizeof buffer, value);
    else result = Portable::Write(buffer, buffer + sizeof buffer, value);
    // No terminator is written, so ptr marks the end. The longest double text, such as
    // -1.7976931348623157e+308, takes 24 characters and fits the buffer.
    return std::string(buffer, result.ptr);
}

template <class Float>
bool ParseAny(std::string_view text, Float& out) {
    Float value = 0;
    std::from_chars_result result;
    if constexpr (HasStandardFloatText) result = std::from_chars(text.data(), text.data() + text.size(), value);
    else result = Portable::Read(text.data(), text.data() + text.size(), value);
    // The whole text must be used up: "1.5x" stops at the x and fails. `out` is written only on
    // success.
    if (result.ec != std::errc() || result.ptr != text.data() + text.size()) return false;
    out = value;
    return true;
}

}  // namespace

std::string Format(float value) { return FormatAny(value); }
std::string Format(double value) { return FormatAny(value); }
bool Parse(std::string_view text, float& out) { return ParseAny(text, out); }
bool Parse(std::string_view text, double& out) { return ParseAny(text, out); }

namespace Portable {
std::to_chars_result Write(char* first, char* last, float value) { return Shortest(first, last, value, 9); }
std::to_chars_result Write(char* first, char* last, double value) { return Shortest(first, last, value, 17); }
std::from_chars_result Read(const char* first, const char* last, float& value) { return Parsed(first, last, value); }
std::from_chars_result Read(const char* first, const char* last, double& value) { return Parsed(first, last, value); }
}  // namespace Portable

}  // namespace Engine::FloatText
