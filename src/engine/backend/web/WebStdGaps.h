// WebStdGaps.h -- the C++20 library pieces the browser build's standard library lacks: float to_chars/from_chars, bit_cast.
#pragma once
// Included before every source of the browser build (and of nothing else): the code calls the standard
// names, and these are what it finds here. Its charconv has the integer overloads only (as templates,
// so these plain overloads are chosen for float and double).

#include <bit>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>

namespace Engine::WebStd {

/// The shortest text that reads back as `value`, in the form std::to_chars picks: plain digits unless
/// the exponent form is shorter.
template <class Float>
std::to_chars_result Shortest(char* first, char* last, Float value, int maxDigits) {
    char scientific[48];
    int digits = 1;
    for (; digits < maxDigits; ++digits) {
        std::snprintf(scientific, sizeof scientific, "%.*e", digits - 1, static_cast<double>(value));
        const Float back = sizeof(Float) == sizeof(float) ? static_cast<Float>(std::strtof(scientific, nullptr))
                                                          : static_cast<Float>(std::strtod(scientific, nullptr));
        if (back == value) break;
    }
    std::snprintf(scientific, sizeof scientific, "%.*e", digits - 1, static_cast<double>(value));
    std::string text = scientific;
    if (value == value && value - value == 0) {  // finite: build the plain form and keep the shorter
        const size_t e = text.find('e');
        const int exponent = std::atoi(text.c_str() + e + 1);
        const bool negative = text[0] == '-';
        std::string mantissa;
        for (size_t i = negative ? 1 : 0; i < e; ++i)
            if (text[i] != '.') mantissa += text[i];
        std::string plain = negative ? "-" : "";
        if (exponent >= 0) {
            const size_t whole = static_cast<size_t>(exponent) + 1;
            if (mantissa.size() <= whole) {
                plain += mantissa + std::string(whole - mantissa.size(), '0');
            } else {
                plain += mantissa.substr(0, whole) + "." + mantissa.substr(whole);
            }
        } else {
            plain += "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + mantissa;
        }
        if (plain.size() <= text.size()) text = plain;
    }
    if (text.size() > static_cast<size_t>(last - first)) return {last, std::errc::value_too_large};
    std::memcpy(first, text.data(), text.size());
    return {first + text.size(), std::errc()};
}

template <class Float>
std::from_chars_result Parse(const char* first, const char* last, Float& value) {
    // strtod would skip blanks and take a '+' sign; from_chars takes neither.
    if (first == last || *first == '+' || *first == ' ' || *first == '\t' || *first == '\n') return {first, std::errc::invalid_argument};
    const std::string text(first, last);
    char* end = nullptr;
    errno = 0;
    const Float parsed = sizeof(Float) == sizeof(float) ? static_cast<Float>(std::strtof(text.c_str(), &end))
                                                        : static_cast<Float>(std::strtod(text.c_str(), &end));
    if (end == text.c_str()) return {first, std::errc::invalid_argument};
    const char* stop = first + (end - text.c_str());
    if (errno == ERANGE) return {stop, std::errc::result_out_of_range};
    value = parsed;
    return {stop, std::errc()};
}

}  // namespace Engine::WebStd

#ifdef __EMSCRIPTEN__
namespace std {

inline to_chars_result to_chars(char* first, char* last, float value) { return Engine::WebStd::Shortest(first, last, value, 9); }
inline to_chars_result to_chars(char* first, char* last, double value) { return Engine::WebStd::Shortest(first, last, value, 17); }
inline from_chars_result from_chars(const char* first, const char* last, float& value) { return Engine::WebStd::Parse(first, last, value); }
inline from_chars_result from_chars(const char* first, const char* last, double& value) { return Engine::WebStd::Parse(first, last, value); }

#ifndef __cpp_lib_bit_cast
template <class To, class From>
constexpr To bit_cast(const From& from) noexcept {
    static_assert(sizeof(To) == sizeof(From), "bit_cast needs types of one size");
    return __builtin_bit_cast(To, from);
}
#endif

}  // namespace std
#endif
