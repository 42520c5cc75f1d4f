// JsonFieldReader.h -- reads one component's fields from its JSON object, strictly.
#pragma once

#include <initializer_list>
#include <set>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/scene/FieldVisitor.h"

namespace Engine {

/// A FieldVisitor over one JSON object ({"_range": 5, "_target": "@A/B", ...}). Members a field
/// visits are type-checked and assigned; members nobody visits are left for CheckUnknownMembers.
/// Keeps only the first error: later visits still mark members as consumed but assign nothing.
/// References are not bound here: they are queued (with null targets too, to keep list order)
/// and bound by the loader once the whole file is built.
class JsonFieldReader final : public FieldVisitor {
public:
    /// Where and what went wrong; `Pointer` is a JSON pointer into the file.
    struct Error {
        std::string Pointer;
        std::string Message;
    };

    /// A reference read from data, waiting for its file to be complete.
    struct PendingReference {
        std::string Pointer;  // of the value, for messages
        std::string Target;   // as written: "@A/B", "@", or "" for null
        const std::type_info* Type;
        bool (*Bind)(void* slot, Node* node);  // ReferenceField::Assign or ReferenceListField::Append
        void* Slot;
    };

    /// `object` must outlive the reader; `pointer` is the object's JSON pointer. Queued references
    /// are appended to `pending`.
    JsonFieldReader(const nlohmann::json& object, std::string pointer, std::vector<PendingReference>& pending);

    bool Failed() const { return _failed; }
    const Error& FirstError() const { return _error; }
    /// Call after VisitFields: the first member that no field consumed becomes an error
    /// "unknown field 'X' for component 'T'" (members named in `ignored` excepted).
    void CheckUnknownMembers(const std::string& componentType, std::initializer_list<std::string_view> ignored = {});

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

    // --- value readers, shared with the scene loader ---------------------------------------------
    // Each checks `value` (found at `pointer`), assigns `out` on success, else fills `error`.
    static bool ReadBool(const nlohmann::json& value, const std::string& pointer, bool& out, Error& error);
    static bool ReadInt(const nlohmann::json& value, const std::string& pointer, int& out, Error& error);
    static bool ReadFloat(const nlohmann::json& value, const std::string& pointer, float& out, Error& error);
    static bool ReadString(const nlohmann::json& value, const std::string& pointer, std::string& out, Error& error);
    static bool ReadVector2(const nlohmann::json& value, const std::string& pointer, Vector2& out, Error& error);
    static bool ReadVector3(const nlohmann::json& value, const std::string& pointer, Vector3& out, Error& error);
    static bool ReadColor(const nlohmann::json& value, const std::string& pointer, Color& out, Error& error);

    /// `base` + "/" + `token`, with '~' and '/' escaped as JSON pointers require.
    static std::string ChildPointer(const std::string& base, std::string_view token);
    static std::string ChildPointer(const std::string& base, size_t index);
    /// "a string", "a number", "an array", ... for messages.
    static std::string KindOf(const nlohmann::json& value);

private:
    /// The member `name` when present (marking it consumed) and no error has happened yet.
    const nlohmann::json* Take(const char* name);
    void Fail(std::string pointer, std::string message);
    bool QueueReference(const nlohmann::json& value, const std::string& pointer, const std::type_info& type,
                        bool (*bind)(void*, Node*), void* slot);
    template <class T>
    void ReadField(const char* name, T& value,
                   bool (*reader)(const nlohmann::json&, const std::string&, T&, Error&));
    template <class T, class Reader>
    void ReadList(const char* name, std::vector<T>& value, Reader reader);

    const nlohmann::json& _object;
    std::string _pointer;
    std::vector<PendingReference>& _pending;
    std::set<std::string, std::less<>> _consumed;
    bool _failed = false;
    Error _error;
};

}  // namespace Engine
