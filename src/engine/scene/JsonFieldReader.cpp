// JsonFieldReader.cpp -- type checks and conversions from data-file JSON to component fields.
#include "engine/scene/JsonFieldReader.h"

#include <cassert>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>

namespace Engine {

using nlohmann::json;

namespace {

std::string EnumChoices(const EnumNames& names) {
    std::string list;
    for (int i = 0; i < names.Count; ++i) {
        if (i) list += ", ";
        list += names.Names[i];
    }
    return list;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool ParseHexColor(const std::string& text, Color& out) {
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return false;
    float channels[4] = {0, 0, 0, 1};
    for (size_t i = 1, channel = 0; i < text.size(); i += 2, ++channel) {
        int high = HexDigit(text[i]), low = HexDigit(text[i + 1]);
        if (high < 0 || low < 0) return false;
        channels[channel] = static_cast<float>(high * 16 + low) / 255.0f;
    }
    out = Color{channels[0], channels[1], channels[2], channels[3]};
    return true;
}

/// Reads an array of exactly `count` numbers (as floats).
bool ReadFloats(const json& value, const std::string& pointer, float* out, size_t count, const char* shape,
                JsonFieldReader::Error& error) {
    if (!value.is_array() || value.size() != count) {
        error = {pointer, std::string("expected ") + shape + ", got " +
                              (value.is_array() ? "an array of " + std::to_string(value.size()) + " elements"
                                                : JsonFieldReader::KindOf(value))};
        return false;
    }
    for (size_t i = 0; i < count; ++i)
        if (!JsonFieldReader::ReadFloat(value[i], JsonFieldReader::ChildPointer(pointer, i), out[i], error))
            return false;
    return true;
}

}  // namespace

JsonFieldReader::JsonFieldReader(const json& object, std::string pointer, std::vector<PendingReference>& pending)
    : _object(object), _pointer(std::move(pointer)), _pending(pending) {
    assert(_object.is_object());
}

// --- helpers --------------------------------------------------------------------------------------

std::string JsonFieldReader::ChildPointer(const std::string& base, std::string_view token) {
    std::string result = base;
    result += '/';
    for (char c : token) {
        if (c == '~') result += "~0";
        else if (c == '/') result += "~1";
        else result += c;
    }
    return result;
}

std::string JsonFieldReader::ChildPointer(const std::string& base, size_t index) {
    return base + "/" + std::to_string(index);
}

std::string JsonFieldReader::KindOf(const json& value) {
    switch (value.type()) {
        case json::value_t::null: return "null";
        case json::value_t::boolean: return "a boolean";
        case json::value_t::string: return "a string";
        case json::value_t::array: return "an array";
        case json::value_t::object: return "an object";
        case json::value_t::number_integer:
        case json::value_t::number_unsigned:
        case json::value_t::number_float: return "a number";
        default: return "an unsupported value";
    }
}

const json* JsonFieldReader::Take(const char* name) {
    auto found = _object.find(name);
    if (found == _object.end()) return nullptr;
    _consumed.emplace(name);
    return _failed ? nullptr : &*found;
}

void JsonFieldReader::Fail(std::string pointer, std::string message) {
    if (_failed) return;
    _failed = true;
    _error = {std::move(pointer), std::move(message)};
}

void JsonFieldReader::CheckUnknownMembers(const std::string& componentType,
                                          std::initializer_list<std::string_view> ignored) {
    if (_failed) return;
    for (auto it = _object.begin(); it != _object.end(); ++it) {
        const std::string& key = it.key();
        if (_consumed.count(key)) continue;
        bool skip = false;
        for (std::string_view name : ignored) skip = skip || key == name;
        if (skip) continue;
        Fail(ChildPointer(_pointer, key), "unknown field '" + key + "' for component '" + componentType + "'");
        return;
    }
}

// --- value readers --------------------------------------------------------------------------------

bool JsonFieldReader::ReadBool(const json& value, const std::string& pointer, bool& out, Error& error) {
    if (!value.is_boolean()) {
        error = {pointer, "expected a boolean, got " + KindOf(value)};
        return false;
    }
    out = value.get<bool>();
    return true;
}

bool JsonFieldReader::ReadInt(const json& value, const std::string& pointer, int& out, Error& error) {
    constexpr int64_t Min = std::numeric_limits<int32_t>::min();
    constexpr int64_t Max = std::numeric_limits<int32_t>::max();
    if (!value.is_number()) {
        error = {pointer, "expected an integer, got " + KindOf(value)};
        return false;
    }
    bool fits = false;
    if (value.is_number_unsigned()) {
        fits = value.get<uint64_t>() <= static_cast<uint64_t>(Max);
    } else if (value.is_number_integer()) {
        const int64_t v = value.get<int64_t>();
        fits = v >= Min && v <= Max;
    } else {
        // Writers that only know doubles emit 3.0 for 3; accept whole numbers, nothing else.
        const double v = value.get<double>();
        if (std::floor(v) != v) {
            error = {pointer, "expected an integer, got " + value.dump()};
            return false;
        }
        fits = v >= static_cast<double>(Min) && v <= static_cast<double>(Max);
    }
    if (!fits) {
        error = {pointer, "integer " + value.dump() + " does not fit 32 bits"};
        return false;
    }
    out = value.is_number_float() ? static_cast<int>(value.get<double>()) : static_cast<int>(value.get<int64_t>());
    return true;
}

bool JsonFieldReader::ReadFloat(const json& value, const std::string& pointer, float& out, Error& error) {
    if (!value.is_number()) {
        error = {pointer, "expected a number, got " + KindOf(value)};
        return false;
    }
    const double v = value.get<double>();
    if (!(std::fabs(v) <= static_cast<double>(FLT_MAX))) {
        error = {pointer, "number " + value.dump() + " does not fit a float"};
        return false;
    }
    out = static_cast<float>(v);
    return true;
}

bool JsonFieldReader::ReadString(const json& value, const std::string& pointer, std::string& out, Error& error) {
    if (!value.is_string()) {
        error = {pointer, "expected a string, got " + KindOf(value)};
        return false;
    }
    out = value.get<std::string>();
    return true;
}

bool JsonFieldReader::ReadVector2(const json& value, const std::string& pointer, Vector2& out, Error& error) {
    float v[2];
    if (!ReadFloats(value, pointer, v, 2, "[x, y]", error)) return false;
    out = Vector2{v[0], v[1]};
    return true;
}

bool JsonFieldReader::ReadVector3(const json& value, const std::string& pointer, Vector3& out, Error& error) {
    float v[3];
    if (!ReadFloats(value, pointer, v, 3, "[x, y, z]", error)) return false;
    out = Vector3{v[0], v[1], v[2]};
    return true;
}

bool JsonFieldReader::ReadColor(const json& value, const std::string& pointer, Color& out, Error& error) {
    if (value.is_string()) {
        if (ParseHexColor(value.get<std::string>(), out)) return true;
        error = {pointer, "expected a color \"#RRGGBB\" or \"#RRGGBBAA\", got " + value.dump()};
        return false;
    }
    if (!value.is_array() || (value.size() != 3 && value.size() != 4)) {
        error = {pointer, "expected a color [r, g, b], [r, g, b, a] or \"#RRGGBB\", got " +
                              (value.is_array() ? "an array of " + std::to_string(value.size()) + " elements"
                                                : KindOf(value))};
        return false;
    }
    float channels[4] = {0, 0, 0, 1};
    for (size_t i = 0; i < value.size(); ++i) {
        const std::string at = ChildPointer(pointer, i);
        if (!ReadFloat(value[i], at, channels[i], error)) return false;
        // Catches 0..255 colours written by habit.
        if (channels[i] < 0.0f || channels[i] > 1.0f) {
            error = {at, "color channel " + value[i].dump() + " is outside 0..1"};
            return false;
        }
    }
    out = Color{channels[0], channels[1], channels[2], channels[3]};
    return true;
}

// --- visits ---------------------------------------------------------------------------------------

template <class T>
void JsonFieldReader::ReadField(const char* name, T& value,
                                bool (*reader)(const json&, const std::string&, T&, Error&)) {
    const json* member = Take(name);
    if (!member) return;
    Error error;
    T read{};
    if (reader(*member, ChildPointer(_pointer, name), read, error)) value = std::move(read);
    else Fail(error.Pointer, error.Message);
}

void JsonFieldReader::Visit(const char* name, bool& value) { ReadField(name, value, &ReadBool); }
void JsonFieldReader::Visit(const char* name, int& value) { ReadField(name, value, &ReadInt); }
void JsonFieldReader::Visit(const char* name, float& value) { ReadField(name, value, &ReadFloat); }
void JsonFieldReader::Visit(const char* name, std::string& value) { ReadField(name, value, &ReadString); }
void JsonFieldReader::Visit(const char* name, Vector2& value) { ReadField(name, value, &ReadVector2); }
void JsonFieldReader::Visit(const char* name, Vector3& value) { ReadField(name, value, &ReadVector3); }
void JsonFieldReader::Visit(const char* name, Color& value) { ReadField(name, value, &ReadColor); }

template <class T, class Reader>
void JsonFieldReader::ReadList(const char* name, std::vector<T>& value, Reader reader) {
    const json* member = Take(name);
    if (!member) return;
    const std::string at = ChildPointer(_pointer, name);
    if (!member->is_array()) {
        Fail(at, "expected an array, got " + KindOf(*member));
        return;
    }
    std::vector<T> items(member->size());
    for (size_t i = 0; i < items.size(); ++i) {
        Error error;
        if (!reader((*member)[i], ChildPointer(at, i), items[i], error)) {
            Fail(error.Pointer, error.Message);
            return;
        }
    }
    value = std::move(items);
}

void JsonFieldReader::Visit(const char* name, std::vector<int>& value) { ReadList(name, value, &ReadInt); }
void JsonFieldReader::Visit(const char* name, std::vector<float>& value) { ReadList(name, value, &ReadFloat); }
void JsonFieldReader::Visit(const char* name, std::vector<std::string>& value) { ReadList(name, value, &ReadString); }
void JsonFieldReader::Visit(const char* name, std::vector<Vector3>& value) { ReadList(name, value, &ReadVector3); }

void JsonFieldReader::VisitEnum(const char* name, int& value, const EnumNames& names) {
    const json* member = Take(name);
    if (!member) return;
    const std::string at = ChildPointer(_pointer, name);
    if (!member->is_string()) {
        Fail(at, "expected an enum name (one of: " + EnumChoices(names) + "), got " + KindOf(*member));
        return;
    }
    const std::string& text = member->get_ref<const std::string&>();
    for (int i = 0; i < names.Count; ++i)
        if (text == names.Names[i]) {
            value = names.First + i;
            return;
        }
    Fail(at, "unknown enum value '" + text + "', expected one of: " + EnumChoices(names));
}

bool JsonFieldReader::QueueReference(const json& value, const std::string& pointer, const std::type_info& type,
                                     bool (*bind)(void*, Node*), void* slot) {
    if (value.is_null()) {
        _pending.push_back({pointer, "", &type, bind, slot});
        return true;
    }
    if (value.is_string()) {
        const std::string& text = value.get_ref<const std::string&>();
        if (!text.empty() && text[0] == '@') {
            _pending.push_back({pointer, text, &type, bind, slot});
            return true;
        }
    }
    Fail(pointer, "expected a reference \"@Path\" or null, got " +
                      (value.is_string() ? value.dump() : KindOf(value)));
    return false;
}

void JsonFieldReader::VisitReference(const char* name, const ReferenceField& field) {
    if (const json* member = Take(name))
        QueueReference(*member, ChildPointer(_pointer, name), field.Type, field.Assign, field.Slot);
}

void JsonFieldReader::VisitReferenceList(const char* name, const ReferenceListField& field) {
    const json* member = Take(name);
    if (!member) return;
    const std::string at = ChildPointer(_pointer, name);
    if (!member->is_array()) {
        Fail(at, "expected an array of references, got " + KindOf(*member));
        return;
    }
    // The list is rebuilt from data; its elements arrive when the file's references are bound.
    const size_t queued = _pending.size();
    for (size_t i = 0; i < member->size(); ++i)
        if (!QueueReference((*member)[i], ChildPointer(at, i), field.Type, field.Append, field.Slot)) {
            _pending.resize(queued);
            return;
        }
    field.Clear(field.Slot);
}

}  // namespace Engine
