// MotocrossTests.cpp -- the bike and its rider: the ride in, the throws, and deaths that take both once.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "audio/AudioItem.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Layers.h"
#include "obstacles/GroundFixture.h"
#include "obstacles/Motocross.h"
#include "obstacles/MotocrossCharacter.h"
#include "startup/BNUtils.h"

namespace {

using Engine::Vector3;
using Game::Enemy::BikePhase;
using Game::Enemy::Motocross;
using Game::Enemy::MotocrossCharacter;
using Game::Enemy::RiderPhase;

class MotocrossTest : public Testing::GroundFixture {
protected:
    MotocrossTest() {
        // A long engine clip, so that "is it running" can be asked seconds later.
        world.GetSystem<Engine::AudioSystem>().Clips().Add(std::make_shared<const Engine::AudioClip>(
            "engine", std::vector<float>(static_cast<size_t>(10 * Engine::AudioClip::SampleRate), 0.5f)));
        Engine::Node* item = Build(
            {{"name", "MotocrossEngine"},
             {"components", {{{"type", "AudioItem"}, {"AudioType", "MotocrossEngine"}, {"AudioClip", "engine"}}}}});
        item->SetParent(&audio->GetNode(), false);
        auto* engine = item->GetComponent<Game::Audio::AudioItem>();
        // Comes after the clip was added above, since the item knows it only by the name "engine".
        engine->ResolveClip();
        audio->AudioItems.push_back(engine);
    }

    /// The shipped bike at `at` in the wave (its rider listed beside it, as the wave lists what it holds).
    Motocross* AddBike(const std::string& name, const Vector3& at, bool comeLeft = true,
                       Game::LevelSystem::LevelWave* in = nullptr) {
        // Only the side is overridden; the rest comes from the prefab. A null `in` means the
        // fixture's own wave, as in the listing of the rider below.
        Motocross* bike = AddCharacter<Motocross>("enemies/Motocross", name, at,
                                                  {{"components", {{"Motocross", {{"_comeLeft", comeLeft}}}}}}, in);
        if (!bike || !bike->Rider()) {
            // ASSERT_ macros return without a value and cannot be used in a function that returns
            // a pointer. The failure is recorded here and the caller gets null.
            ADD_FAILURE() << "no bike with a rider";
            return nullptr;
        }
        (in ? in : wave)->AllObstacles.emplace_back(bike->Rider());
        // The rider is an obstacle in his own right, so he is listed and initialised apart from
        // the bike. This is why a death that takes both counts as two.
        bike->Rider()->Initialize();
        return bike;
    }
    static Engine::Rigidbody* Body(Game::Obstacles::ObstacleBase* obstacle) {
        return obstacle->GetNode().GetComponent<Engine::Rigidbody>();
    }
    static Engine::BoxCollider* SolidBox(Motocross* bike) {
        std::vector<Engine::BoxCollider*> boxes;
        bike->GetNode().GetComponents(boxes);
        // Skips the trigger boxes and returns the first solid one, the box that is halved when the
        // bike is knocked loose. With no solid box the result is null, which the callers do not
        // test for.
        for (Engine::BoxCollider* box : boxes)
            if (!box->IsTrigger()) return box;
        return nullptr;
    }
};

TEST_F(MotocrossTest, EveryWayOfKillingEitherKillsBothAndEachIsReportedOnce) {
    struct Case {
        const char* Name;
        // Takes both so that one signature fits the whole table; a case uses the one it kills and
        // reaches the other only through the game's own code.
        std::function<void(Motocross&, MotocrossCharacter&)> Kill;
    };
    const Case cases[] = {
        {"bike thrown",
         [](Motocross& b, MotocrossCharacter&) {
             b.Hooked(nullptr);
             b.Throw({0, 4, 6});
         }},
        {"rider thrown",
         [](Motocross&, MotocrossCharacter& r) {
             r.Hooked(nullptr);
             r.Throw({5, 3, 0});
         }},
        {"bike killed", [](Motocross& b, MotocrossCharacter&) { b.Dead(); }},
        {"rider killed", [](Motocross&, MotocrossCharacter& r) { r.Dead(); }},
        {"rider blasted",
         [](Motocross&, MotocrossCharacter& r) {
             r.ExplosionDead({4, 0, 2});
         }},
        {"bike blasted",
         [](Motocross& b, MotocrossCharacter&) {
             b.ExplosionDead({4, 0, 2});
         }},
    };
    float x = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // x grows before it is used, so the bikes stand at 30, 60, 90 and so on. The earlier ones
        // stay in the world, and the distance keeps a flying body or a blast from touching the
        // next pair.
        Motocross* bike = AddBike(std::string("Bike ") + c.Name, {x += 30, 0, 14});
        ASSERT_TRUE(bike);
        MotocrossCharacter* rider = bike->Rider();
        // The counter runs on through all the cases, so only the difference is compared.
        const int before = level->ObstacleDeaths;
        c.Kill(*bike, *rider);
        // Most of these deaths come at once, but a thrown rider dies by a timer, and his bike with
        // him. One second is enough for that too.
        Seconds(1.0f);
        // Picks the exception by its text, so renaming that case in the table without changing
        // this line would make it expect two deaths.
        const bool blastOnly = std::string(c.Name) == "bike blasted";
        // A blast only pushes the bike (it has no blast death of its own); everything else kills both.
        EXPECT_EQ(bike->IsDead, !blastOnly);
        EXPECT_EQ(rider->IsDead, !blastOnly);
        EXPECT_EQ(level->ObstacleDeaths - before, blastOnly ? 0 : 2) << "each death reported to the wave once";
        EXPECT_EQ(bike->Status().Phase, std::string(blastOnly ? "waiting" : "dead"));
        EXPECT_EQ(rider->Status().Phase, std::string(blastOnly ? "on" : "dead"));
    }
}

TEST_F(MotocrossTest, AThrownBikeFlingsItsRiderOffAtTwiceTheSwipe) {
    Motocross* bike = AddBike("Bike", {0, 0, 14});
    MotocrossCharacter* rider = bike->Rider();
    bike->Hooked(nullptr);
    EXPECT_EQ(bike->Status().Phase, std::string("hooked"));
    EXPECT_EQ(bike->GetNode().Layer(), Engine::Layers::NameToLayer("Hooked"));
    EXPECT_EQ(rider->GetNode().Layer(), Engine::Layers::NameToLayer("Hooked")) << "the rider goes with it";
    // Three different components, so swapped axes or a factor applied to only one of them would
    // show. Doubled they are 6, 10 and 14.
    const Vector3 swipe{3, 5, 7};
    bike->Throw(swipe);
    // Read straight after the throw with no frame in between, so gravity and contacts have not yet
    // changed the velocities.
    const Vector3 riderVelocity = Body(rider)->Velocity();
    const Vector3 bikeVelocity = Body(bike)->Velocity();
    EXPECT_NEAR(riderVelocity.x, 6, 1e-3f);
    EXPECT_NEAR(riderVelocity.y, 10, 1e-3f);
    EXPECT_NEAR(riderVelocity.z, 14, 1e-3f);
    EXPECT_NEAR(bikeVelocity.x, 3, 1e-3f);
    EXPECT_NEAR(bikeVelocity.y, 5, 1e-3f);
    EXPECT_NEAR(bikeVelocity.z, 7, 1e-3f);
    EXPECT_TRUE(bike->IsDead);
    EXPECT_TRUE(rider->IsDead);
    EXPECT_EQ(rider->GetNode().Parent(), &wave->GetNode()) << "off the bike, into the wave";
    EXPECT_EQ(rider->GetNode().Layer(), Engine::Layers::NameToLayer("Character"));
    EXPECT_EQ(bike->GetNode().Layer(), Engine::Layers::NameToLayer("Default"));
}

TEST_F(MotocrossTest, AThrownRiderKnocksTheBikeLooseAndBothDieWithHisThrowTimer) {
    Motocross* bike = AddBike("Bike", {0, 0, 14});
    MotocrossCharacter* rider = bike->Rider();
    // Copied before the throw, because the box itself is changed by it and could no longer serve
    // as the measure.
    const Vector3 size = SolidBox(bike)->Size();
    rider->Hooked(nullptr);
    EXPECT_EQ(rider->Status().Phase, std::string("hooked"));
    EXPECT_FALSE(bike->IsHooked) << "the bike is a second obstacle";
    rider->Throw({0, 2, 9});
    EXPECT_EQ(rider->Status().Phase, std::string("off"));
    EXPECT_EQ(bike->Status().Phase, std::string("loose"));
    EXPECT_FALSE(Body(bike)->IsKinematic()) << "it falls free";
    EXPECT_EQ(SolidBox(bike)->Size(), size * 0.5f) << "its box halved";
    EXPECT_NEAR(Body(rider)->Velocity().z, 9, 1e-3f) << "the rider takes the whole swipe";
    EXPECT_EQ(rider->GetNode().Parent(), &wave->GetNode());
    EXPECT_FALSE(bike->IsDead);
    EXPECT_FALSE(rider->IsDead);
    // Both were still alive right after the throw, so the deaths below can only come from the time
    // that passes here.
    Seconds(0.75f);
    EXPECT_TRUE(rider->IsDead) << "the throw's timer";
    EXPECT_TRUE(bike->IsDead) << "and his death takes the bike";
}

// The rider already flying: a throw of the loose bike is the bike's alone. He is not thrown a second
// time, and the bike's box is not halved again.
TEST_F(MotocrossTest, ALooseBikeThrownAfterItsRiderLeavesHimToHisOwnFlight) {
    Motocross* bike = AddBike("Bike", {0, 0, 14});
    MotocrossCharacter* rider = bike->Rider();
    const Vector3 size = SolidBox(bike)->Size();
    const int before = level->ObstacleDeaths;
    rider->Hooked(nullptr);
    rider->Throw({0, 2, 9});
    Frames(2);
    // Sampled after two frames of flight and just before the bike is thrown. A second fling would
    // set z to 12, twice the bike's 6, instead of leaving it near 9.
    const Vector3 flying = Body(rider)->Velocity();
    bike->Hooked(nullptr);
    bike->Throw({0, 4, 6});
    // Halving it again at the second throw would leave a quarter of the original size.
    EXPECT_EQ(SolidBox(bike)->Size(), size * 0.5f) << "halved once";
    EXPECT_NEAR(Body(rider)->Velocity().z, flying.z, 1e-3f) << "not flung again at twice the bike's swipe";
    Seconds(1.0f);
    EXPECT_TRUE(rider->IsDead);
    EXPECT_TRUE(bike->IsDead);
    EXPECT_EQ(level->ObstacleDeaths - before, 2);
}

TEST_F(MotocrossTest, TheBikeWaitsAsideFacingItsRideAndRidesInWhenItsOwnWaveStarts) {
    struct Case {
        bool ComeLeft;
        float StartX;
        float Yaw;
    };
    // StartX is an offset from the place the level gives the bike. With x = 1 the left one waits
    // at -9 and the right one at 11. A yaw of 90 faces +x and 270 faces -x, so both look towards
    // their place.
    const Case cases[] = {{true, -10, 90}, {false, 10, 270}};
    // The bikes belong to this second wave, so that starting the first one can show that it does
    // not set them off.
    Game::LevelSystem::LevelWave* second = SecondWave();
    float z = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ComeLeft ? "from the left" : "from the right");
        Motocross* bike = AddBike(c.ComeLeft ? "Left" : "Right", {1, 0, z += 10}, c.ComeLeft, second);
        auto* animator = bike->GetNode().GetComponent<Engine::Animator>();
        EXPECT_TRUE(animator->WasTriggered(c.ComeLeft ? "left" : "right"));
        EXPECT_NEAR(bike->GetNode().Position().x, 1 + c.StartX, 1e-3f);
        EXPECT_NEAR(bike->GetNode().LocalEulerAngles().y, c.Yaw, 1e-2f);
        StartStage(wave);
        // Far longer than the 0.8 s delay, so a bike that answered to the wrong wave would be
        // riding by now.
        Seconds(3.0f);
        EXPECT_EQ(bike->Status().Phase, std::string("waiting")) << "another wave started";
        EXPECT_FALSE(bike->WheelsSpinning());
        StartStage(second);
        EXPECT_TRUE(bike->WheelsSpinning());
        EXPECT_TRUE(bike->EngineRunning());
        Seconds(0.7f);
        EXPECT_EQ(bike->Status().Phase, std::string("waiting")) << "its movement delay, 0.8 s";
        // 0.7 + 0.2 is 0.9 s since the start, just past the delay, so the two checks close in on
        // the moment the ride begins.
        Seconds(0.2f);
        EXPECT_EQ(bike->Status().Phase, std::string("riding"));
        EXPECT_TRUE(animator->WasTriggered("move"));
        // That makes 2.4 s in all. The ride began at about 0.8 s and the wheels stop 1.5 s later,
        // at about 2.3 s, so both are over.
        Seconds(1.5f);
        EXPECT_EQ(bike->Status().Phase, std::string("standing"));
        EXPECT_FALSE(bike->WheelsSpinning()) << "the wheels stop 1.5 s into the ride";
        EXPECT_NEAR(bike->GetNode().Position().x, 1, 1e-3f) << "where the level placed it";
        EXPECT_TRUE(bike->EngineRunning()) << "it idles where it stands";
    }
}

TEST_F(MotocrossTest, AHookedBikeRidesNoFurtherAndAHookedRiderStaysOnItsBike) {
    Motocross* bike = AddBike("Bike", {0, 0, 14});
    StartStage(wave);
    // 1.2 s after the start is about 0.4 s into the ride, so the bike is caught well before it
    // arrives.
    Seconds(0.9f + 0.3f);
    ASSERT_EQ(bike->Status().Phase, std::string("riding"));
    bike->Hooked(nullptr);
    const Vector3 caught = bike->GetNode().Position();
    EXPECT_FALSE(bike->GetNode().GetComponent<Engine::Animator>()->Enabled());
    Seconds(2.0f);
    // Compared exactly, without a tolerance, after the ride would have ended: a bike that still
    // crept along would fail here.
    EXPECT_EQ(bike->GetNode().Position(), caught) << "it hangs where it was caught";
    EXPECT_EQ(bike->Status().Phase, std::string("hooked"));
    EXPECT_EQ(bike->Rider()->Status().Phase, std::string("on"));
}

// Hooking the rider leaves the bike alone: he keeps his seat, so the ride carries him (and the rope
// on him) to the bike's place, until a throw takes him off.
TEST_F(MotocrossTest, ARiderHookedDuringTheRideRidesOnWithHisBike) {
    Motocross* bike = AddBike("Bike", {0, 0, 14});
    MotocrossCharacter* rider = bike->Rider();
    StartStage(wave);
    Seconds(0.9f + 0.3f);
    ASSERT_EQ(bike->Status().Phase, std::string("riding"));
    rider->Hooked(nullptr);
    const Vector3 caught = rider->GetNode().Position();
    // Takes the time to 3.2 s after the start, beyond the ride's end at about 2.3 s, so the bike
    // must have arrived.
    Seconds(2.0f);
    EXPECT_EQ(bike->Status().Phase, std::string("standing")) << "the bike's ride goes on to its end";
    EXPECT_EQ(rider->Status().Phase, std::string("hooked"));
    EXPECT_EQ(rider->GetNode().Parent(), bike->GetNode().Find("Body")) << "still in his seat";
    // The whole ride covers 10 units and much of it was left when he was hooked, so a move of over
    // 1 unit shows that he was carried and did not stay where he was caught.
    EXPECT_GT(rider->GetNode().Position().x - caught.x, 1.0f) << "carried along from the left";
    rider->Throw({0, 2, 9});
    EXPECT_EQ(rider->GetNode().Parent(), &wave->GetNode()) << "the throw takes him off";
}

TEST_F(MotocrossTest, TheEngineStopsWhenTheBikeDiesOrTheSoundIsSwitchedOffAndTheWheelsWithADeadOrLooseBike) {
    struct Case {
        const char* Name;
        std::function<void(Motocross&)> Stop;
        // Expected to be true where the bike ends up dead or loose. Switching the sound off
        // silences the engine but leaves the bike itself as it was.
        bool WheelsStop;
    };
    const Case cases[] = {
        {"rider killed", [](Motocross& b) { b.Rider()->Dead(); }, true},
        {"sound off", [this](Motocross&) { audio->SetAudioState(false); }, false},
        {"rider thrown",
         [](Motocross& b) {
             b.Rider()->Hooked(nullptr);
             b.Rider()->Throw({0, 0, 5});
         },
         true},
        {"bike thrown",
         [](Motocross& b) {
             b.Hooked(nullptr);
             b.Throw({0, 4, 6});
         },
         true},
    };
    float x = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Motocross* bike = AddBike(std::string("Bike ") + c.Name, {x += 30, 0, 14});
        StartStage(wave);
        // Half a second is inside the 0.8 s delay, when the engine and the wheels already run but
        // the ride has not begun.
        Seconds(0.5f);
        EXPECT_TRUE(bike->EngineRunning());
        c.Stop(*bike);
        Frames(1);
        EXPECT_FALSE(bike->EngineRunning());
        // Still inside the movement delay, long before the ride's end would stop them.
        EXPECT_EQ(bike->WheelsSpinning(), !c.WheelsStop);
        // Now about 1 s since the start, past the delay, so an undisturbed bike has been told to
        // move. Only the case that leaves the wheels turning may have had that trigger.
        Seconds(0.5f);
        EXPECT_EQ(bike->GetNode().GetComponent<Engine::Animator>()->WasTriggered("move"), !c.WheelsStop)
            << "a bike that is down is not told to ride";
    }
}

TEST_F(MotocrossTest, TheRiderFiresAtOnceWithHisAuthoredDamage) {
    // Set before the bike is created, so damage that depended on the level would already have
    // grown at set-up and would differ from 20.
    Helpers::BNUtils::SetLevelId(9);
    Motocross* bike = AddBike("Bike", {0, 0, 14});
    EXPECT_FLOAT_EQ(bike->Rider()->Damage, 20.0f) << "not grown with the level";
    const size_t before = Bullets().size();
    // The bullets are counted straight after this call, with no frame run, so a shot that waited
    // for an animation or a timer would be missed.
    bike->Rider()->Fire();
    EXPECT_EQ(Bullets().size(), before + 1) << "no wind-up";
}

TEST_F(MotocrossTest, AHookedBikeLightsEveryPartAndGoesDarkWhenItDies) {
    Motocross* bike = AddBike("Bike", {0, 0, 14});
    Engine::Node& body = *bike->GetNode().Find("Body");
    bike->Hooked(nullptr);
    // The wheels are reached through a path, as their visible part is a child node. They show that
    // the highlight goes deeper than the direct children of the body.
    for (const char* part : {"Tank", "Seat", "Fork", "FrontWheel/Tyre", "BackWheel/Tyre"}) {
        SCOPED_TRACE(part);
        EXPECT_EQ(Highlight(*body.Find(part)), 1.0f);
    }
    // The rider is killed and not the bike, so the light going out also shows that his death
    // reaches the bike.
    bike->Rider()->Dead();
    EXPECT_EQ(Highlight(*body.Find("Tank")), 0.0f);
}

}  // namespace
