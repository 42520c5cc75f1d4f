// FloatText.h -- floats as the shortest text that reads back exactly, and text read back as floats.
#pragma once

#include <charconv>
#include <string>
#include <string_view>

namespace Engine::FloatText {

/// The shortest text that reads back as exactly `value`, in the form std::to_chars picks: plain digits
/// unless the exponent form is shorter ("0.5", "0.8333333", "1e+21", "inf"). The same text on every build.
std::string Format(float value);
std::string Format(double value);

/// Reads the whole of `text` as a number, as std::from_chars reads it: no blanks, no '+' sign, nothing
/// after the number. False (and `out` unchanged) otherwise, or when the value is out of range.
bool Parse(std::string_view text, float& out);
bool Parse(std::string_view text, double& out);

/// The version built on the C library, used where the standard library has no float to_chars and
/// from_chars; exposed so that it is tested on every build against the standard one.
namespace Portable {
std::to_chars_result Write(char* first, char* last, float value);
std::to_chars_result Write(char* first, char* last, double value);
std::from_chars_result Read(const char* first, const char* last, float& value);
std::from_chars_result Read(const char* first, const char* last, double& value);
}  // namespace Portable

}  // namespace Engine::FloatText
