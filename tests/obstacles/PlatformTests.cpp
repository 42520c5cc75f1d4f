// PlatformTests.cpp -- the shipped platforms and hazards: the side a brick elevator tips to, a weight that swings and drops straight, a ball that rolls its track, platforms that leave with their wave.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Node.h"
#include "obstacles/Brick.h"
#include "obstacles/BrickElevator.h"
#include "obstacles/Elevator.h"
#include "obstacles/EnemyMan.h"
#include "obstacles/GroundFixture.h"
#include "obstacles/HostageWoman.h"
#include "obstacles/SkyWeight.h"
#include "obstacles/StoneRoll.h"

namespace {

using Engine::Vector3;
using Game::Obstacles::BrickElevator;

// Loads hazards from their prefabs, runs simulated time and compares the reported phase with what
// nodes and bodies really do. The hanging hazards follow one order: WaveStart begins the descent,
// 2.1 seconds later they hang, and only then are they hooked. Bodies and positions are read before
// and after that step to show what was released and what still holds. The stone ball differs in
// that it is not hooked at all and starts with its own wave.
class PlatformTest : public Testing::GroundFixture {
protected:
    /// An angle in degrees brought into -180..180.
    static float Signed(float degrees) { return std::remainder(degrees, 360.0f); }
};

TEST_F(PlatformTest, ABrickElevatorTipsTheFartherPointAndShedsTheOtherRopeAtItsOwnSpeed) {
    // No hand in this level: the player's hand is at the origin, so a platform to the right has its right
    // point farther, one to the left its left point.
    struct Case {
        const char* Name;
        float X;
        // The rope that lets go, which is on the side opposite the farther, tipping point.
        BrickElevator::Side Released;
        // The left point is nested below the right one, hence the longer path.
        const char* Tipping;  // the point that swings down, below the pivot
        float TipAngle;
        float SwingSign;  // the way the whole platform swings afterwards
        const char* LooseRope;
        const char* HeldRope;
        // Limits for the leftward speed of the loose rope pieces. Each side has its own range, and
        // the two do not overlap.
        float MinSpeed, MaxSpeed;
    };
    // At x = 3 the right end is farther from the hand at the origin, so the left rope is shed, the
    // right point turns to 100 degrees and the pivot then swings negative. At x = -3 the sides and
    // both signs are mirrored, but the loose rope still flies to world left.
    const Case cases[] = {
        {"on the right", 3, BrickElevator::Side::Left, "Pivot/Right", 100, -1, "LeftRope", "RightRope", 1, 3},
        {"on the left", -3, BrickElevator::Side::Right, "Pivot/Right/Left", -100, 1, "RightRope", "LeftRope", 4, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        auto* platform = AddCharacter<BrickElevator>("hazards/BrickElevator", "Bricks", {c.X, 3.3f, 14});
        ASSERT_TRUE(platform);
        Engine::Node& node = platform->GetNode();
        EXPECT_STREQ(platform->Status().Phase, "raised");
        platform->WaveStart();
        EXPECT_STREQ(platform->Status().Phase, "descending");
        // Covers the descent, since the platform is expected to hang before it is hooked.
        Seconds(2.1f);
        EXPECT_STREQ(platform->Status().Phase, "hanging");
        EXPECT_EQ(platform->Bricks().size(), 12u);

        // The pieces are looked up before the hook because the loose ones move to the level's node
        // afterwards, where these paths below the platform would no longer find them.
        std::vector<Engine::Rigidbody*> loose, held;
        for (int k = 0; k < 4; ++k) {
            loose.push_back(
                node.Find(std::string("Pivot/") + c.LooseRope + std::to_string(k))->GetComponent<Engine::Rigidbody>());
            held.push_back(
                node.Find(std::string("Pivot/") + c.HeldRope + std::to_string(k))->GetComponent<Engine::Rigidbody>());
        }
        Engine::Node* tipping = node.Find(c.Tipping);
        Engine::Node* pivot = node.Find("Pivot");
        platform->Hooked(nullptr);
        EXPECT_EQ(platform->Released(), c.Released);
        EXPECT_STREQ(platform->Status().Phase, "tipped");
        for (Engine::Rigidbody* piece : loose) {
            EXPECT_FALSE(piece->IsKinematic());
            EXPECT_EQ(piece->GetNode().Parent(), &level->GetNode()) << "the loose rope leaves the platform";
            // Velocity is negated so that leftward speed reads as a positive number. The small
            // margin allows for float rounding at the ends of the range.
            EXPECT_GE(-piece->Velocity().x, c.MinSpeed - 1e-3f) << "towards world left";
            EXPECT_LE(-piece->Velocity().x, c.MaxSpeed + 1e-3f);
        }
        for (Engine::Rigidbody* piece : held) EXPECT_TRUE(piece->IsKinematic()) << "the other rope holds it up";
        // Both ropes' worth of bricks drop, not only those on the released side, and they move to
        // the level's node so that the swinging platform does not carry them.
        for (auto* brick : platform->Bricks()) {
            EXPECT_EQ(brick->GetNode().Parent(), &level->GetNode());
            EXPECT_FALSE(brick->GetNode().GetComponent<Engine::Rigidbody>()->IsKinematic()) << "every brick falls";
        }
        // Ends 0.3 s after the hook, inside the wait. The next step ends at 0.9 s with the tip
        // complete, and the last at 1.9 s with the pivot swinging.
        Seconds(0.3f);
        EXPECT_NEAR(Signed(tipping->LocalEulerAngles().z), 0, 1e-3f) << "it waits 0.4 s before it tips";
        Seconds(0.6f);
        EXPECT_NEAR(Signed(tipping->LocalEulerAngles().z), c.TipAngle, 0.5f);
        Seconds(1.0f);
        // Multiplying by the expected sign lets one comparison serve both directions: a pivot at
        // -8 degrees with a sign of -1 gives 8, which passes, while a swing the wrong way comes
        // out negative.
        EXPECT_GT(Signed(pivot->LocalEulerAngles().z) * c.SwingSign, 5.0f) << "then it swings to the stated side";
        // Takes this platform out of play before the next row builds its own in the same scene.
        node.SetActive(false);
    }
}

TEST_F(PlatformTest, PlatformsAreHauledOutOfThePlayersWayOnceTheirWaveIsOver) {
    auto* elevator = AddCharacter<Game::Obstacles::Elevator>("hazards/Elevator", "Lift", {0, 1.9f, 12});
    auto* bricks = AddCharacter<BrickElevator>("hazards/BrickElevator", "Bricks", {0, 3.3f, 16});
    ASSERT_TRUE(elevator && bricks);
    elevator->WaveStart();
    bricks->WaveStart();
    // Long enough for both platforms to finish their descent, so the lift is already bobbing and
    // the bricks can be hooked.
    Seconds(2.5f);
    EXPECT_STREQ(elevator->Status().Phase, "bobbing");
    // Only the brick platform is hooked, so leaving is tested from a tipped state as well as from
    // an idle one.
    bricks->Hooked(nullptr);
    Seconds(1.0f);
    // Heights are taken just before Disable, as the baseline for the climb measured below.
    const float liftY = elevator->GetNode().Position().y, bricksY = bricks->GetNode().Position().y;
    elevator->Disable();
    bricks->Disable();
    EXPECT_STREQ(elevator->Status().Phase, "leaving");
    EXPECT_STREQ(bricks->Status().Phase, "leaving");
    for (auto* brick : bricks->Bricks()) EXPECT_FALSE(brick->GetNode().ActiveSelf()) << "bricks are put away at once";
    Seconds(0.6f);
    EXPECT_GT(elevator->GetNode().Position().y, liftY + 1) << "the bob stops; it goes up";
    EXPECT_GT(bricks->GetNode().Position().y, bricksY + 1);
    // Brings the time since Disable to 1.4 s, by which both have reached the top and been switched
    // off.
    Seconds(0.8f);
    EXPECT_FALSE(elevator->GetNode().ActiveSelf()) << "hidden at the top";
    EXPECT_FALSE(bricks->GetNode().ActiveSelf());
    const Engine::Node* pivot = bricks->GetNode().Find("Pivot");
    // The platform was tipped and swinging when it left, so an angle that stays the same over the
    // next half second shows that its motion stopped with the node.
    const float swung = pivot->LocalEulerAngles().z;
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(pivot->LocalEulerAngles().z, swung) << "a hidden platform swings no more";
}

TEST_F(PlatformTest, ASkyWeightSwingsWhileItHangsAndDropsStraightDownWhenHooked) {
    auto* weight = AddCharacter<Game::Obstacles::SkyWeight>("hazards/SkyWeight", "Weight", {1, 3.4f, 12});
    ASSERT_TRUE(weight);
    EXPECT_STREQ(weight->Status().Phase, "raised");
    weight->WaveStart();
    EXPECT_STREQ(weight->Status().Phase, "descending");
    Seconds(2.1f);
    EXPECT_STREQ(weight->Status().Phase, "hanging");
    Engine::Node& iron = *weight->GetNode().Find("Pivot/Iron");
    float lowest = iron.Position().x, highest = lowest;
    // Takes 40 samples 3 frames apart, 2 seconds in all. Tracking both extremes finds the swing
    // whatever point of it the first sample falls on.
    for (int i = 0; i < 40; ++i) {
        Frames(3);
        lowest = std::min(lowest, iron.Position().x);
        highest = std::max(highest, iron.Position().x);
    }
    EXPECT_GT(highest - lowest, 0.5f) << "the hanging weight swings to and fro";

    weight->Hooked(nullptr);
    EXPECT_STREQ(weight->Status().Phase, "dropped");
    // Copied after the hook, at whatever point of the swing the weight was let go, so the sideways
    // check measures drift from there and not from the middle.
    const Vector3 from = iron.Position();
    Seconds(0.5f);
    const Vector3 to = iron.Position();
    EXPECT_LT(to.y, from.y - 0.5f) << "it falls";
    EXPECT_NEAR(to.x, from.x, 0.05f) << "straight down: the rope's swing no longer carries it";
}

TEST_F(PlatformTest, AStoneBallWaitsForItsWaveThenRollsItsTrackThroughAManAndComesToRestNearItsEnd) {
    Game::LevelSystem::LevelWave* second = SecondWave();
    // The override sets the track to 6 units along x. From a start at x = -3 it ends at x = 3, the
    // value the resting check is built around.
    nlohmann::json data = {{"prefab", "hazards/StoneBall"},
                           {"name", "Stone"},
                           {"overrides", {{"components", {{"StoneRoll", {{"_roll", {6, 0, 0}}}}}}}}};
    std::string error;
    std::unique_ptr<Engine::Node> built = loader.BuildNodeFromJson(data, "stone", error);
    ASSERT_TRUE(built) << error;
    // The start is set before the node joins the scene, at a height of 0.7, which matches the
    // radius used in the spin check below.
    built->SetPosition({-3, 0.7f, 12});
    // Ownership passes to the wave's node here. stone is only a plain pointer to the same node.
    Engine::Node* stone = second->GetNode().AddChild(std::move(built));
    auto* roll = stone->GetComponent<Game::Obstacles::StoneRoll>();
    // Placed halfway along the track and in the ball's own wave, so the ball must pass through him
    // to reach the end.
    auto* man = AddCharacter<Game::Enemy::EnemyMan>("enemies/EnemyMan", "Man", {0, 0, 12}, {}, second);
    ASSERT_TRUE(roll && man);

    // Starts the other wave first. A ball that answered to just any wave start would have left x =
    // -3 within this second.
    StartStage(wave);
    Seconds(1.0f);
    EXPECT_EQ(roll->CurrentPhase(), Game::Obstacles::StoneRoll::Phase::Waiting) << "another wave started";
    EXPECT_NEAR(stone->Position().x, -3, 1e-3f);

    StartStage(second);
    Seconds(0.3f);
    EXPECT_EQ(roll->CurrentPhase(), Game::Obstacles::StoneRoll::Phase::Rolling);
    // Looked up below the wave and not below the ball, whose rotation would turn a child with it.
    // The dust follows the ball's x but stays near height 0.
    Engine::Node* dust = second->GetNode().Find("Dust");
    ASSERT_TRUE(dust) << "the dust keeps to the street beside the ball";
    EXPECT_NEAR(dust->Position().x, stone->Position().x, 1e-3f);
    EXPECT_NEAR(dust->Position().y, 0, 0.05f);
    EXPECT_TRUE(dust->GetComponent<Engine::ParticleSystem>()->IsEmitting());
    // Rolling without slipping means that spin equals speed divided by radius. At 2.1 units per
    // second and a radius of 0.7 that is 3 radians per second, while a sliding ball would show far
    // less.
    const float spin = stone->GetComponent<Engine::Rigidbody>()->AngularVelocity().Magnitude();
    EXPECT_NEAR(spin, stone->GetComponent<Engine::Rigidbody>()->Velocity().Magnitude() / 0.7f, 0.2f) << "it rolls";

    Seconds(6.0f);
    EXPECT_TRUE(man->IsDead) << "the man in its way";
    EXPECT_EQ(roll->CurrentPhase(), Game::Obstacles::StoneRoll::Phase::Resting);
    // Accepts x from 2 to 4. A ball stopped or thrown back by the man at x = 0 would end short of
    // that.
    EXPECT_NEAR(stone->Position().x, 3, 1.0f) << "through him, not bounced back, and to rest near its track's end";
    EXPECT_FALSE(dust->GetComponent<Engine::ParticleSystem>()->IsEmitting());
}

TEST_F(PlatformTest, FallingBricksKillAHostageStandingUnderThemAsTheyKillAnyone) {
    auto* platform = AddCharacter<BrickElevator>("hazards/BrickElevator", "Bricks", {0, 3.3f, 12});
    // Shares the platform's depth and stands only 0.35 to the side, which puts her beneath the
    // bricks.
    auto* hostage = AddCharacter<Game::Hostage::HostageWoman>("hostages/HostageWoman", "Hostage", {0.35f, 0, 12});
    ASSERT_TRUE(platform && hostage);
    platform->WaveStart();
    Seconds(2.1f);
    // Read before the hook, so the death found later can be put down to the fall and not to the
    // descent.
    EXPECT_FALSE(hostage->IsDead) << "the hanging bricks touch nobody";
    platform->Hooked(nullptr);
    Seconds(2.0f);
    EXPECT_TRUE(hostage->IsDead);
}

}  // namespace
