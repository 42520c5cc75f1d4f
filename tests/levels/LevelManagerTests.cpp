// LevelManagerTests.cpp -- which level is built, the two endings, revival, keys, analytics, scene changes.
#include <gtest/gtest.h>

#include "engine/scene/Node.h"
#include "engine/ui/Image.h"
#include "levels/LevelTestSupport.h"
#include "startup/BNUtils.h"

namespace {

using Game::LevelSystem::LevelWave;
using Helpers::BNUtils;
using Testing::LevelTest;
using Testing::ObstacleSpec;
using Testing::WaveSpec;

/// Three waves that lead straight on to each other (no route), one must-die obstacle each.
const std::vector<WaveSpec> ThreeWaves = {{0}, {1}, {2}};

TEST_F(LevelTest, TheLevelIdChoosesTheLevelObjectAndTestLevelOverridesIt) {
    struct Case {
        int LevelId;
        // -1 leaves the choice to the level id; the value 5 used below wins over any id in the
        // table.
        int TestLevel;
        int ExpectedIndex;
    };
    // Without an override the index is the id minus one, wrapping after 100 levels: id 100 gives
    // 99 and id 101 gives 0 again.
    const Case cases[] = {{1, -1, 0}, {100, -1, 99}, {101, -1, 0}, {57, -1, 56}, {1, 5, 5}, {42, 5, 5}};
    // These four files cover every index expected in the table; a wrong choice would find no file
    // and leave CurrentLevel null.
    for (int index : {0, 5, 56, 99}) WriteLevel(index, {{0}});
    for (const Case& c : cases) {
        SCOPED_TRACE("level id " + std::to_string(c.LevelId) + ", _testLevel " + std::to_string(c.TestLevel));
        BNUtils::SetLevelId(c.LevelId);
        WriteScene("NewLevels_1", false, c.TestLevel);
        LoadPlayScene();
        EXPECT_EQ(manager->LevelIndex(), c.ExpectedIndex);
        ASSERT_NE(manager->CurrentLevel, nullptr) << manager->LoadError();
        EXPECT_EQ(&manager->CurrentLevel->GetNode(), manager->GetNode().Child(0)) << "built under the manager";
        ASSERT_NE(manager->CurrentLevel->CurrentWave, nullptr);
        EXPECT_EQ(manager->CurrentLevel->CurrentWave->WaveId, 0);
        // The level was already built while the scene loaded, so this second call must leave the
        // single child as it is.
        manager->InitializeLevel();
        EXPECT_EQ(manager->GetNode().ChildCount(), 1u) << "built once";
    }
    // One message for each of the six rows, so the repeated InitializeLevel calls must not log
    // either.
    EXPECT_EQ(LevelTest::CountLogged("LevelManager => Level Initialized!"), 6);
}

TEST_F(LevelTest, TheChestRoomBuildsNoLevelAndIgnoresStartAndDeaths) {
    // A valid first level is on disk, so the missing level below is due to the chest scene and not
    // to a missing file.
    WriteLevel(0, {{0}});
    LoadPlayScene("BoxScene");
    EXPECT_TRUE(manager->ChestScene);
    EXPECT_EQ(manager->CurrentLevel, nullptr);
    EXPECT_EQ(manager->GetNode().ChildCount(), 0u);
    manager->StartLevel();
    manager->ObstacleDead();  // the chest and its keys are obstacles too
    manager->NextStage();
    // Two seconds give a delayed stage completion time to show itself, if the death had started
    // one.
    RunFor(2);
    EXPECT_TRUE(Publisher::Analytics::Events().empty());
    EXPECT_TRUE(stageStartFrames.empty());
    EXPECT_TRUE(manager->LoadError().empty());
}

TEST_F(LevelTest, AMissingOrBrokenLevelFileIsReportedAndBuildsNothing) {
    struct Case {
        const char* Name;
        const char* Text;  // nullptr: no file at all
        // Each part has to occur somewhere in LoadError, which leaves the rest of the wording free
        // to change.
        std::vector<std::string> MessageParts;
    };
    const Case cases[] = {
        {"missing", nullptr, {"levels/Level_0.json", "not found"}},
        {"not JSON", "{ \"name\": ", {"levels/Level_0.json", "JSON"}},
        {"wrong field type",
         R"({ "name": "L", "components": [ { "type": "Level" } ], "children": [
              { "name": "Wave_0", "components": [ { "type": "LevelWave", "WaveId": "first" } ] } ] })",
         {"levels/Level_0.json", "WaveId"}},
        {"dangling path",
         R"({ "name": "L", "components": [ { "type": "Level" } ], "children": [
              { "name": "Wave_0", "components": [ { "type": "LevelWave", "RunPath": "@Wave_0/Nowhere" } ] } ] })",
         {"levels/Level_0.json", "RunPath"}},
        {"no Level at the root",
         R"({ "name": "L", "children": [ { "name": "Wave_0", "components": [ { "type": "LevelWave" } ] } ] })",
         {"LevelPrefabs/Level_0", "no Level component"}},
        {"no first wave",
         R"({ "name": "L", "components": [ { "type": "Level" } ], "children": [
              { "name": "Wave_0", "components": [ { "type": "LevelWave", "WaveId": 1 } ] } ] })",
         {"LevelPrefabs/Level_0", "\"WaveId\": 0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // The file of the previous row must go, or a row without text would load it.
        std::filesystem::remove(_root / "levels/Level_0.json");
        if (c.Text) WriteFile("levels/Level_0.json", c.Text);
        // With the log emptied, the message looked for below can only come from this row's load.
        Engine::Log::Clear();
        LoadPlayScene();
        // Both baselines are taken after the load, so that whatever loading itself saves is not
        // counted against the calls below.
        const size_t writes = store->WriteCount();
        const int money = UserData().UserData().Money;

        EXPECT_EQ(manager->CurrentLevel, nullptr);
        EXPECT_EQ(manager->GetNode().ChildCount(), 0u);
        for (const std::string& part : c.MessageParts)
            EXPECT_NE(manager->LoadError().find(part), std::string::npos) << manager->LoadError();
        EXPECT_TRUE(LevelTest::Logged("LevelManager => Level could not be loaded: " + manager->LoadError()));
        EXPECT_EQ(manager->OnLevelInitialized.Count(), 0u);

        // Nothing the rest of the scene may call on a level-less manager breaks or saves.
        manager->StartLevel();
        manager->ObstacleDead();
        manager->StageCompleted();
        manager->NextStage();
        manager->LevelFailed();
        manager->RevivePlayer();
        // Longer than the one second between a last death and the completion of its stage, so a
        // timer started by mistake would fire here.
        RunFor(1.5f);
        EXPECT_EQ(store->WriteCount(), writes);
        EXPECT_EQ(UserData().UserData().Money, money);
    }
}

// The stage timer starts with the last death, at 0.5 s, and is due at 1.5 s. The failure comes at
// 1.0 s, so the timer fires during the final two seconds and must do nothing.
TEST_F(LevelTest, TheLastDeathThenAFailureWithinTheSecondLeavesTheWaveOpen) {
    PlayLevel({{0, {ObstacleSpec{}, ObstacleSpec{}}}});
    Obstacle(0, 0)->Dead();
    RunFor(0.5f);
    Obstacle(0, 1)->Dead();
    RunFor(0.5f);
    manager->LevelFailed();
    RunFor(2);
    EXPECT_FALSE(Wave(0)->WaveCompleted) << "the pending timer found the level ended";
    EXPECT_TRUE(stageCompleteFrames.empty());
    EXPECT_EQ(levelFailed, 1);
    EXPECT_EQ(levelCompleted, 0);
    EXPECT_TRUE(LevelTest::Logged("LevelManager => Level Failed"));
    EXPECT_EQ(AnalyticsLines(), (std::vector<std::string>{"level_started 1001", "level_failed 1001"}));
}

TEST_F(LevelTest, TheFirstEndingWins) {
    for (bool failFirst : {true, false}) {
        SCOPED_TRACE(failFirst ? "failed, then completed" : "completed, then failed");
        // Both passes share one fixture, so the counters and the analytics have to start from zero
        // again.
        levelCompleted = levelFailed = 0;
        Publisher::Analytics::Reset();
        PlayLevel({{0}});
        if (failFirst) {
            manager->LevelFailed();
            manager->LevelCompleted();
        } else {
            manager->LevelCompleted();
            manager->LevelFailed();
        }
        // The flag is set by a failure as well: it says that the level has ended, not that it was
        // won.
        EXPECT_TRUE(manager->IsLevelCompleted);
        EXPECT_EQ(levelFailed, failFirst ? 1 : 0);
        EXPECT_EQ(levelCompleted, failFirst ? 0 : 1);
        // LevelCompleted called directly sends no analytics line of its own, so the start stays
        // the last entry; a failure does send one.
        EXPECT_EQ(AnalyticsLines().back(), failFirst ? "level_failed 1001" : "level_started 1001");
    }
}

TEST_F(LevelTest, DeathsAfterTheEndAreIgnored) {
    PlayLevel({{0}});
    manager->LevelFailed();
    // The whole wave dies after the failure, which would normally complete it about a second
    // later.
    ClearWave(0);
    RunFor(2);
    EXPECT_FALSE(Wave(0)->WaveCompleted);
}

// With every obstacle dead, no later death could close the wave, and its timer ran out while the
// level counted as failed. The revive therefore has to complete the stage itself.
TEST_F(LevelTest, ReviveAfterTheLastWaveWasClearedCompletesTheLevelAtOnce) {
    PlayLevel({{0}});
    ClearWave(0);
    manager->LevelFailed();
    RunFor(3);  // the failure screen's advert
    manager->RevivePlayer();
    EXPECT_TRUE(Wave(0)->WaveCompleted);
    EXPECT_EQ(levelCompleted, 1) << "inside the revive call";
    EXPECT_TRUE(manager->IsLevelCompleted);
    RunFor(2);
    EXPECT_EQ(levelCompleted, 1) << "the wave's own way to the end finds the level completed";
    EXPECT_EQ(AnalyticsLines(), (std::vector<std::string>{"level_started 1001", "level_failed 1001",
                                                          "level_started 1001", "level_succeeded 1001"}));
}

TEST_F(LevelTest, ReviveAfterAnEarlyWaveWasClearedGoesOnToTheNextWave) {
    PlayLevel(ThreeWaves);
    ClearWave(0);
    manager->LevelFailed();
    RunFor(3);
    manager->RevivePlayer();
    EXPECT_EQ(levelCompleted, 0) << "waves 1 and 2 are still to play";
    // The revive has already closed wave 0 without the one-second timer, so this wait covers just
    // the step to wave 1, which has no route to travel.
    RunFor(0.6f);
    EXPECT_EQ(manager->CurrentLevel->CurrentWave, Wave(1));
    EXPECT_TRUE(Wave(1)->IsWaveStarted);
    EXPECT_FALSE(manager->IsLevelCompleted);
}

TEST_F(LevelTest, ReviveWithEnemiesLeftPlaysOnInTheSameWave) {
    PlayLevel({{0, {ObstacleSpec{}, ObstacleSpec{}}}});
    Obstacle(0, 0)->Dead();
    manager->LevelFailed();
    manager->RevivePlayer();
    manager->RevivePlayer();  // a second advert reward changes nothing
    EXPECT_FALSE(manager->IsLevelCompleted);
    EXPECT_FALSE(Wave(0)->WaveCompleted);
    EXPECT_EQ(AnalyticsLines(), (std::vector<std::string>{"level_started 1001", "level_failed 1001",
                                                          "level_started 1001"}));
    // The death before the failure still counts: one of two then, the second now. Completion
    // follows a second later, hence the 1.1 s.
    Obstacle(0, 1)->Dead();
    RunFor(1.1f);
    EXPECT_TRUE(Wave(0)->WaveCompleted) << "deaths count again after the revive";
}

TEST_F(LevelTest, ReviveWithoutAFailureDoesNothing) {
    PlayLevel({{0}});
    // The level ended by completion, not failure, so the revive must neither reopen it nor report
    // another start.
    manager->LevelCompleted();
    manager->RevivePlayer();
    EXPECT_TRUE(manager->IsLevelCompleted);
    EXPECT_EQ(AnalyticsLines(), (std::vector<std::string>{"level_started 1001"}));
}

TEST_F(LevelTest, ThreeKeysOpenTheChestRoomExceptAfterAMarketWave) {
    struct Case {
        const char* Name;
        int Keys;
        bool MarketWave;
        const char* Scene;
        int KeysLeft;
    };
    // Opening the chest room costs three keys, so five leave two. The market row has enough keys,
    // yet it goes on to the next level and keeps all three.
    const Case cases[] = {
        {"three keys", 3, false, "BoxScene", 0},
        {"five keys", 5, false, "BoxScene", 2},
        {"two keys", 2, false, "NewLevels_2", 2},
        {"market wave", 3, true, "NewLevels_2", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        BNUtils::SetLevelId(1);
        WaveSpec wave{0};
        wave.GoToMarket = c.MarketWave;
        PlayLevel({wave});
        UserData().UserData().KeyCount = c.Keys;
        manager->LevelCompleted();
        // The follow-up scene is chosen from the id at this moment: 13 leads to NewLevels_2,
        // although the level just played had id 1.
        BNUtils::SetLevelId(13);  // the success screen pays and advances the level before the follow-up
        // The weak reference turns false once the manager is destroyed with its scene, so the
        // check after the change does not go through the old pointer.
        Engine::Weak<Game::Managers::LevelManager> played(manager);
        manager->ContinueAfterSuccess();
        manager->ContinueAfterSuccess();  // claim and no-thanks in one frame spend the keys once
        RunFor(1);
        EXPECT_FALSE(played) << "the scene was replaced";
        EXPECT_EQ(world.ActiveScene().Name(), c.Scene);
        EXPECT_EQ(UserData().UserData().KeyCount, c.KeysLeft);
        // The test sets the count in memory only, so the stored document can be compared just in
        // the rows where spending keys caused a save.
        if (c.KeysLeft != c.Keys) {
            Game::User::UserDataManager reloaded;  // reads the stored document afresh
            EXPECT_EQ(reloaded.UserData().KeyCount, c.KeysLeft) << "spent keys are saved at once";
        }
    }
}

TEST_F(LevelTest, TheNextLevelFadeTakesHalfASecondAndThreeTenths) {
    PlayLevel({{0}});
    auto* image = world.ActiveScene().Find("Dimmer")->GetComponent<Engine::UI::Image>();
    // Starting from a fully transparent image, any alpha seen later comes from the fade.
    image->SetColor(Engine::Color{0, 0, 0, 0});
    Engine::Weak<Game::Managers::LevelManager> played(manager);
    manager->NextLevelUI();
    RunFor(0.45f);
    EXPECT_FLOAT_EQ(image->GetColor().a, 0) << "the fade waits half a second";
    // Now at 0.75 s: the fade began at 0.5 s and has run for 0.25 of its 0.3 s, so the image is
    // mostly opaque. The next 0.1 s passes the end at 0.8 s, and the scene changes.
    RunFor(0.3f);
    EXPECT_GT(image->GetColor().a, 0.5f);
    EXPECT_TRUE(played) << "still fading";
    RunFor(0.1f);
    EXPECT_FALSE(played);
    EXPECT_EQ(world.ActiveScene().Name(), "NewLevels_1");
}

TEST_F(LevelTest, TryAgainReloadsTheSameLevel) {
    BNUtils::SetLevelId(13);
    // Id 13 plays index 12, so this is the one level file the scene needs, both now and after the
    // reload.
    WriteLevel(12, {{0}});
    LoadPlayScene("NewLevels_2");
    manager->StartLevel();
    manager->LevelFailed();
    Engine::Weak<Game::Managers::LevelManager> played(manager);
    manager->TryAgain();
    RunFor(0.3f);
    EXPECT_FALSE(played);
    EXPECT_EQ(world.ActiveScene().Name(), "NewLevels_2");
    // Trying again must not advance the id, or the reload would build a different level.
    EXPECT_EQ(BNUtils::GetLevelId(), 13);
}

TEST_F(LevelTest, AThreeWaveLevelReportsEachWaveStartedAndSucceeded) {
    BNUtils::SetLevelId(7);
    WriteLevel(6, ThreeWaves);
    LoadPlayScene();
    manager->StartLevel();
    for (size_t wave = 0; wave < 3; ++wave) {
        ClearWave(wave);
        // Covers the one-second stage timer and the short wait before the next wave starts; with
        // less, the next ClearWave could come before its wave is running.
        RunFor(1.6f);
    }
    // An analytics id is the level id followed by the wave's number in three digits, counted from
    // one: the second wave of level 7 is 7002.
    EXPECT_EQ(AnalyticsLines(),
              (std::vector<std::string>{"level_started 7001", "level_succeeded 7001", "level_started 7002",
                                        "level_succeeded 7002", "level_started 7003", "level_succeeded 7003"}));
    EXPECT_EQ(levelCompleted, 1);
    EXPECT_EQ(LevelTest::CountLogged("LevelManager => Level Completed!"), 1);
    // The wave number has moved on past the last wave, so after three waves it stands at four.
    EXPECT_EQ(manager->GetAnalyticsLevelId(), "7004");
}

TEST_F(LevelTest, ASceneChangeWithTimersAndTravelPendingIsHarmless) {
    struct Case {
        const char* Name;
        float LeaveAfter;
    };
    // While the stage timer waits, while the wave waits to leave, and halfway along the run path.
    const Case cases[] = {{"stage timer", 0.5f}, {"leave timer", 1.2f}, {"travel", 3.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        WaveSpec first{0};
        // The route makes the manager travel between the waves, which gives the last row a
        // movement to interrupt.
        first.RunToNextWave = true;
        first.RunPoints = {{0, 0, 0}, {0, 0, 20}};
        PlayLevel({first, {1}});
        ClearWave(0);
        RunFor(c.LeaveAfter);
        Engine::Weak<Game::Managers::LevelManager> played(manager);
        world.LoadScene("NewLevels_2");
        // Long enough for timers of the old scene to come due after their owners are gone; a
        // callback still holding on to them would show up here.
        RunFor(8);
        EXPECT_FALSE(played);
        EXPECT_EQ(world.ActiveScene().Name(), "NewLevels_2");
    }
}

}  // namespace
