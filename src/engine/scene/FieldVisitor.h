// FieldVisitor.h -- one field list per component: a visitor over name -> member, shared by the data
// loader, the automation state dump and debugging tools.
#pragma once

#include <string>
#include <typeinfo>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace Engine {

class Node;
class Component;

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

/// Visits the authored fields of a component. Names are the member names as data files spell them
/// ("_range", "MustDead"). Implementations read, write or print.
class FieldVisitor {
public:
    virtual ~FieldVisitor() = default;
    virtual void Visit(const char* name, bool& value) = 0;
    virtual void Visit(const char* name, int& value) = 0;
    virtual void Visit(const char* name, float& value) = 0;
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
};

}  // namespace Engine
