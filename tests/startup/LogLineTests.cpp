// LogLineTests.cpp -- the two game log formats and the one-axis and random helpers.
#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "engine/log/Log.h"
#include "engine/scene/World.h"
#include "startup/BNUtils.h"
#include "startup/NookLog.h"

namespace Game::Managers {
// The virtual destructor makes the type polymorphic, so typeid on a base reference yields the
// dynamic type. Without a virtual member it would yield LevelManagerLike even for a
// DerivedManager.
struct LevelManagerLike {
    virtual ~LevelManagerLike() = default;
};
struct DerivedManager : LevelManagerLike {};
}  // namespace Game::Managers

namespace {

using Helpers::BNUtils;

class LogLines : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Log::SetEcho(false);
        Engine::Log::Clear();
    }
    // Throws when nothing was logged, so a silent call fails the test instead of reading past the
    // end.
    std::string Last() { return Engine::Log::Recent(1).at(0); }
};

TEST_F(LogLines, NameTheRunTimeTypeOfTheCaller) {
    Game::Managers::DerivedManager derived;
    const Game::Managers::LevelManagerLike& asBase = derived;
    BNUtils::Log(asBase, "Level Initialized!");
    EXPECT_EQ(Last(), "DerivedManager => Level Initialized!");
    // A null message still logs a line: the type name and the arrow, with nothing after them.
    BNUtils::Log(asBase, nullptr);
    EXPECT_EQ(Last(), "DerivedManager => ");
    // Here the type is passed directly, so the caller chooses the name; this format uses brackets
    // and a colon.
    Helpers::LogSystem::NookLog::Log(typeid(Game::Managers::LevelManagerLike), "ready");
    EXPECT_EQ(Last(), "[LevelManagerLike]: ready");
}

TEST(RandomPicks, RemoveOneOfTheElementsAndLeaveTheRest) {
    Engine::Random::InitState(7);
    std::vector<std::string> list = {"a", "b", "c"};
    // The three entries differ, so a count of 0 for the picked one proves that the entry returned
    // is the entry removed.
    auto picked = BNUtils::RandomRemoveElement(list);
    ASSERT_TRUE(picked);
    EXPECT_EQ(list.size(), 2u);
    EXPECT_EQ(std::count(list.begin(), list.end(), *picked), 0);

    std::vector<int> empty;
    EXPECT_FALSE(BNUtils::RandomElement(empty));
    EXPECT_FALSE(BNUtils::RandomRemoveElement(empty));

    // Every element is reachable, the upper bound is exclusive.
    std::vector<int> seen(3, 0);
    // Each value equals its own index in `seen`. 300 draws over three values average 100 each, so
    // more than 50 leaves wide room for chance.
    for (int i = 0; i < 300; ++i) ++seen[*BNUtils::RandomElement(std::vector<int>{0, 1, 2})];
    for (int count : seen) EXPECT_GT(count, 50);
}

TEST(AxisSetters, ReplaceOneComponentInWorldOrLocalSpace) {
    Engine::World world;
    Engine::Node* parent = world.ActiveScene().CreateNode("Parent");
    parent->SetLocalPosition({10, 0, 0});
    Engine::Node* child = world.ActiveScene().CreateNode("Child", parent);
    child->SetLocalPosition({1, 2, 3});

    // The parent stands at x = 10, so world x 4 is stored as local 4 - 10 = -6, while y keeps its
    // 2.
    BNUtils::SetPositionX(*child, 4);
    EXPECT_FLOAT_EQ(child->Position().x, 4);
    EXPECT_FLOAT_EQ(child->LocalPosition().x, -6);
    EXPECT_FLOAT_EQ(child->Position().y, 2);
    BNUtils::SetLocalPositionZ(*child, 9);
    EXPECT_FLOAT_EQ(child->LocalPosition().z, 9);
    EXPECT_FLOAT_EQ(child->LocalPosition().x, -6);

    BNUtils::SetLocalEulerY(*child, 90);
    EXPECT_NEAR(child->LocalEulerAngles().y, 90, 1e-3);
    // The parent is not rotated, so the local y of 90 is also the world y and must survive a
    // change of x.
    BNUtils::SetEulerX(*child, 30);
    EXPECT_NEAR(child->EulerAngles().x, 30, 1e-3);
    EXPECT_NEAR(child->EulerAngles().y, 90, 1e-3);
}

TEST(KeyboardHeight, IsZeroWithoutAnOnScreenKeyboard) {
    EXPECT_EQ(BNUtils::GetKeyboardHeight(true), 0);
    EXPECT_EQ(BNUtils::GetKeyboardHeightRatio(false), 0.0f);
}

}  // namespace
