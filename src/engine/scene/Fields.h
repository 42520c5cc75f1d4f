// Fields.h -- typed helpers components and records call inside VisitFields for references, enums,
// nullable members, nested record lists and tables.
#pragma once

#include <map>
#include <optional>
#include <string>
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

    /// An optional member: empty is null in data. T is any type FieldVisitor::Visit takes.
    template <class T>
    static void Nullable(FieldVisitor& visitor, const char* name, std::optional<T>& slot) {
        const NullableField field{
            [](void* s) { return static_cast<std::optional<T>*>(s)->has_value(); },
            [](void* s) { static_cast<std::optional<T>*>(s)->reset(); },
            [](void* s) { static_cast<std::optional<T>*>(s)->emplace(); },
            [](void* s, const char* n, FieldVisitor& v) { v.Visit(n, **static_cast<std::optional<T>*>(s)); },
            &slot};
        visitor.VisitNullable(name, field);
    }

    /// A list of records; T has `void VisitFields(FieldVisitor&)` and a `static constexpr RecordShape
    /// Record`. Elements read from data start as copies of `prototype`, so a record can hand its own
    /// values down as its elements' defaults.
    template <class T>
    static void RecordList(FieldVisitor& visitor, const char* name, std::vector<T>& slot, const T& prototype = T{}) {
        const RecordListField field{
            T::Record,
            [](void* s) { return static_cast<std::vector<T>*>(s)->size(); },
            [](void* s) { static_cast<std::vector<T>*>(s)->clear(); },
            [](void* s, const void* p) { static_cast<std::vector<T>*>(s)->push_back(*static_cast<const T*>(p)); },
            [](void* s, size_t i, FieldVisitor& v) { (*static_cast<std::vector<T>*>(s))[i].VisitFields(v); },
            &slot,
            &prototype};
        visitor.VisitRecordList(name, field);
    }

    /// A table keyed by name; T is any type FieldVisitor::Visit takes.
    template <class T>
    static void Map(FieldVisitor& visitor, const char* name, std::map<std::string, T>& slot) {
        using Table = std::map<std::string, T>;
        const MapField field{
            [](void* s) { static_cast<Table*>(s)->clear(); },
            [](void* s, void* context, void (*each)(void*, const std::string&, void*)) {
                for (auto& [key, value] : *static_cast<Table*>(s)) each(context, key, &value);
            },
            [](void* s, const std::string& key) -> void* { return &(*static_cast<Table*>(s))[key]; },
            [](void* s, const std::string& key) { static_cast<Table*>(s)->erase(key); },
            [](void* value, const char* n, FieldVisitor& v) { v.Visit(n, *static_cast<T*>(value)); },
            &slot};
        visitor.VisitMap(name, field);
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
