// AnimationDataReader.cpp -- the checks behind every controller file member.
#include "engine/animation/AnimationDataReader.h"

#include "engine/scene/JsonFieldReader.h"

namespace Engine {

bool AnimationDataReader::Fail(const std::string& pointer, const std::string& what) {
    if (_error.empty()) _error = pointer.empty() ? _fileName + ": " + what : _fileName + ": " + pointer + ": " + what;
    return false;
}

bool AnimationDataReader::ExpectObject(const nlohmann::json& value, const std::string& pointer, std::string_view what) {
    if (value.is_object()) return true;
    return Fail(pointer, "expected " + std::string(what) + ", got " + JsonFieldReader::KindOf(value));
}

bool AnimationDataReader::ExpectArray(const nlohmann::json& value, const std::string& pointer) {
    if (value.is_array()) return true;
    return Fail(pointer, "expected an array, got " + JsonFieldReader::KindOf(value));
}

bool AnimationDataReader::CheckMembers(const nlohmann::json& object, const std::string& pointer,
                                       std::initializer_list<std::string_view> allowed, std::string_view what) {
    for (auto it = object.begin(); it != object.end(); ++it) {
        bool known = false;
        for (std::string_view name : allowed) known = known || it.key() == name;
        if (!known)
            return Fail(JsonFieldReader::ChildPointer(pointer, it.key()),
                        "unknown " + std::string(what) + " member '" + it.key() + "'");
    }
    return true;
}

const nlohmann::json* AnimationDataReader::Require(const nlohmann::json& object, const std::string& pointer,
                                                   std::string_view key, std::string_view what) {
    auto found = object.find(key);
    if (found != object.end()) return &*found;
    Fail(pointer, std::string(what) + " needs a \"" + std::string(key) + "\"");
    return nullptr;
}

bool AnimationDataReader::ReadString(const nlohmann::json& value, const std::string& pointer, std::string& out) {
    if (!value.is_string()) return Fail(pointer, "expected a string, got " + JsonFieldReader::KindOf(value));
    out = value.get<std::string>();
    return true;
}

bool AnimationDataReader::ReadName(const nlohmann::json& value, const std::string& pointer, std::string& out) {
    if (!ReadString(value, pointer, out)) return false;
    if (out.empty()) return Fail(pointer, "expected a non-empty name");
    return true;
}

bool AnimationDataReader::ReadBool(const nlohmann::json& value, const std::string& pointer, bool& out) {
    if (!value.is_boolean()) return Fail(pointer, "expected true or false, got " + JsonFieldReader::KindOf(value));
    out = value.get<bool>();
    return true;
}

bool AnimationDataReader::ReadNonNegative(const nlohmann::json& value, const std::string& pointer, float& out) {
    if (!value.is_number()) return Fail(pointer, "expected a number, got " + JsonFieldReader::KindOf(value));
    const double number = value.get<double>();
    if (number < 0) return Fail(pointer, "expected a number of at least 0, got " + value.dump());
    out = static_cast<float>(number);
    return true;
}

bool AnimationDataReader::ReadVector3(const nlohmann::json& value, const std::string& pointer, Vector3& out) {
    if (!value.is_array() || value.size() != 3)
        return Fail(pointer, "expected an array of 3 numbers, got " + JsonFieldReader::KindOf(value));
    for (size_t i = 0; i < 3; ++i) {
        if (!value[i].is_number())
            return Fail(JsonFieldReader::ChildPointer(pointer, i),
                        "expected a number, got " + JsonFieldReader::KindOf(value[i]));
        out[static_cast<int>(i)] = static_cast<float>(value[i].get<double>());
    }
    return true;
}

}  // namespace Engine
