// HelicopterTests.cpp -- the rise, what crashes a helicopter, and what its crash reaches.
#include <gtest/gtest.h>

#include "audio/AudioManager.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "hook/AutoRotate.h"
#include "obstacles/BossFixture.h"
#include "obstacles/Building.h"

namespace {

using Engine::Vector3;
using Game::Enemy::Helicopter;
using Game::Enemy::HelicopterPhase;
using Testing::Struck;
using Testing::Touch;

// Covers a helicopter's rise, its crash and its rotor sound. Contacts are handed over with Touch,
// or Dead is called outright, and the tests then look at what the crash changed: phase, collider,
// material, loose tail, nearby obstacles, boss and buildings. Dying and the wave ending are
// separate steps: the first leaves a wreck behind, and Disable clears it away.
class HelicopterTest : public Testing::BossFixture {};

TEST_F(HelicopterTest, ItRisesFifteenUnitsOverThreeSecondsThenHovers) {
    // The last argument makes it rise on arrival, from y = 2 to 17. The checks at 1.5 s and 3.1 s
    // fall halfway through and just after the three seconds.
    Helicopter* helicopter = AddHelicopter("Heli", {0, 2, 25}, true);
    EXPECT_EQ(helicopter->Phase(), HelicopterPhase::Rising);
    Seconds(1.5f);
    EXPECT_GT(helicopter->GetNode().Position().y, 2.5f);
    Seconds(1.6f);
    EXPECT_NEAR(helicopter->GetNode().Position().y, 17, 1e-3f);
    EXPECT_EQ(helicopter->Phase(), HelicopterPhase::Hovering);
}

TEST_F(HelicopterTest, AMissileDoesNotCrashItAnythingElseDoesAtOnce) {
    Helicopter* helicopter = AddHelicopter("Heli", {0, 10, 25});
    // Fire supplies a real missile whose collider can be recognised; the same zero force from a
    // post then brings the helicopter down, so what is touched decides, not how hard.
    helicopter->Fire();
    Engine::Collider* missile = Missiles()[0]->GetNode().GetComponent<Engine::Collider>();
    Touch(*helicopter, Struck(missile, 0));
    EXPECT_FALSE(helicopter->IsDead) << "missiles fly off it";

    Engine::Node* post = world.ActiveScene().CreateNode("Post");
    Touch(*helicopter, Struck(Solidify(*post)->GetNode().GetComponent<Engine::BoxCollider>(), 0));
    EXPECT_TRUE(helicopter->IsDead) << "no force threshold";
    EXPECT_EQ(helicopter->Phase(), HelicopterPhase::Wreck);
    EXPECT_FALSE(helicopter->GetNode().GetComponent<Engine::BoxCollider>()->Enabled());
    const Engine::Color charred = helicopter->GetNode().GetComponent<Engine::MeshRenderer>()->GetMaterial().GetColor(
        Engine::Material::ColorMultiply);
    EXPECT_FLOAT_EQ(charred.r, 0);
    EXPECT_FLOAT_EQ(charred.b, Helicopter::CharredBlue);
    Engine::Node* tail = bossLevelNode->Find("Tail");
    ASSERT_NE(tail, nullptr) << "its part is loose in the level";
    EXPECT_TRUE(tail->GetComponent<Engine::BoxCollider>()->Enabled());
    EXPECT_FALSE(tail->GetComponent<Engine::Rigidbody>()->IsKinematic());
    Seconds(1.1f);
    EXPECT_EQ(helicopter->GetNode().Find("Rotor")->GetComponent<Helpers::AutoRotate>()->Direction(), Vector3{})
        << "the rotor wound down";
    // The tail now hangs under the level rather than the helicopter, so hiding the helicopter
    // alone would leave it lying there.
    helicopter->Disable();
    EXPECT_FALSE(tail->ActiveSelf()) << "the wreckage goes with its wave";
}

TEST_F(HelicopterTest, TwoHelicoptersTouchingKillEachOtherOnce) {
    Helicopter* a = AddHelicopter("A", {0, 10, 25});
    Helicopter* b = AddHelicopter("B", {2, 10, 25});
    int deathsA = 0, deathsB = 0;
    a->OnObstacleDead.Subscribe([&deathsA] { ++deathsA; });
    b->OnObstacleDead.Subscribe([&deathsB] { ++deathsB; });
    Engine::Collider* solidA = a->GetNode().GetComponent<Engine::BoxCollider>();
    Engine::Collider* solidB = b->GetNode().GetComponent<Engine::BoxCollider>();
    // Both sides get the contact, as a real collision would report it. The first touch may already
    // take both down, so the second must not count another death.
    Touch(*a, Struck(solidB, 0));
    Touch(*b, Struck(solidA, 0));
    // A second of frames lets any late extra death show up in the counts.
    Seconds(1);
    EXPECT_EQ(deathsA, 1);
    EXPECT_EQ(deathsB, 1);
}

TEST_F(HelicopterTest, TheCrashCostsTheBossAPointPushesByTheRawOffsetAndWrecksBuildingsUpToItsRange) {
    Game::Enemy::Boss* boss = AddBoss({0, 0, 20});
    Testing::Victim* near = AddVictim("Near", {3, 0, 20});
    Testing::Victim* far = AddVictim("Far", {0, 0, 30});
    Engine::Node* edgeNode = AddProp("Building", "Edge", {10, 0, 20});
    Engine::Node* beyondNode = AddProp("Building", "Beyond", {20, 0, 20});
    wave->Initialize();
    auto* edge = edgeNode->GetComponent<Game::Obstacles::Building>();
    auto* beyond = beyondNode->GetComponent<Game::Obstacles::Building>();
    // The blast point is read first and the helicopter is then placed 6 units beside it at the
    // same height and depth, so the distance is exactly 6 and the range must be inclusive.
    const Vector3 point = edge->GetPoint();
    // Exactly the range away from the edge building's blast point.
    Helicopter* helicopter = AddHelicopter("Heli", {point.x - 6, point.y, point.z});
    const Vector3 centre = helicopter->GetNode().Position();
    helicopter->Dead();

    EXPECT_EQ(boss->CurrentHealth(), 2);
    EXPECT_FALSE(boss->IsDead);
    ASSERT_EQ(near->Blasts.size(), 1u);
    // A plain difference of positions, neither normalised nor scaled by distance; the blast
    // recorded by the victim has to match it.
    const Vector3 offset = near->GetNode().Position() - centre;
    EXPECT_NEAR(near->Blasts[0].x, offset.x, 1e-4f);
    EXPECT_NEAR(near->Blasts[0].y, offset.y, 1e-4f);
    EXPECT_TRUE(far->Blasts.empty());
    EXPECT_TRUE(edge->IsDestroyed()) << "exactly at the range counts";
    EXPECT_FALSE(beyond->IsDestroyed());
}

TEST_F(HelicopterTest, ItsRotorLoopsWhileItFliesAndStopsWhenItCrashesOrSoundIsSwitchedOff) {
    Helicopter* helicopter = AddHelicopter("Heli", {0, 10, 25});
    EXPECT_TRUE(helicopter->IsRotorSounding());
    Seconds(4);  // longer than the clip: it loops
    EXPECT_TRUE(helicopter->IsRotorSounding());
    Engine::Node* post = world.ActiveScene().CreateNode("Post");
    Touch(*helicopter, Struck(Solidify(*post)->GetNode().GetComponent<Engine::BoxCollider>(), 0));
    EXPECT_FALSE(helicopter->IsRotorSounding()) << "the crash silences it";
    EXPECT_FALSE(audio->IsAudioPlaying(Game::Audio::AudioType::HelicopterRotor));
    // The crash silences the rotor only: its own explosion has to be heard at the same moment.
    EXPECT_TRUE(audio->IsAudioPlaying(Game::Audio::AudioType::Explosion));

    Helicopter* first = AddHelicopter("First", {-4, 10, 25});
    audio->SetAudioState(false);
    EXPECT_FALSE(first->IsRotorSounding()) << "sound switched off";
    // Its source is free again: the next helicopter's rotor may take it, and the first one's crash must
    // leave that rotor alone.
    Helicopter* second = AddHelicopter("Second", {4, 10, 25});
    ASSERT_TRUE(second->IsRotorSounding());
    // The order matters: the second rotor must be sounding before the first helicopter dies, or
    // the check on the stale handle would prove nothing.
    first->Dead();
    EXPECT_TRUE(second->IsRotorSounding()) << "a stale handle stops nothing";
    second->Disable();
    EXPECT_FALSE(second->IsRotorSounding()) << "the wave is over";
}

}  // namespace
