// JsonFieldWriter.h -- writes a component's fields into a JSON object (state dumps, tools).
#pragma once

#include <nlohmann/json.hpp>

#include "engine/scene/FieldVisitor.h"

namespace Engine {

/// The inverse of JsonFieldReader, in the data-file notation: vectors and colours as arrays
/// (colours always [r, g, b, a]), enums by name (by number when out of the name table), references
/// as "@" + Node::Path() of the target (its scene path) or null. Floats are written with the
/// shortest decimal that reads back to the same float (0.1f as 0.1).
class JsonFieldWriter final : public FieldVisitor {
public:
    /// `object` must outlive the writer; it becomes an object if it is not one, and each visited
    /// field sets (or replaces) one member.
    explicit JsonFieldWriter(nlohmann::json& object);

    void Visit(const char* name, bool& value) override;
    void Visit(const char* name, int& value) override;
    void Visit(const char* name, float& value) override;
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

private:
    nlohmann::json& _object;
};

}  // namespace Engine
