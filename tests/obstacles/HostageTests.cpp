// HostageTests.cpp -- the hostage: every way she dies fails the level once, her bubble, her walk.
#include <gtest/gtest.h>

#include <string>

#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Camera.h"
#include "levels/LevelManager.h"
#include "obstacles/GroundFixture.h"
#include "obstacles/HostageWoman.h"
#include "obstacles/PatrolHostage.h"
#include "obstacles/SpeechBubble.h"

namespace {

using Engine::Vector3;
using Game::Hostage::HostageWoman;
using Game::Hostage::PatrolHostage;

// Checks that a hostage's death by hook, hit or blast fails the level exactly once, along with her
// speech bubble, her wave and her patrol. The test class counts the level manager's failed and
// completed events, so a repeated announcement is caught as well as a missing one. The hostages
// are built from prefabs through AddCharacter, which lists them in a wave; the patrolling one sets
// off only after StartStage names that wave.
class HostageTest : public Testing::GroundFixture {
protected:
    HostageTest() {
        levelManager->OnLevelFailed.Subscribe([this] { ++failures; });
        levelManager->OnLevelCompleted.Subscribe([this] { ++completions; });
    }
    HostageWoman* AddHostage(const std::string& name, const Vector3& at = {0, 0, 10},
                             const nlohmann::json& overrides = nlohmann::json::object(),
                             Game::LevelSystem::LevelWave* in = nullptr) {
        return AddCharacter<HostageWoman>("hostages/HostageWoman", name, at, overrides, in);
    }
    int failures = 0;
    int completions = 0;
};

TEST_F(HostageTest, SheIsAHostageTheRopeComesBackFromAndHerWaveDoesNotWaitFor) {
    HostageWoman* hostage = AddHostage("Hostage");
    ASSERT_TRUE(hostage);
    EXPECT_TRUE(hostage->AutoPullBack());
    // Being outside the must-die set is what lets the wave finish with her alive; the flag and the
    // role have to agree.
    EXPECT_FALSE(hostage->MustDead);
    EXPECT_TRUE(hostage->Roles().Has(Game::Obstacles::ObstacleRole::Hostage));
    EXPECT_FALSE(hostage->Roles().Has(Game::Obstacles::ObstacleRole::MustDie));
    EXPECT_TRUE(hostage->MessageBox() && hostage->MessageBox()->ActiveSelf());
}

TEST_F(HostageTest, HookingHerFailsTheLevelAtOnceAndSheBlinksUprightOnTheRope) {
    HostageWoman* hostage = AddHostage("Hostage");
    hostage->Hooked(nullptr);
    EXPECT_TRUE(hostage->IsDead);
    // The flag is set on a failed level too, so it means the level is over, not won.
    EXPECT_TRUE(levelManager->IsLevelCompleted);
    EXPECT_EQ(failures, 1);
    EXPECT_EQ(level->ObstacleDeaths, 1);
    EXPECT_TRUE(hostage->IsHooked) << "she dies flagged hooked";
    EXPECT_FALSE(hostage->MessageBox()->ActiveSelf());
    EXPECT_NE(RagdollOf(hostage)->State(), Engine::RagdollState::Dead) << "no collapse on the rope";
    // 0.1 s on, 0.1 s off, again.
    Engine::Node* torso = hostage->GetNode().Find("Model/Skins/Pelvis/Chest/Mesh");
    ASSERT_TRUE(torso);
    const auto glow = [&] { return torso->GetComponent<Engine::MeshRenderer>()->GetMaterial().GetFloat(Engine::Material::Fresnel); };
    // The blink starts lit. 0.15 s falls in the dark tenth (0.1 to 0.2) and 0.25 s in the next lit
    // one (0.2 to 0.3), so the reads stay clear of the switching moments.
    EXPECT_EQ(glow(), 1.0f);
    Seconds(0.15f);
    EXPECT_EQ(glow(), 0.0f);
    Seconds(0.1f);
    EXPECT_EQ(glow(), 1.0f);
}

TEST_F(HostageTest, AHitOfOneHundredFiftyKillsHerAndSheCollapses) {
    struct Case {
        float Force;
        bool Dies;
    };
    // The limit is inclusive: 149.9 is survived, 150 kills.
    const Case cases[] = {{149.9f, false}, {150.0f, true}, {400.0f, true}};
    float x = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Force);
        // x is raised before use, so the hostages stand 10 units apart at 10, 20 and 30.
        HostageWoman* hostage = AddHostage("Hostage_" + std::to_string(c.Force), {x += 10, 0, 10});
        Testing::Touch(*hostage, Testing::Struck(nullptr, ImpulseFor(c.Force)));
        EXPECT_EQ(hostage->IsDead, c.Dies);
        if (c.Dies) {
            EXPECT_EQ(RagdollOf(hostage)->State(), Engine::RagdollState::Dead);
            EXPECT_EQ(RagdollOf(hostage)->Mode(), Engine::RagdollMode::Active);
            EXPECT_FALSE(hostage->GetNode().GetComponent<Engine::Rigidbody>()->IsKinematic());
        }
    }
    EXPECT_EQ(failures, 1) << "the first death ends the level; later ones change nothing";
}

TEST_F(HostageTest, ABlastShovesHerAwayAndFailsTheLevelOnce) {
    HostageWoman* hostage = AddHostage("Hostage");
    const Vector3 start = hostage->GetNode().Position();
    hostage->ExplosionDead({10, 0, 0});
    EXPECT_TRUE(hostage->IsDead);
    EXPECT_EQ(failures, 1);
    // Pushed the opposite way: if this took effect, she would not end up 5 units along the first
    // direction.
    hostage->ExplosionDead({-10, 0, 0});
    EXPECT_EQ(level->ObstacleDeaths, 1) << "a second blast changes nothing";
    Seconds(1.0f);
    // Halfway through the two seconds she must be between 1 and 4.5 units out, which rules out
    // both a jump to the end and a late start.
    EXPECT_GT(hostage->GetNode().Position().x, start.x + 1.0f) << "on her way";
    EXPECT_LT(hostage->GetNode().Position().x, start.x + 4.5f);
    Seconds(1.0f);
    EXPECT_NEAR(hostage->GetNode().Position().x, start.x + 5.0f, 0.05f) << "5 units along the blast in 2 s";
}

TEST_F(HostageTest, AHostageBlastedAfterTheLastEnemyDiedStillFailsTheLevel) {
    AddHostage("Hostage");
    anchor->Dead();  // the last must-die obstacle: the wave's completion is on its way
    ASSERT_FALSE(levelManager->IsLevelCompleted);
    Frames(1);
    // AddCharacter appends to the list, so the last entry is the hostage added above.
    wave->AllObstacles.back().Get()->ExplosionDead({0, 0, 5});
    EXPECT_EQ(failures, 1);
    // Three seconds give the pending completion time to arrive; a count of zero means the failure
    // called it off.
    Seconds(3.0f);
    EXPECT_EQ(completions, 0) << "the cleared wave no longer ends the level as won";
    EXPECT_FALSE(wave->WaveCompleted);
}

TEST_F(HostageTest, HerWaveCompletingHidesHerEvenThoughSheNeedNotDie) {
    HostageWoman* hostage = AddHostage("Hostage");
    hostage->Disable();
    EXPECT_FALSE(hostage->GetNode().ActiveSelf());
}

TEST_F(HostageTest, HerBubbleFacesTheCamera) {
    Engine::Node* cameraNode = world.ActiveScene().CreateNode("Camera");
    // Placed off to the side, so that facing straight down the street is not enough to pass.
    cameraNode->SetPosition({4, 1.6f, 0});
    cameraNode->AddComponent<Engine::Camera>()->SetMain(true);
    HostageWoman* hostage = AddHostage("Hostage", {0, 0, 10});
    Frames(1);
    Engine::Node* bubble = hostage->MessageBox();
    const Vector3 toCamera = (cameraNode->Position() - bubble->Position()).Normalized();
    // The bubble's forward axis points away from the camera; -0.999 allows a little under 3
    // degrees of error.
    EXPECT_LT(Vector3::Dot(bubble->Forward(), toCamera), -0.999f) << "its face turned to the camera";
}

TEST_F(HostageTest, AWalkingHostageOfTheSecondWaveWaitsForItThenWalksFourSecondsEachWay) {
    Game::LevelSystem::LevelWave* second = SecondWave();
    // 12 units at the default 3 units per second.
    const nlohmann::json route = {{"children", {{"Route/P1", {{"transform", {{"p", {12, 0, 0}}}}}}}}};
    HostageWoman* hostage = AddCharacter<HostageWoman>("hostages/WalkingHostage", "Walker", {0, 0, 20}, route, second);
    ASSERT_TRUE(hostage);
    const PatrolHostage* patrol = hostage->GetNode().GetComponent<PatrolHostage>();
    EXPECT_FLOAT_EQ(patrol->Patrol().LegDuration(), 4.0f);
    const Vector3 start = hostage->GetNode().Position();
    StartStage(wave);
    Seconds(1.0f);
    EXPECT_EQ(hostage->GetNode().Position(), start) << "another wave started";
    StartStage(second);
    // 2 s is half of the 12-unit leg at 3 units per second, so 6 units; 4 s brings the turn and 8
    // s the start again.
    Seconds(2.0f);
    EXPECT_NEAR(Vector3::Distance(hostage->GetNode().Position(), start), 6.0f, 0.1f);
    Seconds(2.0f);
    EXPECT_NEAR(Vector3::Distance(hostage->GetNode().Position(), start), 12.0f, 0.1f);
    EXPECT_TRUE(patrol->Patrol().IsReturning());
    Seconds(4.0f);
    EXPECT_NEAR(Vector3::Distance(hostage->GetNode().Position(), start), 0.0f, 0.1f);
    EXPECT_FALSE(patrol->Patrol().IsReturning()) << "and out again";
    // She has just begun a second lap, so the walk is really running when she dies.
    hostage->Dead();
    EXPECT_FALSE(patrol->Patrol().IsWalking()) << "death stops the walk";
}

}  // namespace
