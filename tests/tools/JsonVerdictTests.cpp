// JsonVerdictTests.cpp -- the same JSON value gets the same verdict, and the same message, from every record
// the game reads: a scene's component, the player's document, the chapter description and the store file.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/log/Log.h"
#include "engine/scene/SceneTestSupport.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/storage/TempFolder.h"
#include "levelgen/ChapterDescription.h"
#include "startup/UserDataJson.h"

namespace {

using nlohmann::json;

/// What one record made of a value: the value read (as JSON) or the problem, without its pointer.
struct Verdict {
    // When this is true, Value holds what was read and Problem is empty; when false, Value is null
    // and Problem holds the reason.
    bool Accepted = false;
    json Value;
    std::string Problem;
};

// Cuts off everything up to and including the first marker: "/level: " in "test.json:
// /levels/0/level: missing" leaves "missing". When the marker is absent the whole text comes back
// in a note, so a failed comparison shows the real message.
std::string After(const std::string& text, const std::string& marker) {
    const size_t at = text.find(marker);
    return at == std::string::npos ? "<no '" + marker + "' in: " + text + ">" : text.substr(at + marker.size());
}

/// A record that reads one member of the kind under test, given as JSON text.
struct RecordProbe {
    const char* Name;
    // Takes JSON source text rather than a parsed value, so every record meets the same spelling,
    // such as 7.0 or 1e1.
    std::function<Verdict(const std::string& value)> Read;
};

// Each helper puts the value into a small document of its record, reads it, and strips the file
// name and pointer from any message, so that only the wording of the verdict is left to compare.
class JsonVerdictTest : public Engine::Testing::SceneDataTest {
protected:
    /// A component field of the scene loader: Mover's `field`.
    Verdict Loader(const std::string& field, const std::string& value) {
        std::string error;
        auto node = _loader.BuildNodeFromJson(
            json::parse(R"({"name": "A", "components": [{"type": "Mover", ")" + field + "\": " + value + "}]}"), "probe",
            error);
        // No node means that the loader refused the component, and the reason is in `error`.
        if (!node) return {false, nullptr, After(error, "/" + field + ": ")};
        auto* mover = node->GetComponent<Engine::Testing::Mover>();
        // Any field other than _count reports the label, so for _speed only Accepted says
        // something about the value.
        return {true, field == "_count" ? json(mover->Count) : json(mover->Label), ""};
    }

    /// A member of the player's document.
    static Verdict Player(const std::string& member, const std::string& value) {
        const auto read = Game::User::UserDataJson::Read(R"({")" + member + "\": " + value + "}");
        if (!read.IsObject) return {false, nullptr, "not an object"};
        // A tolerant reader still returns a record when a member is bad, so refusal shows in
        // Problems and not in a missing result.
        if (!read.Problems.empty()) return {false, nullptr, After(read.Problems.front(), "/" + member + ": ")};
        return {true, member == "Money" ? json(read.Data.Money) : json(read.Data.CurrentGlove.value_or("<none>")), ""};
    }

    /// A member of the chapter description: the level number, or the note about it.
    static Verdict Chapter(const std::string& member, const std::string& value) {
        // A description that is valid as it stands, so a refusal can only come from the member set
        // below.
        json description = json::parse(R"({"levels": [{"level": 1, "waves": [
            {"formation": "single", "riflemen": 1, "ahead": 10, "next": 12},
            {"formation": "pair", "riflemen": 2, "ahead": 10}]}]})");
        // The note belongs to the chapter as a whole, the other members to its first level;
        // assigning "level" replaces the 1 already there.
        if (member == "about") description["about"] = json::parse(value);
        else description["levels"][0][member] = json::parse(value);
        std::string error;
        const auto chapter = Tools::LevelGen::ChapterDescription::Parse(description, "test.json", error);
        if (!chapter) return {false, nullptr, After(error, "/" + member + ": ")};
        return {true, member == "about" ? json(chapter->About) : json(chapter->Levels[0].Level), ""};
    }

    /// An entry of one of the store file's tables.
    Verdict Store(const std::string& table, const std::string& value) {
        const auto path = _folder.Path() / "prefs.json";
        // Cleared before opening, so the newest diagnostic can only be about this file.
        Engine::Log::Clear();
        EXPECT_TRUE(Engine::WriteFileAtomically(path, R"({")" + table + R"(": {"k": )" + value + "}}"));
        auto store = Engine::KeyValueStore::Open(path);
        // The store reports no error to its caller: a refused entry is simply absent, and the
        // reason has to be taken from the log.
        if (!store->HasKey("k")) {
            const auto lines = Engine::Log::RecentDiagnostics(1);
            const std::string reason = lines.empty() ? "<nothing logged>" : After(lines[0], "/" + table + "/k: ");
            // The log line goes on after the reason with "); moved", which is cut off. If that
            // text is not found, substr keeps the whole string.
            return {false, nullptr, reason.substr(0, reason.find("); moved"))};
        }
        // Removes the accepted file, so that the next value does not meet it.
        std::filesystem::remove(path);
        return {true, table == "int" ? json(store->GetInt("k")) : json(store->GetString("k")), ""};
    }

    Engine::Testing::TempFolder _folder;
};

struct Case {
    const char* Value;
    bool Accepted;
    json Read;            // when accepted
    const char* Problem;  // when refused
};

// Runs every case against every record: eleven integer cases and four records make 44 verdicts. A
// failure names the record and the value, since the loops share one set of checks.
void ExpectTheSameVerdicts(const std::vector<RecordProbe>& records, const std::vector<Case>& cases) {
    for (const Case& c : cases)
        for (const RecordProbe& record : records) {
            const Verdict verdict = record.Read(c.Value);
            EXPECT_EQ(verdict.Accepted, c.Accepted) << record.Name << " reading " << c.Value << ": " << verdict.Problem;
            if (c.Accepted) EXPECT_EQ(verdict.Value, c.Read) << record.Name << " reading " << c.Value;
            else EXPECT_EQ(verdict.Problem, c.Problem) << record.Name << " reading " << c.Value;
        }
}

TEST_F(JsonVerdictTest, AnIntegerMemberTakesWholeNumbersOnlyInEveryRecord) {
    // The loader and the store probes use members of the fixture, so the lambdas capture it; they
    // run only within this test.
    const std::vector<RecordProbe> records = {
        {"the loader", [&](const std::string& v) { return Loader("_count", v); }},
        {"the player document", [&](const std::string& v) { return Player("Money", v); }},
        {"the chapter description", [&](const std::string& v) { return Chapter("level", v); }},
        {"the store", [&](const std::string& v) { return Store("int", v); }},
    };
    // The boundary is the 32-bit range: -2147483649 is one below its minimum. 1e12 parses as a
    // floating-point number, so its message shows 1000000000000.0, while 3000000000 is quoted as
    // an integer. The whole values 7.0 and 1e1 are accepted as 7 and 10.
    ExpectTheSameVerdicts(records, {
                                       {"7", true, 7, ""},
                                       {"7.0", true, 7, ""},
                                       {"1e1", true, 10, ""},
                                       {"7.5", false, nullptr, "expected an integer, got 7.5"},
                                       {"3000000000", false, nullptr, "integer 3000000000 does not fit 32 bits"},
                                       {"-2147483649", false, nullptr, "integer -2147483649 does not fit 32 bits"},
                                       {"1e12", false, nullptr, "integer 1000000000000.0 does not fit 32 bits"},
                                       {"\"7\"", false, nullptr, "expected an integer, got a string"},
                                       {"true", false, nullptr, "expected an integer, got a boolean"},
                                       {"null", false, nullptr, "expected an integer, got null"},
                                       {"[7]", false, nullptr, "expected an integer, got an array"},
                                   });
}

TEST_F(JsonVerdictTest, AStringMemberTakesStringsOnlyInEveryRecord) {
    const std::vector<RecordProbe> records = {
        {"the loader", [&](const std::string& v) { return Loader("_label", v); }},
        {"the player document", [&](const std::string& v) { return Player("CurrentGlove", v); }},
        {"the chapter description", [&](const std::string& v) { return Chapter("about", v); }},
        {"the store", [&](const std::string& v) { return Store("string", v); }},
    };
    ExpectTheSameVerdicts(records, {
                                       {"\"2stripes\"", true, "2stripes", ""},
                                       {"\"\"", true, "", ""},
                                       {"\"\\u00e9\\n\"", true, "\u00e9\n", ""},
                                       {"7", false, nullptr, "expected a string, got a number"},
                                       {"false", false, nullptr, "expected a string, got a boolean"},
                                       {"{}", false, nullptr, "expected a string, got an object"},
                                       {"[\"a\"]", false, nullptr, "expected a string, got an array"},
                                   });
}

TEST_F(JsonVerdictTest, MissingAndExtraMembersFollowTheRecordsMode) {
    // An absent optional member is no problem anywhere: each record keeps its default.
    EXPECT_TRUE(Loader("_speed", "2").Accepted);
    // KeyCount is read without trouble, and the value returned is that of the glove, which this
    // document does not mention.
    EXPECT_EQ(Player("KeyCount", "2").Value, json("<none>")) << "no CurrentGlove: none";
    EXPECT_TRUE(Chapter("tutorial", "true").Accepted);
    EXPECT_TRUE(Store("int", "1").Accepted) << "no string table";

    // A member nobody reads: strict records refuse it by name, the tolerant player document ignores it.
    EXPECT_EQ(Loader("_extra", "1").Problem, "unknown field '_extra' for component 'Mover'");
    EXPECT_EQ(Chapter("extra", "1").Problem, "unknown field 'extra' for a level");
    const Verdict player = Player("Extra", "1");
    EXPECT_TRUE(player.Accepted) << player.Problem;

    // Written by hand because Store() always adds an entry k to a known table, and here the
    // unknown member stands at the top level.
    const auto path = _folder.Path() / "prefs.json";
    ASSERT_TRUE(Engine::WriteFileAtomically(path, R"({"int": {}, "extra": {}})"));
    Engine::Log::Clear();
    // The store itself is not needed; opening the file is what logs the diagnostic.
    Engine::KeyValueStore::Open(path);
    ASSERT_EQ(Engine::Log::RecentDiagnostics(1).size(), 1u);
    EXPECT_THAT(Engine::Log::RecentDiagnostics(1)[0], ::testing::HasSubstr("/extra: unknown field 'extra' for the store file"));

    // A required member: the chapter's level number.
    json description = json::parse(R"({"levels": [{"waves": []}]})");
    // Starts empty, so the text compared below can only come from this call to Parse.
    std::string error;
    EXPECT_FALSE(Tools::LevelGen::ChapterDescription::Parse(description, "test.json", error));
    EXPECT_EQ(error, "test.json: /levels/0/level: missing, expected an integer");
}

}  // namespace
