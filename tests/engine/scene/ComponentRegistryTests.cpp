// ComponentRegistryTests.cpp -- explicit registration and creation by data name.
#include <gtest/gtest.h>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneTestSupport.h"

namespace Engine::Testing {
namespace {

TEST(ComponentRegistryTest, CreatesRegisteredTypesByName) {
    ComponentRegistry registry;
    registry.Register<Waypoints>("Waypoints");
    registry.Register<Mover>("EnemyMover");  // a data name may differ from the class name

    EXPECT_TRUE(registry.Has("EnemyMover"));
    EXPECT_FALSE(registry.Has("Mover"));
    EXPECT_FALSE(registry.Has(""));
    EXPECT_EQ(registry.TypeNames(), (std::vector<std::string>{"EnemyMover", "Waypoints"}));

    std::unique_ptr<Component> made = registry.Create("EnemyMover");
    ASSERT_TRUE(made);
    EXPECT_TRUE(dynamic_cast<Mover*>(made.get()));
    EXPECT_EQ(registry.NameOf(*made), "EnemyMover");
    EXPECT_NE(registry.Create("EnemyMover"), made);  // a fresh object every time
    EXPECT_EQ(registry.Create("Nope"), nullptr);

    Marker unregistered;
    EXPECT_EQ(registry.NameOf(unregistered), "Marker");
}

}  // namespace
}  // namespace Engine::Testing
