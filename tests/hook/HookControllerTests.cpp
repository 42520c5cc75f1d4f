// HookControllerTests.cpp -- taps into throws, what each arrival does, the release, the magnet and the swipe hand-off.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "hook/HookTestSupport.h"
#include "obstacles/ChestModel.h"
#include "obstacles/RiffleBullet.h"
#include "support/Recorder.h"

namespace {

using Engine::Vector2;
using Engine::Vector3;
using Engine::HapticPulse;
using Game::Hook::Hook;
using Game::Hook::HookPhase;
using Game::Controllers::SwipeController;
using Game::Controllers::SwipeData;
using Game::Controllers::SwipeDirection;

void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class HookControllerTest : public Testing::HookSceneTest {
protected:
    /// The point ten units along the ray through the screen centre.
    Vector3 MissPoint(Vector2 at = Centre) const {
        const Engine::Ray ray = camera->ScreenPointToRay(at);
        return ray.GetPoint(Game::Hook::HookController::MissDistance);
    }
    Hook* Main() const { return HookAt(0); }
    // TakeRecent hands over pulses of all kinds at once, so a test asks for one kind per stage.
    // Asking for a second kind right afterwards would find the record already taken.
    int Pulses(HapticPulse pulse) {
        int count = 0;
        for (HapticPulse recent : Engine::Haptics::TakeRecent()) count += recent == pulse;
        return count;
    }
};

// --- the tap boundary -----------------------------------------------------------------------------

struct StrokeCase {
    const char* Name;
    // The way from press to release in pixels; the press is at the screen centre.
    Vector2 Offset;
    bool Throws;
};

class TapBoundaryTest : public HookControllerTest, public ::testing::WithParamInterface<StrokeCase> {};

TEST_P(TapBoundaryTest, AStrokeShorterThan200PixelsIsATap) {
    StartWave();
    const StrokeCase& stroke = GetParam();
    Tap(Centre, Centre + stroke.Offset);
    // Phase and availability have to change together: a hook that flies is no longer free, and a
    // stroke too long for a tap leaves it free in the hand.
    EXPECT_EQ(Main()->Phase() == HookPhase::FlyingOut, stroke.Throws);
    EXPECT_EQ(Main()->IsAvailable, !stroke.Throws);
}

// The limit is strict and measured as a straight distance: 199.9 still throws, 200 does not. The
// diagonal (-120, 160) is exactly 200 long, although neither axis reaches that alone.
INSTANTIATE_TEST_SUITE_P(Strokes, TapBoundaryTest,
                         ::testing::Values(StrokeCase{"Still", {0, 0}, true},
                                           StrokeCase{"JustUnder", {199.9f, 0}, true},
                                           StrokeCase{"Exactly200", {200, 0}, false},
                                           StrokeCase{"Exactly200Diagonal", {-120, 160}, false},
                                           StrokeCase{"Longer", {0, -350}, false}),
                         [](const ::testing::TestParamInfo<StrokeCase>& info) { return info.param.Name; });

// --- what a tap meets -------------------------------------------------------------------------------

TEST_F(HookControllerTest, EmptySkyThrowsTenUnitsAlongTheRayAndTheHookComesStraightBack) {
    StartWave();
    Tap();
    // With nothing in the way the target is a point on the view ray at the miss distance, not a
    // point straight ahead of the hook.
    ExpectNear(Main()->ThrowTarget(), MissPoint());
    EXPECT_EQ(Pulses(HapticPulse::Light), 1) << "the throw";
    ASSERT_TRUE(Arrive(Main()));
    EXPECT_EQ(Main()->Phase(), HookPhase::Returning);
    EXPECT_EQ(Main()->HookedObstacle, nullptr);
    EXPECT_EQ(Pulses(HapticPulse::Heavy), 1);
    EXPECT_FALSE(decal->ActiveSelf()) << "the empty arrival leaves no mark";
    ASSERT_TRUE(Home(Main()));
    EXPECT_TRUE(Main()->IsAvailable);
}

TEST_F(HookControllerTest, AWallHitThrowsToTheHitPointRestartsTheDecalThereAndReturns) {
    // Centred at z 6 and 1 deep, the wall shows its front face at z 5.5, which is the hit point
    // expected below.
    AddWall("Wall", {0, 1.6f, 6}, {10, 10, 1});
    std::vector<std::string> journal;
    // The recorder logs the decal's enable and disable calls. ActiveSelf alone could not show a
    // restart, since the decal is on both before and after the second hit.
    auto* recorder = decal->AddComponent<Testing::Recorder>(&journal, "Decal");
    StartWave();

    Tap();
    ExpectNear(Main()->ThrowTarget(), {0, 1.6f, 5.5f});
    EXPECT_TRUE(animator->WasTriggered("shoot"));
    EXPECT_TRUE(animator->IsTriggerSet("idle")) << "a tap on no obstacle keeps the hand idle";
    EXPECT_FALSE(animator->WasTriggered("hold"));
    ASSERT_TRUE(Arrive(Main()));
    EXPECT_EQ(Pulses(HapticPulse::Heavy), 1);
    EXPECT_TRUE(decal->ActiveSelf());
    EXPECT_EQ(decal->Parent(), nullptr) << "left in the level on its own";
    ExpectNear(decal->Position(), {0, 1.6f, 5.5f});
    EXPECT_EQ(Main()->Phase(), HookPhase::Returning);

    ASSERT_TRUE(Home(Main()));
    // Entries from the first hit are dropped so that the journal covers the second throw alone.
    journal.clear();
    // The slab is 1 thick and centred at y -0.5, so its top lies at y 0. The low tap aims down at
    // it, and the ray meets the floor before it reaches the wall.
    AddWall("Floor", {0, -0.5f, 0}, {40, 1, 40});
    Tap({270, 100});
    ASSERT_TRUE(Arrive(Main()));
    // The recorder also logs its updates during the flight. Their number depends on the flight
    // time, so they are removed before the comparison.
    std::erase_if(journal, [](const std::string& entry) { return entry.find("Update") != std::string::npos; });
    EXPECT_EQ(journal, (std::vector<std::string>{"Decal.OnDisable", "Decal.OnEnable"})) << "off and on: restarted";
    EXPECT_NEAR(decal->Position().y, 0, 1e-3f) << "moved to the new hit";
    // The recorder holds the address of a vector local to this test, while the decal belongs to
    // the fixture and outlives it. Left in place, the recorder could write to a dead journal when
    // the scene is torn down.
    world.Destroy(recorder);  // while the journal lives
    Frames(1);
}

struct StrayCase {
    const char* Name;
    bool ForceToHook;
    bool Hooked;
};

class OtherWaveTest : public HookControllerTest, public ::testing::WithParamInterface<StrayCase> {};

TEST_P(OtherWaveTest, AnObstacleOfAnotherWaveIsFlownPastUnlessForcedToHook) {
    // The obstacle stands right on the centre ray, so only its wave can make the throw go past it.
    auto* later = AddObstacle("Later", {0, 1.6f, 10}, laterWave);
    later->ForceToHook = GetParam().ForceToHook;
    StartWave();
    Tap();
    ASSERT_TRUE(Arrive(Main()));
    if (GetParam().Hooked) {
        EXPECT_EQ(later->Hook, Main());
        EXPECT_EQ(Main()->HookedObstacle, later);
        // The checks after this branch describe a miss and do not hold for a catch.
        return;
    }
    ExpectNear(Main()->ThrowTarget(), MissPoint());
    EXPECT_EQ(later->Hook, nullptr);
    EXPECT_FALSE(later->IsHooked);
    EXPECT_EQ(Main()->Phase(), HookPhase::Returning);
    EXPECT_EQ(Pulses(HapticPulse::Heavy), 1);
}

INSTANTIATE_TEST_SUITE_P(Waves, OtherWaveTest,
                         ::testing::Values(StrayCase{"Stray", false, false}, StrayCase{"ForceToHook", true, true}),
                         [](const ::testing::TestParamInfo<StrayCase>& info) { return info.param.Name; });

TEST_F(HookControllerTest, AnAutoPullBackObstacleComesBackAtOnceWithoutArmingFireOrTheSwipe) {
    auto* barrel = AddObstacle<Testing::AutoPullObstacle>("Barrel", {0, 1.6f, 10});
    int hooked = 0, released = 0;
    // Both events have to fire once although nothing stays on the hook: listeners see a complete
    // catch and release, not half of one.
    controller->OnObstacleHooked.Subscribe([&] { ++hooked; });
    controller->OnHookReleased.Subscribe([&] { ++released; });
    StartWave();
    // Fire is switched off beforehand, otherwise a catch that wrongly armed it would go unnoticed.
    fireManager->CanFire = false;

    Tap();
    ASSERT_TRUE(Arrive(Main()));
    EXPECT_EQ(barrel->Hook, Main()) << "the obstacle keeps its hook reference";
    EXPECT_FALSE(barrel->IsHooked);
    EXPECT_EQ(Main()->HookedObstacle, nullptr);
    EXPECT_EQ(Main()->Phase(), HookPhase::Returning);
    EXPECT_FALSE(fireManager->CanFire);
    EXPECT_FALSE(swipe->IsActive());
    EXPECT_EQ(hooked, 1);
    EXPECT_EQ(released, 1);
    EXPECT_FALSE(Main()->IsHangingSoundPlaying());
    const std::vector<std::string> last = animator->LastTriggers();
    // The next check steps back two entries from the end, which is only valid when at least two
    // were recorded.
    ASSERT_GE(last.size(), 2u);
    // Only the tail is compared because the throw has left triggers of its own earlier in the
    // list.
    EXPECT_EQ(std::vector<std::string>(last.end() - 2, last.end()), (std::vector<std::string>{"pull", "idle"}));
    EXPECT_TRUE(animator->IsTriggerSet("idle"));
    EXPECT_FALSE(animator->IsTriggerSet("pull")) << "the idle animation resets the pull first";
}

TEST_F(HookControllerTest, AHeldObstacleArmsFireTheSwipeTheCameraAndACombo) {
    auto* enemy = AddObstacle("Enemy", {0, 1.6f, 10});
    int hooked = 0;
    controller->OnObstacleHooked.Subscribe([&] { ++hooked; });
    StartWave();
    // Cleared so that the true expected after the catch can only come from the catch itself.
    fireManager->CanFire = false;
    const int combos = CountLogLines("ComboUI => Combo Start!");

    Tap();
    // Both triggers are set by the tap, before the hook arrives: the hand already knows it is
    // aiming at something it can hold.
    EXPECT_TRUE(animator->IsTriggerSet("shoot"));
    EXPECT_TRUE(animator->IsTriggerSet("hold"));
    ASSERT_TRUE(Arrive(Main()));
    EXPECT_EQ(Main()->HookedObstacle, enemy);
    EXPECT_EQ(enemy->Hook, Main());
    EXPECT_TRUE(enemy->IsHooked);
    EXPECT_EQ(Main()->Phase(), HookPhase::Holding);
    EXPECT_TRUE(fireManager->CanFire);
    EXPECT_TRUE(swipe->IsActive());
    EXPECT_EQ(hooked, 1);
    EXPECT_EQ(CountLogLines("ComboUI => Combo Start!"), combos + 1);
    EXPECT_EQ(cameraController->LookAt(), &enemy->GetNode());
    EXPECT_EQ(behaviour->GetNode().Parent(), &enemy->GetNode());
    EXPECT_FLOAT_EQ(Main()->GetRope()->Compliance(), 2.5f) << "the rope turns elastic";
    EXPECT_TRUE(Main()->IsHangingSoundPlaying());
    // The record has not been taken since the throw, so both light pulses are counted here
    // together.
    EXPECT_EQ(Pulses(HapticPulse::Light), 2) << "the throw, then the catch";

    // A second tap on the same obstacle is refused before any animation: it holds a hook reference.
    const int shots = animator->TriggerCount("shoot");
    Tap();
    EXPECT_EQ(animator->TriggerCount("shoot"), shots);
}

// A target killed while the hook flew to it is no catch, whether it would have been held or pulled back.
struct CorpseCase {
    const char* Name;
    bool AutoPullBack;
};

class CorpseArrivalTest : public HookControllerTest, public ::testing::WithParamInterface<CorpseCase> {};

TEST_P(CorpseArrivalTest, ATargetKilledDuringTheFlightIsAMissAndTheIdleTimerRuns) {
    // The two calls return different pointer types, and the conditional converts both to the base
    // class so that one test body serves either target.
    Game::Obstacles::ObstacleBase* target =
        GetParam().AutoPullBack ? AddObstacle<Testing::AutoPullObstacle>("Target", {0, 1.6f, 10})
                                : AddObstacle("Target", {0, 1.6f, 10});
    int hooked = 0, released = 0;
    controller->OnObstacleHooked.Subscribe([&] { ++hooked; });
    controller->OnHookReleased.Subscribe([&] { ++released; });
    StartWave();

    Tap();
    Frames(2);
    // The kill has to fall within the flight. Had the hook already arrived, the test would kill a
    // caught obstacle, which is a different case.
    ASSERT_EQ(Main()->Phase(), HookPhase::FlyingOut);
    target->Dead();
    // Discards the pulses from the throw and the kill, so that the heavy one counted later belongs
    // to the arrival.
    Engine::Haptics::TakeRecent();
    ASSERT_TRUE(Arrive(Main()));

    EXPECT_EQ(Main()->HookedObstacle, nullptr);
    EXPECT_EQ(Main()->Phase(), HookPhase::Returning) << "the hook comes home empty";
    EXPECT_EQ(target->Hook, nullptr) << "a corpse is never caught";
    EXPECT_FALSE(target->IsHooked);
    EXPECT_EQ(hooked, 0);
    // No release may be announced either, since no catch was: the two events have to stay paired
    // for their listeners.
    EXPECT_EQ(released, 0);
    EXPECT_FALSE(swipe->IsActive());
    EXPECT_NE(cameraController->LookAt(), &target->GetNode());
    EXPECT_FALSE(Main()->IsHangingSoundPlaying());
    EXPECT_EQ(Pulses(HapticPulse::Heavy), 1) << "a miss";
    // The timer is read after the arrival, so the half second measured covers only the time in
    // which a wrongly kept catch would hold it back.
    const float idle = player->PlayerIdleTimer;
    Seconds(0.5f);
    EXPECT_NEAR(player->PlayerIdleTimer, idle + 0.5f, 1e-3f) << "nobody is held: enemy fire keeps its pace";
    ASSERT_TRUE(Home(Main()));
    EXPECT_TRUE(Main()->IsAvailable);
}

INSTANTIATE_TEST_SUITE_P(Targets, CorpseArrivalTest,
                         ::testing::Values(CorpseCase{"Held", false}, CorpseCase{"AutoPullBack", true}),
                         [](const ::testing::TestParamInfo<CorpseCase>& info) { return info.param.Name; });

// --- taps that are ignored ----------------------------------------------------------------------------

enum class Ignored { WaveCompleted, NoWave, NoLevel, HooksUnavailable, ControllerInactive, ObstacleHoldsAHook };
// Indexed by the enumerator's value, so the names have to stay in the enum's order. A new case
// needs an entry here and one in the list of test values.
const char* const IgnoredNames[] = {"WaveCompleted",    "NoWave",             "NoLevel",
                                    "HooksUnavailable", "ControllerInactive", "ObstacleHoldsAHook"};

class IgnoredTapTest : public HookControllerTest, public ::testing::WithParamInterface<Ignored> {};

TEST_P(IgnoredTapTest, ThrowsNothingAndPlaysNoAnimation) {
    // The target stands on the centre ray and would be hooked by a normal tap, so the one
    // condition changed in the switch is the only reason for a refusal.
    auto* target = AddObstacle("Target", {0, 1.6f, 10});
    StartWave();
    switch (GetParam()) {
        case Ignored::WaveCompleted: wave->WaveCompleted = true; break;
        case Ignored::NoWave: level->CurrentWave = nullptr; break;
        case Ignored::NoLevel: manager->CurrentLevel = nullptr; break;
        case Ignored::HooksUnavailable: behaviour->IsAvailable = false; break;
        case Ignored::ControllerInactive: controller->Disable(); break;
        // The reference alone blocks the tap, even though it names another hook and that hook does
        // not hold the target.
        case Ignored::ObstacleHoldsAHook: target->Hook = HookAt(1); break;
    }
    Tap();
    // Gives a throw that starts a frame late the chance to show itself before the hook is checked.
    Frames(2);
    EXPECT_EQ(Main()->Phase(), HookPhase::InHand);
    EXPECT_TRUE(Main()->IsAvailable);
    EXPECT_FALSE(animator->WasTriggered("shoot"));
}

INSTANTIATE_TEST_SUITE_P(Taps, IgnoredTapTest,
                         ::testing::Values(Ignored::WaveCompleted, Ignored::NoWave, Ignored::NoLevel,
                                           Ignored::HooksUnavailable, Ignored::ControllerInactive,
                                           Ignored::ObstacleHoldsAHook),
                         [](const ::testing::TestParamInfo<Ignored>& info) {
                             return std::string(IgnoredNames[static_cast<int>(info.param)]);
                         });

// --- the chest room ------------------------------------------------------------------------------------

TEST_F(HookControllerTest, AClosedChestTakesTheHookWithoutALevelAndAnOpenedOneIgnoresTheTap) {
    // The chest room builds no level: a chest is hooked before any wave is asked about.
    auto* chest = AddObstacle<Game::Obstacles::ChestModel>("Chest", {0, 1.6f, 10}, nullptr, false);
    manager->CurrentLevel = nullptr;
    behaviour->IsAvailable = true;  // as the chest room's start-up sets it
    int hooked = 0;
    controller->OnObstacleHooked.Subscribe([&] { ++hooked; });
    // Empties the haptic record so that the medium pulse counted below comes from this throw.
    Engine::Haptics::TakeRecent();

    Tap();
    EXPECT_TRUE(animator->WasTriggered("shoot")) << "the throw animation plays";
    ASSERT_TRUE(Arrive(Main()));
    EXPECT_TRUE(chest->IsOpened);
    EXPECT_EQ(chest->Hook, Main());
    EXPECT_EQ(Main()->Phase(), HookPhase::Returning) << "the rope comes back by itself";
    EXPECT_EQ(Pulses(HapticPulse::Medium), 1);
    EXPECT_EQ(hooked, 0) << "a chest is no catch of the wave";

    // The hook has to be back in the hand first, or the second tap could fail merely because no
    // hook was free.
    ASSERT_TRUE(FramesUntil([this] { return Main()->Phase() == HookPhase::InHand; }));
    chest->Hook = nullptr;  // even without the hook reference, an opened chest takes no throw
    Tap();
    Frames(2);
    EXPECT_EQ(Main()->Phase(), HookPhase::InHand);
}

// --- the pointer ----------------------------------------------------------------------------------------

TEST_F(HookControllerTest, ThePointerTapsOnReleaseButNotForAPressTheInterfaceTookOrOneMadeWhileUnavailable) {
    Engine::PointerInput& pointer = world.GetSystem<Engine::PointerInput>();
    Engine::UI::EventSystem& ui = world.GetSystem<Engine::UI::EventSystem>();
    // The canvas needs a known screen size to place the button. Anchored and pivoted at the
    // corner, its 200 by 200 area covers the press at (20, 20).
    ui.SetScreenSize(540, 960);
    Engine::Node* canvas = world.ActiveScene().CreateNode("Canvas");
    canvas->AddComponent<Engine::UI::Canvas>();
    std::string error;
    auto button = loader.BuildNodeFromJson(
        nlohmann::json::parse(R"({ "name": "Button", "components": [
            { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
              "anchoredPosition": [0, 0], "sizeDelta": [200, 200] },
            { "type": "Image" } ] })"),
        "inline", error);
    // Loading can fail and leave no node, so this stops the test before the button is moved into
    // the canvas.
    ASSERT_TRUE(button) << error;
    canvas->AddChild(std::move(button));
    StartWave();

    // Over the button (bottom-left corner of the screen): the interface's press.
    pointer.Press({20, 20});
    // Press and release are given a frame each, so that the input is seen as two separate steps.
    Frames(1);
    pointer.Release({20, 20});
    Frames(1);
    EXPECT_EQ(Main()->Phase(), HookPhase::InHand);

    // Pressed while the hooks were closed, released once they opened: no tap either.
    behaviour->IsAvailable = false;
    pointer.Press(Centre);
    Frames(1);
    // Availability at the time of the press decides. The hooks are open again before the release,
    // yet the stroke stays dead.
    behaviour->IsAvailable = true;
    pointer.Release(Centre);
    Frames(1);
    EXPECT_EQ(Main()->Phase(), HookPhase::InHand);

    // A plain press and release 150 pixels apart.
    pointer.Press(Centre);
    Frames(1);
    // 150 pixels is below the tap limit of 200. The shift also separates press from release, so
    // the target shows which of the two points aims the throw.
    pointer.Release(Centre + Vector2{150, 0});
    Frames(1);
    EXPECT_NE(Main()->Phase(), HookPhase::InHand);
    ExpectNear(Main()->ThrowTarget(), MissPoint(Centre + Vector2{150, 0}));  // aimed through the release
}

// --- the release ------------------------------------------------------------------------------------------

TEST_F(HookControllerTest, PullReleasesTheObstacleSendsTheHookHomeAndTurnsTheCameraBackAfterTheDelay) {
    auto* enemy = AddObstacle("Enemy", {0, 1.6f, 10});
    StartWave();
    Tap();
    ASSERT_TRUE(Arrive(Main()));
    // The magnet heads are put on so that the release has something to undo; without this the
    // check for default heads would prove nothing.
    behaviour->EnableMagnetHook();
    int released = 0;
    controller->OnHookReleased.Subscribe([&] { ++released; });
    // Sets a stale trigger on purpose, to show that the release clears it before it asks for the
    // idle animation.
    animator->SetTrigger("hold");

    controller->Pull(Main(), 0.3f);
    EXPECT_EQ(released, 1);
    EXPECT_FALSE(enemy->IsHooked);
    EXPECT_EQ(enemy->Hook, Main()) << "the obstacle's own reference stays";
    EXPECT_EQ(Main()->HookedObstacle, nullptr);
    EXPECT_EQ(Main()->Phase(), HookPhase::Returning);
    EXPECT_TRUE(animator->IsTriggerSet("idle"));
    EXPECT_FALSE(animator->IsTriggerSet("hold")) << "triggers are reset first";
    EXPECT_FALSE(Main()->IsHangingSoundPlaying());
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_FALSE(world.ActiveScene().Find("Player/Hand/HookController/Hook_" + std::to_string(i + 1) + "/MagnetHook")->ActiveSelf());
        EXPECT_TRUE(world.ActiveScene().Find("Player/Hand/HookController/Hook_" + std::to_string(i + 1) + "/DefaultHook")->ActiveSelf());
    }

    // The two waits bracket the delay of 0.3: at 0.25 the camera still looks at the enemy, at 0.35
    // it has let go.
    Seconds(0.25f);
    EXPECT_EQ(cameraController->LookAt(), &enemy->GetNode()) << "the camera still looks during the delay";
    Seconds(0.1f);
    EXPECT_EQ(cameraController->LookAt(), nullptr);
    ASSERT_TRUE(Home(Main()));
    EXPECT_TRUE(Main()->IsAvailable);
}

TEST_F(HookControllerTest, PullOfAHookThatHeldNothingKeepsTheMagnetHeads) {
    StartWave();
    behaviour->EnableMagnetHook();
    // This is the counterpart of the release above: without a held obstacle there is no catch to
    // use up the magnet, so its heads stay on.
    controller->Pull(Main(), 0);
    EXPECT_TRUE(world.ActiveScene().Find("Player/Hand/HookController/Hook_1/MagnetHook")->ActiveSelf());
}

// --- the magnet ---------------------------------------------------------------------------------------------

TEST_F(HookControllerTest, TheMagnetDrawsWaveObstaclesCloserThanTenUnitsToTheHitAndServesOneSwipe) {
    auto* hooked = AddObstacle("Hooked", {0, 1.6f, 10});
    // The ray meets the hooked box's front face at z 9.5: one neighbour just inside ten units of it,
    // one exactly ten units away, one of another wave and one that is not a must-die obstacle.
    auto* near = AddObstacle("Near", {9.9f, 1.6f, 9.5f});
    // At exactly 10 units from the hit this one is left alone, while the one at 9.9 is drawn: the
    // limit itself is excluded.
    auto* far = AddObstacle("Far", {-10, 1.6f, 9.5f});
    auto* later = AddObstacle("Later", {0, 1.6f, 14}, laterWave);
    // Prop at 3 units and Later at 4.5 are well within range, so distance cannot be what spares
    // them.
    auto* prop = AddObstacle("Prop", {3, 1.6f, 9.5f}, nullptr, false);
    StartWave();
    // The magnet only acts on a throw made with this flag set, and the swipe further down has to
    // clear it again.
    controller->SpecialPull = true;

    Tap();
    ASSERT_TRUE(Arrive(Main()));
    const Vector3 centre = hooked->GetNode().Position();
    EXPECT_EQ(near->GetNode().Parent(), &hooked->GetNode());
    EXPECT_EQ(near->Hook, Main());
    EXPECT_TRUE(near->IsHooked);
    for (auto* untouched : {far, later, prop}) {
        EXPECT_EQ(untouched->Hook, nullptr) << untouched->GetNode().Name();
        EXPECT_NE(untouched->GetNode().Parent(), &hooked->GetNode()) << untouched->GetNode().Name();
    }
    EXPECT_TRUE(particle->ActiveSelf());
    EXPECT_TRUE(particle->GetComponent<Engine::ParticleSystem>()->IsPlaying());
    ExpectNear(particle->Position(), centre + Vector3{0, 0.5f, 1});

    // The pull runs along the line from the neighbour's start to the hooked obstacle's centre,
    // here almost straight along negative x.
    const Vector3 d = (centre - Vector3{9.9f, 1.6f, 9.5f}).Normalized();
    Seconds(0.35f);
    // The neighbour ends 0.2 past the centre on the far side, at about (-0.2, 1.6, 10.01), and not
    // on the centre itself.
    ExpectNear(near->GetNode().Position(), centre + d * 0.2f);
    ExpectNear(far->GetNode().Position(), {-10, 1.6f, 9.5f});

    SwipeController::swipeDir = {0, 3};
    SwipeController::OnSwipe.Invoke(SwipeData{{}, {}, SwipeDirection::Up});
    EXPECT_FALSE(controller->SpecialPull);
    // The swipe stops new particles at once, but the node stays on so that those in the air can
    // fade. The two waits, 0.45 and 0.55 in total, bracket the half second.
    EXPECT_FALSE(particle->GetComponent<Engine::ParticleSystem>()->IsEmitting());
    Seconds(0.45f);
    EXPECT_TRUE(particle->ActiveSelf()) << "switched off half a second after the throw";
    Seconds(0.1f);
    EXPECT_FALSE(particle->ActiveSelf());
}

// The magnet draws only what can hang on its hook; anything else keeps its own course and owner.
enum class Unholdable { BulletInFlight, HeldByAnotherHook, DraggedByANeighbour };
// Picked by enumerator value, so the order has to match the enum.
const char* const UnholdableNames[] = {"BulletInFlight", "HeldByAnotherHook", "DraggedByANeighbour"};

class MagnetSkipsTest : public HookControllerTest, public ::testing::WithParamInterface<Unholdable> {};

TEST_P(MagnetSkipsTest, TheMagnetLeavesWhatCannotBeHeldAndKeepsItsCatchOnTheHook) {
    auto* hooked = AddObstacle("Hooked", {0, 1.6f, 10});
    auto* drawn = AddObstacle("Drawn", {2, 1.6f, 9.5f});
    Game::Obstacles::ObstacleBase* other = nullptr;
    switch (GetParam()) {
        case Unholdable::BulletInFlight:
            // About 3.6 units from the hit point at z 9.5, so the bullet is inside the magnet's
            // range and is spared for what it is.
            other = AddObstacle<Game::Obstacles::RiffleBullet>("Bullet", {-1, 1.6f, 6});
            break;
        case Unholdable::HeldByAnotherHook:
            other = AddObstacle("Other", {-2, 1.6f, 9.5f});
            // Hooked by hand to a second hook, without a throw; the magnet must not steal it for
            // the main one.
            other->Hooked(HookAt(1));
            break;
        case Unholdable::DraggedByANeighbour:
            other = AddObstacle("Other", {-2, 1.6f, 9.5f});
            // Tied to the very neighbour that the magnet does draw, so it has to keep that parent
            // while the neighbour moves.
            other->ConnectToHook(&drawn->GetNode());
            break;
    }
    // Taken after the switch, because each case gives the obstacle a different hook and parent,
    // and before the throw that might change them.
    Game::Hook::Hook* const ownerBefore = other->Hook;
    Engine::Node* const parentBefore = other->GetNode().Parent();
    StartWave();
    controller->SpecialPull = true;

    Tap();
    ASSERT_TRUE(Arrive(Main()));
    EXPECT_EQ(Main()->Phase(), HookPhase::Holding) << "nothing drawn sends the shared hook home";
    EXPECT_EQ(Main()->HookedObstacle, hooked);
    EXPECT_TRUE(hooked->IsHooked);
    EXPECT_EQ(drawn->Hook, Main()) << "a plain neighbour is still drawn";
    EXPECT_TRUE(drawn->IsHooked);
    EXPECT_EQ(other->Hook, ownerBefore);
    EXPECT_EQ(other->GetNode().Parent(), parentBefore);
    EXPECT_FALSE(other->IsDead);
    EXPECT_TRUE(swipe->IsActive());
}

INSTANTIATE_TEST_SUITE_P(Neighbours, MagnetSkipsTest,
                         ::testing::Values(Unholdable::BulletInFlight, Unholdable::HeldByAnotherHook,
                                           Unholdable::DraggedByANeighbour),
                         [](const ::testing::TestParamInfo<Unholdable>& info) {
                             return std::string(UnholdableNames[static_cast<int>(info.param)]);
                         });

// --- the swipe -------------------------------------------------------------------------------------------------

struct SwipeCase {
    const char* Name;
    bool Active;
    Vector2 Before;
    // What swipeDir has to hold after the event; for a disabled controller this equals Before.
    Vector2 After;
    size_t Throws;
};

class SwipeHandOffTest : public HookControllerTest, public ::testing::WithParamInterface<SwipeCase> {};

TEST_P(SwipeHandOffTest, OnlyAnActiveControllerScalesTheSwipeToFiveAndThrows) {
    auto* enemy = AddObstacle<Testing::ThrowRecorder>("Enemy", {0, 1.6f, 10});
    StartWave();
    Tap();
    ASSERT_TRUE(Arrive(Main()));
    // Disabled only after the catch, so the enemy is held in each case and the controller's state
    // alone decides whether it is thrown.
    if (!GetParam().Active) controller->Disable();

    // The direction is static and shared, and the controller rewrites it in place, so it has to be
    // set anew before each event.
    SwipeController::swipeDir = GetParam().Before;
    SwipeController::OnSwipe.Invoke(SwipeData{{}, {}, SwipeDirection::Right});
    EXPECT_NEAR(SwipeController::swipeDir.x, GetParam().After.x, 1e-4f);
    EXPECT_NEAR(SwipeController::swipeDir.y, GetParam().After.y, 1e-4f);
    EXPECT_EQ(enemy->Forces.size(), GetParam().Throws);
    EXPECT_EQ(swipe->IsActive(), !GetParam().Active) << "the detector is switched off by a handled swipe";
}

// Swipes are scaled both down and up: (6, 8) is 10 long and is halved to (3, 4), while (0.3, -0.4)
// is 0.5 long and grows tenfold to (3, -4).
INSTANTIATE_TEST_SUITE_P(Swipes, SwipeHandOffTest,
                         ::testing::Values(SwipeCase{"Active", true, {6, 8}, {3, 4}, 1},
                                           SwipeCase{"ActiveShort", true, {0.3f, -0.4f}, {3, -4}, 1},
                                           SwipeCase{"Inactive", false, {6, 8}, {6, 8}, 0}),
                         [](const ::testing::TestParamInfo<SwipeCase>& info) { return info.param.Name; });

}  // namespace
