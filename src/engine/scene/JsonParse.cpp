// JsonParse.cpp -- the nesting bound and the parser's message without the text it quotes.
#include "engine/scene/JsonParse.h"

namespace Engine {

namespace {

/// Whether brackets outside strings nest deeper than `limit`. A malformed text may miscount; the
/// parser then refuses it anyway.
bool NestsDeeperThan(std::string_view text, int limit) {
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (char c : text) {
        if (inString) {
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > limit) return true;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return false;
}

/// "[json.exception.parse_error.101] parse error at line 1, column 9: syntax error ...; last read: '...'"
/// -> "parse error at line 1, column 9: syntax error ...": the tag is noise and the last token read is
/// the file's own text.
std::string ParserMessage(std::string message) {
    if (size_t bracket = message.find("] "); message.rfind("[json.", 0) == 0 && bracket != std::string::npos)
        message.erase(0, bracket + 2);
    if (size_t quoted = message.find("; last read:"); quoted != std::string::npos) message.erase(quoted);
    return message;
}

template <class Json>
std::optional<Json> ParseBounded(std::string_view text, std::string& error) {
    if (NestsDeeperThan(text, JsonParse::MaxDepth)) {
        error = "nesting deeper than " + std::to_string(JsonParse::MaxDepth);
        return std::nullopt;
    }
    try {
        return Json::parse(text.begin(), text.end());
    } catch (const nlohmann::json::exception& e) {
        error = "not valid JSON: " + ParserMessage(e.what());
        return std::nullopt;
    }
}

}  // namespace

std::optional<nlohmann::json> JsonParse::Parse(std::string_view text, std::string& error) {
    return ParseBounded<nlohmann::json>(text, error);
}

std::optional<nlohmann::ordered_json> JsonParse::ParseOrdered(std::string_view text, std::string& error) {
    return ParseBounded<nlohmann::ordered_json>(text, error);
}

}  // namespace Engine
