// BrickElevatorTests.cpp -- which rope a hooked brick elevator sheds, a tie included, and its bricks.
#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "obstacles/Brick.h"
#include "obstacles/BrickElevator.h"
#include "obstacles/Elevator.h"
#include "obstacles/GroundFixture.h"

namespace {

using Engine::Vector3;
using Game::Obstacles::BrickElevator;

// Takes a brick platform through its wave: raised at Initialize, lowered by WaveStart, then hooked
// so that one rope lets go and the bricks drop. The rope is chosen by comparing the hand's
// distance to the two rope points. Separate tests cover what a falling brick does to the obstacles
// it touches, and the plain elevator, which keeps moving when hooked.
class BrickElevatorTest : public Testing::GroundFixture {};

TEST_F(BrickElevatorTest, TheFartherRopePointTipsAndATieReleasesTheLeftRope) {
    nlohmann::json data = {
        {"name", "Platform"},
        {"components",
         {{{"type", "BrickElevator"},
           {"_leftPoint", "@Left"},
           {"_rightPoint", "@Right"},
           {"_leftRopeRigidbodies", {"@Left/Rope"}},
           {"_rightRopeRigidbodies", {"@Right/Rope"}},
           {"_rotatePivot", "@"},
           {"_allBricks", {"@Brick"}}},
          {{"type", "BoxCollider"}, {"size", {4, 0.2, 1}}}}},
        {"children",
         {{{"name", "Left"},
           {"transform", {{"p", {-2, 0, 0}}}},
           {"children",
            {{{"name", "Rope"}, {"components", {{{"type", "Rigidbody"}, {"isKinematic", true}}, {{"type", "BoxCollider"}}}}}}}},
          {{"name", "Right"},
           {"transform", {{"p", {2, 0, 0}}}},
           {"children",
            {{{"name", "Rope"}, {"components", {{{"type", "Rigidbody"}, {"isKinematic", true}}, {{"type", "BoxCollider"}}}}}}}},
          {{"name", "Brick"},
           {"transform", {{"p", {0, 0.4, 0}}}},
           {"components", {{{"type", "Rigidbody"}}, {{"type", "BoxCollider"}, {"size", {0.4, 0.2, 0.2}}}, {{"type", "Brick"}}}}}}}};
    Engine::Node* node = Build(data);
    ASSERT_TRUE(node);
    node->SetParent(&wave->GetNode(), false);
    node->SetPosition({0, 4, 12});
    auto* platform = node->GetComponent<BrickElevator>();
    wave->AllObstacles.emplace_back(platform);
    platform->Initialize();
    // Initialize lifts the platform 10 above its authored place, from y = 4 to 14, and WaveStart
    // brings it back down.
    EXPECT_FLOAT_EQ(node->Position().y, 14.0f) << "raised until its wave comes";
    EXPECT_TRUE(node->Find("Brick")->GetComponent<Engine::Rigidbody>()->IsKinematic()) << "bricks held on the platform";

    struct Case {
        const char* Name;
        Vector3 Hand;
        BrickElevator::Side Released;
    };
    // The rope nearer the hand is released. With the platform at (0, 14, 12) the points sit at x =
    // -2 and x = 2, so a hand at x = -5 has squared distances 9 + 144 = 153 to the left and 49 +
    // 144 = 193 to the right, and the left rope goes. At x = 0 both are 4 + 144 = 148, and the tie
    // also goes left.
    const Case cases[] = {{"hand on the left", {-5, 14, 0}, BrickElevator::Side::Left},
                          {"hand on the right", {5, 14, 0}, BrickElevator::Side::Right},
                          {"exactly between", {0, 14, 0}, BrickElevator::Side::Left}};
    for (const Case& c : cases) EXPECT_EQ(platform->ReleasedSideFrom(c.Hand), c.Released) << c.Name;

    platform->WaveStart();
    // The extra 0.1 s lets the 2 s descent finish before the height is read.
    Seconds(2.1f);
    EXPECT_NEAR(node->Position().y, 4.0f, 1e-3f) << "down into place in 2 s";

    // No hand in this level: the origin, straight ahead of the platform's middle, is a tie.
    platform->Hooked(nullptr);
    EXPECT_EQ(platform->Released(), BrickElevator::Side::Left);
    // The path runs through the platform, so a null result means the piece no longer hangs under
    // Left.
    Engine::Node* leftRope = world.ActiveScene().Find("Platform/Left/Rope");
    EXPECT_EQ(leftRope, nullptr) << "the left rope's piece left the platform";
    auto* brick = level->GetNode().Find("Brick");
    ASSERT_TRUE(brick) << "the brick dropped into the level";
    // Held bricks are kinematic; the drop has to clear that flag as well as change the parent, or
    // the brick would hang in the air.
    EXPECT_FALSE(brick->GetComponent<Engine::Rigidbody>()->IsKinematic());
}

TEST_F(BrickElevatorTest, ABrickKillsALivingObstacleAndLeavesADeadOneAlone) {
    Engine::Node* node = world.ActiveScene().CreateNode("Brick");
    node->AddComponent<Engine::Rigidbody>();
    node->AddComponent<Engine::BoxCollider>();
    auto* brick = node->AddComponent<Game::Obstacles::Brick>();
    brick->Initilize();
    Testing::Victim* living = AddVictim("Living", {0, 0, 10});
    Testing::Victim* dead = AddVictim("Dead", {3, 0, 10});
    // This call already brings the count to 1, so a count still at 1 after the touch shows that
    // the brick passed over the dead victim.
    dead->Dead();
    Testing::Touch(*brick, Testing::Struck(living->GetNode().GetComponent<Engine::BoxCollider>(), 0.001f));
    Testing::Touch(*brick, Testing::Struck(dead->GetNode().GetComponent<Engine::BoxCollider>(), 0.001f));
    EXPECT_EQ(living->Deaths, 1) << "whatever the force";
    EXPECT_EQ(dead->Deaths, 1) << "not told again";
}

TEST_F(BrickElevatorTest, AnElevatorComesDownThenBobsAndAHookOnlyHighlightsIt) {
    auto* elevator = AddObstacle<Game::Obstacles::Elevator>("Elevator", {0, 3, 12}, false);
    // Raised by 10 like the brick platform, here from 3 to 13.
    EXPECT_FLOAT_EQ(elevator->GetNode().Position().y, 13.0f);
    elevator->WaveStart();
    Seconds(2.0f);
    EXPECT_NEAR(elevator->GetNode().Position().y, 3.0f, 1e-3f);
    Seconds(2.0f);
    EXPECT_NEAR(elevator->GetNode().Position().y, 1.5f, 1e-3f) << "down by its height in its 2 s";
    // Hooked at the low point of the bob, so an elevator that stopped on a hook would still be at
    // 1.5 two seconds later instead of back at 3.
    elevator->Hooked(nullptr);
    EXPECT_TRUE(elevator->AutoPullBack());
    EXPECT_FALSE(elevator->IsDead);
    Seconds(2.0f);
    EXPECT_NEAR(elevator->GetNode().Position().y, 3.0f, 1e-3f) << "and up again, hooked or not";
    EXPECT_STREQ(elevator->Status().Phase, "bobbing");
}

}  // namespace
