// GeometryHelpersTests.cpp -- child-node paths and the two intersection tests.
#include <gtest/gtest.h>

#include "engine/scene/World.h"
#include "hook/LineIntersection.h"
#include "hook/SimplePath.h"

namespace {

using Engine::Vector2;
using Engine::Vector3;
using Game::Models::SimplePath;
using Helpers::LineIntersection;

TEST(SimplePathTest, ReadsItsChildrenLiveInWorldSpace) {
    Engine::World world;
    Engine::Node* root = world.ActiveScene().CreateNode("Path");
    // The offset of 10 along z is what tells world from local positions: a child at local z 0 has
    // to read 10.
    root->SetLocalPosition({0, 0, 10});
    auto* path = root->AddComponent<SimplePath>();
    EXPECT_TRUE(path->GetPoints().empty());
    EXPECT_EQ(path->GetLength(), 0);

    Engine::Node* a = world.ActiveScene().CreateNode("A", root);
    EXPECT_EQ(path->GetPoints().size(), 1u);
    EXPECT_EQ(path->GetLength(), 0) << "one point has no length";

    Engine::Node* b = world.ActiveScene().CreateNode("B", root);
    Engine::Node* c = world.ActiveScene().CreateNode("C", root);
    b->SetLocalPosition({3, 0, 0});
    c->SetLocalPosition({3, 4, 0});
    // A stays at the origin, so the length is the sum of the legs in child order, 3 along x plus 4
    // along y. The straight way from A to C would give 5.
    EXPECT_FLOAT_EQ(path->GetLength(), 7);
    EXPECT_FLOAT_EQ(path->GetPoints()[0].z, 10) << "world positions";
    // Swinging C from y to z keeps the second leg at 4, so a total of 7 could also come from stale
    // points. The third point's z, 10 + 4, rules that out.
    c->SetLocalPosition({3, 0, 4});
    a->SetLocalPosition({0, 0, 0});
    EXPECT_FLOAT_EQ(path->GetLength(), 7) << "moving a child changes the next read";
    EXPECT_FLOAT_EQ(path->GetPoints()[2].z, 14);
}

TEST(LineIntersectionTest, SegmentsCrossOnlyStrictlyInside) {
    struct Case {
        Vector2 P1, P2, P3, P4;
        bool Expected;
    };
    const Case cases[] = {
        {{0, 0}, {2, 2}, {0, 2}, {2, 0}, true},
        {{0, 0}, {1, 1}, {1, 1}, {2, 0}, false},  // touching at an end point
        {{0, 0}, {2, 0}, {0, 1}, {2, 1}, false},  // parallel
        {{0, 0}, {2, 0}, {1, 0}, {3, 0}, false},  // collinear overlap
        {{0, 0}, {1, 0}, {2, -1}, {2, 1}, false}, // would cross past the end
    };
    for (const Case& c : cases)
        EXPECT_EQ(LineIntersection::Intersects(c.P1, c.P2, c.P3, c.P4), c.Expected)
            << c.P1.x << "," << c.P1.y << " - " << c.P2.x << "," << c.P2.y;
}

TEST(LineIntersectionTest, LinesMeetOnlyWhenCoplanarAndNotParallel) {
    // The nines mark the output as unwritten. A failed call below has to bring their sum from 27
    // down to 0, so it may not leave the old point in place.
    Vector3 at{9, 9, 9};
    // The arguments run point, direction, point, direction: the x axis and the vertical through x
    // 2 meet at (2, 0, 0).
    EXPECT_TRUE(LineIntersection::LineLineIntersection(at, {0, 0, 0}, {1, 0, 0}, {2, -1, 0}, {0, 1, 0}));
    EXPECT_NEAR(at.x, 2, 1e-5);
    EXPECT_NEAR(at.y, 0, 1e-5);

    at = {9, 9, 9};
    EXPECT_FALSE(LineIntersection::LineLineIntersection(at, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {2, 0, 0}));
    EXPECT_EQ(at.x + at.y + at.z, 0) << "parallel";
    at = {9, 9, 9};
    // The second line runs along z at y 1 while the first stays at y 0, so they share no point
    // although their directions differ.
    EXPECT_FALSE(LineIntersection::LineLineIntersection(at, {0, 0, 0}, {1, 0, 0}, {0, 1, 1}, {0, 0, 1}));
    EXPECT_EQ(at.x + at.y + at.z, 0) << "skew";
}

}  // namespace
