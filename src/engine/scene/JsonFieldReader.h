// JsonFieldReader.h -- the one reader of JSON data: components, records and saved documents, strict or tolerant.
#pragma once

#include <array>
#include <functional>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/scene/FieldVisitor.h"

namespace Engine {

/// A FieldVisitor over one JSON object ({"_range": 5, "_target": "@A/B", ...}): each visited field takes
/// the member of its name. The rules are the same for every file the game reads:
///   - bool: true or false only;
///   - int: a JSON integer, or a number with an integral value (1.0, 1e3), inside 32 bits; 1.5 and
///     3000000000 are refused;
///   - float and double: any finite number that fits the type;
///   - string: a JSON string only (null only where the field is nullable);
///   - enum: the name of one of its values;
///   - missing member: the field keeps its value (its default), unless the record lists it as required;
///   - member that no field reads: an error in strict mode, ignored in tolerant mode.
/// Strict mode (scenes, prefabs, level descriptions, the store file) keeps the first error and assigns
/// nothing after it. Tolerant mode (the player's document) notes every problem, leaves that field at its
/// value and reads on. Messages are "<JSON pointer>: <what was expected>"; values are shown only when
/// they are numbers or short plain strings, anything else is named by its kind ("a string").
/// References are not bound here: they are queued (with null targets too, to keep list order) and bound
/// by the loader once the whole file is built.
class JsonFieldReader final : public FieldVisitor {
public:
    enum class Mode { Strict, Tolerant };

    /// Where and what went wrong; `Pointer` is a JSON pointer into the file.
    struct Error {
        std::string Pointer;
        std::string Message;

        /// "<pointer>: <message>", or the message alone at the top level.
        std::string Text() const;
        /// "<origin>: <pointer>: <message>": the one error format.
        std::string Describe(const std::string& origin) const { return origin + ": " + Text(); }
    };

    /// A reference read from data, waiting for its file to be complete.
    struct PendingReference {
        std::string Pointer;  // of the value, for messages
        std::string Target;   // as written: "@A/B", "@", or "" for null
        const std::type_info* Type;
        bool (*Bind)(void* slot, Node* node);  // ReferenceField::Assign or ReferenceListField::Append
        void* Slot;
    };

    /// A strict reader of a component's fields. `object` must outlive the reader; `pointer` is the
    /// object's JSON pointer. Queued references are appended to `pending`.
    JsonFieldReader(const nlohmann::json& object, std::string pointer, std::vector<PendingReference>& pending);
    /// Makes the object's JSON pointer; called at most once, and only when a message or a reference
    /// needs it (it must outlive the reader).
    using PointerSource = std::function<std::string()>;
    /// The same with the pointer made only when needed: most components are read without one.
    JsonFieldReader(const nlohmann::json& object, PointerSource pointer, std::vector<PendingReference>& pending);
    /// A reader of a record, which holds no references (a reference field is an error).
    JsonFieldReader(const nlohmann::json& object, std::string pointer, Mode mode);

    /// Reads a whole record: `R` has `void VisitFields(FieldVisitor&)` and a `static constexpr
    /// RecordShape Record`. A value that is not an object is an error. Returns the problems: at most one
    /// in strict mode (the record is then not to be used), every one in tolerant mode; none means clean.
    template <class R>
    static std::vector<Error> ReadRecord(const nlohmann::json& value, R& record, Mode mode,
                                         const std::string& pointer = "") {
        return ReadRecord(value, R::Record, mode, pointer, [&record](FieldVisitor& v) { record.VisitFields(v); });
    }
    static std::vector<Error> ReadRecord(const nlohmann::json& value, const RecordShape& shape, Mode mode,
                                         const std::string& pointer, const std::function<void(FieldVisitor&)>& visit);

    bool Failed() const { return !_errors.empty(); }
    /// The first problem; empty when there is none.
    const Error& FirstError() const;
    const std::vector<Error>& Errors() const { return _errors; }
    /// Call after VisitFields: the first member that no field consumed becomes an error
    /// "unknown field 'X' for component 'T'" (members named in `ignored` excepted).
    void CheckUnknownMembers(const std::string& componentType, std::initializer_list<std::string_view> ignored = {});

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

    // --- value readers, shared with every hand-written reader ------------------------------------
    // Each checks `value` (found at `pointer`), assigns `out` on success, else fills `error`.
    static bool ReadBool(const nlohmann::json& value, const std::string& pointer, bool& out, Error& error);
    static bool ReadInt(const nlohmann::json& value, const std::string& pointer, int& out, Error& error);
    static bool ReadFloat(const nlohmann::json& value, const std::string& pointer, float& out, Error& error);
    static bool ReadDouble(const nlohmann::json& value, const std::string& pointer, double& out, Error& error);
    static bool ReadString(const nlohmann::json& value, const std::string& pointer, std::string& out, Error& error);
    static bool ReadVector2(const nlohmann::json& value, const std::string& pointer, Vector2& out, Error& error);
    static bool ReadVector3(const nlohmann::json& value, const std::string& pointer, Vector3& out, Error& error);
    static bool ReadColor(const nlohmann::json& value, const std::string& pointer, Color& out, Error& error);

    /// `base` + "/" + `token`, with '~' and '/' escaped as JSON pointers require.
    static std::string ChildPointer(const std::string& base, std::string_view token);
    static std::string ChildPointer(const std::string& base, size_t index);
    /// "a string", "a number", "an array", ... for messages.
    static std::string KindOf(const nlohmann::json& value);
    /// What a message may show of a value from a file: numbers, booleans and short plain strings as
    /// written, anything else by its kind.
    static std::string Shown(const nlohmann::json& value);
    /// A name from a file for a message: 'name' when short and plain, else "a long or unprintable name".
    static std::string ShownName(std::string_view name);

private:
    struct SingleValue {};
    /// A reader whose one value is `value` itself, whatever name a field asks for (a table's entry).
    JsonFieldReader(const nlohmann::json& value, std::string pointer, Mode mode,
                    std::vector<PendingReference>* pending, SingleValue);

    /// The member `name` without consuming it, or nullptr.
    const nlohmann::json* Find(const char* name) const;
    /// The member `name` when present (marking it consumed) and reading has not stopped; a missing
    /// required member is reported as "missing, expected <expected>".
    const nlohmann::json* Take(const char* name, std::string_view expected);
    std::string MemberPointer(const char* name) const;
    /// Strict reading stops at the first error.
    bool Stopped() const { return _mode == Mode::Strict && Failed(); }
    void Fail(std::string pointer, std::string message);
    void Absorb(const JsonFieldReader& child);
    void ReadShape(const RecordShape& shape, const std::function<void(FieldVisitor&)>& visit);
    /// Names the owner in its message as the record `record`, or as "component '<componentType>'" when
    /// that is given.
    void CheckUnknown(std::string_view record, std::string_view componentType,
                      std::initializer_list<std::string_view> ignored);
    bool QueueReference(const nlohmann::json& value, const std::string& pointer, const std::type_info& type,
                        bool (*bind)(void*, Node*), void* slot);
    template <class T>
    void ReadField(const char* name, T& value, std::string_view expected,
                   bool (*reader)(const nlohmann::json&, const std::string&, T&, Error&));
    template <class T, class Reader>
    void ReadList(const char* name, std::vector<T>& value, Reader reader);

    /// The object's pointer, made from _pointerSource the first time it is asked for.
    const std::string& Pointer() const;

    const nlohmann::json& _object;
    mutable std::string _pointer;
    mutable PointerSource _pointerSource;
    std::vector<PendingReference>* _pending;
    Mode _mode;
    bool _single = false;
    std::span<const char* const> _required;
    // The members read so far, by address: a component reads a handful, so a short scan beats a set of
    // names. The first ones are kept in place, so reading a component allocates nothing for them.
    static constexpr size_t InlineConsumed = 16;
    std::array<const nlohmann::json*, InlineConsumed> _consumed{};
    size_t _consumedCount = 0;
    std::vector<const nlohmann::json*> _consumedMore;
    void MarkConsumed(const nlohmann::json* member);
    bool IsConsumed(const nlohmann::json* member) const;
    std::vector<Error> _errors;
};

}  // namespace Engine
