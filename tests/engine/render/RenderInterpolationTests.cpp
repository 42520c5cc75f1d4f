// RenderInterpolationTests.cpp -- meshes on dynamic bodies drawn between their last two fixed-step poses.
#include <gtest/gtest.h>

#include <vector>

#include "engine/log/Log.h"
#include "engine/math/MathAssertions.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/World.h"

namespace Engine {
namespace {

using MathTest::Near;

/// A camera, a falling box and a box standing still; the body's pose is recorded after every fixed step.
class RenderInterpolationTest : public ::testing::Test {
protected:
    RenderInterpolationTest() {
        Log::SetEcho(false);
        Scene& scene = _world.ActiveScene();
        Node* eye = scene.CreateNode("Eye");
        eye->SetPosition({0, 0, -10});
        eye->AddComponent<Camera>();
        _falling = scene.CreateNode("Falling");
        _falling->SetPosition({0, 5, 0});
        _falling->AddComponent<BoxCollider>();
        // Only this node gets a body, and no other node has a collider, so nothing interrupts the
        // fall.
        _body = _falling->AddComponent<Rigidbody>();
        _fallingMesh = _falling->AddComponent<MeshRenderer>();
        _still = scene.CreateNode("Still");
        _still->SetPosition({2, 0, 0});
        _stillMesh = _still->AddComponent<MeshRenderer>();
        _world.AddFrameHook(FramePhase::FixedStep, [this] { _steps.push_back(_body->Position()); });
    }

    // Finds the item by the address of its material, so the two renderers must not share one. The
    // result points into the last frame's list and should be used before the next render. Null
    // means the mesh was not drawn.
    const RenderItem* DrawnItem(const MeshRenderer* renderer) const {
        for (const RenderItem& item : _world.FindSystem<RenderSystem>()->LastFrame().Items)
            if (item.MaterialData == &renderer->GetMaterial()) return &item;
        return nullptr;
    }

    World _world;
    Node* _falling = nullptr;
    Node* _still = nullptr;
    Rigidbody* _body = nullptr;
    MeshRenderer* _fallingMesh = nullptr;
    MeshRenderer* _stillMesh = nullptr;
    std::vector<Vector3> _steps;
};

TEST_F(RenderInterpolationTest, AFallingBodyIsDrawnBetweenItsLastTwoStepsByTheAccumulatedFraction) {
    int checked = 0;
    for (int frame = 0; frame < 40; ++frame) {
        _world.Frame(1.0f / 60);
        // Blending needs a previous and a current pose, so frames before the second fixed step are
        // skipped.
        if (_steps.size() < 2) continue;
        const float alpha = static_cast<float>(_world.FixedStepAlpha());
        ASSERT_GE(alpha, 0.0f);
        ASSERT_LT(alpha, 1.0f);
        const Vector3 previous = _steps[_steps.size() - 2];
        const Vector3 current = _steps.back();
        ASSERT_LT(current.y, previous.y) << "the body falls";
        const RenderItem* item = DrawnItem(_fallingMesh);
        ASSERT_NE(item, nullptr);
        const Vector3 drawn = item->MeshToWorld.GetPosition();
        // With steps at y = 5.0 and 4.8 and an alpha of 0.25, the mesh is expected at 4.95.
        EXPECT_TRUE(Near(drawn, Vector3::LerpUnclamped(previous, current, alpha), 1e-4f)) << "frame " << frame;
        EXPECT_LE(drawn.y, previous.y + 1e-5f);
        EXPECT_GE(drawn.y, current.y - 1e-5f);
        // Only the drawn matrix is blended. Game code reading the node sees the latest step.
        EXPECT_TRUE(Near(_falling->Position(), current, 1e-5f)) << "the node itself stays at the step's pose";
        const RenderItem* still = DrawnItem(_stillMesh);
        ASSERT_NE(still, nullptr);
        EXPECT_EQ(still->MeshToWorld, _stillMesh->MeshToWorldMatrix()) << "no body, no blending";
        ++checked;
    }
    // Guards against passing because nearly all of the 40 frames were skipped.
    EXPECT_GT(checked, 25);
}

TEST_F(RenderInterpolationTest, ABodyMovedByGameCodeAfterTheStepIsDrawnWhereItWasPut) {
    for (int frame = 0; frame < 10; ++frame) _world.Frame(1.0f / 60);
    _falling->SetPosition({1, 3, 0});
    // Rendering is called directly, so no fixed step runs between the move and the draw. A blend
    // of recorded steps would leave x at 0 and miss the new position.
    _world.FindSystem<RenderSystem>()->OnRender();
    const RenderItem* item = DrawnItem(_fallingMesh);
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(Near(item->MeshToWorld.GetPosition(), Vector3{1, 3, 0}, 1e-5f));
}

}  // namespace
}  // namespace Engine
