// UserDataJson.cpp -- writing and tolerant reading of the player's document.
#include "startup/UserDataJson.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

namespace Game::User {

namespace {

using Json = nlohmann::ordered_json;

template <class T>
Json ListOrNull(const std::optional<std::vector<T>>& list) {
    return list ? Json(*list) : Json(nullptr);
}

Json StringOrNull(const std::optional<std::string>& text) { return text ? Json(*text) : Json(nullptr); }

bool ReadInt(const Json& value, int32_t& out) {
    if (value.is_number_integer()) {
        if (value.is_number_unsigned()) {
            auto v = value.get<uint64_t>();
            if (v > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) return false;
            out = static_cast<int32_t>(v);
            return true;
        }
        auto v = value.get<int64_t>();
        if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) return false;
        out = static_cast<int32_t>(v);
        return true;
    }
    if (value.is_number_float()) {
        // "5.0" is still the number five; anything fractional or out of range is not an int.
        double v = value.get<double>();
        if (std::trunc(v) != v || v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max())
            return false;
        out = static_cast<int32_t>(v);
        return true;
    }
    return false;
}

class MemberReader {
public:
    MemberReader(const Json& object, std::vector<std::string>& problems) : _object(object), _problems(problems) {}

    void Int(const char* name, int32_t& out) {
        const Json* value = Find(name);
        if (value && !ReadInt(*value, out)) Problem(name, "an integer", *value);
    }

    void Bool(const char* name, bool& out) {
        const Json* value = Find(name);
        if (!value) return;
        if (value->is_boolean()) out = value->get<bool>();
        else Problem(name, "true or false", *value);
    }

    void String(const char* name, std::optional<std::string>& out) {
        const Json* value = Find(name);
        if (!value || value->is_null()) return;
        if (value->is_string()) out = value->get<std::string>();
        else Problem(name, "a string or null", *value);
    }

    void IntList(const char* name, std::optional<std::vector<int32_t>>& out) {
        const Json* value = Find(name);
        if (!value || value->is_null()) return;
        std::vector<int32_t> list;
        bool ok = value->is_array();
        for (size_t i = 0; ok && i < value->size(); ++i) {
            int32_t element = 0;
            ok = ReadInt((*value)[i], element);
            list.push_back(element);
        }
        if (ok) out = std::move(list);
        else Problem(name, "an array of integers or null", *value);
    }

    void StringList(const char* name, std::optional<std::vector<std::string>>& out) {
        const Json* value = Find(name);
        if (!value || value->is_null()) return;
        std::vector<std::string> list;
        bool ok = value->is_array();
        for (size_t i = 0; ok && i < value->size(); ++i) {
            ok = (*value)[i].is_string();
            if (ok) list.push_back((*value)[i].get<std::string>());
        }
        if (ok) out = std::move(list);
        else Problem(name, "an array of strings or null", *value);
    }

private:
    const Json* Find(const char* name) const {
        auto it = _object.find(name);
        return it == _object.end() ? nullptr : &*it;
    }

    void Problem(const char* name, const char* expected, const Json& value) {
        _problems.push_back(std::string(name) + ": expected " + expected + ", got " + value.dump());
    }

    const Json& _object;
    std::vector<std::string>& _problems;
};

}  // namespace

std::string UserDataJson::Write(const UserData& data) {
    Json document = Json::object();
    document["Money"] = data.Money;
    document["OwnedWatchIds"] = ListOrNull(data.OwnedWatchIds);
    document["OwnedGloveIds"] = ListOrNull(data.OwnedGloveIds);
    document["OwnedArrowIds"] = ListOrNull(data.OwnedArrowIds);
    document["CurrentWatch"] = data.CurrentWatch;
    document["CurrentGlove"] = StringOrNull(data.CurrentGlove);
    document["CurrentArrow"] = StringOrNull(data.CurrentArrow);
    document["KeyCount"] = data.KeyCount;
    document["SoundState"] = data.SoundState;
    document["HapticState"] = data.HapticState;
    return document.dump(-1, ' ', false, Json::error_handler_t::replace);
}

UserDataReadResult UserDataJson::Read(std::string_view text) {
    UserDataReadResult result;
    Json document = Json::parse(text.begin(), text.end(), nullptr, false);
    if (document.is_discarded() || !document.is_object()) return result;
    result.IsObject = true;
    MemberReader reader(document, result.Problems);
    UserData& data = result.Data;
    reader.Int("Money", data.Money);
    reader.IntList("OwnedWatchIds", data.OwnedWatchIds);
    reader.StringList("OwnedGloveIds", data.OwnedGloveIds);
    reader.StringList("OwnedArrowIds", data.OwnedArrowIds);
    reader.Int("CurrentWatch", data.CurrentWatch);
    reader.String("CurrentGlove", data.CurrentGlove);
    reader.String("CurrentArrow", data.CurrentArrow);
    reader.Int("KeyCount", data.KeyCount);
    reader.Bool("SoundState", data.SoundState);
    reader.Bool("HapticState", data.HapticState);
    return result;
}

}  // namespace Game::User
