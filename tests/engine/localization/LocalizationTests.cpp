// LocalizationTests.cpp -- the texts table: the shipped language, missing terms, and files that must not load.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <unistd.h>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/localization/Localization.h"
#include "engine/log/Log.h"
#include "engine/scene/Resources.h"

namespace {

using Engine::Localization;

// Exercises the localization table from outside: a test puts JSON files under a private scratch
// folder, loads one by language and checks the translations, the error text and the logged
// diagnostics. WriteTable has to run before the Load that reads its file. The log is shared by the
// whole process, so SetUp clears it and each test can then count diagnostics from zero. One test
// reads the shipped data folder instead of the scratch one.
std::vector<std::string> Diagnostics() { return Engine::Log::RecentDiagnostics(Engine::Log::RingCapacity); }

/// A scratch data root for table files written by the test.
class LocalizationTest : public ::testing::Test {
protected:
    LocalizationTest() : root(MakeRoot()), resources(root) {}
    ~LocalizationTest() override {
        // The error_code overload reports a failed deletion through the variable. The throwing one
        // could let an exception leave a destructor, which ends the process.
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }
    void SetUp() override {
        Engine::Log::SetEcho(false);
        Engine::Log::Clear();
    }

    void WriteTable(const std::string& language, const std::string& text) {
        std::filesystem::create_directories(root / Localization::Folder);
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before a Load can open the file. Binary mode keeps the bytes as written.
        std::ofstream(root / Localization::Folder / (language + ".json"), std::ios::binary) << text;
        // A test may write a table after resources has already been used, so cached content is
        // dropped here and the next Load sees the new file.
        resources.ClearCache();
    }
    /// Loads `language`, expecting it to fail; returns the error.
    std::string LoadError(Localization& table, const std::string& language) {
        std::string error;
        EXPECT_FALSE(table.Load(resources, language, error)) << language;
        return error;
    }

    // Static because it runs in the constructor's initializer list, before the members exist. The
    // process id separates test processes running side by side and the counter separates fixtures
    // within one process. remove_all clears what an earlier process with the same id may have
    // left.
    static std::filesystem::path MakeRoot() {
        static std::atomic<int> nextId{0};
        auto folder = std::filesystem::temp_directory_path() /
                      ("grapnel-localization-" + std::to_string(::getpid()) + "-" + std::to_string(nextId++));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        return folder;
    }

    // Must stay declared before resources: members are initialized in declaration order, and
    // resources is built from root.
    std::filesystem::path root;
    Engine::Resources resources;
};

TEST_F(LocalizationTest, TheShippedDefaultLanguageHasBothTutorialTexts) {
    Engine::Resources shipped(GRAPNEL_SOURCE_DATA_DIR);
    Localization table;
    std::string error;
    ASSERT_TRUE(table.Load(shipped, Localization::DefaultLanguage, error)) << error;
    EXPECT_EQ(table.Language(), "en");
    for (const char* term : {"tutorial_text_1", "tutorial_text_2"}) {
        EXPECT_TRUE(table.HasTerm(term)) << term;
        const std::string text = table.GetTranslation(term);
        EXPECT_FALSE(text.empty()) << term;
        // A missing term is answered with the term itself, so a text equal to its term would mean
        // the fallback was used.
        EXPECT_NE(text, term);
    }
    EXPECT_TRUE(Diagnostics().empty());
}

TEST_F(LocalizationTest, AMissingTermShowsAsItselfAndIsLoggedOncePerTerm) {
    WriteTable("en", R"({"greeting": "Hello", "empty": ""})");
    Localization table;
    std::string error;
    ASSERT_TRUE(table.Load(resources, "en", error)) << error;
    EXPECT_EQ(table.GetTranslation("greeting"), "Hello");
    EXPECT_EQ(table.GetTranslation("empty"), "") << "an empty text is a text, not a missing one";
    EXPECT_TRUE(Diagnostics().empty());

    // Asked three times but reported once: the fallback answer repeats, the log line does not.
    for (int ask = 0; ask < 3; ++ask) EXPECT_EQ(table.GetTranslation("farewell"), "farewell");
    ASSERT_EQ(Diagnostics().size(), 1u) << "asked every wave, logged once";
    EXPECT_NE(Diagnostics()[0].find("\"farewell\""), std::string::npos) << Diagnostics()[0];
    EXPECT_NE(Diagnostics()[0].find("localization/en.json"), std::string::npos) << Diagnostics()[0];

    EXPECT_EQ(table.GetTranslation("other"), "other");
    EXPECT_EQ(Diagnostics().size(), 2u) << "each missing term has its own line";

    // A table without any load answers the same way.
    Localization empty;
    // The first table knows "greeting" and this one does not, so it adds a line of its own, once
    // for two asks: farewell, other and greeting make three.
    EXPECT_EQ(empty.GetTranslation("greeting"), "greeting");
    EXPECT_EQ(empty.GetTranslation("greeting"), "greeting");
    EXPECT_EQ(Diagnostics().size(), 3u);
}

TEST_F(LocalizationTest, ABadTableIsRefusedWholeWithTheFileAndTheMemberNamed) {
    struct Case {
        const char* Name;
        const char* Language;
        const char* FileText;  // nullptr: no file
        std::vector<std::string> ErrorParts;
    };
    // Each row gives the fragments its error must contain. Members are named by JSON Pointer,
    // where a slash inside a key is written ~1, so "a/b" appears as /a~1b. The last two rows fail
    // on the language code itself and so have no file to write.
    const std::vector<Case> cases = {
        {"not an object", "xa", R"(["Tap", "Swipe"])", {"localization/xa.json", "expected an object", "an array"}},
        {"a number for a text", "xb", R"({"tutorial_text_1": "Tap", "tutorial_text_2": 2})",
         {"localization/xb.json", "/tutorial_text_2", "string", "a number"}},
        {"a nested object", "xc", R"({"menu": {"play": "Play"}})", {"localization/xc.json", "/menu", "an object"}},
        {"null", "xd", R"({"tutorial_text_1": null})", {"/tutorial_text_1", "null"}},
        {"a slash in the term", "xe", R"({"a/b": true})", {"/a~1b", "a boolean"}},
        {"not JSON", "xf", R"({"tutorial_text_1": "Tap",)", {"localization/xf.json", "not valid JSON"}},
        {"no file", "xg", nullptr, {"localization/xg.json", "file not found"}},
        {"not a language code", "../en", nullptr, {"\"../en\"", "not a language code"}},
        {"no language", "", nullptr, {"not a language code"}},
    };
    WriteTable("en", R"({"tutorial_text_1": "Tap"})");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        if (c.FileText) WriteTable(c.Language, c.FileText);
        Localization table;
        std::string error;
        // Every case starts with a good table, so that the failing load has something it could
        // damage.
        ASSERT_TRUE(table.Load(resources, "en", error)) << error;
        error = LoadError(table, c.Language);
        for (const std::string& part : c.ErrorParts) EXPECT_NE(error.find(part), std::string::npos) << error;
        // All or nothing: the table loaded before is still the one answering.
        EXPECT_EQ(table.Language(), "en");
        EXPECT_EQ(table.GetTranslation("tutorial_text_1"), "Tap");
        EXPECT_EQ(table.TermCount(), 1u);
    }
}

TEST_F(LocalizationTest, ALoadReplacesTheWholeTableAndReportsMissingTermsAfresh) {
    WriteTable("en", R"({"a": "A in English", "b": "B in English"})");
    WriteTable("pt-BR", R"({"a": "A em portugu\u00eas"})");
    Localization table;
    std::string error;
    ASSERT_TRUE(table.Load(resources, "en", error)) << error;
    table.GetTranslation("c");
    ASSERT_EQ(Diagnostics().size(), 1u);

    ASSERT_TRUE(table.Load(resources, "pt-BR", error)) << error;
    EXPECT_EQ(table.Language(), "pt-BR");
    EXPECT_EQ(table.GetTranslation("a"), "A em portugu\xC3\xAAs");
    EXPECT_EQ(table.GetTranslation("b"), "b") << "no term of the old language is left over";
    // "c" was already reported under "en". Reporting it again shows that the load also reset the
    // record of reported terms: one line from before, then b and c.
    table.GetTranslation("c");
    EXPECT_EQ(Diagnostics().size(), 3u) << "b, and c again: the new table may lack other terms than the old";
    EXPECT_NE(Diagnostics().back().find("localization/pt-BR.json"), std::string::npos) << Diagnostics().back();
}

}  // namespace
