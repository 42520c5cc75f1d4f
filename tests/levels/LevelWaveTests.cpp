// LevelWaveTests.cpp -- wave order and ids, which obstacles hold a wave, completion and the travel step.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/animation/AnimationComponents.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Node.h"
#include "hook/InGameDisplayComponents.h"
#include "hook/SimplePath.h"
#include "levels/LevelTestSupport.h"

namespace {

using Game::LevelSystem::LevelWave;
using Testing::CountingObstacle;
using Testing::LevelTest;
using Testing::ObstacleSpec;
using Testing::WaveSpec;

// Alive in the scene, but its wave can complete without its death.
constexpr ObstacleSpec Optional{false, true};
// Would have to die, but its node is switched off, so the level must not count it.
constexpr ObstacleSpec Inactive{true, false};

/// Frames of `seconds` at 60 per second.
int Frames(float seconds) { return static_cast<int>(std::lround(seconds * 60)); }

// The flag and the points belong together: with the flag but no points the walk is skipped.
WaveSpec RunWave(int id, std::vector<Engine::Vector3> points) {
    WaveSpec wave{id};
    wave.RunToNextWave = true;
    wave.RunPoints = std::move(points);
    return wave;
}

// Gives nullptr as long as nothing has travelled in this level, which one test uses as proof that
// no walk took place.
Engine::Node* Traveller(Game::Managers::LevelManager* manager) {
    return manager->CurrentLevel->GetNode().Find(LevelWave::StandInName);
}

// Ids 0, 1 and 3 sit at positions 0, 1 and 2. After id 1 the level looks for id 2, finds none and
// ends, so Wave(2) here is the wave with id 3.
TEST_F(LevelTest, WaveIdsPlayInOrderUntilTheFirstGap) {
    PlayLevel({{0}, {1}, {3}});
    EXPECT_TRUE(Wave(0)->IsWaveStarted);
    ClearWave(0);
    // One second from the last death to completion and half a second to the next start make 90
    // frames; 1.6 seconds run 96 and leave a few to spare.
    RunFor(1.6f);
    EXPECT_TRUE(Wave(1)->IsWaveStarted);
    ClearWave(1);
    RunFor(1.6f);
    EXPECT_EQ(levelCompleted, 1);
    EXPECT_FALSE(Wave(2)->IsWaveStarted);
    EXPECT_EQ(Obstacle(2, 0)->WaveStarts, 0) << "wave 3 is never prepared";
    EXPECT_EQ(manager->CurrentLevel->CurrentWave, Wave(1)) << "the last wave played stays current";
    // Ending at a gap and having played every wave are different things: the level reports
    // completion although the wave with id 3 is still open.
    EXPECT_FALSE(manager->CurrentLevel->IsAllStagesCompleted());
}

// Wave(1) repeats id 0. It is passed over for good, and the next wave after Wave(0) is the one at
// position 2 with id 1.
TEST_F(LevelTest, OfTwoWavesWithOneIdTheFirstPlays) {
    PlayLevel({{0}, {0}, {1}});
    EXPECT_EQ(manager->CurrentLevel->CurrentWave, Wave(0));
    ClearWave(0);
    RunFor(1.6f);
    EXPECT_EQ(manager->CurrentLevel->CurrentWave, Wave(2));
    EXPECT_FALSE(Wave(1)->IsWaveStarted);
    EXPECT_EQ(Obstacle(1, 0)->WaveStarts, 0);
}

TEST_F(LevelTest, InactiveObstaclesAndWavesAreNotPartOfTheLevel) {
    // Both kinds of inactive node are tried: an obstacle inside a live wave, and a whole wave
    // whose id would otherwise be next in line.
    WaveSpec hidden{1};
    hidden.Active = false;
    PlayLevel({{0, {ObstacleSpec{}, Inactive}}, hidden});
    // The switched-off obstacle is not collected at all, so it is neither set up nor waited for,
    // although its MustDead is true.
    EXPECT_EQ(Wave(0)->AllObstacles.size(), 1u);
    EXPECT_EQ(Obstacle(0, 1)->Initializes, 0);
    EXPECT_EQ(Obstacle(0, 0)->Initializes, 1);
    EXPECT_EQ(Obstacle(0, 0)->WaveStarts, 1) << "wave 0 is prepared when the level is built";
    EXPECT_EQ(manager->CurrentLevel->Waves().size(), 1u);
    Obstacle(0, 0)->Dead();
    RunFor(1.6f);
    EXPECT_TRUE(Wave(0)->WaveCompleted);
    EXPECT_EQ(levelCompleted, 1) << "the inactive wave 1 never plays";
}

TEST_F(LevelTest, OnlyMustDieObstaclesHoldAWave) {
    PlayLevel({{0, {ObstacleSpec{}, Optional}}, {1, {Optional, Optional}}});
    EXPECT_EQ(Wave(0)->GetActiveObstacles(), (std::vector<Game::Obstacles::ObstacleBase*>{Obstacle(0, 0)}));
    Obstacle(0, 0)->Dead();
    RunFor(1.6f);
    EXPECT_TRUE(Wave(0)->WaveCompleted) << "the optional obstacle is still alive";
    ASSERT_TRUE(Wave(1)->IsWaveStarted);
    // Ten seconds are 600 frames, far beyond the one-second timer that follows a death, so a
    // completion that was merely late would show.
    RunFor(10);
    EXPECT_FALSE(Wave(1)->WaveCompleted) << "nothing must die, so the wave never ends by itself";
}

TEST_F(LevelTest, ADestroyedRunTimeObstacleNoLongerHoldsTheWave) {
    PlayLevel({{0}});
    // Created after the level has collected its obstacles, so it has to be added to AllObstacles
    // by hand. MustDead is set explicitly to make it hold the wave.
    Engine::Node* bulletNode = world.ActiveScene().CreateNode("Bullet", &Wave(0)->GetNode());
    auto* bullet = bulletNode->AddComponent<CountingObstacle>();
    bullet->MustDead = true;
    Wave(0)->AllObstacles.emplace_back(bullet);
    Obstacle(0, 0)->Dead();
    // Longer than the one-second wait, so the check that follows the first death has already run
    // and found the bullet still standing.
    RunFor(1.5f);
    EXPECT_FALSE(Wave(0)->WaveCompleted) << "the bullet is alive and must die";
    world.Destroy(bulletNode);
    // The frame lets the destruction go through; after it the list entry no longer counts as an
    // active obstacle.
    RunFrames(1);
    EXPECT_TRUE(Wave(0)->GetActiveObstacles().empty());
    Obstacle(0, 0)->Dead();  // any later death recounts
    RunFor(1.1f);
    EXPECT_TRUE(Wave(0)->WaveCompleted);
}

TEST_F(LevelTest, CompletingTwiceReportsAndTravelsOnce) {
    PlayLevel({{0}, {1}});
    // Complete() is called directly, which skips the one-second wait after a death. The repeated
    // call and the manager's StageCompleted() then ask for the same step again.
    Wave(0)->Complete();
    Wave(0)->Complete();
    manager->StageCompleted();
    RunFor(1);
    EXPECT_EQ(stageCompleteFrames.size(), 1u);
    EXPECT_EQ(LevelTest::CountLogged("LevelWave => Stage Completed!"), 1);
    // Wave 0 of level 1 is logged as 1001 and wave 1 as 1002. A repeated completion would add a
    // second "level_succeeded 1001".
    EXPECT_EQ(AnalyticsLines(), (std::vector<std::string>{"level_started 1001", "level_succeeded 1001",
                                                          "level_started 1002"}));
    EXPECT_EQ(stageStartFrames.size(), 2u) << "wave 1 started once";
    EXPECT_EQ(Obstacle(0, 0)->Disables, 1);
}

TEST_F(LevelTest, WithoutARouteTheNextWaveStartsHalfASecondAfterCompletion) {
    PlayLevel({{0, {ObstacleSpec{}, Optional}}, {1}});
    ClearWave(0);
    // 66 frames, with completion expected at about frame 60. The next 30 frames reach 96, past the
    // start of wave 1 near frame 90.
    RunFor(1.1f);
    ASSERT_EQ(stageCompleteFrames.size(), 1u);
    EXPECT_NEAR(stageCompleteFrames[0], Frames(1), 1) << "one second after the last death";
    RunFor(0.5f);
    ASSERT_EQ(stageStartFrames.size(), 2u);
    EXPECT_NEAR(stageStartFrames[1] - stageCompleteFrames[0], Frames(0.5f), 1);
    EXPECT_EQ(Obstacle(0, 0)->Disables, 1) << "dead or alive, every obstacle is disabled";
    EXPECT_EQ(Obstacle(0, 1)->Disables, 1);
    EXPECT_EQ(Traveller(manager), nullptr) << "nothing moved";
}

TEST_F(LevelTest, ARunPathOfLengthTwentyTakesFourSecondsAfterTheStartDelay) {
    // The two stretches are 12 and 8 long, 20 in all, and at 5 units per second take 4 seconds.
    // The point in the middle shows that the walk does not stop or slow down there.
    PlayLevel({RunWave(0, {{0, 0, 0}, {12, 0, 0}, {20, 0, 0}}), {1}});
    Wave(0)->Complete();
    const int completed = frame;
    // 60 frames after completion. The walk begins at frame 54, so at most about 0.5 units are
    // covered by now, just under the 0.6 checked below.
    RunFor(0.5f + 0.4f + 0.1f);
    Engine::Node* traveller = Traveller(manager);
    ASSERT_NE(traveller, nullptr);
    EXPECT_LT(traveller->Position().x, 0.6f) << "the walk starts 0.4 s after leaving";
    // Arrival is due at 294 frames. With 60 already run, 294 - 60 - 3 = 231 more stop three frames
    // short of it; the five after that end two frames beyond.
    RunFrames(Frames(0.5f + 0.4f + 4.0f) - (frame - completed) - 3);
    EXPECT_LT(traveller->Position().x, 20.0f);
    EXPECT_EQ(stageStartFrames.size(), 1u) << "not arrived yet";
    RunFrames(5);
    EXPECT_LT(Engine::Vector3::Distance(traveller->Position(), Engine::Vector3{20, 0, 0}), 1e-3f);
    ASSERT_EQ(stageStartFrames.size(), 2u);
    EXPECT_NEAR(stageStartFrames[1] - completed, Frames(0.5f + 0.4f + 4.0f), 2);
    EXPECT_NEAR(traveller->Forward().x, 1.0f, 1e-3f) << "facing along the path";
}

TEST_F(LevelTest, AMarketPathIsWalkedAtTenUnitsAndEndsTheLevelThere) {
    WaveSpec market{0};
    market.GoToMarket = true;
    // 20 units at 10 per second are 2 seconds, so arrival is due at 0.5 + 0.4 + 2.0 seconds, or
    // frame 174. The checks sit at frames 171 and 176.
    market.MarketPoints = {{0, 0, 0}, {0, 0, 20}};
    PlayLevel({market, {1}});
    Wave(0)->Complete();
    RunFrames(Frames(0.5f + 0.4f + 2.0f) - 3);
    EXPECT_GT(Engine::Vector3::Distance(Traveller(manager)->Position(), Engine::Vector3{0, 0, 20}), 0.1f);
    RunFrames(5);
    EXPECT_LT(Engine::Vector3::Distance(Traveller(manager)->Position(), Engine::Vector3{0, 0, 20}), 1e-3f);
    // Wave 1 would have started well within these three seconds if the market had been treated as
    // an ordinary route.
    RunFor(3);
    EXPECT_EQ(stageStartFrames.size(), 1u) << "the market, not wave 1, comes next";
    EXPECT_EQ(levelCompleted, 0);
}

TEST_F(LevelTest, ARunPathWinsOverTheMarketPath) {
    WaveSpec both = RunWave(0, {{0, 0, 0}, {0, 0, 20}});
    both.GoToMarket = true;
    // The market path leads off along x and the run path along z, so the position alone tells
    // which one was taken.
    both.MarketPoints = {{0, 0, 0}, {-10, 0, 0}};
    PlayLevel({both, {1}});
    Wave(0)->Complete();
    // At frame 176 the walk has lasted 122 frames: about 10 units at a speed of 5, but the full 20
    // at a speed of 10. The later check at frame 302 lies past the arrival due at 294.
    RunFrames(Frames(0.5f + 0.4f + 2.0f) + 2);
    EXPECT_LT(Traveller(manager)->Position().z, 19.0f) << "running at 5, not walking at 10";
    RunFor(2.1f);
    EXPECT_LT(Engine::Vector3::Distance(Traveller(manager)->Position(), Engine::Vector3{0, 0, 20}), 1e-3f);
}

TEST_F(LevelTest, AWaveKilledOffBeforeItsStartStillCompletes) {
    // Waves 1 and 2 look alike once wave 1's enemy is dead, as neither has anything left to kill.
    // Only wave 1 ever had someone who must die, so only it may close by itself.
    PlayLevel({{0}, {1}, {2, {Optional}}});
    Obstacle(1, 0)->Dead();  // a body flung in wave 0 crashed into wave 1's only enemy
    ClearWave(0);
    RunFor(1.6f);
    ASSERT_TRUE(Wave(1)->IsWaveStarted);
    // Wave 1 gets the usual second before it completes and the half second before wave 2, although
    // its only death came before its start.
    RunFor(1.6f);
    EXPECT_TRUE(Wave(1)->WaveCompleted) << "nothing is left to die, so nothing would ever close it";
    EXPECT_TRUE(Wave(2)->IsWaveStarted);
    RunFor(3);
    EXPECT_FALSE(Wave(2)->WaveCompleted) << "a wave with nothing that must die still waits";
}

TEST_F(LevelTest, ThePeopleOfALaterWaveWaitHiddenAndAppearWhenItStarts) {
    // The third wave sits at position 2 but has id 3, so it is never reached and its enemy has to
    // stay hidden.
    PlayLevel({{0, {ObstacleSpec{}, Optional}}, {1, {ObstacleSpec{}, Optional}}, {3}});
    // Wave 0 is prepared at the build and shows everything; later waves show only their scenery.
    EXPECT_TRUE(Obstacle(0, 0)->GetNode().ActiveSelf());
    EXPECT_TRUE(Obstacle(0, 1)->GetNode().ActiveSelf());
    EXPECT_FALSE(Obstacle(1, 0)->GetNode().ActiveSelf()) << "nobody to tap before his wave";
    EXPECT_TRUE(Obstacle(1, 1)->GetNode().ActiveSelf()) << "a prop that does not have to die stays in the street";
    EXPECT_FALSE(Obstacle(2, 0)->GetNode().ActiveSelf()) << "a wave after a gap never shows anyone";
    // Set-up must have happened while he was hidden, since it is not repeated when his wave shows
    // him.
    EXPECT_EQ(Obstacle(1, 0)->Initializes, 1) << "hidden after its set-up, not instead of it";

    ClearWave(0);
    RunFor(1.6f);
    ASSERT_TRUE(Wave(1)->IsWaveStarted);
    EXPECT_TRUE(Obstacle(1, 0)->GetNode().ActiveSelf());
    EXPECT_EQ(Obstacle(1, 0)->WaveStarts, 1);
    ClearWave(1);
    RunFor(1.6f);
    EXPECT_EQ(levelCompleted, 1) << "the shown enemy counted for his wave";
}

TEST_F(LevelTest, ARouteWithoutPointsIsReportedAndSkipped) {
    WaveSpec noPath{0};
    noPath.RunToNextWave = true;  // and no RunPath
    PlayLevel({noPath, {1}});
    Wave(0)->Complete();
    // Just over the half-second leave delay. A skipped walk must not add the 0.4 seconds before
    // walking either, or wave 1 would start only at 0.9 seconds.
    RunFor(0.6f);
    EXPECT_EQ(stageStartFrames.size(), 2u);
    EXPECT_TRUE(LevelTest::Logged("LevelWave => Wave_0: RunPath has no points; skipping the walk"));
}

TEST_F(LevelTest, ALateDeathInAClearedWaveDoesNotCloseTheNextWave) {
    PlayLevel({{0, {ObstacleSpec{}, Optional}}, {1}});
    Obstacle(0, 0)->Dead();
    // The first death completes wave 0 at 1.0 second and wave 1 starts at about 1.5. A timer begun
    // at 0.9 seconds would run out at 1.9, in the middle of wave 1.
    RunFor(0.9f);
    Obstacle(0, 1)->Dead();  // its timer would fire after wave 1 has started
    RunFor(1.0f);
    ASSERT_TRUE(Wave(1)->IsWaveStarted);
    RunFor(2);
    EXPECT_FALSE(Wave(1)->WaveCompleted);
    EXPECT_EQ(stageCompleteFrames.size(), 1u);
}

TEST_F(LevelTest, AStartedWaveIsNeitherPreparedNorStartedAgain) {
    PlayLevel({{0}});
    // PlayLevel has prepared and started this wave already, so both direct calls must change
    // nothing: no second WaveStart, no second event, no second log line.
    Wave(0)->PrepareWave();
    Wave(0)->StartWave();
    EXPECT_EQ(Obstacle(0, 0)->WaveStarts, 1);
    EXPECT_EQ(stageStartFrames.size(), 1u);
    EXPECT_EQ(LevelTest::CountLogged("LevelWave => Stage Started!"), 1);
}

TEST_F(LevelTest, TheShippedFirstLevelPlaysThroughWithoutThePlayer) {
    // The shipped level is built from the game's prefabs (the rifleman), so the scratch data root gets
    // them and the fixture's registry the component types they are made of.
    const std::filesystem::path shippedData(GRAPNEL_SOURCE_DATA_DIR);
    // Everything is put in place before LoadPlayScene: the prefabs and level file on disk, the
    // component types in the registry. A level is built during loading and could not pick up later
    // additions.
    std::filesystem::copy(shippedData / "prefabs", _root / "prefabs", std::filesystem::copy_options::recursive);
    std::ifstream shipped(shippedData / "levels/Level_0.json", std::ios::binary);
    ASSERT_TRUE(shipped);
    // Going through WriteFile rather than a plain copy also clears the resource cache.
    WriteFile("levels/Level_0.json", std::string(std::istreambuf_iterator<char>(shipped), {}));
    Engine::Physics::RegisterComponents(_registry);
    Engine::Physics::RegisterLayers();
    Engine::RegisterAnimationComponents(_registry);
    Game::Hook::RegisterInGameDisplayComponents(_registry);
    LoadPlayScene();
    ASSERT_NE(manager->CurrentLevel, nullptr) << manager->LoadError();
    manager->StartLevel();

    // Wave by wave: kill what must die, then the stand-in runs the wave's path to the next one.
    const size_t waveCount = manager->CurrentLevel->Waves().size();
    ASSERT_GE(waveCount, 2u);
    for (size_t id = 0; id < waveCount; ++id) {
        // Read anew on each turn, because the level moves on to the next wave while the frames
        // below run.
        LevelWave* wave = manager->CurrentLevel->CurrentWave;
        // Checks that the ids run 0, 1, 2 and so on without a gap; a gap would end the level
        // early.
        ASSERT_EQ(wave->WaveId, static_cast<int>(id));
        ASSERT_TRUE(wave->IsWaveStarted);
        ASSERT_TRUE(wave->HasActiveObstacles()) << "wave " << id << " could never complete";
        for (auto* obstacle : wave->GetActiveObstacles()) obstacle->Dead();
        // The last wave has nowhere to go, so it leaves before the path checks; its completion is
        // waited for after the loop.
        if (id + 1 == waveCount) break;
        ASSERT_TRUE(wave->RunToNextWave && wave->RunPath) << "wave " << id << " leads nowhere";
        const Engine::Vector3 nextStand = wave->RunPath->GetPoints().back();
        // The second after the last death, both delays and the walk itself, plus 0.1 seconds of
        // slack. A path of length 20 would give 1 + 0.5 + 0.4 + 4 + 0.1 = 6 seconds.
        RunFor(1 + LevelWave::LeaveDelay + LevelWave::TravelStartDelay + wave->RunPath->GetLength() / LevelWave::RunSpeed +
               0.1f);
        EXPECT_LT(Engine::Vector3::Distance(Traveller(manager)->Position(), nextStand), 1e-3f) << "after wave " << id;
        // Leaving wave 0 brings the second start, hence id + 2.
        ASSERT_EQ(stageStartFrames.size(), id + 2);
    }
    RunFor(1.6f);
    EXPECT_EQ(levelCompleted, 1);
    EXPECT_EQ(levelFailed, 0);
    EXPECT_EQ(AnalyticsLines().size(), 2 * waveCount) << "a start and a completion per wave";
}

}  // namespace
