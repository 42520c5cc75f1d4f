// JsonFieldReaderTests.cpp -- records read strictly and tolerantly: nullable members, nested record lists,
// tables, required members, messages that never quote untrusted text, and the bounded parse.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/Fields.h"
#include "engine/scene/JsonFieldReader.h"
#include "engine/scene/JsonFieldWriter.h"
#include "engine/scene/JsonParse.h"

namespace Engine::Testing {
namespace {

using nlohmann::json;
using ::testing::HasSubstr;
using Mode = JsonFieldReader::Mode;

// Reads JSON objects into records, in strict and in tolerant mode, and writes a record back out.
// Each record lists its members once in VisitFields, and the reader and the writer both walk that
// list as visitors, so one declaration drives both directions. Problems come back as a list of
// errors, each with a JSON pointer and a message; an empty list means success. The last test
// leaves records aside and checks the bounded parse of raw text.
struct Stop {
    // A stop without "name" is a problem, reported as "/stops/1/name: missing, expected a string".
    // "wait" and "order" may be absent and then keep the value they start with.
    static constexpr const char* RequiredFields[] = {"name"};
    // The text is what messages call the record, as in "unknown field 'wiat' for a stop".
    static constexpr RecordShape Record{"a stop", RequiredFields};
    std::string Name;
    double Wait = 1.5;
    int Order = 0;

    // The order of the calls is the order in which the writer emits the members.
    void VisitFields(FieldVisitor& visitor) {
        visitor.Visit("name", Name);
        visitor.Visit("wait", Wait);
        visitor.Visit("order", Order);
    }
    // Lets whole lists of stops be compared, with Name, Wait and Order all taking part.
    friend bool operator==(const Stop&, const Stop&) = default;
};

/// One member of every record kind the reader knows beyond component fields.
struct Route {
    // No required list is given, so a text such as {"stops": [7]} draws no complaint about the
    // absent "id".
    static constexpr RecordShape Record{"a route"};
    int Id = 0;
    // An empty optional is written as null, and null read back empties it again.
    std::optional<std::string> Label;
    std::optional<std::vector<int>> Codes;
    double Wait = 2;
    std::vector<Stop> Stops;
    std::map<std::string, int> Counts;

    // The order matters for reading as well as writing: "wait" has to be visited before "stops",
    // because its value goes into the prototype stop.
    void VisitFields(FieldVisitor& visitor) {
        visitor.Visit("id", Id);
        Fields::Nullable(visitor, "label", Label);
        Fields::Nullable(visitor, "codes", Codes);
        visitor.Visit("wait", Wait);
        // Read after "wait": a stop that gives none waits as long as the route.
        Stop stop;
        stop.Wait = Wait;
        // Every element begins as this prototype: with a route "wait" of 3, a stop that gives no
        // "wait" gets 3, not its class default of 1.5.
        Fields::RecordList(visitor, "stops", Stops, stop);
        Fields::Map(visitor, "counts", Counts);
    }
};

// Fills `route` in place and returns one line per error, "pointer: message". Values set before the
// call therefore show what reading leaves alone. The text must be valid JSON, since json::parse
// throws otherwise.
std::vector<std::string> Read(const std::string& text, Route& route, Mode mode) {
    std::vector<std::string> lines;
    for (const auto& error : JsonFieldReader::ReadRecord(json::parse(text), route, mode)) lines.push_back(error.Text());
    return lines;
}

TEST(JsonFieldReader, ReadsNullableMembersRecordListsAndTables) {
    Route route;
    route.Label = "old";
    route.Codes = std::vector<int>{9};
    // 4.0 and 2.0 are good integers because they have no fraction; 2.5 would be refused.
    const auto problems = Read(R"({"id": 4.0, "label": null, "wait": 3,
        "stops": [{"name": "a", "order": 2}, {"name": "b", "wait": 0.25}],
        "counts": {"x/y": 1, "z": 2.0}})",
                               route, Mode::Strict);
    ASSERT_THAT(problems, ::testing::IsEmpty());
    EXPECT_EQ(route.Id, 4);
    EXPECT_EQ(route.Label, std::nullopt) << "null empties a nullable member";
    EXPECT_EQ(route.Codes, std::vector<int>{9}) << "an absent member keeps its value";
    EXPECT_EQ(route.Stops, (std::vector<Stop>{{"a", 3, 2}, {"b", 0.25, 0}})) << "elements start from the prototype";
    EXPECT_EQ(route.Counts, (std::map<std::string, int>{{"x/y", 1}, {"z", 2}}));
}

// Each text holds one problem, and the pointer must lead to the exact element, not just to the
// member around it.
TEST(JsonFieldReader, StrictModeStopsAtTheFirstProblemAndNamesItsPointer) {
    struct Case {
        const char* Text;
        const char* Expected;
    };
    // Pointers follow JSON Pointer escaping, where "~" becomes "~0" and "/" becomes "~1": the key
    // "a/b~" shows up as "a~1b~0".
    const Case cases[] = {
        {R"({"id": 1, "stops": [{"name": "a"}, {"wait": 1}]})", "/stops/1/name: missing, expected a string"},
        {R"({"stops": [{"name": "a", "wiat": 1}]})", "/stops/0/wiat: unknown field 'wiat' for a stop"},
        {R"({"stops": [7]})", "/stops/0: expected an object (a stop), got a number"},
        {R"({"stops": {}})", "/stops: expected an array of records (a stop), got an object"},
        {R"({"counts": {"a/b~": "1"}})", "/counts/a~1b~0: expected an integer, got a string"},
        {R"({"label": 5})", "/label: expected a string, got a number"},
        {R"({"codes": [1, 2.5]})", "/codes/1: expected an integer, got 2.5"},
        {R"({"id": 1, "colour": 1})", "/colour: unknown field 'colour' for a route"},
    };
    for (const Case& c : cases) {
        Route route;
        EXPECT_THAT(Read(c.Text, route, Mode::Strict), ::testing::ElementsAre(c.Expected)) << c.Text;
    }
    // Both "id" and "wait" have the wrong type here, yet a single error comes back.
    Route route;
    EXPECT_THAT(Read(R"({"id": "x", "wait": "y"})", route, Mode::Strict), ::testing::SizeIs(1))
        << "strict reading keeps only the first problem";
}

TEST(JsonFieldReader, TolerantModeNotesEveryProblemKeepsTheValueAndIgnoresStrangers) {
    Route route;
    route.Label = "kept";
    const auto problems = Read(R"({"id": "x", "label": 5, "codes": [1, "2"], "wait": 4, "unknown": {"a": 1},
        "stops": [{"name": "a", "wait": "long"}, 3, {"order": 1}], "counts": {"a": 1, "b": 1.5}})",
                               route, Mode::Tolerant);
    // Problems come in visiting order rather than text order. The "unknown" member adds none,
    // though strict mode would refuse it.
    EXPECT_THAT(problems, ::testing::ElementsAre("/id: expected an integer, got a string",
                                                 "/label: expected a string, got a number",
                                                 "/codes/1: expected an integer, got a string",
                                                 "/stops/0/wait: expected a number, got a string",
                                                 "/stops/1: expected an object (a stop), got a number",
                                                 "/stops/2/name: missing, expected a string",
                                                 "/counts/b: expected an integer, got 1.5"));
    EXPECT_EQ(route.Id, 0);
    EXPECT_EQ(route.Label, "kept") << "a wrongly typed member keeps its value";
    // One bad element spoils a nullable list: the good 1 in front of "2" is not kept either.
    EXPECT_EQ(route.Codes, std::nullopt) << "and an empty one stays empty";
    EXPECT_EQ(route.Wait, 4);
    // The 3 is dropped because it is no object. The other two stay: the first keeps the route's 4
    // in place of "long", the last has an empty name although "name" is required.
    EXPECT_EQ(route.Stops, (std::vector<Stop>{{"a", 4, 0}, {"", 4, 1}}));
    EXPECT_EQ(route.Counts, (std::map<std::string, int>{{"a", 1}})) << "an entry that cannot be read is dropped";
}

TEST(JsonFieldReader, ReadsBackWhatTheWriterWrites) {
    Route route;
    route.Id = -3;
    route.Codes = std::vector<int>{1, 1, 2};
    route.Stops = {{"a", 0.5, 1}, {"b", 2, 0}};
    // The length 7 is needed: without it the string would end at the embedded zero and hold just
    // "nul".
    route.Counts = {{"", 1}, {std::string("nul\0key", 7), 2}};
    // The ordered type keeps insertion order, so the dump below also pins the visiting order;
    // plain json would sort the keys.
    nlohmann::ordered_json written;
    OrderedJsonFieldWriter writer(written);
    // VisitFields is not const, so a copy is handed to the writer and `route` stays untouched for
    // the comparisons.
    Route copy = route;
    copy.VisitFields(writer);
    EXPECT_EQ(written.dump(), std::string(R"({"id":-3,"label":null,"codes":[1,1,2],"wait":2.0,)") +
                                  R"("stops":[{"name":"a","wait":0.5,"order":1},{"name":"b","wait":2.0,"order":0}],)" +
                                  R"("counts":{"":1,"nul\u0000key":2}})");
    Route read;
    // Set beforehand so that the null has something to clear; a reader that skipped nulls would
    // fail here.
    read.Label = "replaced by null";
    ASSERT_THAT(JsonFieldReader::ReadRecord(json::parse(written.dump()), read, Mode::Strict), ::testing::IsEmpty());
    EXPECT_EQ(read.Id, route.Id);
    EXPECT_EQ(read.Label, route.Label);
    EXPECT_EQ(read.Codes, route.Codes);
    EXPECT_EQ(read.Stops, route.Stops);
    EXPECT_EQ(read.Counts, route.Counts);
}

// Text from the data appears in a message only if it is short and printable; otherwise the message
// falls back to its kind.
TEST(JsonFieldReader, MessagesNameLongOrUnprintableTextByItsKind) {
    const std::string longText(1000, 'x');
    struct Case {
        json Data;
        const char* Expected;
    };
    const Case cases[] = {
        {{{"id", longText}}, "/id: expected an integer, got a string"},
        {{{"codes", {1, longText}}}, "/codes/1: expected an integer, got a string"},
        {{{longText, 1}}, "unknown field a long or unprintable name for a route"},
        {{{"bad\nname", 1}}, "unknown field a long or unprintable name for a route"},
    };
    for (const Case& c : cases) {
        Route route;
        const auto errors = JsonFieldReader::ReadRecord(c.Data, route, Mode::Strict);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_THAT(errors[0].Text(), HasSubstr(c.Expected));
        // Looking for the first 50 characters also catches a message that quotes a shortened form
        // of the text.
        EXPECT_EQ(errors[0].Message.find(longText.substr(0, 50)), std::string::npos);
    }
    EXPECT_EQ(JsonFieldReader::Shown(json(longText)), "a string");
    EXPECT_EQ(JsonFieldReader::Shown(json("short")), "\"short\"");
    EXPECT_EQ(JsonFieldReader::Shown(json(2.5)), "2.5");
    EXPECT_EQ(JsonFieldReader::Shown(json::array({1})), "an array");
}

TEST(JsonParse, BoundsNestingAndNeverQuotesTheText) {
    std::string error;
    // Builds balanced brackets: a depth of 2 gives "[[]]".
    const auto nested = [](int depth) { return std::string(depth, '[') + std::string(depth, ']'); };
    EXPECT_TRUE(JsonParse::Parse(nested(JsonParse::MaxDepth), error)) << error;
    EXPECT_FALSE(JsonParse::Parse(nested(JsonParse::MaxDepth + 1), error));
    EXPECT_EQ(error, "nesting deeper than 128");
    // A bracket inside a string is text, not nesting; nor is an escaped quote the string's end.
    EXPECT_TRUE(JsonParse::Parse("[\"" + std::string(500, '[') + "\\\"{\"]", error)) << error;
    // Deep enough to exhaust the stack of a recursive walk: refused at once, never parsed.
    EXPECT_FALSE(JsonParse::Parse(std::string(1'000'000, '['), error));
    EXPECT_EQ(error, "nesting deeper than 128");

    // A bare word, an unterminated string and empty input. The library's own parse message quotes
    // the last text it read, which would carry "secret" along, so only the position may be passed
    // on.
    const std::string broken[] = {"{\"a\": secretvalue}", "[\"secret" + std::string(100, 'x'), ""};
    for (const std::string& text : broken) {
        EXPECT_FALSE(JsonParse::Parse(text, error)) << text;
        EXPECT_THAT(error, ::testing::StartsWith("not valid JSON: parse error at line 1, column ")) << text;
        EXPECT_EQ(error.find("secret"), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace Engine::Testing
