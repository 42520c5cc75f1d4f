// Fields.h -- typed helpers components call inside VisitFields for references and enums.
#pragma once

#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/scene/FieldVisitor.h"
#include "engine/scene/Node.h"

namespace Engine {

/// Turns typed members into the type-erased fields a FieldVisitor sees. A reference of type T binds
/// the node itself (T = Node) or the first T component on it; null is always allowed.
///   void VisitFields(FieldVisitor& v) override {
///       v.Visit("_speed", _speed);
///       Fields::Reference(v, "_path", _path);       // SimplePath* _path
///       Fields::Enum(v, "_mode", _mode, ModeNames);  // enum class Mode
///   }
class Fields {
public:
    Fields() = delete;

    template <class T>
    static void Reference(FieldVisitor& visitor, const char* name, T*& slot) {
        CheckReferenceType<T>();
        const ReferenceField field{typeid(T), &CurrentOf<T>, &AssignTo<T>, &slot};
        visitor.VisitReference(name, field);
    }

    template <class T>
    static void ReferenceList(FieldVisitor& visitor, const char* name, std::vector<T*>& slot) {
        CheckReferenceType<T>();
        const ReferenceListField field{typeid(T), &CountOf<T>, &ElementAt<T>, &ClearList<T>, &AppendTo<T>, &slot};
        visitor.VisitReferenceList(name, field);
    }

    /// `names` lists the enum's values in order from `names.First`.
    template <class E>
    static void Enum(FieldVisitor& visitor, const char* name, E& value, const EnumNames& names) {
        static_assert(std::is_enum_v<E>, "Fields::Enum needs an enum type");
        int raw = static_cast<int>(value);
        visitor.VisitEnum(name, raw, names);
        value = static_cast<E>(raw);
    }

private:
    template <class T>
    static constexpr void CheckReferenceType() {
        static_assert(std::is_same_v<T, Node> || std::is_base_of_v<Component, T>,
                      "a reference field points at a Node or a Component type");
    }

    template <class T>
    static Node* NodeOf(T* target) {
        if constexpr (std::is_same_v<T, Node>) return target;
        else return target ? &target->GetNode() : nullptr;
    }

    /// The target for `node`: false when the node lacks the component.
    template <class T>
    static bool TargetOn(Node* node, T*& target) {
        if constexpr (std::is_same_v<T, Node>) target = node;
        else target = node ? node->GetComponent<T>() : nullptr;
        return !node || target;
    }

    template <class T>
    static Node* CurrentOf(void* slot) {
        return NodeOf(*static_cast<T**>(slot));
    }

    template <class T>
    static bool AssignTo(void* slot, Node* node) {
        T* target = nullptr;
        if (!TargetOn(node, target)) return false;
        *static_cast<T**>(slot) = target;
        return true;
    }

    template <class T>
    static size_t CountOf(void* slot) {
        return static_cast<std::vector<T*>*>(slot)->size();
    }

    template <class T>
    static Node* ElementAt(void* slot, size_t index) {
        return NodeOf((*static_cast<std::vector<T*>*>(slot))[index]);
    }

    template <class T>
    static void ClearList(void* slot) {
        static_cast<std::vector<T*>*>(slot)->clear();
    }

    template <class T>
    static bool AppendTo(void* slot, Node* node) {
        T* target = nullptr;
        if (!TargetOn(node, target)) return false;
        static_cast<std::vector<T*>*>(slot)->push_back(target);
        return true;
    }
};

}  // namespace Engine
