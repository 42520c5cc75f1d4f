// JsonText.cpp -- one-line and expanded forms of JSON values.
#include "levelgen/JsonText.h"

#include <cmath>

#include "engine/core/FloatText.h"

namespace Tools::LevelGen {

namespace {

using Json = nlohmann::ordered_json;

std::string Scalar(const Json& value) {
    if (!value.is_number_float()) return value.dump();
    double number = value.get<double>();
    if (number == 0 || !std::isfinite(number)) number = 0;  // no "-0" in the files
    return Engine::FloatText::Format(number);
}

std::string Inline(const Json& value) {
    if (value.is_object()) {
        if (value.empty()) return "{}";
        std::string out = "{";
        for (auto it = value.begin(); it != value.end(); ++it)
            out += (it == value.begin() ? "" : ", ") + Json(it.key()).dump() + ": " + Inline(*it);
        return out + "}";
    }
    if (value.is_array()) {
        if (value.empty()) return "[]";
        std::string out = "[";
        for (size_t i = 0; i < value.size(); ++i) out += (i ? ", " : "") + Inline(value[i]);
        return out + "]";
    }
    return Scalar(value);
}

/// Node trees always open up, so a level reads as an outline of its nodes, one child per line.
bool HoldsNodeTree(const Json& value) {
    if (value.is_object() && value.contains("children")) return true;
    if (!value.is_structured()) return false;
    for (const Json& element : value)
        if (HoldsNodeTree(element)) return true;
    return false;
}

/// `indent` is the depth of the line the value starts on, `column` where on that line it starts; a
/// list of child nodes (`nodeList`) opens up even when short.
void Write(const Json& value, size_t indent, size_t column, bool nodeList, std::string& out) {
    const std::string oneLine = Inline(value);
    if (!value.is_structured() || value.empty() ||
        (column + oneLine.size() <= JsonText::Width && !nodeList && !HoldsNodeTree(value))) {
        out += oneLine;
        return;
    }
    const std::string inner(indent + 2, ' ');
    out += value.is_object() ? "{\n" : "[\n";
    bool first = true;
    if (value.is_object()) {
        for (auto it = value.begin(); it != value.end(); ++it, first = false) {
            const std::string key = Json(it.key()).dump() + ": ";
            out += (first ? "" : ",\n") + inner + key;
            Write(*it, indent + 2, inner.size() + key.size(), it.key() == "children", out);
        }
    } else {
        for (const Json& element : value) {
            out += (first ? "" : ",\n") + inner;
            Write(element, indent + 2, inner.size(), false, out);
            first = false;
        }
    }
    out += "\n" + std::string(indent, ' ') + (value.is_object() ? "}" : "]");
}

}  // namespace

std::string JsonText::Format(const Json& value) {
    std::string out;
    Write(value, 0, 0, false, out);
    return out + "\n";
}

}  // namespace Tools::LevelGen
