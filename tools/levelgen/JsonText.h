// JsonText.h -- the one stable text layout of generated data files.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace Tools::LevelGen {

/// Writes JSON the same way every time, for files that are committed and compared byte for byte: two
/// spaces of indent, members in their insertion order, a value on one line when it fits in Width
/// columns and holds no node with children ("children" lists always open up, one node per line),
/// numbers in their shortest exact form ("10", "1.3", never "10.0" or "-0"), and a final newline.
class JsonText {
public:
    static constexpr size_t Width = 100;

    static std::string Format(const nlohmann::ordered_json& value);
};

}  // namespace Tools::LevelGen
