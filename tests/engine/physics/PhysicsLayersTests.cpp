// PhysicsLayersTests.cpp -- the layer pair table and the layer names physics registers.
#include <gtest/gtest.h>

#include "engine/log/Log.h"
#include "engine/physics/LayerCollisionMatrix.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Layers.h"
#include "engine/scene/World.h"

namespace {

using Engine::LayerCollisionMatrix;

// Checks the table that says which of the layers 0 to 31 collide, then the layer names and the
// default query mask. The matrix tests work on a matrix of their own, while the last test needs a
// World with its PhysicsWorld, since the names are looked up globally. Pairs have no order: what
// is set for (3, 9) is read back, and undone, through (9, 3).
TEST(PhysicsLayers, MatrixStartsAllCollidingAndStaysSymmetric) {
    LayerCollisionMatrix matrix;
    EXPECT_TRUE(matrix.Collides(0, 31));
    EXPECT_EQ(matrix.CollisionMask(7), ~0u);

    matrix.IgnoreLayerCollision(3, 9, true);
    EXPECT_FALSE(matrix.Collides(3, 9));
    EXPECT_FALSE(matrix.Collides(9, 3));
    EXPECT_TRUE(matrix.GetIgnoreLayerCollision(9, 3));
    // Bit n of a layer's mask stands for layer n, so ignoring 9 clears only that bit: 0xFFFFFDFF.
    EXPECT_EQ(matrix.CollisionMask(3), ~(1u << 9));
    EXPECT_TRUE(matrix.Collides(3, 3));

    matrix.IgnoreLayerCollision(4, 4, true);
    EXPECT_FALSE(matrix.Collides(4, 4)) << "a layer can ignore itself";
    matrix.IgnoreLayerCollision(9, 3, false);
    EXPECT_TRUE(matrix.Collides(3, 9));
}

TEST(PhysicsLayers, OutOfRangeLayersAreLoggedAndNeverCollide) {
    Engine::Log::SetEcho(false);
    LayerCollisionMatrix matrix;
    // The values lie just outside either end of the range, and the log line must name the range.
    matrix.IgnoreLayerCollision(-1, 32, true);
    EXPECT_NE(Engine::Log::RecentDiagnostics(1).back().find("0..31"), std::string::npos);
    EXPECT_FALSE(matrix.Collides(0, 32));
    EXPECT_EQ(matrix.CollisionMask(-1), 0u);
}

TEST(PhysicsLayers, GameLayersAreNamedAndDefaultQueriesSkipIgnoreRaycast) {
    Engine::World world;
    // Comes before the lookups because physics registers these names.
    world.GetSystem<Engine::PhysicsWorld>();
    EXPECT_EQ(Engine::Layers::NameToLayer("Hooked"), Engine::Physics::HookedLayer);
    EXPECT_EQ(Engine::Layers::NameToLayer("Character"), Engine::Physics::CharacterLayer);
    EXPECT_EQ(Engine::Layers::NameToLayer("Explosion"), Engine::Physics::ExplosionLayer);
    EXPECT_EQ(Engine::Layers::NameToLayer("Ignore Raycast"), Engine::Physics::IgnoreRaycastLayer);
    EXPECT_EQ(Engine::Physics::DefaultRaycastLayers, Engine::Physics::AllLayers & ~Engine::Layers::Mask({"Ignore Raycast"}));
}

}  // namespace
