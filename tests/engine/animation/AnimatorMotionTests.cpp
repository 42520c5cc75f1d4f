// AnimatorMotionTests.cpp -- controller assets: sampling, transitions, cross-fades, bad data, the shipped rigs.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/animation/AnimationClip.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/log/Log.h"
#include "engine/scene/Resources.h"
#include "engine/scene/World.h"
#include "support/AllocationCounter.h"

namespace {

using Engine::AnimationClip;
using Engine::Animator;
using Engine::AnimatorController;
using Engine::Vector3;

// One simulated frame in seconds. Sixty make a second, so 15 frames are 0.25 s and 30 are 0.5 s.
// The value is not exact in binary, so sums of it drift slightly, and checks near an end or exit
// time step a frame or more past it.
constexpr float Frame = 1.0f / 60.0f;
// Absorbs the rounding of many summed frames but still catches a slip of one frame. A clip that
// moves one unit per second travels about 0.0167 in a frame, well over 0.001.
constexpr float Tolerance = 1e-3f;

// A palm that idles at the origin, reaches forward once, bobs while walking and falls over when dead.
const char* const RigController = R"({
  "defaultState": "idle",
  "states": [
    {"name": "idle", "clip": "still"},
    {"name": "shoot", "clip": "reach", "loop": false},
    {"name": "walk", "clip": "bob"},
    {"name": "dead", "clip": "fall", "loop": false}
  ],
  "transitions": [
    {"from": "Any", "to": "dead", "conditions": [{"trigger": "dead"}]},
    {"from": "idle", "to": "shoot", "conditions": [{"trigger": "shoot"}]},
    {"from": "shoot", "to": "idle", "exitTime": 1},
    {"from": "idle", "to": "walk", "conditions": [{"bool": "walk", "value": true}]},
    {"from": "walk", "to": "idle", "conditions": [{"bool": "walk", "value": false}]}
  ],
  "clips": {
    "still": {"tracks": [{"path": "Palm", "property": "localPosition", "keys": [{"time": 0, "value": [0, 0, 0]}]}]},
    "reach": {"tracks": [{"path": "Palm", "property": "localPosition",
                          "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 0.5, "value": [0, 0, 1]}]}]},
    "bob": {"tracks": [{"path": "Palm", "property": "localPosition",
                        "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [0, 1, 0]}]}]},
    "fall": {"tracks": [{"path": "Palm", "property": "localEulerAngles",
                         "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [90, 0, 0]}]}]}
  }
})";

// The file name passed here appears at the front of the messages the tests compare. nlohmann's
// parse throws on malformed JSON, so the text must at least be well formed; syntax errors are
// tested through files on disk instead.
std::shared_ptr<const AnimatorController> Parse(const std::string& text, std::string& error) {
    return AnimatorController::Parse(nlohmann::json::parse(text), "animation/Test.json", error);
}

// Compares each axis on its own, so a failure shows which component is off. Being a plain
// function, it reports its own lines, and callers that loop over cases add SCOPED_TRACE to show
// which case failed.
void ExpectNear(const Vector3& actual, const Vector3& expected) {
    EXPECT_NEAR(actual.x, expected.x, Tolerance);
    EXPECT_NEAR(actual.y, expected.y, Tolerance);
    EXPECT_NEAR(actual.z, expected.z, Tolerance);
}

/// A rig node "Hand" with a "Palm" child and an animator playing the controller text given.
class AnimatorMotionTest : public ::testing::Test {
protected:
    // Silences the log echo and empties the log first, so a test that counts diagnostics sees just
    // its own. The palm is created under the rig because track paths such as "Palm" are resolved
    // below the animator's node.
    AnimatorMotionTest() {
        Engine::Log::SetEcho(false);
        Engine::Log::Clear();
        rig = world.ActiveScene().CreateNode("Hand");
        palm = world.ActiveScene().CreateNode("Palm", rig);
        animator = rig->AddComponent<Animator>();
    }
    // Turns the echo back on, since the setting is global and would otherwise carry over into
    // tests that don't use this fixture.
    ~AnimatorMotionTest() override { Engine::Log::SetEcho(true); }

    // Parses the text and hands the controller straight to the animator, with no file or Resources
    // involved. A test may call it repeatedly: the new controller starts in its default state at
    // time zero.
    void Play(const std::string& text) {
        std::string error;
        auto controller = Parse(text, error);
        // A failed ASSERT returns from Play alone, not from the test that called it, so the checks
        // after the call still run and may fail as well.
        ASSERT_TRUE(controller) << error;
        animator->UseController(controller);
    }
    // Advances the whole world rather than the animator alone, so time scale and the enabled flag
    // take part. The frame that takes a transition leaves the new state at time zero; n further
    // frames put it at n/60 s.
    void Step(int frames) {
        for (int i = 0; i < frames; ++i) world.Frame(Frame);
    }

    // Owns the nodes and the component that the raw pointers below refer to. They stay valid as
    // long as the world lives and the node is not destroyed.
    Engine::World world;
    Engine::Node* rig = nullptr;
    // A test that destroys this node must also clear the pointer.
    Engine::Node* palm = nullptr;
    Animator* animator = nullptr;
};

// --- clips ------------------------------------------------------------------------------------------

TEST(AnimationClipTest, SamplesKeysLinearlyAndHoldsTheEnds) {
    // The spacing is uneven, one second and then two, so a sampler that ignored the length of each
    // span would fail. The last span leaves x at 2 to check that an unchanged axis stays put.
    const std::vector<AnimationClip::Key> keys = {{0, {0, 0, 0}}, {1, {2, 4, -2}}, {3, {2, 0, 0}}};
    struct Case {
        float Time;
        Vector3 Expected;
    };
    // Time 2.5 lies 0.75 of the way from the key at 1 to the key at 3, so y goes from 4 to 1 and z
    // from -2 to -0.5. Times -1 and 10 fall outside the keys and take the nearest end.
    const Case cases[] = {
        {-1, {0, 0, 0}}, {0, {0, 0, 0}},  {0.5f, {1, 2, -1}}, {1, {2, 4, -2}},
        {2, {2, 2, -1}}, {2.5f, {2, 1, -0.5f}}, {3, {2, 0, 0}}, {10, {2, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Time);
        ExpectNear(AnimationClip::Sample(keys, c.Time), c.Expected);
    }
    // A lone key has no span to interpolate over, so its value must hold both before and after its
    // time.
    const std::vector<AnimationClip::Key> single = {{0.25f, {5, 6, 7}}};
    ExpectNear(AnimationClip::Sample(single, 0), {5, 6, 7});
    ExpectNear(AnimationClip::Sample(single, 9), {5, 6, 7});
}

// The clip lasts one second and moves x from 0 to 1, so x reads directly as the time within the
// clip.
TEST_F(AnimatorMotionTest, LoopingClipsWrapAndOneShotClipsHoldTheirLastPose) {
    struct Case {
        const char* Loop;
        int Frames;
        float X;
    };
    // 75 frames are 1.25 s: the looping clip wraps to 0.25, while the one-shot stays at its last
    // key, 1. At 15 frames neither has reached its end, so both read 0.25.
    const Case cases[] = {{"true", 15, 0.25f}, {"true", 75, 0.25f}, {"false", 15, 0.25f}, {"false", 75, 1.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("loop ") + c.Loop + ", frames " + std::to_string(c.Frames));
        Play(std::string(R"({"states": [{"name": "slide", "clip": "slide", "loop": )") + c.Loop + R"(}],
            "clips": {"slide": {"tracks": [{"path": "Palm", "property": "localPosition",
                "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [1, 0, 0]}]}]}}})");
        Step(c.Frames);
        EXPECT_NEAR(palm->LocalPosition().x, c.X, Tolerance);
        // The clip length is 1 s, so normalized time equals elapsed seconds. It reaches 1.25 in
        // both modes, which means the wrap and the hold affect the sampled pose and not this
        // counter.
        EXPECT_NEAR(animator->NormalizedTime(), c.Frames * Frame, Tolerance) << "normalized time keeps counting";
    }
}

TEST_F(AnimatorMotionTest, TheDefaultStatesFirstPoseIsOnTheRigBeforeAnyFrame) {
    // A scene is drawn once right after it loads: the rig must already stand in its opening pose.
    palm->SetLocalPosition({9, 9, 9});
    Play(R"({"states": [{"name": "aim", "clip": "aim"}],
        "clips": {"aim": {"tracks": [{"path": "Palm", "property": "localPosition",
            "keys": [{"time": 0, "value": [0, 1, 0]}, {"time": 1, "value": [1, 1, 0]}]}]}}})");
    ExpectNear(palm->LocalPosition(), {0, 1, 0});
    Step(30);
    ExpectNear(palm->LocalPosition(), {0.5f, 1, 0});
}

// --- transitions ------------------------------------------------------------------------------------

TEST_F(AnimatorMotionTest, TriggerMovesToItsStateAndIsConsumed) {
    Play(RigController);
    Step(1);
    EXPECT_EQ(animator->CurrentStateName(), "idle");

    // Triggers are evaluated during a frame, so the state changes in the Step that follows and not
    // in this call.
    animator->SetTrigger("shoot");
    Step(1);
    EXPECT_EQ(animator->CurrentStateName(), "shoot");
    EXPECT_FALSE(animator->IsTriggerSet("shoot")) << "the transition that used it consumed it";
    // IsTriggerSet tells whether the trigger is still pending, while WasTriggered keeps reporting
    // it after a transition has used it up.
    EXPECT_TRUE(animator->WasTriggered("shoot")) << "the record still shows it";
    // 15 frames are 0.25 s, half of the 0.5 s reach, so z is halfway to 1.
    Step(15);
    EXPECT_NEAR(palm->LocalPosition().z, 0.5f, Tolerance);

    // No transition out of "shoot" uses "shoot": it waits, then fires as soon as idle is back.
    animator->SetTrigger("shoot");
    // The shot is now 20 frames in, about two thirds through its clip. The exit at normalized time
    // 1 has not come yet, so the trigger has nothing to fire.
    Step(5);
    EXPECT_TRUE(animator->IsTriggerSet("shoot"));
    // The clip ends about 30 frames after the shot began, idle takes over, and the next frame uses
    // the waiting trigger. Roughly nine of the 20 frames are left for the new shot, which puts it
    // near 0.3.
    Step(20);
    EXPECT_EQ(animator->CurrentStateName(), "shoot");
    EXPECT_FALSE(animator->IsTriggerSet("shoot"));
    EXPECT_LT(animator->NormalizedTime(), 0.5f) << "the shot started over";
}

TEST_F(AnimatorMotionTest, BoolTransitionsFollowTheValue) {
    Play(RigController);
    // The bool stays true for the whole walk, so the only way back to idle is the transition that
    // asks for false.
    animator->SetBool("walk", true);
    Step(1);
    EXPECT_EQ(animator->CurrentStateName(), "walk");
    // The first frame entered the state at time zero, so these 30 give exactly half of the
    // one-second bob. If the held bool re-entered the state, the time would stay near zero.
    Step(30);
    EXPECT_EQ(animator->CurrentStateName(), "walk");
    EXPECT_NEAR(animator->NormalizedTime(), 0.5f, Tolerance) << "a held bool does not restart the state";
    EXPECT_NEAR(palm->LocalPosition().y, 0.5f, Tolerance);
    EXPECT_TRUE(animator->GetBool("walk")) << "bools are never consumed";

    animator->SetBool("walk", false);
    Step(1);
    EXPECT_EQ(animator->CurrentStateName(), "idle");
    // The idle clip has its own key at the origin, so entering it pulls the palm back from the
    // height it had reached, with no blend in between.
    ExpectNear(palm->LocalPosition(), {0, 0, 0});
}

TEST_F(AnimatorMotionTest, AnyStateTransitionsLeaveEveryStateAndRetriggerTheirOwn) {
    struct Case {
        const char* From;
        // A plain function pointer is enough because the lambdas below capture nothing; the
        // animator is passed in as the argument.
        void (*Enter)(Animator&);
    };
    const Case cases[] = {
        {"idle", [](Animator&) {}},
        {"shoot", [](Animator& a) { a.SetTrigger("shoot"); }},
        {"walk", [](Animator& a) { a.SetBool("walk", true); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.From);
        // The walk case leaves this bool true. Setting it false at the start of each pass makes
        // the starting state depend on that case's Enter alone, whatever order the cases run in.
        animator->SetBool("walk", false);
        Play(RigController);
        c.Enter(*animator);
        // One frame to take the transition and one to show that the state holds. Idle has nothing
        // to enter and simply plays on.
        Step(2);
        // Stops the test if the starting state was never reached, since arriving at "dead" would
        // then say nothing about leaving that state.
        ASSERT_EQ(animator->CurrentStateName(), c.From);
        animator->SetTrigger("dead");
        Step(1);
        EXPECT_EQ(animator->CurrentStateName(), "dead");
    }
    // The last pass has just entered "dead" at time zero, so 30 frames are half of the one-second
    // fall from 0 to 90 degrees. A frame turns it by 1.5 degrees, so the 0.05 tolerance still
    // catches a slip of one.
    Step(30);
    EXPECT_NEAR(palm->LocalEulerAngles().x, 45.0f, 0.05f);
    // The trigger is set again while "dead" is already current. Normalized time dropping from 0.5
    // to 0 is what shows that the state was entered afresh.
    animator->SetTrigger("dead");
    Step(1);
    EXPECT_EQ(animator->CurrentStateName(), "dead");
    EXPECT_NEAR(animator->NormalizedTime(), 0, Tolerance) << "an Any transition on a trigger re-enters its state";
}

TEST_F(AnimatorMotionTest, AnyStateOnABoolDoesNotRestartTheStateItLeadsTo) {
    Play(R"({"states": [{"name": "idle"}, {"name": "fly", "clip": "rise"}],
        "transitions": [{"from": "Any", "to": "fly", "conditions": [{"bool": "flying", "value": true}]}],
        "clips": {"rise": {"tracks": [{"path": "Palm", "property": "localPosition",
            "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 2, "value": [0, 2, 0]}]}]}}})");
    animator->SetBool("flying", true);
    // One frame enters "fly" and 30 play it: 0.5 s of a two-second rise to 2, so y is 0.5. The
    // condition holds on every one of these frames, and re-entering the state each time would keep
    // y near zero.
    Step(31);
    EXPECT_EQ(animator->CurrentStateName(), "fly");
    EXPECT_NEAR(palm->LocalPosition().y, 0.5f, Tolerance);
}

// The transition from "shoot" to "idle" has no conditions, so its exit time of 1 alone decides
// when it fires.
TEST_F(AnimatorMotionTest, ExitTimeWaitsForTheClipToFinish) {
    Play(RigController);
    animator->SetTrigger("shoot");
    Step(1);
    Step(28);
    EXPECT_EQ(animator->CurrentStateName(), "shoot");
    // Normalized time is elapsed time over clip length: 28 frames are about 0.467 s, and divided
    // by 0.5 s that gives about 0.933, just short of the exit.
    EXPECT_NEAR(animator->NormalizedTime(), 28 * Frame / 0.5f, Tolerance);
    // The clip ends on the second of these frames; the third is slack in case the summed frame
    // times land slightly below 0.5 s.
    Step(3);
    EXPECT_EQ(animator->CurrentStateName(), "idle");
    ExpectNear(palm->LocalPosition(), {0, 0, 0});
}

// Withholds one requirement at a time, first the exit time and then the bool, while the trigger
// stays pending throughout. The transition may fire only when all three hold on the same frame.
TEST_F(AnimatorMotionTest, ConditionsAndExitTimeMustAllHold) {
    Play(R"({"states": [{"name": "a", "clip": "second"}, {"name": "b"}],
        "transitions": [{"from": "a", "to": "b", "exitTime": 0.5,
                         "conditions": [{"trigger": "go"}, {"bool": "ready", "value": true}]}],
        "clips": {"second": {"tracks": [{"path": "Palm", "property": "localScale",
            "keys": [{"time": 0, "value": [1, 1, 1]}, {"time": 1, "value": [2, 2, 2]}]}]}}})");
    animator->SetTrigger("go");
    animator->SetBool("ready", true);
    // Ten frames are about 0.17 of the one-second clip, short of the exit time of 0.5, although
    // both conditions already hold.
    Step(10);
    EXPECT_EQ(animator->CurrentStateName(), "a") << "before the exit time";
    EXPECT_TRUE(animator->IsTriggerSet("go")) << "a transition that did not fire consumes nothing";
    animator->SetBool("ready", false);
    // Now 40 frames in, about 0.67, so the exit time has passed. It is a threshold and not a
    // single moment, which is why the transition can still fire later.
    Step(30);
    EXPECT_EQ(animator->CurrentStateName(), "a") << "past the exit time, but one condition is false";
    animator->SetBool("ready", true);
    Step(1);
    EXPECT_EQ(animator->CurrentStateName(), "b");
    EXPECT_FALSE(animator->IsTriggerSet("go"));
    SCOPED_TRACE("a state without a clip holds the rest pose");
    // When "b" took over, clip "second" had scaled the palm to about 1.67. Since "b" has no clip,
    // that value must not linger, and the scale goes back to 1.
    ExpectNear(palm->LocalScale(), {1, 1, 1});
}

// --- cross-fades ------------------------------------------------------------------------------------

const char* const FadeController = R"({
  "states": [{"name": "near", "clip": "near"}, {"name": "far", "clip": "far"}],
  "transitions": [
    {"from": "near", "to": "far", "conditions": [{"trigger": "go"}], "blend": 0.5},
    {"from": "far", "to": "near", "conditions": [{"trigger": "back"}], "blend": 0.5}
  ],
  "clips": {
    "near": {"tracks": [{"path": "Palm", "property": "localPosition", "keys": [{"time": 0, "value": [0, 0, 0]}]}]},
    "far": {"tracks": [{"path": "Palm", "property": "localPosition", "keys": [{"time": 0, "value": [2, 0, 0]}]}]}
  }
})";

// Each clip is a single key, so neither pose changes with time and the palm's x shows the blend
// alone: 0 is all "near", 2 is all "far".
TEST_F(AnimatorMotionTest, CrossFadeBlendsTheTwoPosesOverTheBlendTime) {
    Play(FadeController);
    animator->SetTrigger("go");
    // The frame that takes the transition starts the blend with no weight on the target, so the
    // state name changes at once while the palm has not moved yet.
    Step(1);
    EXPECT_EQ(animator->CurrentStateName(), "far") << "the target is the current state from the first frame";
    EXPECT_TRUE(animator->IsInTransition());
    EXPECT_NEAR(palm->LocalPosition().x, 0, Tolerance);
    Step(15);
    EXPECT_TRUE(animator->IsInTransition());
    EXPECT_NEAR(palm->LocalPosition().x, 1, Tolerance) << "halfway through the blend, halfway between the poses";
    // 31 frames since the trigger, one more than the half-second blend needs, so rounding can't
    // leave it a hair unfinished.
    Step(16);
    EXPECT_FALSE(animator->IsInTransition());
    EXPECT_NEAR(palm->LocalPosition().x, 2, Tolerance);
}

// Turns back in the middle of a blend. The second blend has to start from the mixed pose, x at 1,
// rather than from the "far" clip's own pose, x at 2.
TEST_F(AnimatorMotionTest, InterruptedCrossFadeStartsFromThePoseOnScreen) {
    Play(FadeController);
    animator->SetTrigger("go");
    // One frame to start the blend and 15 to bring it halfway, which puts the palm at x = 1.
    Step(16);
    animator->SetTrigger("back");
    Step(1);
    EXPECT_EQ(animator->CurrentStateName(), "near");
    // Starting from either clip's pose would be off by a whole unit, so the wider 0.05 still rules
    // out a snap while allowing for a frame's worth of blending.
    EXPECT_NEAR(palm->LocalPosition().x, 1, 0.05f) << "no snap to either end";
    // Halfway through the second blend, which runs from 1 to 0 and not from 2 to 0, hence 0.5.
    Step(15);
    EXPECT_NEAR(palm->LocalPosition().x, 0.5f, 0.05f);
    Step(16);
    EXPECT_FALSE(animator->IsInTransition());
    EXPECT_NEAR(palm->LocalPosition().x, 0, Tolerance);
}

// --- parameters and time ----------------------------------------------------------------------------

TEST_F(AnimatorMotionTest, ResetAllTriggersDropsAPendingTrigger) {
    Play(RigController);
    animator->SetTrigger("shoot");
    animator->ResetAllTriggers();
    Step(1);
    EXPECT_EQ(animator->CurrentStateName(), "idle") << "reset before the frame evaluated it";

    // Pending while walking (nothing leaves "walk" on "shoot"), then dropped before idle could use it.
    animator->SetBool("walk", true);
    Step(1);
    animator->SetTrigger("shoot");
    Step(3);
    EXPECT_TRUE(animator->IsTriggerSet("shoot"));
    animator->ResetAllTriggers();
    animator->SetBool("walk", false);
    // The first frame goes back to idle; the second is the one on which idle would have taken a
    // "shoot" that was still pending.
    Step(2);
    EXPECT_EQ(animator->CurrentStateName(), "idle");
}

TEST_F(AnimatorMotionTest, PausedGameFreezesTheAnimator) {
    Play(RigController);
    animator->SetBool("walk", true);
    // One frame to enter "walk" and 15 to play it, so the palm is caught partway up, at about
    // 0.25, where movement in either direction would show.
    Step(16);
    const float y = palm->LocalPosition().y;
    const float normalized = animator->NormalizedTime();
    world.GetTime().SetTimeScale(0);
    // "dead" can be reached from any state, so only the stopped time can hold this trigger back.
    // It must be neither used nor lost during the pause.
    animator->SetTrigger("dead");
    Step(10);
    EXPECT_EQ(animator->CurrentStateName(), "walk");
    EXPECT_FLOAT_EQ(animator->NormalizedTime(), normalized);
    EXPECT_FLOAT_EQ(palm->LocalPosition().y, y);
    world.GetTime().SetTimeScale(0.5f);
    Step(1);
    EXPECT_EQ(animator->CurrentStateName(), "dead") << "the trigger waited for time to run";
    Step(30);
    // At half speed 30 frames add 0.25 s, and the fall lasts one second, so normalized time is
    // 0.25. Unscaled time would give 0.5.
    EXPECT_NEAR(animator->NormalizedTime(), 30 * Frame * 0.5f, Tolerance) << "scaled time";
}

TEST_F(AnimatorMotionTest, DisabledAnimatorStopsMoving) {
    Play(RigController);
    animator->SetBool("walk", true);
    Step(10);
    animator->SetEnabled(false);
    const float normalized = animator->NormalizedTime();
    Step(10);
    EXPECT_FLOAT_EQ(animator->NormalizedTime(), normalized);
    animator->SetEnabled(true);
    Step(10);
    EXPECT_GT(animator->NormalizedTime(), normalized);
}

// Evaluates 240 frames with six cross-fades and demands that not one heap allocation happens,
// since this work is repeated each frame.
TEST_F(AnimatorMotionTest, EvaluatingAllocatesNothing) {
    if (!Testing::AllocationCountingWorks()) GTEST_SKIP() << "allocations are not counted in this build (ASan)";
    Play(FadeController);
    // Uses both trigger names once before counting starts, so any storage made for a new name is
    // not charged to the measured loop. The reset then clears the pending flags so that neither
    // starts a transition early.
    animator->SetTrigger("go");
    animator->SetTrigger("back");
    animator->ResetAllTriggers();
    const long long before = Testing::AllocationCount.load();
    for (int i = 0; i < 240; ++i) {
        // "go" is set at frames 0, 80 and 160 and "back" at 40, 120 and 200. The gap of 40 frames,
        // about 0.67 s, is longer than the 0.5 s blend, so each fade finishes before the next
        // begins.
        if (i % 40 == 0) animator->SetTrigger(i % 80 == 0 ? "go" : "back");
        // Calls the animator directly and not through the world, so allocations elsewhere in a
        // frame don't count against it.
        animator->Evaluate(Frame);
    }
    EXPECT_EQ(Testing::AllocationCount.load() - before, 0);
    // Three from the loop and one from the warm-up. The count therefore survives both the reset
    // and the transitions that consume the trigger.
    EXPECT_EQ(animator->TriggerCount("go"), 4);
}

// --- nodes ------------------------------------------------------------------------------------------

TEST_F(AnimatorMotionTest, MissingNodePathIsLoggedOnceAndItsTracksIgnored) {
    Play(R"({"states": [{"name": "a", "clip": "a"}, {"name": "b", "clip": "b"}],
        "transitions": [{"from": "a", "to": "b", "exitTime": 1}, {"from": "b", "to": "a", "exitTime": 1}],
        "clips": {
          "a": {"tracks": [{"path": "Palm", "property": "localPosition", "keys": [{"time": 0.1, "value": [1, 0, 0]}]},
                           {"path": "Ghost", "property": "localPosition", "keys": [{"time": 0, "value": [1, 0, 0]}]}]},
          "b": {"tracks": [{"path": "Ghost", "property": "localScale", "keys": [{"time": 0.1, "value": [2, 2, 2]}]},
                           {"path": "Palm/Ghost", "property": "localScale", "keys": [{"time": 0, "value": [2, 2, 2]}]}]}}})");
    // Each clip's last key is at 0.1 s, so the two states swap every six or seven frames. Over 60
    // frames both are entered several times, which gives a repeated warning plenty of chances to
    // appear.
    Step(60);
    const std::vector<std::string> lines = Engine::Log::RecentDiagnostics(Engine::Log::RingCapacity);
    // Four things are at play: "Ghost" is used by both clips and is reported where it is met
    // first, in "a"; "Palm/Ghost" is a different path and gets its own line, even though its
    // parent exists.
    std::vector<std::string> ghosts;
    for (const std::string& line : lines)
        if (line.find("Ghost") != std::string::npos) ghosts.push_back(line);
    ASSERT_EQ(ghosts.size(), 2u) << "one line per missing path, however many tracks and frames use it";
    EXPECT_NE(ghosts[0].find("animation/Test.json: /clips/a/tracks/1: no node 'Ghost' under 'Hand'"), std::string::npos)
        << ghosts[0];
    EXPECT_NE(ghosts[1].find("/clips/b/tracks/1: no node 'Palm/Ghost'"), std::string::npos) << ghosts[1];
    // The good track in the same clip as the missing node still moves the palm.
    ExpectNear(palm->LocalPosition(), {1, 0, 0});
}

TEST_F(AnimatorMotionTest, NodesAreFoundOnceAndADestroyedOneIsSkipped) {
    Play(RigController);
    animator->SetBool("walk", true);
    Step(5);
    world.Destroy(palm);
    // The node is gone after Destroy, so the fixture's pointer is cleared to keep it from being
    // used by mistake.
    palm = nullptr;
    Step(5);
    EXPECT_EQ(animator->CurrentStateName(), "walk");
    // Has the same name and parent as the destroyed node. The bob is well above zero by now, so if
    // paths were looked up again the replacement would be lifted; staying at the origin shows that
    // they are not.
    Engine::Node* replacement = world.ActiveScene().CreateNode("Palm", rig);
    Step(5);
    ExpectNear(replacement->LocalPosition(), {0, 0, 0});
}

// --- bad data ---------------------------------------------------------------------------------------

struct BrokenCase {
    const char* Json;
    // The full expected text, compared for equality: the file, then a JSON pointer to the
    // offending value, then the complaint. A missing member is reported at the object that lacks
    // it, an unknown one at the member itself.
    const char* Message;
};

// Some entries hold more than one fault and so fix the order of checks: a missing path and an
// unknown property are both reported ahead of an empty key list. In "/clips/a~1b" the slash in the
// clip's name is escaped as ~1, as JSON pointers require.
const BrokenCase BrokenCases[] = {
    {R"([])", "animation/Test.json: expected a controller object {\"defaultState\", \"states\", \"transitions\", "
              "\"clips\"}, got an array"},
    {R"({})", "animation/Test.json: a controller needs a \"states\""},
    {R"({"states": []})", "animation/Test.json: /states: expected at least one state"},
    {R"({"states": [{"name": "a"}], "layers": 1})", "animation/Test.json: /layers: unknown controller member 'layers'"},
    {R"({"states": [{"clip": "a"}]})", "animation/Test.json: /states/0: a state needs a \"name\""},
    {R"({"states": [{"name": ""}]})", "animation/Test.json: /states/0/name: expected a non-empty name"},
    {R"({"states": [{"name": "a", "lop": true}]})", "animation/Test.json: /states/0/lop: unknown state member 'lop'"},
    {R"({"states": [{"name": "a", "loop": "yes"}]})",
     "animation/Test.json: /states/0/loop: expected a boolean, got a string"},
    {R"({"states": [{"name": "a", "speed": -2}]})",
     "animation/Test.json: /states/0/speed: expected a number of at least 0, got -2"},
    {R"({"states": [{"name": "a"}, {"name": "a"}]})", "animation/Test.json: /states/1/name: a second state named 'a'"},
    {R"({"states": [{"name": "Any"}]})", "animation/Test.json: /states/0/name: 'Any' names every state in transitions"},
    {R"({"states": [{"name": "a", "clip": "nope"}]})",
     "animation/Test.json: /states/0/clip: expected a clip name, no clip is named 'nope'"},
    {R"({"states": [{"name": "a"}], "defaultState": "b"})",
     "animation/Test.json: /defaultState: expected a state name, no state is named 'b'"},
    {R"({"states": [{"name": "a"}], "transitions": {}})",
     "animation/Test.json: /transitions: expected an array, got an object"},
    {R"({"states": [{"name": "a"}], "transitions": [{"from": "a", "to": "Any", "exitTime": 1}]})",
     "animation/Test.json: /transitions/0/to: expected a state name, no state is named 'Any'"},
    {R"({"states": [{"name": "a"}], "transitions": [{"to": "a", "exitTime": 1}]})",
     "animation/Test.json: /transitions/0: a transition needs a \"from\""},
    {R"({"states": [{"name": "a"}], "transitions": [{"from": "Any", "to": "a"}]})",
     "animation/Test.json: /transitions/0: a transition needs \"conditions\" or an \"exitTime\", else it never lets go"},
    {R"({"states": [{"name": "a"}], "transitions": [{"from": "Any", "to": "a", "blend": -1, "exitTime": 1}]})",
     "animation/Test.json: /transitions/0/blend: expected a number of at least 0, got -1"},
    {R"({"states": [{"name": "a"}], "transitions": [{"from": "a", "to": "a", "conditions": [{"trigger": "t", "bool": "b"}]}]})",
     "animation/Test.json: /transitions/0/conditions/0: a condition needs either a \"trigger\" or a \"bool\""},
    {R"({"states": [{"name": "a"}], "transitions": [{"from": "a", "to": "a", "conditions": [{"bool": "b"}]}]})",
     "animation/Test.json: /transitions/0/conditions/0: a bool condition needs a \"value\""},
    {R"({"states": [{"name": "a"}], "transitions": [{"from": "a", "to": "a", "conditions": [{"trigger": "t", "value": true}]}]})",
     "animation/Test.json: /transitions/0/conditions/0/value: a trigger has no value"},
    {R"({"states": [{"name": "a"}], "transitions": [{"from": "a", "to": "a", "conditions": [{"bool": "b", "value": 1}]}]})",
     "animation/Test.json: /transitions/0/conditions/0/value: expected a boolean, got a number"},
    {R"({"states": [{"name": "a"}], "clips": []})", "animation/Test.json: /clips: expected a clips object, got an array"},
    {R"({"states": [{"name": "a"}], "clips": {"a/b": {"tracks": 3}}})",
     "animation/Test.json: /clips/a~1b/tracks: expected an array, got a number"},
    {R"({"states": [{"name": "a"}], "clips": {"c": {"tracks": [{"path": "P", "property": "rotation", "keys": []}]}}})",
     "animation/Test.json: /clips/c/tracks/0/property: expected \"localPosition\", \"localEulerAngles\" or "
     "\"localScale\", got 'rotation'"},
    {R"({"states": [{"name": "a"}], "clips": {"c": {"tracks": [{"path": "P", "property": "localScale", "keys": []}]}}})",
     "animation/Test.json: /clips/c/tracks/0/keys: expected at least one key"},
    {R"({"states": [{"name": "a"}], "clips": {"c": {"tracks": [{"property": "localScale", "keys": []}]}}})",
     "animation/Test.json: /clips/c/tracks/0: a track needs a \"path\""},
    {R"({"states": [{"name": "a"}], "clips": {"c": {"tracks": [{"path": "P", "property": "localScale",
        "keys": [{"time": 0.5, "value": [1, 1, 1]}, {"time": 0.5, "value": [2, 2, 2]}]}]}}})",
     "animation/Test.json: /clips/c/tracks/0/keys/1/time: expected a time later than the previous key's"},
    {R"({"states": [{"name": "a"}], "clips": {"c": {"tracks": [{"path": "P", "property": "localScale",
        "keys": [{"time": 0, "value": [1, 1]}]}]}}})",
     "animation/Test.json: /clips/c/tracks/0/keys/0/value: expected [x, y, z], got an array of 2 elements"},
    {R"({"states": [{"name": "a"}], "clips": {"c": {"tracks": [{"path": "P", "property": "localScale",
        "keys": [{"time": 0, "value": [1, "1", 1]}]}]}}})",
     "animation/Test.json: /clips/c/tracks/0/keys/0/value/1: expected a number, got a string"},
    {R"({"states": [{"name": "a"}], "clips": {"c": {"tracks": [{"path": "P", "property": "localScale",
        "keys": [{"time": -1, "value": [1, 1, 1]}]}]}}})",
     "animation/Test.json: /clips/c/tracks/0/keys/0/time: expected a number of at least 0, got -1"},
    {R"({"states": [{"name": "a"}], "clips": {"c": {"tracks": [
        {"path": "P", "property": "localScale", "keys": [{"time": 0, "value": [1, 1, 1]}]},
        {"path": "P", "property": "localScale", "keys": [{"time": 1, "value": [1, 1, 1]}]}]}}})",
     "animation/Test.json: /clips/c/tracks/1: a second track for 'P' localScale in this clip"},
};

TEST(AnimatorControllerTest, BrokenControllersNameTheFileAndThePointer) {
    for (const BrokenCase& c : BrokenCases) {
        SCOPED_TRACE(c.Json);
        std::string error;
        // Calls the parser directly instead of Play, because a null controller with a message is
        // the expected result here.
        EXPECT_FALSE(Parse(c.Json, error));
        EXPECT_EQ(error, c.Message);
    }
}

/// A scratch data folder with an animation/ directory, removed afterwards.
class ControllerFileTest : public AnimatorMotionTest {
protected:
    // The process id keeps test processes that run at the same time out of each other's folders.
    // The directory is made here so that Write can open files in it straight away.
    ControllerFileTest()
        : root(std::filesystem::temp_directory_path() / ("grapnel-animation-" + std::to_string(::getpid()))),
          resources(root) {
        std::filesystem::create_directories(root / "animation");
    }
    ~ControllerFileTest() override {
        // The overload taking an error code doesn't throw when removal fails, which matters
        // because an exception leaving a destructor would end the process.
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }
    void Write(const std::string& name, const std::string& text) {
        // The temporary stream is destroyed at the end of the statement, which flushes and closes
        // the file, so a load right after Write sees the whole text.
        std::ofstream(root / "animation" / (name + ".json")) << text;
    }

    // Must stay declared above resources: members are initialized in declaration order, and
    // resources is built from this path.
    std::filesystem::path root;
    Engine::Resources resources;
};

TEST_F(ControllerFileTest, BadControllerLeavesAWorkingParameterStore) {
    Write("Broken", R"({"states": [{"name": "a", "speed": -2}]})");
    Write("Garbled", R"({"states": [)");
    struct Case {
        const char* Name;
        const char* Message;
    };
    // Covers four ways to fail: valid JSON with a bad value, JSON that is cut short, a file that
    // isn't there, and a name refused for its characters. The last message has no file prefix
    // because it is about the name itself.
    const Case cases[] = {
        {"Broken", "animation/Broken.json: /states/0/speed: expected a number of at least 0, got -2"},
        {"Garbled", "animation/Garbled.json: not valid JSON: "},
        {"Missing", "animation/Missing.json: file not found"},
        {"../Broken", "bad animator controller name '../Broken': use letters, digits, '_' and '-' only"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Engine::Log::Clear();
        // Gives the animator a working controller first, so that the checks below can tell whether
        // the failed load removed it.
        Play(RigController);
        animator->SetController(c.Name);
        EXPECT_FALSE(animator->LoadController(resources));
        // A result of 0 from rfind with position 0 means "starts with". An exact match won't do,
        // because the message for malformed JSON goes on with more detail than the table lists.
        EXPECT_EQ(animator->ControllerError().rfind(c.Message, 0), 0u) << animator->ControllerError();
        const std::vector<std::string> lines = Engine::Log::RecentDiagnostics(4);
        // One failure must give one log line, not one per layer it passes through. Clearing the
        // log at the top of the pass makes this count valid.
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find(animator->ControllerError()), std::string::npos);

        EXPECT_EQ(animator->PlayingController(), nullptr) << "the earlier controller does not linger half-bound";
        animator->SetTrigger("shoot");
        animator->SetBool("walk", true);
        // With no controller there are no states to move between, but frames must still run. The
        // trigger stays pending because no transition exists to consume it.
        Step(3);
        EXPECT_EQ(animator->CurrentStateName(), "");
        EXPECT_TRUE(animator->IsTriggerSet("shoot"));
        EXPECT_TRUE(animator->GetBool("walk"));
        // The animator is reused by the next case, so the trigger left pending here is dropped
        // before a controller is played again.
        animator->ResetAllTriggers();
    }
}

TEST_F(ControllerFileTest, ControllerNamedInDataLoadsOnAwakeThroughTheBoundResources) {
    Write("Rig", RigController);
    // Has to come before the node is activated, as the animator finds its Resources through this
    // container when it wakes.
    world.ProjectContainer().BindInstance<Engine::Resources>(&resources);
    Engine::Node* other = world.ActiveScene().CreateNode("Other");
    // Keeps the animator from waking as soon as it is added. Its controller name and the "Palm"
    // child can then be put in place first, as they would be for a node built from data.
    other->SetActive(false);
    world.ActiveScene().CreateNode("Palm", other);
    auto* late = other->AddComponent<Animator>();
    late->SetController("Rig");
    // Activation wakes the component, and the controller is loaded within this call: the next line
    // checks it without running a frame.
    other->SetActive(true);
    ASSERT_NE(late->PlayingController(), nullptr) << late->ControllerError();
    late->SetTrigger("shoot");
    Step(1);
    EXPECT_EQ(late->CurrentStateName(), "shoot");
}

TEST_F(ControllerFileTest, OneControllerIsBuiltPerFileAndSharedUntilTheCacheIsCleared) {
    Write("Rig", RigController);
    std::string error;
    const auto first = Engine::AnimatorController::Load(resources, "Rig", error);
    ASSERT_NE(first, nullptr) << error;
    // Compares the pointers, not the contents: both loads must return the same object.
    EXPECT_EQ(Engine::AnimatorController::Load(resources, "Rig", error), first) << "a second animator shares it";

    // A broken file is never kept: once mended and the cache cleared, it loads.
    Write("Later", R"({"states": [{"name": "a", "speed": -2}]})");
    EXPECT_EQ(Engine::AnimatorController::Load(resources, "Later", error), nullptr);
    Write("Later", RigController);
    // The order matters: the file is mended first and the cache cleared second, so the next load
    // has to read the new text.
    resources.ClearCache();
    const auto mended = Engine::AnimatorController::Load(resources, "Later", error);
    ASSERT_NE(mended, nullptr) << error;
    // "first" still holds the old controller here, so its address can't have been reused, and a
    // different pointer really means a newly built object.
    EXPECT_NE(Engine::AnimatorController::Load(resources, "Rig", error), first) << "cleared with the parsed files";
}

// --- shipped controllers ----------------------------------------------------------------------------

/// The nodes along "a/b/c" under `rig`, made where missing.
void CreatePath(Engine::Scene& scene, Engine::Node* rig, const std::string& path) {
    Engine::Node* parent = rig;
    for (size_t start = 0; start <= path.size();) {
        // For the last segment find returns npos, which is clamped to the path's length. With
        // "a/b" the segments start at 0 and 2; start then becomes 4, past the size of 3, and the
        // loop ends.
        const size_t slash = std::min(path.find('/', start), path.size());
        const std::string name = path.substr(start, slash - start);
        Engine::Node* next = parent->Find(name);
        parent = next ? next : scene.CreateNode(name, parent);
        start = slash + 1;
    }
}

// Lists what a rig needs and what its controller must offer. The children have to cover the paths
// the controller animates, because a missing node is logged and the test demands an empty log.
struct ShippedCase {
    const char* Controller;
    std::vector<const char*> Children;
    std::vector<const char*> States;
};

TEST(ShippedControllersTest, LoadWithoutErrorsAndReachEveryState) {
    Engine::Log::SetEcho(false);
    const ShippedCase cases[] = {
        {"Hand",
         {"Palm", "Thumb", "Fingers", "Cuff", "HookController"},
         {"idle", "shoot", "pull", "hold", "run", "market_pose", "dead"}},
        {"Rifleman",
         {"Skins/Pelvis/Chest/Head", "Skins/Pelvis/Chest/UpperArmL/LowerArmL", "Skins/Pelvis/Chest/UpperArmR/LowerArmR",
          "Skins/Pelvis/UpperLegL/LowerLegL", "Skins/Pelvis/UpperLegR/LowerLegR"},
         {"idle", "riffle_movement", "hooked", "riffle_shoot"}},
    };
    // One Resources serves both rigs and reads the data directory named by this build macro, so
    // the controllers under test are the project's own files and not copies.
    Engine::Resources resources(GRAPNEL_SOURCE_DATA_DIR);
    for (const ShippedCase& c : cases) {
        SCOPED_TRACE(c.Controller);
        Engine::Log::Clear();
        // A fresh world for each rig, so nodes and time from one controller can't affect the next.
        Engine::World world;
        Engine::Node* rig = world.ActiveScene().CreateNode("Rig");
        for (const char* child : c.Children) CreatePath(world.ActiveScene(), rig, child);
        auto* animator = rig->AddComponent<Animator>();
        animator->SetController(c.Controller);
        ASSERT_TRUE(animator->LoadController(resources)) << animator->ControllerError();
        // The streamed text is evaluated only when the check fails. The list then has at least one
        // entry, so calling front is valid.
        EXPECT_TRUE(Engine::Log::RecentDiagnostics(Engine::Log::RingCapacity).empty())
            << Engine::Log::RecentDiagnostics(1).front();
        const AnimatorController& controller = *animator->PlayingController();
        // Together with the name lookups below, this pins the exact set: equal counts and every
        // listed name present leave no room for an unlisted state, since two states can't share a
        // name.
        EXPECT_EQ(controller.States.size(), c.States.size());
        for (const char* state : c.States) EXPECT_GE(controller.FindState(state), 0) << state;
        EXPECT_EQ(animator->CurrentStateName(), "idle");
        // Two seconds of frames, to run the controller on its rig beyond the opening pose.
        for (int i = 0; i < 120; ++i) world.Frame(Frame);
    }
    Engine::Log::SetEcho(true);
}

// Drives each shipped controller through a chain of triggers and bools. Every step starts in the
// state the previous one ended in, so the order of the steps is part of the test.
TEST(ShippedControllersTest, GameTriggersAndBoolsReachTheirStates) {
    struct Step {
        const char* Trigger;  // nullptr: set the bool instead
        const char* Bool;
        // Read only when Trigger is null; steps that set a trigger leave it false as filler.
        bool Value;
        const char* State;
    };
    struct Case {
        const char* Controller;
        std::vector<const char*> Children;
        std::vector<Step> Steps;
    };
    // The "move" step expects the state to stay "riffle_shoot", so that trigger must not interrupt
    // a shot. Trigger and state names can differ: "riffle_idle" leads to "idle".
    const Case cases[] = {
        {"Hand",
         {"Palm", "Thumb", "Fingers", "Cuff", "HookController"},
         {{"run", nullptr, false, "run"},
          {"idle", nullptr, false, "idle"},
          {"shoot", nullptr, false, "shoot"},
          {"hold", nullptr, false, "hold"},
          {"pull", nullptr, false, "pull"},
          {"market_pose", nullptr, false, "market_pose"},
          {"idle", nullptr, false, "idle"},
          {"dead", nullptr, false, "dead"},
          {"idle", nullptr, false, "idle"}}},
        {"Rifleman",
         {"Skins/Pelvis/Chest/Head", "Skins/Pelvis/Chest/UpperArmL/LowerArmL", "Skins/Pelvis/Chest/UpperArmR/LowerArmR",
          "Skins/Pelvis/UpperLegL/LowerLegL", "Skins/Pelvis/UpperLegR/LowerLegR"},
         {{nullptr, "riffle_movement", true, "riffle_movement"},
          {nullptr, "riffle_movement", false, "idle"},
          {"riffle_shoot", nullptr, false, "riffle_shoot"},
          {"move", nullptr, false, "riffle_shoot"},
          {"hooked", nullptr, false, "hooked"},
          {"riffle_idle", nullptr, false, "idle"}}},
    };
    Engine::Resources resources(GRAPNEL_SOURCE_DATA_DIR);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Controller);
        Engine::World world;
        Engine::Node* rig = world.ActiveScene().CreateNode("Rig");
        for (const char* child : c.Children) CreatePath(world.ActiveScene(), rig, child);
        auto* animator = rig->AddComponent<Animator>();
        animator->SetController(c.Controller);
        ASSERT_TRUE(animator->LoadController(resources)) << animator->ControllerError();
        for (const Step& step : c.Steps) {
            SCOPED_TRACE(step.State);
            // Drops a trigger that an earlier step left unused, such as "move", so it can't fire a
            // transition during a later one. Bools are not triggers and keep their values from
            // step to step.
            animator->ResetAllTriggers();
            if (step.Trigger) animator->SetTrigger(step.Trigger);
            else animator->SetBool(step.Bool, step.Value);
            // One frame is enough even where a transition blends, because the target becomes the
            // current state on the frame the transition is taken.
            world.Frame(Frame);
            EXPECT_EQ(animator->CurrentStateName(), step.State);
        }
    }
}

}  // namespace
