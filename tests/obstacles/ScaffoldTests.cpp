// ScaffoldTests.cpp -- the wooden frame that collapses as one, and the platform that drops what it carries.
#include <gtest/gtest.h>

#include <string>

#include "obstacles/PropFixture.h"
#include "obstacles/Scaffolding.h"
#include "obstacles/WoodenScaffold.h"

namespace {

using Engine::Vector3;
using Game::Obstacles::Scaffolding;
using Game::Obstacles::WoodenScaffold;

class ScaffoldTest : public Testing::PropFixture {};

TEST_F(ScaffoldTest, ThrowingOneBeamCollapsesTheWholeFrameInactiveBeamsIncluded) {
    Engine::Node* frame = AddProp("WoodenScaffold", "Frame", {0, 0, 10});
    Engine::Node* hidden = frame->Find("RailFront");
    // A beam switched off before the wave collected the frame: not listed, still part of the frame.
    std::erase_if(wave->AllObstacles, [&](const auto& handle) { return &handle.Get()->GetNode() == hidden; });
    // Switched off after its removal from the wave's list, so the frame can find this beam only
    // through its own hierarchy and not through the wave.
    hidden->SetActive(false);
    std::vector<WoodenScaffold*> beams;
    frame->GetComponentsInChildren<WoodenScaffold>(beams, true);
    // The beams were gathered with inactive ones included, so the hidden one is initialised by
    // hand along with the rest.
    for (WoodenScaffold* beam : beams) beam->Initialize();
    ASSERT_EQ(beams.size(), 8u);
    Frames(1);

    WoodenScaffold* post = frame->Find("PostFrontLeft")->GetComponent<WoodenScaffold>();
    EXPECT_EQ(post->OtherPieces().size(), 8u) << "itself and the inactive beam among them";
    // Only this one post is hooked and thrown; the state of the other seven below shows that the
    // collapse spreads from it.
    post->Hooked(nullptr);
    post->Throw({0, 2, 3});

    for (WoodenScaffold* beam : beams) {
        SCOPED_TRACE(beam->GetNode().Name());
        EXPECT_TRUE(beam->IsDead);
        EXPECT_FALSE(beam->GetNode().GetComponent<Engine::Rigidbody>()->IsKinematic());
    }
    EXPECT_EQ(level->ObstacleDeaths, 8) << "every beam reports its death once";
    // Two more ways to kill, tried on beams that are already dead: neither may add to the count of
    // 8.
    post->ExplosionDead({1, 0, 0});
    beams.back()->Dead();
    EXPECT_EQ(level->ObstacleDeaths, 8);
}

TEST_F(ScaffoldTest, TheCollapsingFrameKillsTheRiflemenBelowIt) {
    Engine::Node* frame = AddProp("WoodenScaffold", "Frame", {0, 0, 10});
    Game::Enemy::EnemyMan* under = AddRifleman("Under", {0, 0, 9});
    Frames(1);
    // The blast is given to the deck alone and points straight down; the man stands one unit
    // nearer than the frame, at z 9 against its 10.
    frame->Find("Deck")->GetComponent<WoodenScaffold>()->ExplosionDead({0, -4, 0});
    Seconds(1.0f);
    EXPECT_TRUE(under->IsDead) << "the deck comes down on him (it falls towards the player)";
}

TEST_F(ScaffoldTest, ThePlatformShowsWithItsWaveAndHookedDropsAndKillsItsLoad) {
    // As a level writes it: the riders beside the platform, named by its override.
    const nlohmann::json group = {
        {"name", "Group"},
        {"children",
         {{{"name", "RiderA"}, {"transform", {{"p", {-1, 2.4f, 0}}}}, {"components", {{{"type", "ObstacleBase"}}}}},
          {{"name", "RiderB"}, {"transform", {{"p", {1, 2.4f, 0}}}}, {"components", {{{"type", "ObstacleBase"}}}}},
          {{"name", "Platform"},
           {"prefab", "props/Scaffolding"},
           {"overrides", {{"components", {{"Scaffolding", {{"_obstacleBases", {"@RiderA", "@RiderB"}}}}}}}}}}}};
    std::string error;
    std::unique_ptr<Engine::Node> built = loader.BuildNodeFromJson(group, "group", error);
    ASSERT_TRUE(built) << error;
    // The riders' places are relative to the group, so moving it puts them at (-1, 2.4, 10) and
    // (1, 2.4, 10).
    built->SetPosition({0, 0, 10});
    Engine::Node* node = wave->GetNode().AddChild(std::move(built));
    std::vector<Game::Obstacles::ObstacleBase*> obstacles;
    node->GetComponentsInChildren<Game::Obstacles::ObstacleBase>(obstacles);
    // Riders and platform are all listed in the wave before the first of them is initialised.
    for (auto* obstacle : obstacles) wave->AllObstacles.emplace_back(obstacle);
    for (auto* obstacle : obstacles) obstacle->Initialize();
    auto* platform = node->Find("Platform")->GetComponent<Scaffolding>();
    ASSERT_EQ(platform->Carried().size(), 2u);
    // The outer "Platform" carries the Scaffolding component; the inner one is the part that is
    // hidden and shown. The component's own node is therefore not the one checked here.
    Engine::Node* frame = node->Find("Platform/Platform");
    EXPECT_FALSE(frame->ActiveSelf()) << "hidden until its wave is made current";
    platform->WaveStart();
    EXPECT_TRUE(frame->ActiveSelf());
    Frames(1);

    EXPECT_TRUE(platform->AutoPullBack());
    platform->Hooked(nullptr);
    // Read straight after the hook with no frame in between, so the load must die within the call
    // itself.
    EXPECT_TRUE(platform->Carried()[0]->IsDead && platform->Carried()[1]->IsDead);
    EXPECT_FALSE(platform->IsDead) << "the platform itself is not killed";
    EXPECT_EQ(level->ObstacleDeaths, 2);
    EXPECT_FALSE(platform->GetNode().GetComponent<Engine::Rigidbody>()->IsKinematic());
    EXPECT_FALSE(frame->Find("PostLeft")->GetComponent<Engine::Rigidbody>()->IsKinematic());
    // Taken after the hook but before any time passes. Free fall at 9.81 would cover about 1.2
    // units in half a second (0.5 × 9.81 × 0.25), so asking for 0.5 leaves room.
    const float deck = platform->GetNode().Position().y;
    Seconds(0.5f);
    EXPECT_LT(platform->GetNode().Position().y, deck - 0.5f) << "it falls";

    platform->ExplosionDead({0, 1, 0});
    EXPECT_TRUE(platform->IsDead) << "a blast kills it as well";
    // The two riders counted earlier plus the platform, which reports its own death only now.
    EXPECT_EQ(level->ObstacleDeaths, 3);
}

}  // namespace
