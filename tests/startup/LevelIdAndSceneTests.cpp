// LevelIdAndSceneTests.cpp -- the stored level id, its analytics text, its index and its play scene.
#include <gtest/gtest.h>

#include "startup/BNUtils.h"
#include "startup/LevelIndex.h"
#include "startup/SceneController.h"
#include "support/PrefsFixture.h"

namespace {

using Game::Controllers::SceneController;
using Helpers::BNUtils;

// Checks the stored level id and what is derived from it: the analytics text, a zero-based index
// and the name of the play scene. Only the stored id needs the preference store. The rest are
// static or free functions, chained from id to index to scene name.
class LevelIdTest : public Testing::PrefsFixture {};

TEST_F(LevelIdTest, DefaultsToOneAndGrowsWhenSet) {
    // Nothing has been saved yet, so this 1 is the default.
    EXPECT_EQ(BNUtils::GetLevelId(), 1);
    BNUtils::SetLevelId(BNUtils::GetLevelId() + 1);
    EXPECT_EQ(BNUtils::GetLevelId(), 2);
    EXPECT_EQ(store->GetInt(BNUtils::LevelIdKey), 2) << "stored under its own key";
}

TEST(LevelIdText, IsTheFirstStageOfTheLevel) {
    EXPECT_EQ(BNUtils::ConvertLevelId(1), "1001");
    EXPECT_EQ(BNUtils::ConvertLevelId(7), "7001");
    EXPECT_EQ(BNUtils::ConvertLevelId(12), "12001");
    // The text is the id times 1000 plus 1. Here that is 3000000001, above the 2147483647 that a
    // 32-bit int can hold.
    EXPECT_EQ(BNUtils::ConvertLevelId(3000000), "3000000001") << "no 32-bit overflow";
}

TEST(LevelIndexAndScene, FollowTheRangeTableAtEveryBoundary) {
    struct Case {
        int LevelId;
        int Index;
        const char* Scene;
    };
    // The index is the id minus 1, wrapped into 0 to 99: 213 gives 212 and then 12. Id 0 gives -1,
    // which must wrap to 99, though the % operator alone would leave it at -1.
    const Case cases[] = {
        {1, 0, "NewLevels_1"},    {12, 11, "NewLevels_1"},  {13, 12, "NewLevels_2"},  {22, 21, "NewLevels_2"},
        {23, 22, "NewLevels_3"},  {40, 39, "NewLevels_3"},  {41, 40, "NewLevels_4"},  {56, 55, "NewLevels_4"},
        {57, 56, "NewLevels_5"},  {70, 69, "NewLevels_5"},  {71, 70, "AirportScene"}, {86, 85, "AirportScene"},
        {87, 86, "SnowScene"},    {100, 99, "SnowScene"},   {101, 0, "NewLevels_1"},  {213, 12, "NewLevels_2"},
        {0, 99, "SnowScene"},     {-99, 0, "NewLevels_1"},
    };
    for (const Case& c : cases) {
        const int index = Game::LevelIndexFromLevelId(c.LevelId);
        EXPECT_EQ(index, c.Index) << "level id " << c.LevelId;
        EXPECT_STREQ(SceneController::SceneForLevelIndex(index), c.Scene) << "level id " << c.LevelId;
    }
}

}  // namespace
