// ResourcesTests.cpp -- resource paths stay inside the data folder; parsed files are cached.
#include <gtest/gtest.h>

#include "engine/scene/Resources.h"
#include "engine/scene/SceneTestSupport.h"

namespace Engine::Testing {
namespace {

// Checks how resource and scene names become paths below the data root, and how parsed files are
// kept. A table drives the path rules: each row gives either the expected file or a part of the
// refusal, and the test branches on which one is set. The cache tests use real files, because what
// counts there is when a changed file is noticed.
struct PathCase {
    const char* Resource;
    const char* File;   // relative to the data root; nullptr when refused
    const char* Error;  // part of the message when refused
};

const PathCase PathCases[] = {
    {"enemies/EnemyMan", "prefabs/enemies/EnemyMan.json", nullptr},
    {"Single", "prefabs/Single.json", nullptr},
    {"LevelPrefabs/Level_7", "levels/Level_7.json", nullptr},
    {"LevelPrefabs/sub/Level_8", "levels/sub/Level_8.json", nullptr},
    {"LevelPrefabs", "prefabs/LevelPrefabs.json", nullptr},  // the alias is a folder, not a file
    {"x/LevelPrefabs/y", "prefabs/x/LevelPrefabs/y.json", nullptr},
    {"", nullptr, "bad resource path '': empty"},
    {"../x", nullptr, "'..' segments are not allowed"},
    {"a/../../x", nullptr, "'..' segments are not allowed"},
    {"./x", nullptr, "'.' segments are not allowed"},
    {"/abs", nullptr, "absolute paths are not allowed"},
    {"a//b", nullptr, "empty segment"},
    {"a/", nullptr, "empty segment"},
    {"a\\b", nullptr, "backslashes are not allowed"},
    {"..\\x", nullptr, "backslashes are not allowed"},
    {"a\nb", nullptr, "control characters are not allowed"},
};

// No file is touched, so the root need not exist: mapping a name is apart from loading it.
TEST(ResourcesTest, MapsResourcePathsIntoTheDataFolderOrRefusesThem) {
    Resources resources("/data/root");
    for (const PathCase& c : PathCases) {
        SCOPED_TRACE(c.Resource);
        std::string error;
        auto file = resources.ResolveResource(c.Resource, error);
        if (c.File) {
            ASSERT_TRUE(file) << error;
            EXPECT_EQ(*file, std::filesystem::path("/data/root") / c.File);
            // DisplayName turns the full path back into the form relative to the root,
            // "prefabs/Single.json" for example.
            EXPECT_EQ(resources.DisplayName(*file), c.File);
        } else {
            EXPECT_FALSE(file);
            EXPECT_NE(error.find(c.Error), std::string::npos) << error;
        }
    }
}

TEST(ResourcesTest, SceneNamesAreLettersDigitsUnderscoreAndDash) {
    Resources resources("/data");
    std::string error;
    EXPECT_EQ(resources.ScenePath("Level_2-b", error), std::filesystem::path("/data/scenes/Level_2-b.json"));
    // Dots and separators are refused, so a name can neither leave the scenes folder nor bring its
    // own extension. The last entry has bytes outside ASCII: accented letters do not count as
    // letters.
    for (const char* bad : {"", ".", "..", "a/b", "a.b", "a b", "a\\b", "\xC3\xA9t\xC3\xA9"}) {
        // Cleared so that the message of the previous name cannot satisfy the check for this one.
        error.clear();
        EXPECT_FALSE(resources.ScenePath(bad, error)) << bad;
        EXPECT_NE(error.find("bad scene name"), std::string::npos) << bad;
    }
}

class ResourcesCacheTest : public SceneDataTest {};

TEST_F(ResourcesCacheTest, CachesParsedFilesUntilClearedButNotFailures) {
    const auto file = _root / "prefabs/a.json";
    std::string error;
    // This failure must not be remembered, or the load after the file is written would still
    // report it as missing.
    EXPECT_EQ(_resources.LoadJson(file, error), nullptr);
    EXPECT_EQ(error, "file not found");

    WriteFile("prefabs/a.json", R"({ "v": 1 })");
    const nlohmann::json* first = _resources.LoadJson(file, error);
    ASSERT_TRUE(first) << error;
    EXPECT_EQ((*first)["v"], 1);

    WriteFile("prefabs/a.json", R"({ "v": 2 })");
    // The same pointer and the old value 1 come back: a change on disk goes unnoticed until the
    // cache is cleared.
    EXPECT_EQ(_resources.LoadJson(file, error), first);
    EXPECT_EQ((*_resources.LoadJson(file, error))["v"], 1);

    // `first` points to the kept document, so it is not used beyond this call.
    _resources.ClearCache();
    const nlohmann::json* second = _resources.LoadJson(file, error);
    ASSERT_TRUE(second) << error;
    EXPECT_EQ((*second)["v"], 2);

    WriteFile("prefabs/b.json", "{ \"v\": ");
    EXPECT_EQ(_resources.LoadJson(_root / "prefabs/b.json", error), nullptr);
    // A match at position 0 means the message begins with this text.
    EXPECT_EQ(error.rfind("not valid JSON: parse error", 0), 0u) << error;

    // A folder whose name ends in .json counts as a missing file.
    std::filesystem::create_directories(_root / "prefabs/dir.json");
    EXPECT_EQ(_resources.LoadJson(_root / "prefabs/dir.json", error), nullptr);
    EXPECT_EQ(error, "file not found");
}

}  // namespace
}  // namespace Engine::Testing
