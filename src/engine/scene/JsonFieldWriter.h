// JsonFieldWriter.h -- writes a component's or a record's fields into a JSON object (state dumps, saves, tools).
#pragma once

#include <nlohmann/json.hpp>

#include "engine/scene/FieldVisitor.h"

namespace Engine {

/// The inverse of JsonFieldReader, in the data-file notation: vectors and colours as arrays
/// (colours always [r, g, b, a]), enums by name (by number when out of the name table), references
/// as "@" + Node::Path() of the target (its scene path) or null, empty nullable members as null,
/// record lists as arrays of objects, tables as objects. Floats are written with the shortest decimal
/// that reads back to the same float (0.1f as 0.1). With `nlohmann::ordered_json` the members keep
/// the order the field list visits them in (saved documents rely on it); with `nlohmann::json` they
/// are sorted.
template <class Json>
class BasicJsonFieldWriter final : public FieldVisitor {
public:
    /// `object` must outlive the writer; it becomes an object if it is not one, and each visited
    /// field sets (or replaces) one member.
    explicit BasicJsonFieldWriter(Json& object);

    void Visit(const char* name, bool& value) override;
    void Visit(const char* name, int& value) override;
    void Visit(const char* name, float& value) override;
    void Visit(const char* name, double& value) override;
    void Visit(const char* name, std::string& value) override;
    void Visit(const char* name, Vector2& value) override;
    void Visit(const char* name, Vector3& value) override;
    void Visit(const char* name, Color& value) override;
    void Visit(const char* name, std::vector<int>& value) override;
    void Visit(const char* name, std::vector<float>& value) override;
    void Visit(const char* name, std::vector<std::string>& value) override;
    void Visit(const char* name, std::vector<Vector3>& value) override;
    void VisitEnum(const char* name, int& value, const EnumNames& names) override;
    void VisitReference(const char* name, const ReferenceField& field) override;
    void VisitReferenceList(const char* name, const ReferenceListField& field) override;
    void VisitNullable(const char* name, const NullableField& field) override;
    void VisitRecordList(const char* name, const RecordListField& field) override;
    void VisitMap(const char* name, const MapField& field) override;

private:
    struct SingleValue {};
    /// A writer whose one value is `value` itself, whatever name a field gives (a table's entry).
    BasicJsonFieldWriter(Json& value, SingleValue) : _object(value), _single(true) {}

    Json& Slot(const char* name) { return _single ? _object : _object[name]; }

    Json& _object;
    bool _single = false;
};

using JsonFieldWriter = BasicJsonFieldWriter<nlohmann::json>;
using OrderedJsonFieldWriter = BasicJsonFieldWriter<nlohmann::ordered_json>;

extern template class BasicJsonFieldWriter<nlohmann::json>;
extern template class BasicJsonFieldWriter<nlohmann::ordered_json>;

}  // namespace Engine
