// JsonFieldWriter.cpp -- field values to data-file JSON.
#include "engine/scene/JsonFieldWriter.h"

#include <charconv>
#include <cstdlib>

#include "engine/scene/Node.h"

namespace Engine {

using nlohmann::json;

namespace {

// A float stored as a double prints 0.1f as 0.10000000149011612; going through the shortest float
// text keeps dumps readable and still reads back to the same float.
json Number(float value) {
    char buffer[32];
    auto [end, status] = std::to_chars(buffer, buffer + sizeof buffer - 1, value);
    if (status != std::errc()) return static_cast<double>(value);
    *end = '\0';
    return std::strtod(buffer, nullptr);
}

json Array(const Vector3& v) { return json::array({Number(v.x), Number(v.y), Number(v.z)}); }

json ReferenceTo(const Node* node) { return node ? json("@" + node->Path()) : json(nullptr); }

}  // namespace

JsonFieldWriter::JsonFieldWriter(json& object) : _object(object) {
    if (!_object.is_object()) _object = json::object();
}

void JsonFieldWriter::Visit(const char* name, bool& value) { _object[name] = value; }
void JsonFieldWriter::Visit(const char* name, int& value) { _object[name] = value; }
void JsonFieldWriter::Visit(const char* name, float& value) { _object[name] = Number(value); }
void JsonFieldWriter::Visit(const char* name, std::string& value) { _object[name] = value; }
void JsonFieldWriter::Visit(const char* name, Vector2& value) {
    _object[name] = json::array({Number(value.x), Number(value.y)});
}
void JsonFieldWriter::Visit(const char* name, Vector3& value) { _object[name] = Array(value); }
void JsonFieldWriter::Visit(const char* name, Color& value) {
    _object[name] = json::array({Number(value.r), Number(value.g), Number(value.b), Number(value.a)});
}

void JsonFieldWriter::Visit(const char* name, std::vector<int>& value) { _object[name] = value; }

void JsonFieldWriter::Visit(const char* name, std::vector<float>& value) {
    json list = json::array();
    for (float item : value) list.push_back(Number(item));
    _object[name] = std::move(list);
}

void JsonFieldWriter::Visit(const char* name, std::vector<std::string>& value) { _object[name] = value; }

void JsonFieldWriter::Visit(const char* name, std::vector<Vector3>& value) {
    json list = json::array();
    for (const Vector3& item : value) list.push_back(Array(item));
    _object[name] = std::move(list);
}

void JsonFieldWriter::VisitEnum(const char* name, int& value, const EnumNames& names) {
    const int index = value - names.First;
    if (index >= 0 && index < names.Count) _object[name] = names.Names[index];
    else _object[name] = value;
}

void JsonFieldWriter::VisitReference(const char* name, const ReferenceField& field) {
    _object[name] = ReferenceTo(field.Current(field.Slot));
}

void JsonFieldWriter::VisitReferenceList(const char* name, const ReferenceListField& field) {
    json list = json::array();
    const size_t count = field.Count(field.Slot);
    for (size_t i = 0; i < count; ++i) list.push_back(ReferenceTo(field.At(field.Slot, i)));
    _object[name] = std::move(list);
}

}  // namespace Engine
