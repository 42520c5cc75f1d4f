// BoneMountTests.cpp -- gear moved under its bone at wake, and the boss's armour falling with his limp body.
#include <gtest/gtest.h>

#include <vector>

#include "engine/animation/ActiveRagdoll.h"
#include "obstacles/BoneMount.h"
#include "obstacles/Boss.h"
#include "obstacles/GroundFixture.h"

namespace {

using Engine::Vector3;
using Game::Obstacles::BoneMount;

// Checks that a gear node moves under its bone on waking and is then carried by it, first on a
// small hand-written hierarchy, then on the full boss character. The boss test records each
// mount's local offset and world position while he stands, kills him and compares both afterwards.
// An unchanged offset together with a changed world position shows that the bone did the moving.
class BoneMountTest : public Testing::GroundFixture {};

TEST_F(BoneMountTest, TheGearStartsUnderItsBoneItsTransformReadOnTheBone) {
    Engine::Node* root = Build(nlohmann::json::parse(R"({
      "name": "Man", "transform": {"s": [2, 2, 2]},
      "children": [ {"name": "Bone", "transform": {"p": [0, 1, 0], "r": [0, 90, 0]}},
                    {"name": "Gear", "transform": {"p": [0, 0.5, 0]},
                     "components": [ {"type": "BoneMount", "_bone": "@Bone"} ]},
                    {"name": "Loose", "transform": {"p": [0, 0.5, 0]},
                     "components": [ {"type": "BoneMount"} ]} ] })"));
    // The reparenting needs a frame to happen, so the lookups by path come after it.
    Frames(1);
    Engine::Node* bone = root->Find("Bone");
    Engine::Node* gear = root->Find("Bone/Gear");
    ASSERT_NE(gear, nullptr) << "moved under the bone";
    EXPECT_EQ(gear->LocalPosition(), (Vector3{0, 0.5f, 0})) << "the authored pose is the pose on the bone";
    // The man's scale of 2 puts the bone at y = 1 * 2 = 2, and the gear's 0.5 adds 0.5 * 2 = 1,
    // which gives 3. The bone's quarter turn is about y, so it leaves this offset alone.
    EXPECT_LT((gear->Position() - Vector3{0, 3, 0}).Magnitude(), 1e-4f) << "scaled with the man";
    bone->SetPosition({5, 0, 0});
    EXPECT_LT((gear->Position() - Vector3{5, 1, 0}).Magnitude(), 1e-4f) << "it goes where the bone goes";
    ASSERT_NE(root->Find("Loose"), nullptr) << "without a bone it stays put";
}

TEST_F(BoneMountTest, TheBossArmourAndLauncherFallWithTheirBonesWhenHeGoesLimp) {
    auto* boss = AddCharacter<Game::Enemy::Boss>("enemies/Boss", "Boss", {0, 0, 14});
    ASSERT_NE(boss, nullptr);
    boss->WaveStart();
    Frames(3);
    std::vector<BoneMount*> mounts;
    boss->GetNode().GetComponentsInChildren<BoneMount>(mounts, true);
    ASSERT_GE(mounts.size(), 6u) << "helmet, visor, plate, two shoulders, launcher";
    auto* ragdoll = boss->GetNode().GetComponentInChildren<Engine::ActiveRagdoll>(true);
    ASSERT_NE(ragdoll, nullptr);
    struct Seen {
        BoneMount* Mount;
        Vector3 Offset;  // from its bone, in the bone's frame
        Vector3 Where;
    };
    std::vector<Seen> before;
    for (BoneMount* mount : mounts) {
        Engine::Node& gear = mount->GetNode();
        ASSERT_NE(mount->Bone(), nullptr) << gear.Name();
        EXPECT_EQ(gear.Parent(), mount->Bone()) << gear.Name();
        bool isBone = false;
        // Bone(i) is checked for null before its node is compared, so an empty slot in the rig is
        // skipped.
        for (int i = 0; i < ragdoll->BoneCount(); ++i)
            isBone = isBone || (ragdoll->Bone(i) && &ragdoll->Bone(i)->GetNode() == mount->Bone());
        EXPECT_TRUE(isBone) << gear.Name() << " rides a bone of the rig, not the root";
        before.push_back({mount, gear.LocalPosition(), gear.Position()});
    }
    for (int blast = 0; blast < 3; ++blast) boss->ExplosionDead({0, 2, 6});
    // Stops here if he outlived the three blasts, which would otherwise show up as gear that had
    // not fallen.
    ASSERT_TRUE(boss->IsDead);
    Seconds(2);
    for (const Seen& seen : before) {
        Engine::Node& gear = seen.Mount->GetNode();
        EXPECT_EQ(gear.Parent(), seen.Mount->Bone()) << gear.Name();
        EXPECT_LT((gear.LocalPosition() - seen.Offset).Magnitude(), 1e-4f) << gear.Name() << " kept its seat";
        EXPECT_GT((gear.Position() - seen.Where).Magnitude(), 1.0f) << gear.Name() << " fell with the body";
    }
}

}  // namespace
