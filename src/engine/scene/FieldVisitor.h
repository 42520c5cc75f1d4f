// FieldVisitor.h -- one field list per component or record: a visitor over name -> member, shared by
// the data reader, the writers, the automation state dump and debugging tools.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace Engine {

class Node;
class Component;
class FieldVisitor;

/// A reference field seen through type erasure: the loader assigns a node found by path, the dumper
/// reads the current target. `Assign` picks the node itself or the component of the field's type on it
/// and returns false when that node has no such component.
struct ReferenceField {
    const std::type_info& Type;
    Node* (*Current)(void* slot);
    bool (*Assign)(void* slot, Node* node);
    void* Slot;
};

/// A list of references, element by element.
struct ReferenceListField {
    const std::type_info& Type;
    size_t (*Count)(void* slot);
    Node* (*At)(void* slot, size_t index);
    void (*Clear)(void* slot);
    bool (*Append)(void* slot, Node* node);
    void* Slot;
};

/// Names of an enum's values, in value order starting at `First`; used to read and write enum fields
/// by name in data files.
struct EnumNames {
    const char* const* Names;
    int Count;
    int First = 0;
};

/// A member that may hold nothing (a missing list or string, stored as null). `Reset` makes it empty,
/// `Emplace` gives an empty one a default value, and `VisitValue` visits the held value under the
/// same name; it is only called while the member holds a value.
struct NullableField {
    bool (*HasValue)(void* slot);
    void (*Reset)(void* slot);
    void (*Emplace)(void* slot);
    void (*VisitValue)(void* slot, const char* name, FieldVisitor& visitor);
    void* Slot;
};

/// How a nested record reads: its name in messages ("a wave") and the members it cannot do without.
struct RecordShape {
    const char* Name;
    std::span<const char* const> Required = {};
};

/// A list of nested records, each a JSON object read and written through the element type's own field
/// list. `Append` adds a copy of the element's prototype (the defaults a new element starts from).
struct RecordListField {
    const RecordShape& Shape;
    size_t (*Count)(void* slot);
    void (*Clear)(void* slot);
    void (*Append)(void* slot, const void* prototype);
    void (*VisitAt)(void* slot, size_t index, FieldVisitor& visitor);
    void* Slot;
    const void* Prototype;
};

/// A table of name -> value, a JSON object whose members are its entries (keys are any string).
struct MapField {
    void (*Clear)(void* slot);
    /// Calls `each(context, key, value)` for every entry, in key order.
    void (*ForEach)(void* slot, void* context, void (*each)(void* context, const std::string& key, void* value));
    /// Adds the entry `key` with a default value; returns its value.
    void* (*Insert)(void* slot, const std::string& key);
    /// Drops an entry whose value could not be read.
    void (*Erase)(void* slot, const std::string& key);
    /// Visits one entry's value as a field named `name`.
    void (*VisitValue)(void* value, const char* name, FieldVisitor& visitor);
    void* Slot;
};

/// Visits the authored fields of a component or a record. Names are the member names as data files spell them
/// ("_range", "MustDead"). Implementations read, write or print.
class FieldVisitor {
public:
    virtual ~FieldVisitor() = default;
    virtual void Visit(const char* name, bool& value) = 0;
    virtual void Visit(const char* name, int& value) = 0;
    virtual void Visit(const char* name, float& value) = 0;
    virtual void Visit(const char* name, double& value) = 0;
    virtual void Visit(const char* name, std::string& value) = 0;
    virtual void Visit(const char* name, Vector2& value) = 0;
    virtual void Visit(const char* name, Vector3& value) = 0;
    virtual void Visit(const char* name, Color& value) = 0;
    virtual void Visit(const char* name, std::vector<int>& value) = 0;
    virtual void Visit(const char* name, std::vector<float>& value) = 0;
    virtual void Visit(const char* name, std::vector<std::string>& value) = 0;
    virtual void Visit(const char* name, std::vector<Vector3>& value) = 0;
    virtual void VisitEnum(const char* name, int& value, const EnumNames& names) = 0;
    virtual void VisitReference(const char* name, const ReferenceField& field) = 0;
    virtual void VisitReferenceList(const char* name, const ReferenceListField& field) = 0;
    // Record members (data files and saved documents, not components); see Fields.h for the helpers.
    virtual void VisitNullable(const char* name, const NullableField& field) = 0;
    virtual void VisitRecordList(const char* name, const RecordListField& field) = 0;
    virtual void VisitMap(const char* name, const MapField& field) = 0;
};

/// A visitor that passes over every field: one that cares for a few kinds (references, say) overrides only those.
class SkippingFieldVisitor : public FieldVisitor {
public:
    void Visit(const char*, bool&) override {}
    void Visit(const char*, int&) override {}
    void Visit(const char*, float&) override {}
    void Visit(const char*, double&) override {}
    void Visit(const char*, std::string&) override {}
    void Visit(const char*, Vector2&) override {}
    void Visit(const char*, Vector3&) override {}
    void Visit(const char*, Color&) override {}
    void Visit(const char*, std::vector<int>&) override {}
    void Visit(const char*, std::vector<float>&) override {}
    void Visit(const char*, std::vector<std::string>&) override {}
    void Visit(const char*, std::vector<Vector3>&) override {}
    void VisitEnum(const char*, int&, const EnumNames&) override {}
    void VisitReference(const char*, const ReferenceField&) override {}
    void VisitReferenceList(const char*, const ReferenceListField&) override {}
    void VisitNullable(const char*, const NullableField&) override {}
    void VisitRecordList(const char*, const RecordListField&) override {}
    void VisitMap(const char*, const MapField&) override {}
};

}  // namespace Engine
