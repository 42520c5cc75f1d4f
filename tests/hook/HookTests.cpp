// HookTests.cpp -- one hook's flight, arrival test, hold, return, availability and rope.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hook/HookTestSupport.h"

namespace {

using Engine::Vector3;
using Game::Hook::Hook;
using Game::Hook::HookPhase;

// Throws one hook directly, without the tap procedure unless a test calls Tap, and follows it
// through flight, hold and return frame by frame. A test usually adds its obstacles, calls
// StartWave, throws with ThrowAt, steps frames until Arrive or Home holds, and calls Pull in
// between. ThrowAt's handler leaves its results in two shared members, the arrival count and the
// place of arrival, which the tests compare with the hook's phase, parent, sounds, rope and
// availability.
class HookTest : public Testing::HookSceneTest {
protected:
    Hook* Main() const { return HookAt(0); }
    Vector3 HookPosition() const { return Main()->GetNode().Position(); }
    Engine::Node& Find(const std::string& path) { return *world.ActiveScene().Find(path); }

    /// Throws the main hook at `target`; the handler counts its calls and may hook `holds`.
    void ThrowAt(Vector3 target, Game::Obstacles::ObstacleBase* holds = nullptr) {
        // The handler runs when the hook reports its arrival, not during this call. An obstacle
        // given as `holds` is put on the hook there, so a test can have it held without the hook
        // ever touching it.
        Main()->Throw(target, [this, holds](Hook* hook) {
            ++arrivals;
            arrivedAt = hook->GetNode().Position();
            if (holds) hook->HookedObstacle = holds;
        });
    }

    // Runs on across throws: ThrowAt does not reset it, so a test that throws repeatedly must.
    int arrivals = 0;
    Vector3 arrivedAt;
};

// --- the arrival test -------------------------------------------------------------------------------

TEST_F(HookTest, AThrowAtAPointNotAheadOfTheHookArrivesAtItsNextCheckWhereverItIs) {
    StartWave();
    const Vector3 start = HookPosition();
    // The target lies 2 behind the hook in z, so the depth half of the arrival test holds from the
    // start. The distance is about 3.6, and one frame of a 15-frame flight covers roughly 0.24 of
    // it, well under the limit of 1 checked below.
    ThrowAt(start + Vector3{3, 0, -2});
    Frames(1);
    EXPECT_EQ(arrivals, 1);
    EXPECT_LT(Vector3::Distance(arrivedAt, start), 1.0f) << "it had barely left the hand";
    EXPECT_EQ(Main()->Phase(), HookPhase::Holding);
}

TEST_F(HookTest, AHookArrivesWithinReachOfItsTargetOrOnceItPassesTheTargetsDepthAndStaysThere) {
    StartWave();
    // About 12.2 away, so the hook moves roughly 0.8 per frame at an even pace.
    const Vector3 target = HookPosition() + Vector3{2, 1, 12};
    ThrowAt(target);
    EXPECT_EQ(Main()->GetNode().Parent(), &level->GetNode()) << "out in the level while it flies";
    Frames(1);
    EXPECT_EQ(arrivals, 0);
    ASSERT_TRUE(Arrive(Main()));
    EXPECT_EQ(arrivals, 1);
    // Either condition may end the flight: a fast hook can step over the near zone in one frame,
    // and then passing the target's depth ends it.
    EXPECT_TRUE(Vector3::Distance(arrivedAt, target) <= Hook::ArrivalDistance || arrivedAt.z >= target.z)
        << "arrived at " << arrivedAt.z;
    EXPECT_GT(arrivedAt.z, target.z - 1) << "it flew all the way";
    Frames(30);
    EXPECT_EQ(arrivals, 1) << "one report per throw";
    EXPECT_LT(Vector3::Distance(HookPosition(), arrivedAt), 1e-3f) << "it stops where it arrived";
    EXPECT_EQ(Main()->GetRigidbody()->Velocity().Magnitude(), 0.0f);
}

TEST_F(HookTest, TheOutwardFlightTakesTheThrowSpeedWhateverTheDistance) {
    StartWave();
    // At 0.25 s, or 15 frames, depth 4 needs about 16 units/s and depth 16 about 64. A fixed speed
    // would fail at least one of the two.
    for (float depth : {4.0f, 16.0f}) {
        // The condition is tested before a frame is run, so the first pass costs nothing; the
        // second waits out the Pull that ended the first.
        ASSERT_TRUE(Home(Main()));
        // Without this the second pass would skip the counting loop and measure zero frames.
        arrivals = 0;
        ThrowAt(HookPosition() + Vector3{0, 0, depth});
        int frames = 0;
        // The cap of 120 frames, 2 s, turns a hook that never arrives into a failed check instead
        // of an endless loop.
        while (arrivals == 0 && frames < 120) {
            Frames(1);
            ++frames;
        }
        EXPECT_NEAR(frames * FrameTime, throwSpeed, 0.05f) << "depth " << depth;
        Main()->Pull();
    }
}

TEST_F(HookTest, AHookCalledHomeMidFlightNeverReportsAnArrival) {
    StartWave();
    ThrowAt(HookPosition() + Vector3{0, 0, 12});
    // Three frames are 0.05 s of a 0.25 s flight, so the hook is surely still on its way.
    Frames(3);
    ASSERT_EQ(Main()->Phase(), HookPhase::FlyingOut);
    Main()->Pull();
    ASSERT_TRUE(Home(Main()));
    // Half a second is twice the flight time, long enough for a late report to show up.
    Frames(30);
    EXPECT_EQ(arrivals, 0);
    EXPECT_TRUE(Main()->IsAvailable);
}

// A hook stopped on its way (here its body is held still every frame, as a wall or a target out of reach
// would) gives up after its flight time and a margin, and comes home empty, free for the next throw.
TEST_F(HookTest, AHookThatNeverArrivesComesHomeEmptyAfterItsFlightTimeAndAMargin) {
    StartWave();
    ThrowAt(HookPosition() + Vector3{0, 0, 12});
    // The cast rounds down to whole frames. The first loop stops one frame short of this count and
    // the second runs three more, so the limit falls between the two phase checks despite
    // rounding.
    const int giveUpFrame = static_cast<int>((throwSpeed + Hook::FlightMargin) / FrameTime);
    for (int frame = 0; frame < giveUpFrame - 1; ++frame) {
        Main()->GetRigidbody()->SetVelocity(Vector3::Zero());
        Frames(1);
    }
    EXPECT_EQ(Main()->Phase(), HookPhase::FlyingOut) << "it keeps trying for its flight time and the margin";
    for (int frame = 0; frame < 3; ++frame) {
        Main()->GetRigidbody()->SetVelocity(Vector3::Zero());
        Frames(1);
    }
    EXPECT_EQ(Main()->Phase(), HookPhase::Returning);
    ASSERT_TRUE(Home(Main()));
    EXPECT_EQ(arrivals, 0) << "nothing was reached, so nothing is reported";
    EXPECT_EQ(Main()->HookedObstacle, nullptr);
    EXPECT_TRUE(Main()->IsAvailable);
}

// --- the hanging loop and the return ---------------------------------------------------------------------

TEST_F(HookTest, TheHangingLoopPlaysOnlyWhileTheArrivalLeftAnObstacleOnTheHookAndStopsAtPull) {
    // Its front face is at z 9.5, while the throws below end near 5.65, so the hook gets it from
    // the handler and not by contact.
    auto* enemy = AddObstacle("Enemy", {0, 1.6f, 10});
    StartWave();
    ThrowAt(HookPosition() + Vector3{0, 0, 5});
    ASSERT_TRUE(Arrive(Main()));
    EXPECT_FALSE(Main()->IsHangingSoundPlaying()) << "nothing held";
    EXPECT_FALSE(audio->IsAudioPlaying(Game::Audio::AudioType::HookHanging));

    Main()->Pull();
    EXPECT_TRUE(audio->IsAudioPlaying(Game::Audio::AudioType::PullHook));
    ASSERT_TRUE(Home(Main()));
    ThrowAt(HookPosition() + Vector3{0, 0, 5}, enemy);
    EXPECT_TRUE(audio->IsAudioPlaying(Game::Audio::AudioType::ThrowHook));
    ASSERT_TRUE(Arrive(Main()));
    EXPECT_TRUE(Main()->IsHangingSoundPlaying());
    // One second, twice the length of the 0.5 s hanging clip.
    Frames(60);
    EXPECT_TRUE(audio->IsAudioPlaying(Game::Audio::AudioType::HookHanging)) << "a loop, past its clip's length";

    Main()->Pull();
    EXPECT_FALSE(Main()->IsHangingSoundPlaying());
    EXPECT_FALSE(audio->IsAudioPlaying(Game::Audio::AudioType::HookHanging));
}

TEST_F(HookTest, TheReturnPutsTheHookBackInItsRestPoseUnderTheHookController) {
    StartWave();
    const Vector3 restLocal = Main()->GetNode().LocalPosition();
    const Vector3 handRest = Find("Player/Hand/HookController/HandPoint_1").LocalPosition();
    ThrowAt(HookPosition() + Vector3{1, 0, 8});
    // 15 frames, longer than the 0.2 s the hand point takes to move.
    Seconds(0.25f);
    EXPECT_NEAR(Find("Player/Hand/HookController/HandPoint_1").LocalPosition().y, handRest.y + 0.03f, 1e-4f)
        << "the rope's hand end moved out";
    ASSERT_TRUE(Arrive(Main()));

    Main()->Pull();
    // The parent changes within Pull itself, before a frame has run, so the way home is travelled
    // in the hand's space.
    EXPECT_EQ(Main()->GetNode().Parent(), &controller->GetNode());
    EXPECT_EQ(Main()->Phase(), HookPhase::Returning);
    EXPECT_FALSE(Main()->IsAvailable);
    // The return lasts 0.125 s, or 7.5 frames. This stops after five or six, and the four frames
    // below carry it past the end.
    Seconds(throwSpeed * 0.5f - 2 * FrameTime);
    EXPECT_EQ(Main()->Phase(), HookPhase::Returning) << "the return lasts half the throw speed";
    Seconds(4 * FrameTime);
    EXPECT_EQ(Main()->Phase(), HookPhase::InHand);
    EXPECT_LT(Vector3::Distance(Main()->GetNode().LocalPosition(), restLocal), 1e-4f);
    Seconds(0.1f);  // the rope's hand end takes its own 0.2 s
    EXPECT_LT(Vector3::Distance(Find("Player/Hand/HookController/HandPoint_1").LocalPosition(), handRest), 1e-4f);
}

TEST_F(HookTest, TheHeadGrowsOnTheWayOutSoItReadsOnTheTargetAndShrinksOnTheWayHome) {
    StartWave();
    // Looked up before the throw: in flight the hook hangs under the level and this path no longer
    // leads to it. The reference stays good because the head moves along with its hook.
    const Engine::Node& head = Find("Player/Hand/HookController/" + Main()->GetNode().Name() + "/DefaultHook");
    EXPECT_EQ(head.LocalScale(), Vector3::One());
    const Vector3 target = HookPosition() + Vector3{0, 0, 8};
    ThrowAt(target);
    Seconds(throwSpeed + 2 * FrameTime);
    ASSERT_TRUE(Arrive(Main()));
    EXPECT_NEAR(head.LocalScale().x, Hook::HeadScaleOut, 1e-3f) << "full size while it holds";
    EXPECT_LE(head.Position().z, HookPosition().z) << "drawn back onto the target, never further in";
    // The smaller depth wins. With the target at z 8.65, a hook that stopped at 8.9 has its head
    // drawn back to 8.65, while one that stopped at 8.5 keeps it at 8.5.
    EXPECT_NEAR(head.Position().z, std::min(HookPosition().z, target.z), 1e-3f);
    Main()->Pull();
    Seconds(throwSpeed * 0.5f + 2 * FrameTime);
    EXPECT_EQ(Main()->Phase(), HookPhase::InHand);
    EXPECT_NEAR(head.LocalScale().x, 1, 1e-3f) << "back to the hand's size";
    EXPECT_EQ(head.LocalPosition(), Vector3::Zero());
}

struct ReturnCase {
    const char* Name;
    enum { WaveRunning, WaveCompleted, NoLevel } When;
    bool Available;
};

class HookReturnTest : public HookTest, public ::testing::WithParamInterface<ReturnCase> {};

TEST_P(HookReturnTest, AvailabilityAfterTheReturnFollowsTheWave) {
    StartWave();
    ThrowAt(HookPosition() + Vector3{0, 0, 6});
    ASSERT_TRUE(Arrive(Main()));
    Main()->Pull();
    // Changed after Pull but before the hook is home, so the result shows that availability is
    // decided at the end of the return.
    if (GetParam().When == ReturnCase::WaveCompleted) wave->WaveCompleted = true;
    if (GetParam().When == ReturnCase::NoLevel) manager->CurrentLevel = nullptr;
    ASSERT_TRUE(Home(Main()));
    EXPECT_EQ(Main()->IsAvailable, GetParam().Available);
}

// The case name becomes the test's suffix, so it must be unique and hold only characters valid in
// a test name.
INSTANTIATE_TEST_SUITE_P(Returns, HookReturnTest,
                         ::testing::Values(ReturnCase{"WaveRunning", ReturnCase::WaveRunning, true},
                                           ReturnCase{"WaveCompleted", ReturnCase::WaveCompleted, false},
                                           ReturnCase{"ChestRoomWithoutLevel", ReturnCase::NoLevel, true}),
                         [](const ::testing::TestParamInfo<ReturnCase>& info) { return info.param.Name; });

TEST_F(HookTest, AHookThatCameHomeAfterItsWaveCompletedIsFreeAgainWhenTheNextWaveStarts) {
    StartWave();
    ThrowAt(HookPosition() + Vector3{0, 0, 6});
    ASSERT_TRUE(Arrive(Main()));
    Main()->Pull();
    wave->WaveCompleted = true;
    ASSERT_TRUE(Home(Main()));
    Seconds(0.5f);
    EXPECT_FALSE(Main()->IsAvailable) << "not during the run to the next wave";

    level->CurrentWave = laterWave;
    laterWave->Initialize();
    laterWave->StartWave();
    // No frame runs in between, so starting the wave frees the hook at once.
    EXPECT_TRUE(Main()->IsAvailable) << "with one rope the next wave could not be played otherwise";
    EXPECT_FALSE(HookAt(1)->IsAvailable) << "a closed hook stays closed";
}

TEST_F(HookTest, AHeldObstacleThatDiesIsLetGoOnTheNextFrameWithoutAReleaseNotice) {
    auto* enemy = AddObstacle("Enemy", {0, 1.6f, 10});
    StartWave();
    // The screen centre looks along z at height 1.6, straight into the enemy. The tap goes through
    // the controller, which ThrowAt would bypass.
    Tap();
    ASSERT_TRUE(Arrive(Main()));
    ASSERT_EQ(Main()->HookedObstacle, enemy);
    int released = 0;
    controller->OnHookReleased.Subscribe([&] { ++released; });

    enemy->Dead();
    EXPECT_EQ(Main()->HookedObstacle, enemy);
    Frames(1);
    EXPECT_EQ(Main()->HookedObstacle, nullptr);
    EXPECT_EQ(Main()->Phase(), HookPhase::Returning);
    EXPECT_FALSE(Main()->IsHangingSoundPlaying());
    EXPECT_EQ(released, 0) << "the hook lets go by itself; the controller is not asked";
    EXPECT_EQ(cameraController->LookAt(), &enemy->GetNode()) << "no camera change either";
}

// --- the rope and the heads ------------------------------------------------------------------------------

TEST_F(HookTest, TheRopeStretchesOnTheWayOutTurnsElasticOnHoldAndInextensibleOnThrowAndPull) {
    StartWave();
    Engine::Rope* rope = Main()->GetRope();
    ASSERT_NE(rope, nullptr);
    ThrowAt(HookPosition() + Vector3{0, 0, 10});
    EXPECT_FLOAT_EQ(rope->Compliance(), 0.0009f);
    // Nine of the 15 flight frames, so the hook is about 6 out and the bound of 2 leaves ample
    // room.
    Seconds(0.15f);
    const float handToHook =
        Vector3::Distance(Find("Player/Hand/HookController/HandPoint_1").Position(), HookPosition());
    EXPECT_GT(handToHook, 2.0f);
    EXPECT_NEAR(rope->RestLength(), handToHook, 0.5f) << "the rope pays out with the hook";

    ASSERT_TRUE(Arrive(Main()));
    // Called by hand, since ThrowAt's handler does not do it.
    Main()->Hooked();
    EXPECT_FLOAT_EQ(rope->Compliance(), 2.5f);
    Main()->ThrowObstacle();
    EXPECT_FLOAT_EQ(rope->Compliance(), 0.0f);
    // Makes the rope elastic again; otherwise the zero left by ThrowObstacle would satisfy the
    // check after Pull whatever Pull did.
    Main()->Hooked();
    Main()->Pull();
    EXPECT_FLOAT_EQ(rope->Compliance(), 0.0f);
}

TEST_F(HookTest, CloseAndOpenSwitchTheHookAndItsRopeTogether) {
    Main()->Close();
    EXPECT_FALSE(Main()->IsAvailable);
    EXPECT_FALSE(Main()->GetNode().ActiveSelf());
    EXPECT_FALSE(Main()->GetRope()->IsActiveAndEnabled());
    EXPECT_EQ(Main()->Phase(), HookPhase::Closed);
    Main()->Open();
    EXPECT_TRUE(Main()->IsAvailable);
    EXPECT_TRUE(Main()->GetRope()->IsActiveAndEnabled());
    EXPECT_EQ(Main()->Phase(), HookPhase::InHand);
}

TEST_F(HookTest, TheMagnetHeadReplacesTheArrowHeadAndBack) {
    Engine::Node& arrow = Find("Player/Hand/HookController/Hook_1/DefaultHook");
    Engine::Node& magnet = Find("Player/Hand/HookController/Hook_1/MagnetHook");
    Main()->EnableMagnetHook();
    EXPECT_TRUE(magnet.ActiveSelf());
    EXPECT_FALSE(arrow.ActiveSelf());
    Main()->DisableMagnetHook();
    EXPECT_FALSE(magnet.ActiveSelf());
    EXPECT_TRUE(arrow.ActiveSelf());
    Main()->ChangeArrowHead();
    EXPECT_TRUE(arrow.ActiveSelf()) << "without arrow skins the authored head stays";
}

}  // namespace
