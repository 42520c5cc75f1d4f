// WoodenBoxTests.cpp -- the crate's straight-throw boost, its break into planks, and what it knocks dead.
#include <gtest/gtest.h>

#include <string>

#include "engine/scene/Layers.h"
#include "obstacles/PropFixture.h"
#include "obstacles/WoodenBox.h"

namespace {

using Engine::Vector3;
using Game::Obstacles::WoodenBox;
using Testing::Victim;

// Puts a wooden box through throws, deaths, hard impacts, blasts, highlighting and a collision
// with a rifleman, then reads the forces, layers, planks and counters that follow. Boxes come from
// AddBox, which passes them to the fixture, and the level and wave counters belong to the fixture
// as well. Tests that need physics or timers step the world with Frames or Seconds. Others read a
// value straight after the call, so that no simulated time can change it.
class WoodenBoxTest : public Testing::PropFixture {
protected:
    WoodenBox* AddBox(const std::string& name, const Vector3& position, bool mustDead = false) {
        return AddPropOf<WoodenBox>("WoodenBox", name, position, mustDead);
    }
};

TEST_F(WoodenBoxTest, OnlyAThrowWithLittleSidewaysPartGoesTenTimesDeeper) {
    struct Case {
        Vector3 Swipe;
        Vector3 Thrown;
    };
    // The sideways and upward parts pass through unchanged. Only z is multiplied, 4 to 40, and the
    // sign of x does not matter, just its size.
    const Case cases[] = {
        {{0, 2, 4}, {0, 2, 40}},   {{3, 2, 4}, {3, 2, 40}},  // |x| = 3 still counts as straight
        {{-3, 2, 4}, {-3, 2, 40}}, {{3.01f, 2, 4}, {3.01f, 2, 4}}, {{-12, 1, 4}, {-12, 1, 4}},
    };
    for (const Case& c : cases) {
        const Vector3 thrown = WoodenBox::ThrowForce(c.Swipe);
        EXPECT_EQ(thrown, c.Thrown) << c.Swipe.x;
    }
}

TEST_F(WoodenBoxTest, ThrownItFliesOnTheHookedLayerWithTheBoost) {
    WoodenBox* box = AddBox("Box", {0, 0, 10});
    Frames(1);
    box->Hooked(nullptr);
    // Sideways 1 is within the limit, so depth 2 becomes 20. The velocity is read with no frame
    // stepped in between and has to show that 20 unscaled.
    box->Throw({1, 3, 2});
    EXPECT_EQ(box->GetNode().Layer(), Engine::Layers::NameToLayer("Hooked"));
    auto* body = box->GetNode().GetComponent<Engine::Rigidbody>();
    EXPECT_FALSE(body->IsKinematic());
    EXPECT_NEAR(body->Velocity().z, 20, 1e-3f);
    Seconds(0.75f);
    EXPECT_TRUE(box->IsDead) << "the throw's timer breaks a box that hit nothing";
}

TEST_F(WoodenBoxTest, KilledTwiceItReportsTwiceAndBreaksOnce) {
    WoodenBox* box = AddBox("Box", {0, 0, 10}, true);
    int notified = 0;
    box->OnObstacleDead.Subscribe([&] { ++notified; });
    Frames(1);
    ASSERT_EQ(box->Pieces().size(), 6u);
    for (Engine::Rigidbody* plank : box->Pieces()) EXPECT_TRUE(plank->IsKinematic()) << "held while intact";

    box->Dead();
    EXPECT_FALSE(SolidOf(*box)->Enabled());
    for (Engine::Rigidbody* plank : box->Pieces()) {
        EXPECT_FALSE(plank->IsKinematic());
        EXPECT_TRUE(plank->GetNode().GetComponent<Engine::BoxCollider>()->Enabled());
        EXPECT_EQ(plank->GetNode().Parent(), &level->GetNode()) << "the planks lie in the level now";
    }
    // Read after the first break, with no frame stepped before the second Dead, so a changed
    // position could come from the second call alone.
    const Vector3 plankAt = box->Pieces()[0]->GetNode().Position();
    // A repeated death still reports: the subscriber and the level counter both go up once per
    // call. A listener that must act once has to see to that itself.
    box->Dead();
    EXPECT_EQ(notified, 2);
    EXPECT_EQ(level->ObstacleDeaths, 2);
    EXPECT_EQ(box->GetNode().Layer(), 0) << "back on Default";
    EXPECT_FALSE(wave->GetActiveObstacles().empty()) << "the anchor still holds the wave; the count is not broken";
    // Two deaths were reported, yet one obstacle is still listed. Had the second report taken out
    // an entry that was not the box's, the list would be empty.
    EXPECT_EQ(wave->GetActiveObstacles().size(), 1u);
    EXPECT_EQ(box->Pieces()[0]->GetNode().Position(), plankAt) << "no second break";

    Seconds(2);
    for (Engine::Rigidbody* plank : box->Pieces()) {
        const float height = plank->GetNode().Position().y;
        // The range catches a plank that fell through the floor as well as one left high in the
        // air.
        EXPECT_TRUE(height > -0.05f && height < 1.2f) << "planks settle on the floor: " << height;
    }
}

TEST_F(WoodenBoxTest, AHardHitKnocksAMustDieStrikerDeadAlongTheFloor) {
    struct Case {
        const char* Name;
        float Force;
        bool MustDead;
        bool Knocked;
    };
    const Case cases[] = {
        {"just above 100", 100.5f, true, true},
        {"exactly 100", 100, true, false},
        {"a striker without MustDead", 400, false, false},
    };
    float x = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // x grows by 10 per case, to 10, 20 and 30, which keeps each pair away from the boxes left
        // by earlier cases. The striker below uses the x already advanced here.
        WoodenBox* box = AddBox(std::string("Box ") + c.Name, {x += 10, 0, 10});
        Victim* striker = AddVictim(std::string("Striker ") + c.Name, {x + 3, 2, 14}, c.MustDead);
        Testing::Touch(*box, Testing::Struck(SolidOf(*striker), ImpulseFor(c.Force)));
        ASSERT_EQ(striker->Blasts.size(), c.Knocked ? 1u : 0u);
        if (c.Knocked) {
            // The striker stands (3, 2, 4) from the box. Without the height that offset has length
            // 5 and direction (0.6, 0, 0.8), so a push of 50 gives 30 and 40.
            EXPECT_NEAR(striker->Blasts[0].x, 30, 1e-3f);
            EXPECT_EQ(striker->Blasts[0].y, 0) << "horizontal only";
            EXPECT_NEAR(striker->Blasts[0].z, 40, 1e-3f);
        }
        EXPECT_FALSE(box->IsDead) << "its own impact never breaks it";
    }
}

TEST_F(WoodenBoxTest, ABlastFreesBreaksAndPushesIt) {
    WoodenBox* box = AddBox("Box", {0, 0, 10});
    Frames(1);
    box->ExplosionDead({0, 6, 0});
    EXPECT_TRUE(box->IsDead);
    auto* body = box->GetNode().GetComponent<Engine::Rigidbody>();
    EXPECT_FALSE(body->IsKinematic());
    // The blast vector arrives as velocity, 6 up for 6 up. No frame runs after the blast, so
    // gravity has not yet lowered the figure.
    EXPECT_NEAR(body->Velocity().y, 6, 1e-3f);
}

TEST_F(WoodenBoxTest, TheHighlightLightsEveryPlankAndGoesOffOnDeath) {
    WoodenBox* box = AddBox("Box", {0, 0, 10});
    box->HighlightObject();
    for (Engine::Rigidbody* plank : box->Pieces()) EXPECT_EQ(Highlight(plank->GetNode()), 1);
    box->Dead();
    // Pieces still names the planks after Dead has moved them into the level, which is how they
    // can be read here.
    for (Engine::Rigidbody* plank : box->Pieces()) EXPECT_EQ(Highlight(plank->GetNode()), 0);
}

TEST_F(WoodenBoxTest, FlungIntoARiflemanItKillsHim) {
    Game::Enemy::EnemyMan* rifleman = AddRifleman("Rifleman", {0, 0, 14});
    WoodenBox* box = AddBox("Box", {0, 0.2f, 10});
    Frames(2);
    box->Hooked(nullptr);
    box->Throw({0, 1, 1.2f});  // straight: 12 m/s deep
    // The rifleman stands 4 deeper than the box, about a third of a second away at 12 m/s, so 0.6
    // s leaves room for the hit.
    Seconds(0.6f);
    EXPECT_TRUE(rifleman->IsDead);
    EXPECT_TRUE(box->IsDead) << "the rifleman's hard collision breaks the box too";
}

}  // namespace
