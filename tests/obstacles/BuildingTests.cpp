// BuildingTests.cpp -- the wreck switched on once, its blast centre, and the wave that lists buildings.
#include <gtest/gtest.h>

#include "engine/render/MeshRenderer.h"
#include "obstacles/Building.h"
#include "obstacles/PropFixture.h"

namespace {

using Engine::Vector3;
using Game::Obstacles::Building;

// Covers a building's switch from standing to wrecked, and how a wave collects its buildings.
// Destroy enables the wreck's renderer and activates the ruins, and GetPoint gives the wreck
// node's position even before that.
class BuildingTest : public Testing::PropFixture {};

TEST_F(BuildingTest, DestroyShowsTheWreckOnceAndTheCentreIsTheWrecksNode) {
    Engine::Node* node = AddProp("Building", "Building", {4, 0, 20});
    auto* building = node->GetComponent<Building>();
    auto* wreck = node->Find("Wreck")->GetComponent<Engine::MeshRenderer>();
    Engine::Node* ruins = node->Find("Ruins");
    EXPECT_FALSE(wreck->Enabled());
    EXPECT_FALSE(ruins->ActiveSelf());
    EXPECT_EQ(building->GetPoint(), wreck->GetNode().Position());

    building->Destroy();
    EXPECT_TRUE(wreck->Enabled() && ruins->ActiveSelf());
    // Switched off by hand as a probe: a second Destroy that ran its steps again would turn the
    // ruins back on.
    ruins->SetActive(false);
    building->Destroy();
    EXPECT_FALSE(ruins->ActiveSelf()) << "a second call changes nothing";
}

TEST_F(BuildingTest, AWaveListsItsActiveBuildings) {
    AddProp("Building", "Standing", {4, 0, 20});
    AddProp("Building", "Hidden", {-4, 0, 20})->SetActive(false);
    // The list is built here from what is active, so the hidden building must be switched off
    // beforehand.
    wave->Initialize();
    ASSERT_EQ(wave->Buildings.size(), 1u);
    EXPECT_EQ(wave->Buildings[0].Get()->GetNode().Name(), "Standing");
}

}  // namespace
