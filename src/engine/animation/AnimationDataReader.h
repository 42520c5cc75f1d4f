// AnimationDataReader.h -- typed reads from controller JSON that keep the first error with its pointer.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/math/Vector3.h"

namespace Engine {

/// Reads members of an animator controller file. The first failure is kept as
/// "<file>: <pointer>: <what was expected>"; later reads still run but never replace it, so callers
/// may check Failed() once per object. Never throws.
class AnimationDataReader {
public:
    explicit AnimationDataReader(std::string fileName) : _fileName(std::move(fileName)) {}

    bool Failed() const { return !_error.empty(); }
    const std::string& Error() const { return _error; }
    const std::string& FileName() const { return _fileName; }

    /// Records `what` at `pointer` unless an error is already kept; always returns false.
    bool Fail(const std::string& pointer, const std::string& what);

    /// Fails with "expected <what>, got <kind>"; `what` reads like "a state object {\"name\"}".
    bool ExpectObject(const nlohmann::json& value, const std::string& pointer, std::string_view what);
    bool ExpectArray(const nlohmann::json& value, const std::string& pointer);
    /// Fails on any member of `object` not in `allowed`, naming it as "unknown <what> member".
    bool CheckMembers(const nlohmann::json& object, const std::string& pointer,
                      std::initializer_list<std::string_view> allowed, std::string_view what);
    /// The member `key` of `object`, or nullptr and "<what> needs a \"key\"" at the object's pointer.
    const nlohmann::json* Require(const nlohmann::json& object, const std::string& pointer, std::string_view key,
                                  std::string_view what);

    bool ReadString(const nlohmann::json& value, const std::string& pointer, std::string& out);
    /// A non-empty string.
    bool ReadName(const nlohmann::json& value, const std::string& pointer, std::string& out);
    bool ReadBool(const nlohmann::json& value, const std::string& pointer, bool& out);
    /// A number of at least 0 (every time, speed and fraction in a controller is one).
    bool ReadNonNegative(const nlohmann::json& value, const std::string& pointer, float& out);
    /// An array of three numbers. Strings, booleans, numbers and vectors follow JsonFieldReader's rules.
    bool ReadVector3(const nlohmann::json& value, const std::string& pointer, Vector3& out);

private:
    std::string _fileName;
    std::string _error;
};

}  // namespace Engine
