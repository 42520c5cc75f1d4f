// SnowManAndGiftTests.cpp -- the snowman that comes apart and lives, and the gift box thrown harder.
#include <gtest/gtest.h>

#include <string>

#include "engine/physics/CapsuleCollider.h"
#include "obstacles/GiftBox.h"
#include "obstacles/PropFixture.h"
#include "obstacles/SnowMan.h"
#include "obstacles/SnowManPiece.h"

namespace {

using Engine::Vector3;
using Game::Obstacles::GiftBox;
using Game::Obstacles::SnowMan;
using Game::Obstacles::SnowManPiece;
using Testing::Victim;

class SnowManAndGiftTest : public Testing::PropFixture {};

TEST_F(SnowManAndGiftTest, AThrownSnowmanScattersItsBallsAndStaysAlive) {
    SnowMan* snowman = AddPropOf<SnowMan>("SnowMan", "SnowMan", {0, 0, 10}, true);
    Frames(1);
    ASSERT_EQ(snowman->Pieces().size(), 3u);
    EXPECT_EQ(snowman->LookAtObject, &snowman->Pieces()[1]->GetNode()) << "the camera follows the body";

    snowman->Hooked(nullptr);
    // The snowman's own body steps aside: its collider is off and it stays kinematic, so what
    // moves after the throw is the three balls.
    EXPECT_FALSE(snowman->GetNode().GetComponent<Engine::CapsuleCollider>()->Enabled());
    EXPECT_TRUE(snowman->GetNode().GetComponent<Engine::Rigidbody>()->IsKinematic());
    for (SnowManPiece* piece : snowman->Pieces()) EXPECT_EQ(Highlight(piece->GetNode()), 1);

    snowman->Throw({0, 5, 10});
    for (SnowManPiece* piece : snowman->Pieces()) {
        EXPECT_FALSE(piece->Body()->IsKinematic());
        // The swipe's z of 10 times 0.8 gives 8; the velocity is read before a frame can change
        // it.
        EXPECT_NEAR(piece->Body()->Velocity().z, 8, 1e-3f) << "0.8 of the swipe";
        EXPECT_EQ(Highlight(piece->GetNode()), 0) << "let go of, the balls fly unlit";
    }
    // Long enough for a delayed death to show up, if the throw had started one.
    Seconds(2);
    EXPECT_FALSE(snowman->IsDead) << "no death timer: a thrown snowman lives on";
    EXPECT_EQ(level->ObstacleDeaths, 0);
    EXPECT_TRUE(wave->HasActiveObstacles());
    EXPECT_FALSE(snowman->CanBeHeld()) << "caught once, it cannot be caught again";
}

TEST_F(SnowManAndGiftTest, AGiftBoxFliesWithItsSidewaysAndDepthPartsBoosted) {
    // Sideways and depth are multiplied by 1.7 and the height is left as it is: 2 becomes 3.4, 3
    // stays 3 and -4 becomes -6.8, so the direction along each axis is kept.
    EXPECT_EQ(GiftBox::ThrowForce({2, 3, -4}), (Vector3{3.4f, 3, -6.8f}));
    GiftBox* gift = AddPropOf<GiftBox>("GiftBox", "Gift", {0, 0, 10});
    Frames(1);
    gift->Hooked(nullptr);
    gift->Throw({1, 2, 3});
    // Read before the next frame, so gravity has not yet touched the height. The throw of (1, 2,
    // 3) comes out as (1.7, 2, 5.1).
    const Vector3 velocity = gift->GetNode().GetComponent<Engine::Rigidbody>()->Velocity();
    EXPECT_NEAR(velocity.x, 1.7f, 1e-4f);
    EXPECT_NEAR(velocity.y, 2, 1e-4f);
    EXPECT_NEAR(velocity.z, 5.1f, 1e-4f);
    EXPECT_FALSE(gift->IsHooked);
}

TEST_F(SnowManAndGiftTest, AGiftBoxKillsWhatItStrikesFromOneHundredFifty) {
    struct Case {
        float Force;
        bool Kills;
    };
    // The limit belongs to the killing side: 149.5 spares the victim, and exactly 150 kills him.
    const Case cases[] = {{149.5f, false}, {150, true}, {400, true}};
    float x = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Force);
        // The boxes stand at x 10, 20 and 30, each with its victim one unit further on, so every
        // case has a pair of its own.
        GiftBox* gift = AddPropOf<GiftBox>("GiftBox", "Gift_" + std::to_string(c.Force), {x += 10, 0, 10});
        Victim* struck = AddVictim("Struck_" + std::to_string(c.Force), {x + 1, 0, 10});
        Testing::Touch(*gift, Testing::Struck(SolidOf(*struck), ImpulseFor(c.Force)));
        EXPECT_EQ(struck->IsDead, c.Kills);
    }
    GiftBox* gift = AddPropOf<GiftBox>("GiftBox", "OnTheGround", {100, 0, 10});
    // A contact with no collider behind it, at a force far over the limit of 150, so strength
    // cannot be the reason that nothing dies.
    Testing::Touch(*gift, Testing::Struck(nullptr, ImpulseFor(1000)));
    EXPECT_FALSE(gift->IsDead) << "the floor has no owner";
}

}  // namespace
