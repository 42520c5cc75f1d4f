// JsonFieldWriter.cpp -- field values to data-file JSON.
#include "engine/scene/JsonFieldWriter.h"

#include <string>

#include "engine/core/FloatText.h"
#include "engine/scene/Node.h"

namespace Engine {

namespace {

// A float stored as a double prints 0.1f as 0.10000000149011612; going through the shortest float
// text keeps dumps readable and still reads back to the same float.
double Number(float value) {
    // Stays 0 unless Parse fills it, so it is only used when Parse reports success; otherwise the
    // plain widened value is stored.
    double number = 0;
    return FloatText::Parse(FloatText::Format(value), number) ? number : static_cast<double>(value);
}

template <class Json>
Json Array(const Vector3& v) {
    // The components go through Number one by one, so a vector of 0.1f, 0, 2 is written as [0.1,
    // 0, 2] without widening noise.
    return Json::array({Number(v.x), Number(v.y), Number(v.z)});
}

template <class Json>
Json ReferenceTo(const Node* node) {
    // Both branches are spelled as Json because a string and a null have no common type for the
    // conditional. A target at Root/Door becomes "@Root/Door".
    return node ? Json("@" + node->Path()) : Json(nullptr);
}

}  // namespace

template <class Json>
BasicJsonFieldWriter<Json>::BasicJsonFieldWriter(Json& object) : _object(object) {
    // An existing object keeps its members, so writing adds to it or overwrites by name. Anything
    // else, a fresh null included, is dropped here, because Slot indexes by string and the library
    // throws when an array or a scalar is indexed that way.
    if (!_object.is_object()) _object = Json::object();
}

template <class Json>
void BasicJsonFieldWriter<Json>::Visit(const char* name, bool& value) { Slot(name) = value; }
template <class Json>
void BasicJsonFieldWriter<Json>::Visit(const char* name, int& value) { Slot(name) = value; }
template <class Json>
void BasicJsonFieldWriter<Json>::Visit(const char* name, float& value) { Slot(name) = Number(value); }
// A double is already in the precision JSON numbers are stored in, so unlike float it skips
// Number.
template <class Json>
void BasicJsonFieldWriter<Json>::Visit(const char* name, double& value) { Slot(name) = value; }
template <class Json>
void BasicJsonFieldWriter<Json>::Visit(const char* name, std::string& value) { Slot(name) = value; }
template <class Json>
void BasicJsonFieldWriter<Json>::Visit(const char* name, Vector2& value) {
    Slot(name) = Json::array({Number(value.x), Number(value.y)});
}
template <class Json>
void BasicJsonFieldWriter<Json>::Visit(const char* name, Vector3& value) { Slot(name) = Array<Json>(value); }
template <class Json>
void BasicJsonFieldWriter<Json>::Visit(const char* name, Color& value) {
    Slot(name) = Json::array({Number(value.r), Number(value.g), Number(value.b), Number(value.a)});
}

template <class Json>
void BasicJsonFieldWriter<Json>::Visit(const char* name, std::vector<int>& value) { Slot(name) = value; }

template <class Json>
void BasicJsonFieldWriter<Json>::Visit(const char* name, std::vector<float>& value) {
    // Built by hand instead of assigning the vector as the int overload does, since a direct
    // conversion would widen each float without Number. An empty vector still gives [] and not
    // null.
    Json list = Json::array();
    for (float item : value) list.push_back(Number(item));
    Slot(name) = std::move(list);
}

template <class Json>
void BasicJsonFieldWriter<Json>::Visit(const char* name, std::vector<std::string>& value) { Slot(name) = value; }

template <class Json>
void BasicJsonFieldWriter<Json>::Visit(const char* name, std::vector<Vector3>& value) {
    Json list = Json::array();
    for (const Vector3& item : value) list.push_back(Array<Json>(item));
    Slot(name) = std::move(list);
}

template <class Json>
void BasicJsonFieldWriter<Json>::VisitEnum(const char* name, int& value, const EnumNames& names) {
    // Position in the name table, which starts at First. With First 1 and Count 3, value 3 gives
    // index 2 and writes Names[2], while values 0 and 4 give -1 and 3 and are written as plain
    // numbers.
    const int index = value - names.First;
    if (index >= 0 && index < names.Count) Slot(name) = names.Names[index];
    else Slot(name) = value;
}

template <class Json>
void BasicJsonFieldWriter<Json>::VisitReference(const char* name, const ReferenceField& field) {
    // field.Slot is the field's own handle, passed back to its callback; it is unrelated to the
    // writer's Slot method on the left.
    Slot(name) = ReferenceTo<Json>(field.Current(field.Slot));
}

template <class Json>
void BasicJsonFieldWriter<Json>::VisitReferenceList(const char* name, const ReferenceListField& field) {
    Json list = Json::array();
    const size_t count = field.Count(field.Slot);
    // A null target is written as null and not skipped, so every entry keeps its index.
    for (size_t i = 0; i < count; ++i) list.push_back(ReferenceTo<Json>(field.At(field.Slot, i)));
    Slot(name) = std::move(list);
}

template <class Json>
void BasicJsonFieldWriter<Json>::VisitNullable(const char* name, const NullableField& field) {
    // The value is visited with this same writer and name, so it lands directly in the member with
    // no wrapper around it.
    if (field.HasValue(field.Slot)) field.VisitValue(field.Slot, name, *this);
    else Slot(name) = nullptr;
}

template <class Json>
void BasicJsonFieldWriter<Json>::VisitRecordList(const char* name, const RecordListField& field) {
    Json list = Json::array();
    const size_t count = field.Count(field.Slot);
    for (size_t i = 0; i < count; ++i) {
        // Each record gets its own object and child writer, so equal field names in different
        // records do not collide. The element is moved into the list only after its fields are
        // written, because the child holds a reference to it.
        Json element = Json::object();
        BasicJsonFieldWriter child(element);
        field.VisitAt(field.Slot, i, child);
        list.push_back(std::move(element));
    }
    Slot(name) = std::move(list);
}

template <class Json>
void BasicJsonFieldWriter<Json>::VisitMap(const char* name, const MapField& field) {
    struct Context {
        Json& Table;
        const MapField& Field;
    };
    Json table = Json::object();
    Context context{table, field};
    // The callback captures nothing; the table and the field reach it through the untyped context
    // pointer, which refers to locals of this call.
    field.ForEach(field.Slot, &context, [](void* raw, const std::string& key, void* value) {
        auto& [target, map] = *static_cast<Context*>(raw);
        // Indexing creates the entry as null, and the single-value writer then replaces it
        // whatever name is visited. The reference is used only within this callback, which matters
        // because adding a later key to an ordered_json may move earlier entries.
        BasicJsonFieldWriter entry(target[key], SingleValue{});
        map.VisitValue(value, "", entry);
    });
    Slot(name) = std::move(table);
}

// The member bodies live in this source file, so these two instantiations are what other sources
// link against. Another Json type needs its own line here and a matching extern declaration in the
// header.
template class BasicJsonFieldWriter<nlohmann::json>;
template class BasicJsonFieldWriter<nlohmann::ordered_json>;

}  // namespace Engine
