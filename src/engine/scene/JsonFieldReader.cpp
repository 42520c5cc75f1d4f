// JsonFieldReader.cpp -- type checks and conversions from data-file JSON to fields, strict or tolerant.
#include "engine/scene/JsonFieldReader.h"

#include <algorithm>
#include <cassert>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>

namespace Engine {

using nlohmann::json;

namespace {

// Joins the names in index order with ", ", so names A, B and C give "A, B, C". A count of zero
// gives an empty string. It runs for messages only, so its cost does not fall on successful reads,
// except for enum fields of a record that lists required members.
std::string EnumChoices(const EnumNames& names) {
    std::string list;
    for (int i = 0; i < names.Count; ++i) {
        if (i) list += ", ";
        list += names.Names[i];
    }
    return list;
}

// Returns 0 to 15 for a hex digit of either case ('c' and 'C' both give 12) and -1 for anything
// else, which the caller must test before combining two digits.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool ParseHexColor(const std::string& text, Color& out) {
    // Testing the length first makes text[0] valid for empty input and leaves whole digit pairs
    // after the '#', so text[i + 1] below stays inside the string: at nine characters the last
    // pair is at 7 and 8.
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return false;
    // Alpha starts at 1, so the six-digit form is opaque. "#FF8000" fills three channels with
    // 255/255, 128/255 and 0/255 and leaves the fourth alone.
    float channels[4] = {0, 0, 0, 1};
    for (size_t i = 1, channel = 0; i < text.size(); i += 2, ++channel) {
        int high = HexDigit(text[i]), low = HexDigit(text[i + 1]);
        if (high < 0 || low < 0) return false;
        channels[channel] = static_cast<float>(high * 16 + low) / 255.0f;
    }
    // Assigned only after every digit has parsed, so a bad string leaves the caller's color as it
    // was.
    out = Color{channels[0], channels[1], channels[2], channels[3]};
    return true;
}

/// Reads an array of exactly `count` numbers (as floats).
bool ReadFloats(const json& value, const std::string& pointer, float* out, size_t count, const char* shape,
                JsonFieldReader::Error& error) {
    // The exact count is checked before any element is read, so `out` needs room for `count`
    // floats and no more. A two-element array for a Vector3 reports "expected [x, y, z], got an
    // array of 2 elements" rather than only naming its kind.
    if (!value.is_array() || value.size() != count) {
        error = {pointer, std::string("expected ") + shape + ", got " +
                              (value.is_array() ? "an array of " + std::to_string(value.size()) + " elements"
                                                : JsonFieldReader::KindOf(value))};
        return false;
    }
    // Stops at the first bad element, when earlier ones are already written to `out`. Callers
    // therefore pass a local array and build their vector only on success.
    for (size_t i = 0; i < count; ++i)
        if (!JsonFieldReader::ReadFloat(value[i], pointer, out[i], error)) {
            // The element's pointer is built only for the message.
            error.Pointer = JsonFieldReader::ChildPointer(pointer, i);
            return false;
        }
    return true;
}

}  // namespace

JsonFieldReader::JsonFieldReader(const json& object, std::string pointer, std::vector<PendingReference>& pending)
    : _object(object), _pointer(std::move(pointer)), _pending(&pending), _mode(Mode::Strict) {
    assert(_object.is_object());
}

// Stores the callable without running it. `_pointer` stays empty until Pointer() is first called,
// so code that needs the location must go through Pointer() and not read the field directly.
JsonFieldReader::JsonFieldReader(const json& object, PointerSource pointer, std::vector<PendingReference>& pending)
    : _object(object), _pointerSource(std::move(pointer)), _pending(&pending), _mode(Mode::Strict) {
    assert(_object.is_object());
}

// Const for callers, yet it fills the mutable cache on first use. Dropping the source afterwards
// makes later calls return the stored string and releases whatever the callable captured.
const std::string& JsonFieldReader::Pointer() const {
    if (_pointerSource) {
        _pointer = _pointerSource();
        _pointerSource = nullptr;
    }
    return _pointer;
}

// With no queue, any reference field visited through this reader fails in QueueReference.
// VisitRecordList sets `_pending` afterwards for nested records that may queue them.
JsonFieldReader::JsonFieldReader(const json& object, std::string pointer, Mode mode)
    : _object(object), _pointer(std::move(pointer)), _pending(nullptr), _mode(mode) {
    assert(_object.is_object());
}

// No object assertion here, because the value may be of any kind. Find and CheckUnknown test
// `_single` before they treat `_object` as an object.
JsonFieldReader::JsonFieldReader(const json& value, std::string pointer, Mode mode,
                                 std::vector<PendingReference>* pending, SingleValue)
    : _object(value), _pointer(std::move(pointer)), _pending(pending), _mode(mode), _single(true) {}

std::vector<JsonFieldReader::Error> JsonFieldReader::ReadRecord(const json& value, const RecordShape& shape, Mode mode,
                                                                const std::string& pointer,
                                                                const std::function<void(FieldVisitor&)>& visit) {
    // Must come before the reader is made: its constructor asserts an object, and Find looks
    // members up in one. The visit callback is not run at all for a value of another kind.
    if (!value.is_object())
        return {{pointer, std::string("expected an object (") + shape.Name + "), got " + KindOf(value)}};
    JsonFieldReader reader(value, pointer, mode);
    reader.ReadShape(shape, visit);
    // The explicit move matters because a member of a local object is not moved automatically on
    // return; without it the list would be copied.
    return std::move(reader._errors);
}

// --- helpers --------------------------------------------------------------------------------------

std::string JsonFieldReader::Error::Text() const { return Pointer.empty() ? Message : Pointer + ": " + Message; }

std::string JsonFieldReader::ChildPointer(const std::string& base, std::string_view token) {
    std::string result;
    result.reserve(base.size() + 1 + token.size());
    result += base;
    result += '/';
    // Most tokens have nothing to escape and are appended whole. Otherwise each source character
    // is handled once, so the '~' of an inserted escape is not escaped again: base "/items" with
    // token "a/b" gives "/items/a~1b", and "x~y" gives "x~0y".
    if (token.find_first_of("~/") == std::string_view::npos) {
        result += token;
        return result;
    }
    for (char c : token) {
        if (c == '~') result += "~0";
        else if (c == '/') result += "~1";
        else result += c;
    }
    return result;
}

// Digits never need escaping, so the index is appended directly.
std::string JsonFieldReader::ChildPointer(const std::string& base, size_t index) {
    return base + "/" + std::to_string(index);
}

std::string JsonFieldReader::KindOf(const json& value) {
    switch (value.type()) {
        case json::value_t::null: return "null";
        case json::value_t::boolean: return "a boolean";
        case json::value_t::string: return "a string";
        case json::value_t::array: return "an array";
        case json::value_t::object: return "an object";
        case json::value_t::number_integer:
        case json::value_t::number_unsigned:
        case json::value_t::number_float: return "a number";
        default: return "an unsupported value";
    }
}

namespace {

// Long or unprintable text from a file never reaches a log line: it could be anything, of any size.
constexpr size_t MaxShownLength = 40;

// Accepts up to 40 characters from space to '~'. Bytes above 0x7f fail whether char is signed
// (they are negative, below 0x20) or unsigned (above 0x7e), so only printable ASCII passes.
bool IsPlain(std::string_view text) {
    if (text.size() > MaxShownLength) return false;
    for (char c : text)
        if (c < 0x20 || c > 0x7e) return false;
    return true;
}

}  // namespace

std::string JsonFieldReader::Shown(const json& value) {
    if (value.is_number() || value.is_boolean() || value.is_null()) return value.dump();
    // The plainness test has to precede dump(), which by default throws on text that is not valid
    // UTF-8. dump() also adds the quotes and escapes, so a string is told apart from a number in a
    // message.
    if (value.is_string() && IsPlain(value.get_ref<const std::string&>())) return value.dump();
    return KindOf(value);
}

std::string JsonFieldReader::ShownName(std::string_view name) {
    return IsPlain(name) ? "'" + std::string(name) + "'" : "a long or unprintable name";
}

// The shared empty Error gives callers a valid reference when nothing failed. Otherwise the
// reference points into `_errors` and can dangle once another error is added or the reader is
// gone.
const JsonFieldReader::Error& JsonFieldReader::FirstError() const {
    static const Error None;
    return _errors.empty() ? None : _errors.front();
}

// Returns the address of the value inside the document, not a copy. MarkConsumed and IsConsumed
// rely on that address as the member's identity, so the JSON must not change while the reader is
// in use.
const json* JsonFieldReader::Find(const char* name) const {
    if (_single) return &_object;
    const std::string_view key(name);
    const json::object_t& members = _object.get_ref<const json::object_t&>();
    // Components visit every field and data names a few: in a small object a look at each member's
    // length rules most out without comparing a character.
    constexpr size_t ScannedMembers = 8;
    if (members.size() <= ScannedMembers) {
        for (const auto& [member, value] : members)
            if (member.size() == key.size() && member == key) return &value;
        return nullptr;
    }
    // The lookup takes the string_view as it is, so no temporary std::string is built for the key.
    auto found = members.find(key);
    return found == members.end() ? nullptr : &found->second;
}

// The gate that field visits pass through before reading. A null result means "leave the field
// alone", for one of two reasons: the member is absent, or a strict read has already failed.
const json* JsonFieldReader::Take(const char* name, std::string_view expected) {
    const json* member = Find(name);
    if (!member) {
        // Only records fill `_required`, through ReadShape, so for a component reader this loop is
        // empty and a missing member is silently accepted.
        for (const char* required : _required)
            if (std::string_view(required) == name) {
                Fail(MemberPointer(name), "missing, expected " + std::string(expected));
                break;
            }
        return nullptr;
    }
    if (!_single) MarkConsumed(member);
    // Visit methods return nothing, so a component goes on visiting its fields after a failure.
    // Returning null here is what keeps those later fields from being assigned in strict mode.
    return Stopped() ? nullptr : member;
}

// The first 16 addresses go into the inline array and the 17th onward into the vector. A member
// visited twice is stored twice, which does not affect the lookup.
void JsonFieldReader::MarkConsumed(const json* member) {
    if (_consumedCount < InlineConsumed) _consumed[_consumedCount++] = member;
    else _consumedMore.push_back(member);
}

bool JsonFieldReader::IsConsumed(const json* member) const {
    const auto end = _consumed.begin() + static_cast<std::ptrdiff_t>(_consumedCount);
    // Searches only the filled part of the inline array; the slots past `_consumedCount` are still
    // null.
    return std::find(_consumed.begin(), end, member) != end ||
           std::find(_consumedMore.begin(), _consumedMore.end(), member) != _consumedMore.end();
}

// For a single value the reader's own pointer already names the entry, so the field name is not
// added: a map entry at "/m/b" is reported there and not at "/m/b/".
std::string JsonFieldReader::MemberPointer(const char* name) const {
    return _single ? Pointer() : ChildPointer(Pointer(), name);
}

// Errors of both modes go through here. Strict mode drops everything after the first, so callers
// need not check before reporting, while tolerant mode appends each one.
void JsonFieldReader::Fail(std::string pointer, std::string message) {
    if (Stopped()) return;
    _errors.push_back({std::move(pointer), std::move(message)});
}

// Child readers are built with full pointers, so their errors are copied without adding a prefix.
// Passing them through Fail applies this reader's mode, and in strict mode a child's failure stops
// the parent too.
void JsonFieldReader::Absorb(const JsonFieldReader& child) {
    for (const Error& error : child._errors) Fail(error.Pointer, error.Message);
}

void JsonFieldReader::ReadShape(const RecordShape& shape, const std::function<void(FieldVisitor&)>& visit) {
    // Set before the visit because Take consults it for each absent member. The unknown-member
    // check must follow the visit, since until then nothing is marked as consumed and every member
    // would look unknown.
    _required = shape.Required;
    visit(*this);
    if (_mode == Mode::Strict) CheckUnknown(shape.Name, "", {});
}

void JsonFieldReader::CheckUnknownMembers(const std::string& componentType,
                                          std::initializer_list<std::string_view> ignored) {
    CheckUnknown("", componentType, ignored);
}

void JsonFieldReader::CheckUnknown(std::string_view record, std::string_view componentType,
                                   std::initializer_list<std::string_view> ignored) {
    // After a strict failure some fields may not have been read, and a second error would be
    // dropped anyway. A single value has no members of its own to check.
    if (Stopped() || _single) return;
    for (auto it = _object.begin(); it != _object.end(); ++it) {
        const std::string& key = it.key();
        if (IsConsumed(&*it)) continue;
        bool skip = false;
        for (std::string_view name : ignored) skip = skip || key == name;
        if (skip) continue;
        // The owner is named only here: spelling it for every clean component would cost a string each.
        const std::string owner =
            componentType.empty() ? std::string(record) : "component '" + std::string(componentType) + "'";
        Fail(ChildPointer(Pointer(), key), "unknown field " + ShownName(key) + " for " + owner);
        return;
    }
}

// --- value readers --------------------------------------------------------------------------------

bool JsonFieldReader::ReadBool(const json& value, const std::string& pointer, bool& out, Error& error) {
    // No conversion from other kinds: 0 and 1 are refused with "expected a boolean, got a number".
    if (!value.is_boolean()) {
        error = {pointer, "expected a boolean, got " + KindOf(value)};
        return false;
    }
    out = value.get<bool>();
    return true;
}

bool JsonFieldReader::ReadInt(const json& value, const std::string& pointer, int& out, Error& error) {
    constexpr int64_t Min = std::numeric_limits<int32_t>::min();
    constexpr int64_t Max = std::numeric_limits<int32_t>::max();
    if (!value.is_number()) {
        error = {pointer, "expected an integer, got " + KindOf(value)};
        return false;
    }
    bool fits = false;
    // Unsigned must be tested first, since is_number_integer() is true for unsigned values as
    // well. Read as int64_t, 18446744073709551615 would wrap to -1 and appear to fit.
    if (value.is_number_unsigned()) {
        fits = value.get<uint64_t>() <= static_cast<uint64_t>(Max);
    } else if (value.is_number_integer()) {
        const int64_t v = value.get<int64_t>();
        fits = v >= Min && v <= Max;
    } else {
        // Writers that only know doubles emit 3.0 for 3; accept whole numbers, nothing else.
        const double v = value.get<double>();
        // The finite test is needed besides floor, because floor of infinity equals infinity and
        // would pass as whole.
        if (!std::isfinite(v) || std::floor(v) != v) {
            error = {pointer, "expected an integer, got " + Shown(value)};
            return false;
        }
        // Both 32-bit limits are exact as doubles, so the comparison has no rounding at the edges:
        // 2147483647.0 passes and 2147483648.0 does not.
        fits = v >= static_cast<double>(Min) && v <= static_cast<double>(Max);
    }
    if (!fits) {
        error = {pointer, "integer " + Shown(value) + " does not fit 32 bits"};
        return false;
    }
    // The range is already proven, so neither cast can overflow. The branch follows how the number
    // is stored, not how it was checked.
    out = value.is_number_float() ? static_cast<int>(value.get<double>()) : static_cast<int>(value.get<int64_t>());
    return true;
}

bool JsonFieldReader::ReadFloat(const json& value, const std::string& pointer, float& out, Error& error) {
    double v = 0;
    if (!ReadDouble(value, pointer, v, error)) return false;
    // Checked before the cast, because converting a double beyond float range is undefined
    // behaviour. 1e39 is a fine double but is refused here. The negated form would also reject
    // NaN.
    if (!(std::fabs(v) <= static_cast<double>(FLT_MAX))) {
        error = {pointer, "number " + Shown(value) + " does not fit a float"};
        return false;
    }
    out = static_cast<float>(v);
    return true;
}

bool JsonFieldReader::ReadDouble(const json& value, const std::string& pointer, double& out, Error& error) {
    if (!value.is_number()) {
        error = {pointer, "expected a number, got " + KindOf(value)};
        return false;
    }
    const double v = value.get<double>();
    if (!std::isfinite(v)) {
        error = {pointer, "number " + Shown(value) + " does not fit a double"};
        return false;
    }
    out = v;
    return true;
}

bool JsonFieldReader::ReadString(const json& value, const std::string& pointer, std::string& out, Error& error) {
    if (!value.is_string()) {
        error = {pointer, "expected a string, got " + KindOf(value)};
        return false;
    }
    out = value.get<std::string>();
    return true;
}

bool JsonFieldReader::ReadVector2(const json& value, const std::string& pointer, Vector2& out, Error& error) {
    float v[2];
    // The components land in a local array first, so a failure on y does not leave `out` with a
    // new x.
    if (!ReadFloats(value, pointer, v, 2, "[x, y]", error)) return false;
    out = Vector2{v[0], v[1]};
    return true;
}

bool JsonFieldReader::ReadVector3(const json& value, const std::string& pointer, Vector3& out, Error& error) {
    float v[3];
    if (!ReadFloats(value, pointer, v, 3, "[x, y, z]", error)) return false;
    out = Vector3{v[0], v[1], v[2]};
    return true;
}

bool JsonFieldReader::ReadColor(const json& value, const std::string& pointer, Color& out, Error& error) {
    if (value.is_string()) {
        if (ParseHexColor(value.get<std::string>(), out)) return true;
        error = {pointer, "expected a color \"#RRGGBB\" or \"#RRGGBBAA\", got " + Shown(value)};
        return false;
    }
    if (!value.is_array() || (value.size() != 3 && value.size() != 4)) {
        error = {pointer, "expected a color [r, g, b], [r, g, b, a] or \"#RRGGBB\", got " +
                              (value.is_array() ? "an array of " + std::to_string(value.size()) + " elements"
                                                : KindOf(value))};
        return false;
    }
    // Three elements leave alpha at 1, as in the hex form. [255, 128, 0] at "/tint" fails on its
    // first element with pointer "/tint/0" and "color channel 255 is outside 0..1".
    float channels[4] = {0, 0, 0, 1};
    for (size_t i = 0; i < value.size(); ++i) {
        if (!ReadFloat(value[i], pointer, channels[i], error)) {
            error.Pointer = ChildPointer(pointer, i);
            return false;
        }
        // Catches 0..255 colours written by habit.
        if (channels[i] < 0.0f || channels[i] > 1.0f) {
            error = {ChildPointer(pointer, i), "color channel " + Shown(value[i]) + " is outside 0..1"};
            return false;
        }
    }
    out = Color{channels[0], channels[1], channels[2], channels[3]};
    return true;
}

// --- visits ---------------------------------------------------------------------------------------

template <class T>
void JsonFieldReader::ReadField(const char* name, T& value, std::string_view expected,
                                bool (*reader)(const json&, const std::string&, T&, Error&)) {
    const json* member = Take(name, expected);
    if (!member) return;
    Error error;
    // Read into a temporary so that a failed read leaves the field at its earlier value, which
    // tolerant mode depends on.
    T read{};
    // Read without the member's pointer first: it is only needed by a message, and building it for every
    // field is most of the cost of a level build. A failure reads again with it, to the same verdict.
    static const std::string NoPointer;
    if (reader(*member, NoPointer, read, error)) {
        value = std::move(read);
        return;
    }
    // The second run is there only to fill `error` with the real location; for a vector or color
    // the reader extends it with the element's index, as in "/pos/1".
    reader(*member, MemberPointer(name), read, error);
    Fail(error.Pointer, error.Message);
}

// The text passed by each scalar overload is used only when a required member is missing; a value
// of the wrong kind is worded by the reader function itself.
void JsonFieldReader::Visit(const char* name, bool& value) { ReadField(name, value, "a boolean", &ReadBool); }
void JsonFieldReader::Visit(const char* name, int& value) { ReadField(name, value, "an integer", &ReadInt); }
void JsonFieldReader::Visit(const char* name, float& value) { ReadField(name, value, "a number", &ReadFloat); }
void JsonFieldReader::Visit(const char* name, double& value) { ReadField(name, value, "a number", &ReadDouble); }
void JsonFieldReader::Visit(const char* name, std::string& value) { ReadField(name, value, "a string", &ReadString); }
void JsonFieldReader::Visit(const char* name, Vector2& value) { ReadField(name, value, "[x, y]", &ReadVector2); }
void JsonFieldReader::Visit(const char* name, Vector3& value) { ReadField(name, value, "[x, y, z]", &ReadVector3); }
void JsonFieldReader::Visit(const char* name, Color& value) { ReadField(name, value, "a color", &ReadColor); }

// All or nothing in both modes: [1, 2.5, 3] for a list of ints reports element 1 and keeps the
// whole previous list. An empty array is valid and empties the field.
template <class T, class Reader>
void JsonFieldReader::ReadList(const char* name, std::vector<T>& value, Reader reader) {
    const json* member = Take(name, "an array");
    if (!member) return;
    const std::string at = MemberPointer(name);
    if (!member->is_array()) {
        Fail(at, "expected an array, got " + KindOf(*member));
        return;
    }
    std::vector<T> items(member->size());
    static const std::string NoPointer;
    for (size_t i = 0; i < items.size(); ++i) {
        Error error;
        if (!reader((*member)[i], NoPointer, items[i], error)) {
            reader((*member)[i], ChildPointer(at, i), items[i], error);  // again, for the message's pointer
            Fail(error.Pointer, error.Message);
            return;
        }
    }
    value = std::move(items);
}

void JsonFieldReader::Visit(const char* name, std::vector<int>& value) { ReadList(name, value, &ReadInt); }
void JsonFieldReader::Visit(const char* name, std::vector<float>& value) { ReadList(name, value, &ReadFloat); }
void JsonFieldReader::Visit(const char* name, std::vector<std::string>& value) { ReadList(name, value, &ReadString); }
void JsonFieldReader::Visit(const char* name, std::vector<Vector3>& value) { ReadList(name, value, &ReadVector3); }

void JsonFieldReader::VisitEnum(const char* name, int& value, const EnumNames& names) {
    // The list of choices is only spelled out where a missing member can be an error.
    const json* member = Take(name, _required.empty() ? std::string() : "one of: " + EnumChoices(names));
    // The names are matched exactly, case included, and numbers are refused even if they equal an
    // enum value.
    if (!member) return;
    if (!member->is_string()) {
        Fail(MemberPointer(name), "expected an enum name (one of: " + EnumChoices(names) + "), got " + KindOf(*member));
        return;
    }
    const std::string& text = member->get_ref<const std::string&>();
    for (int i = 0; i < names.Count; ++i)
        if (text == names.Names[i]) {
            // Names[i] stands for the value First + i, so the names must be listed in value order
            // without gaps. With First = 1, the third name gives 3.
            value = names.First + i;
            return;
        }
    Fail(MemberPointer(name), "unknown enum value " + ShownName(text) + ", expected one of: " + EnumChoices(names));
}

bool JsonFieldReader::QueueReference(const json& value, const std::string& pointer, const std::type_info& type,
                                     bool (*bind)(void*, Node*), void* slot) {
    if (!_pending) {
        Fail(pointer, "references cannot be read here");
        return false;
    }
    // Null is queued with an empty target instead of being skipped, so a list [ "@A", null, "@B" ]
    // still gets three appends in order.
    if (value.is_null()) {
        _pending->push_back({pointer, "", &type, bind, slot});
        return true;
    }
    if (value.is_string()) {
        const std::string& text = value.get_ref<const std::string&>();
        // Only the leading '@' is checked, so "@" alone is accepted. An empty string falls through
        // to the error and is not treated as null.
        if (!text.empty() && text[0] == '@') {
            _pending->push_back({pointer, text, &type, bind, slot});
            return true;
        }
    }
    Fail(pointer, "expected a reference \"@Path\" or null, got " + Shown(value));
    return false;
}

void JsonFieldReader::VisitReference(const char* name, const ReferenceField& field) {
    if (const json* member = Take(name, "a reference \"@Path\" or null"))
        QueueReference(*member, MemberPointer(name), field.Type, field.Assign, field.Slot);
}

void JsonFieldReader::VisitReferenceList(const char* name, const ReferenceListField& field) {
    const json* member = Take(name, "an array of references");
    if (!member) return;
    const std::string at = MemberPointer(name);
    if (!member->is_array()) {
        Fail(at, "expected an array of references, got " + KindOf(*member));
        return;
    }
    // The list is rebuilt from data; its elements arrive when the file's references are bound.
    const size_t queued = _pending ? _pending->size() : 0;
    for (size_t i = 0; i < member->size(); ++i)
        if (!QueueReference((*member)[i], ChildPointer(at, i), field.Type, field.Append, field.Slot)) {
            // Withdraws the references this list had already queued. With 3 entries pending and
            // the third element bad, the queue has grown to 5 and shrinks back to 3, so nothing is
            // appended later to a list that was not cleared.
            if (_pending) _pending->resize(queued);
            return;
        }
    // Clearing waits until every element is queued, so a bad list keeps its old contents. It must
    // still happen before the queued Append calls run, or they would add to the old elements.
    field.Clear(field.Slot);
}

void JsonFieldReader::VisitNullable(const char* name, const NullableField& field) {
    // Looks without consuming, because the held type's own visit calls Take under the same name.
    // Taking here as well would report a missing required member twice in tolerant mode.
    const json* member = Find(name);
    // Null has to be handled before the held type sees it, since its reader would refuse it as the
    // wrong kind. Take still runs to mark the member and to leave the field alone once strict
    // reading has stopped.
    if (member && member->is_null()) {
        // Consumed like any other member; null is the empty value.
        if (Take(name, "")) field.Reset(field.Slot);
        return;
    }
    // Absent or a value: the held type reads it, under the same name and rules.
    const bool had = field.HasValue(field.Slot);
    // VisitValue needs an object to write into, so an empty field gets one even when the member is
    // absent; the reset at the end removes it again in that case.
    if (!had) field.Emplace(field.Slot);
    // Compared by count and not with Failed(), because in tolerant mode earlier fields may already
    // have left errors that have nothing to do with this value.
    const size_t errorsBefore = _errors.size();
    field.VisitValue(field.Slot, name, *this);
    // A value that could not be read (or none at all) leaves the member as it was.
    if (!had && (!member || _errors.size() != errorsBefore)) field.Reset(field.Slot);
}

void JsonFieldReader::VisitRecordList(const char* name, const RecordListField& field) {
    const std::string expected = std::string("an array of records (") + field.Shape.Name + ")";
    const json* member = Take(name, expected);
    if (!member) return;
    const std::string at = MemberPointer(name);
    if (!member->is_array()) {
        Fail(at, "expected " + expected + ", got " + KindOf(*member));
        return;
    }
    // Unlike ReadList, the old records are gone before the first element is read. A tolerant read
    // therefore keeps what it could build, and a strict failure leaves a partial list.
    field.Clear(field.Slot);
    for (size_t i = 0; i < member->size() && !Stopped(); ++i) {
        const json& element = (*member)[i];
        const std::string elementAt = ChildPointer(at, i);
        if (!element.is_object()) {
            Fail(elementAt, std::string("expected an object (") + field.Shape.Name + "), got " + KindOf(element));
            continue;
        }
        field.Append(field.Slot, field.Prototype);
        // Taken from the list's size and not from `i`: a tolerant read skips elements that are not
        // objects, so after one skip element 2 becomes record 1.
        const size_t index = field.Count(field.Slot) - 1;
        JsonFieldReader child(element, elementAt, _mode);
        // Shares this reader's queue so that references inside nested records are bound with the
        // rest. If this reader has none, the child has none either and refuses them.
        child._pending = _pending;
        child.ReadShape(field.Shape, [&field, index](FieldVisitor& v) { field.VisitAt(field.Slot, index, v); });
        Absorb(child);
    }
}

void JsonFieldReader::VisitMap(const char* name, const MapField& field) {
    const json* member = Take(name, "an object");
    if (!member) return;
    const std::string at = MemberPointer(name);
    if (!member->is_object()) {
        Fail(at, "expected an object, got " + KindOf(*member));
        return;
    }
    field.Clear(field.Slot);
    for (auto it = member->begin(); it != member->end() && !Stopped(); ++it) {
        // The entry's value may be a plain number or string and not an object, so the child is a
        // single-value reader; that is why the empty field name passed below is enough to find it.
        JsonFieldReader entry(*it, ChildPointer(at, it.key()), _mode, _pending, SingleValue{});
        field.VisitValue(field.Insert(field.Slot, it.key()), "", entry);
        // The entry had to be inserted first to have somewhere to read into, so a failed one is
        // taken out again. For an int map, {"a": 1, "b": "x"} read tolerantly keeps only "a" and
        // reports "b".
        if (entry.Failed()) field.Erase(field.Slot, it.key());
        Absorb(entry);
    }
}

}  // namespace Engine
