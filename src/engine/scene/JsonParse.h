// JsonParse.h -- the one way text becomes JSON for every file and saved document the game reads.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace Engine {

class JsonParse {
public:
    /// Arrays and objects nested deeper than this are refused before parsing: no real file comes close,
    /// and a hostile one must not exhaust the stack of whatever walks the tree afterwards.
    static constexpr int MaxDepth = 128;

    JsonParse() = delete;

    /// `text` as JSON; nullopt with `error` set on failure: "not valid JSON: parse error at line 3,
    /// column 7: <what the parser expected>" or "nesting deeper than 128". The message never quotes
    /// the text. Never throws.
    static std::optional<nlohmann::json> Parse(std::string_view text, std::string& error);
    /// The same, keeping the members in their written order.
    static std::optional<nlohmann::ordered_json> ParseOrdered(std::string_view text, std::string& error);
};

}  // namespace Engine
