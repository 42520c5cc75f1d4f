// FirstFrameTests.cpp -- the first frame a play scene draws already shows the start-up state: the ropes
// of the level, no warning sign, the wave row, the camera on the player's shot and every rig in its
// first pose.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/Session.h"
#include "engine/animation/Animator.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/log/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "engine/ui/Image.h"
#include "hook/EnemyWarningController.h"
#include "hook/Hook.h"
#include "hook/LevelWaveUI.h"
#include "support/ShippedSession.h"

namespace {

using Engine::Vector3;

class FirstFrameTest : public ::testing::Test {
protected:
    void TearDown() override {
        session.reset();
        if (!folder.empty()) std::filesystem::remove_all(folder);
    }

    /// A session at `levelId` stepped through the boot scene's frame, which loads the play scene and
    /// draws it: the frame a player sees first. Frames are gathered although nobody draws them.
    void OpenAt(int levelId) {
        Engine::Log::SetEcho(false);
        session.reset();
        if (!folder.empty()) std::filesystem::remove_all(folder);
        folder = Testing::FreshTestFolder("grapnel-first-frame-" + std::to_string(levelId));
        std::string error;
        session = App::Session::Start(Testing::ShippedDataOptions(folder, 1, levelId), error);
        ASSERT_TRUE(session) << error;
        Render().SetGatherWithoutRenderer(true);
        session->StepFrames(1);
        ASSERT_NE(Scene().Name(), App::Session::BootScene);
    }

    Engine::World& World() { return session->World(); }
    Engine::Scene& Scene() { return World().ActiveScene(); }
    Engine::RenderSystem& Render() { return World().GetSystem<Engine::RenderSystem>(); }

    /// Whether the last gathered frame drew any of the meshes at or under `node`.
    bool Drawn(const Engine::Node& node) {
        std::vector<Engine::MeshRenderer*> renderers;
        node.GetComponentsInChildren<Engine::MeshRenderer>(renderers, true);
        for (const Engine::RenderItem& item : Render().LastFrame().Items)
            for (const Engine::MeshRenderer* renderer : renderers)
                if (item.MaterialData == &renderer->GetMaterial()) return true;
        return false;
    }

    int DrawnHooks() {
        std::vector<Game::Hook::Hook*> hooks;
        Scene().FindComponents<Game::Hook::Hook>(hooks, true);
        int drawn = 0;
        for (const Game::Hook::Hook* hook : hooks) drawn += Drawn(hook->GetNode()) ? 1 : 0;
        return drawn;
    }

    std::filesystem::path folder;
    std::unique_ptr<App::Session> session;
};

TEST_F(FirstFrameTest, ShowsTheRopesOfTheLevelFromTheFirstFrame) {
    struct Case {
        int LevelId;
        int Ropes;
    };
    // Level 15 has no level file yet; its ropes are counted all the same.
    const Case cases[] = {{1, 1}, {9, 1}, {10, 2}, {12, 2}, {15, 3}};
    for (const Case& c : cases) {
        OpenAt(c.LevelId);
        EXPECT_EQ(DrawnHooks(), c.Ropes) << "level " << c.LevelId << ", first frame";
        session->StepFrames(1);
        EXPECT_EQ(DrawnHooks(), c.Ropes) << "level " << c.LevelId << ", second frame";
    }
}

TEST_F(FirstFrameTest, ShowsNoWarningSignTheWaveRowAndEveryRigInItsFirstPose) {
    OpenAt(3);

    std::vector<Game::UI::Models::EnemyWarningController*> warnings;
    Scene().FindComponents<Game::UI::Models::EnemyWarningController>(warnings, true);
    ASSERT_FALSE(warnings.empty()) << "level 3 opens on armed riflemen";
    for (const auto* warning : warnings) {
        const Engine::Node* sign = warning->GetNode().Find("WarningSign");
        ASSERT_NE(sign, nullptr) << warning->GetNode().Path();
        EXPECT_FALSE(Drawn(*sign)) << sign->Path() << ": nobody has idled yet";
    }

    // Level 3 has three waves: the row shows them, the first one current.
    const auto* row = Scene().FindComponent<Game::UI::Models::LevelWaveUI>(true);
    ASSERT_NE(row, nullptr);
    ASSERT_EQ(row->WaveImages().size(), 3u);
    EXPECT_EQ(row->CurrentImage(), row->WaveImages().front());
    for (const Engine::UI::Image* marker : row->WaveImages()) EXPECT_TRUE(marker->GetNode().ActiveInHierarchy());

    // Every animated rig (the hand, the riflemen) is drawn in its opening state's pose: a frame later
    // its parts have moved by a frame of that state's motion, not from a rest pose into it.
    std::vector<Engine::Animator*> animators;
    Scene().FindComponents<Engine::Animator>(animators, false);
    ASSERT_GE(animators.size(), 2u) << "the hand and the riflemen";
    struct Pose {
        const Engine::Node* Part;
        Vector3 Position;
        Engine::Quaternion Rotation;
    };
    std::vector<Pose> first;
    const auto record = [&first](const Engine::Node& part, const auto& self) -> void {
        first.push_back({&part, part.LocalPosition(), part.LocalRotation()});
        for (size_t i = 0; i < part.ChildCount(); ++i) self(*part.Child(i), self);
    };
    for (const Engine::Animator* animator : animators) record(animator->GetNode(), record);
    session->StepFrames(1);
    for (const Pose& pose : first) {
        EXPECT_NEAR(Vector3::Distance(pose.Part->LocalPosition(), pose.Position), 0, 0.005f) << pose.Part->Path();
        EXPECT_LT(Engine::Quaternion::Angle(pose.Part->LocalRotation(), pose.Rotation), 1.0f) << pose.Part->Path();
    }
}

TEST_F(FirstFrameTest, EveryPlaySceneOpensOnThePlayersShot) {
    // One level of each play scene; the real camera stands where the player's shot is, not where the
    // scene file happened to leave it.
    for (const int levelId : {3, 13, 23, 41, 57, 71, 87}) {
        OpenAt(levelId);
        SCOPED_TRACE(Scene().Name());
        const Engine::Node* shot = Scene().Find("Player/PlayerCamera");
        ASSERT_NE(shot, nullptr);
        const auto* virtualCamera = shot->GetComponent<Engine::VirtualCamera>();
        const Engine::Camera* camera = Engine::Camera::Main();
        ASSERT_NE(virtualCamera, nullptr);
        ASSERT_NE(camera, nullptr);
        EXPECT_NEAR(Vector3::Distance(Render().LastFrame().CameraPosition, shot->Position()), 0, 1e-4f);
        EXPECT_NEAR(Engine::Quaternion::Angle(camera->GetNode().Rotation(), shot->Rotation()), 0, 0.01f);
        EXPECT_NEAR(camera->FieldOfView(), virtualCamera->FieldOfView(), 1e-3f);
    }
}

}  // namespace
