// AnimationDataReader.cpp -- the checks behind every controller file member.
#include "engine/animation/AnimationDataReader.h"

#include "engine/scene/JsonFieldReader.h"

namespace Engine {

// Checks JSON values and copies them out, turning each problem into one message that names the
// file and the place. Every check ends in Fail, whose constant false lets callers write "return
// Fail(...)" or "read || Fail(...)". The value reads delegate to JsonFieldReader with a local
// Error and pass its pointer and message on to Fail, so those failures land in the same _error as
// the structural ones.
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

// Expects an object, so callers run ExpectObject first: the iterator's key() is not available on
// an array. It stops at the first unknown member, and says nothing about missing ones, which are
// left to Require.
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

// The returned pointer refers into the caller's JSON document and is valid only as long as that
// document is alive and unchanged.
const nlohmann::json* AnimationDataReader::Require(const nlohmann::json& object, const std::string& pointer,
                                                   std::string_view key, std::string_view what) {
    auto found = object.find(key);
    if (found != object.end()) return &*found;
    Fail(pointer, std::string(what) + " needs a \"" + std::string(key) + "\"");
    return nullptr;
}

// The value rules (and their messages) are the game's one JSON reader's.
bool AnimationDataReader::ReadString(const nlohmann::json& value, const std::string& pointer, std::string& out) {
    JsonFieldReader::Error problem;
    return JsonFieldReader::ReadString(value, pointer, out, problem) || Fail(problem.Pointer, problem.Message);
}

// On an empty string the call fails, but out has already been overwritten with it.
bool AnimationDataReader::ReadName(const nlohmann::json& value, const std::string& pointer, std::string& out) {
    if (!ReadString(value, pointer, out)) return false;
    if (out.empty()) return Fail(pointer, "expected a non-empty name");
    return true;
}

bool AnimationDataReader::ReadBool(const nlohmann::json& value, const std::string& pointer, bool& out) {
    JsonFieldReader::Error problem;
    return JsonFieldReader::ReadBool(value, pointer, out, problem) || Fail(problem.Pointer, problem.Message);
}

bool AnimationDataReader::ReadNonNegative(const nlohmann::json& value, const std::string& pointer, float& out) {
    JsonFieldReader::Error problem;
    // The number goes to a local first, so out keeps its old value both when the read fails and
    // when the number is negative. Zero is accepted.
    float number = 0;
    if (!JsonFieldReader::ReadFloat(value, pointer, number, problem)) return Fail(problem.Pointer, problem.Message);
    if (number < 0) return Fail(pointer, "expected a number of at least 0, got " + JsonFieldReader::Shown(value));
    out = number;
    return true;
}

bool AnimationDataReader::ReadVector3(const nlohmann::json& value, const std::string& pointer, Vector3& out) {
    JsonFieldReader::Error problem;
    return JsonFieldReader::ReadVector3(value, pointer, out, problem) || Fail(problem.Pointer, problem.Message);
}

}  // namespace Engine
