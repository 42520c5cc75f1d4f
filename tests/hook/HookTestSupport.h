// HookTestSupport.h -- a play scene with a small hand rig, a camera looking down +z and a level built in code.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/GameComponents.h"
#include "audio/AudioManager.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/input/PointerInput.h"
#include "engine/log/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Haptics.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/rope/Rope.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/MonoInstaller.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/World.h"
#include "hook/ComboUI.h"
#include "hook/Hook.h"
#include "hook/HookBehaviour.h"
#include "hook/HookController.h"
#include "hook/PlayerCameraController.h"
#include "hook/PlayerController.h"
#include "hook/SwipeController.h"
#include "levels/Level.h"
#include "levels/LevelFireManager.h"
#include "levels/LevelManager.h"
#include "levels/LevelWave.h"
#include "obstacles/ObstacleBase.h"
#include "startup/BNUtils.h"
#include "startup/GameInstaller.h"
#include "startup/UserDataManager.h"
#include "support/PrefsFixture.h"

namespace Testing {

/// An obstacle that comes straight back with the hook, as barrels and bullets do.
class AutoPullObstacle : public Game::Obstacles::ObstacleBase {
public:
    bool AutoPullBack() const override { return true; }
};

/// An obstacle that records the forces it is thrown with, in order, and lets go of its hook the way
/// the game's obstacles do (the base leaves that to each family).
class ThrowRecorder : public Game::Obstacles::ObstacleBase {
public:
    std::vector<Engine::Vector3> Forces;
    /// Shared journal of throws across recorders, by name.
    std::vector<std::string>* Journal = nullptr;
    Game::Hook::HookController* Controller = nullptr;

    void Throw(Engine::Vector3 force) override {
        Forces.push_back(force);
        if (Journal) Journal->push_back(GetNode().Name());
        ObstacleBase::Throw(force);
        if (Controller && Hook) Controller->Pull(Hook, 0);
    }
};

/// Binds whatever of the hook loop the scene holds, and publishes the container as the play scene's.
class HookTestInstaller : public Engine::MonoInstaller {
public:
    void InstallBindings(Engine::Di::Container& container) override {
        const Engine::Scene& scene = *GetScene();
        Bind<Engine::Camera>(container, scene);
        Bind<Engine::VirtualCamera>(container, scene);
        Bind<Game::Managers::LevelManager>(container, scene);
        Bind<Game::Managers::LevelFireManager>(container, scene);
        Bind<Game::Controllers::SwipeController>(container, scene);
        Bind<Game::Controllers::PlayerController>(container, scene);
        Bind<Game::Controllers::PlayerCameraController>(container, scene);
        Bind<Game::Hook::HookController>(container, scene);
        Bind<Game::Hook::HookBehaviour>(container, scene);
        Bind<Game::UI::Models::ComboUI>(container, scene);
        Bind<Game::Audio::AudioManager>(container, scene);
        Game::Installers::GameInstaller::MainContainer = &container;
    }

private:
    template <class T>
    static void Bind(Engine::Di::Container& container, const Engine::Scene& scene) {
        if (T* found = scene.FindComponent<T>(true)) container.BindInstance<T>(found);
    }
};

/// Hook_<n> as the play scene authors it: a frozen body without gravity, a rope from its hand point, an
/// arrow head and an inactive magnet head.
inline nlohmann::json HookNodeJson(int number, float throwSpeed) {
    using nlohmann::json;
    const std::string name = "Hook_" + std::to_string(number);
    const std::string path = "@Player/Hand/HookController/";
    const float x = 0.05f * static_cast<float>(number - 1);
    return json{
        {"name", name},
        {"layer", "Ignore Raycast"},
        {"transform", {{"p", {x, 0, 0.05}}}},
        {"components",
         {{{"type", "Rigidbody"}, {"mass", 0.2}, {"useGravity", false}, {"constraints", 126}},
          {{"type", "Hook"},
           {"IsAvailable", true},
           {"_throwSpeed", throwSpeed},
           {"_ropeHandPoint", path + "HandPoint_" + std::to_string(number)},
           {"_targetHandPointPos", {x, 0.03, 0.06}},
           {"_defaultHook", path + name + "/DefaultHook"},
           {"_magnetHook", path + name + "/MagnetHook"}}}},
        {"children",
         {{{"name", "DefaultHook"}},
          {{"name", "MagnetHook"}, {"active", false}},
          {{"name", "Rope"},
           {"components",
            {{{"type", "Rope"},
              {"segments", 8},
              {"pullBody", false},
              {"_start", path + "HandPoint_" + std::to_string(number)},
              {"_end", path + name}}}}}}}};
}

/// The camera at eye height looking straight down +z, the player rig beside it, and the scene's
/// singletons. The level is built in code by the fixture.
inline nlohmann::json HookSceneJson(float throwSpeed) {
    using nlohmann::json;
    json hookChildren = json::array();
    for (int i = 1; i <= 3; ++i)
        hookChildren.push_back({{"name", "HandPoint_" + std::to_string(i)},
                                {"transform", {{"p", {0.05f * static_cast<float>(i - 1), 0, 0}}}}});
    for (int i = 1; i <= 3; ++i) hookChildren.push_back(HookNodeJson(i, throwSpeed));
    hookChildren.push_back({{"name", "Decal"}, {"active", false}});
    hookChildren.push_back({{"name", "SpecialPullParticle"},
                            {"active", false},
                            {"components", {{{"type", "ParticleSystem"}, {"playOnAwake", false}}}}});
    const json hookController = {
        {"name", "HookController"},
        {"transform", {{"p", {0, 0, 0.1}}}},
        {"components",
         {{{"type", "HookController"},
           {"SpecialPull", false},
           {"_hookBehaviour", "@Player/HookBehaviour"},
           {"_specialPullParticle", "@Player/Hand/HookController/SpecialPullParticle"},
           {"_decalEffect", "@Player/Hand/HookController/Decal"}}}},
        {"children", hookChildren}};
    const json player = {
        {"name", "Player"},
        {"components",
         {{{"type", "PlayerController"}, {"Health", 100}, {"_animator", "@Player/Hand"}},
          {{"type", "PlayerCameraController"},
           {"_speed", 3},
           {"_yOffset", 0.5},
           {"_playerCamera", "@Player/PlayerCamera"},
           {"_cameraObject", "@Player/CameraAnchor"}}}},
        {"children",
         {{{"name", "CameraAnchor"}, {"transform", {{"p", {0, 1.6, 0}}}}},
          {{"name", "PlayerCamera"},
           {"transform", {{"p", {0, 1.6, 0}}}},
           {"components", {{{"type", "VirtualCamera"}}}}},
          {{"name", "Hand"},
           {"transform", {{"p", {0.15, 1.3, 0.5}}}},
           {"components", {{{"type", "Animator"}}}},
           {"children", {hookController}}},
          {{"name", "HookBehaviour"},
           {"components",
            {{{"type", "HookBehaviour"},
              {"_hooks",
               {"@Player/Hand/HookController/Hook_1", "@Player/Hand/HookController/Hook_2",
                "@Player/Hand/HookController/Hook_3"}}}}}}}}};
    return json{
        {"name", "HookScene"},
        {"roots",
         {{{"name", "SceneContext"}, {"components", {{{"type", "HookTestInstaller"}}}}},
          {{"name", "LevelManager"}, {"components", {{{"type", "LevelManager"}}}}},
          {{"name", "MainCamera"},
           {"transform", {{"p", {0, 1.6, 0}}}},
           {"components", {{{"type", "Camera"}, {"isMain", true}, {"nearClipPlane", 0.1}}}}},
          {{"name", "Input"},
           {"components", {{{"type", "SwipeController"}}, {{"type", "LevelFireManager"}}, {{"type", "ComboUI"}}}}},
          {{"name", "AudioManager"},
           {"components", {{{"type", "AudioManager"}}}},
           {"children",
            {{{"name", "Throw"}, {"components", {{{"type", "AudioItem"}, {"AudioType", "ThrowHook"}, {"AudioClip", "throw"}}}}},
             {{"name", "Hanging"},
              {"components", {{{"type", "AudioItem"}, {"AudioType", "HookHanging"}, {"AudioClip", "hanging"}}}}},
             {{"name", "Pull"}, {"components", {{{"type", "AudioItem"}, {"AudioType", "PullHook"}, {"AudioClip", "pull"}}}}}}}},
          player}}};
}

/// Screen 540 x 960, frames of 1/60 s. The scene is loaded in SetUp for the level id the test sets in
/// `levelId` (1 unless changed before SetUp runs); wave 0 is started by StartWave once the test has
/// placed its obstacles.
class HookSceneTest : public PrefsFixture {
protected:
    static constexpr float FrameTime = 1.0f / 60;
    static constexpr Engine::Vector2 Centre{270, 480};

    HookSceneTest() : resources(GRAPNEL_SOURCE_DATA_DIR), loader(registry, resources) {
        App::RegisterGameComponents(registry);
        registry.Register<HookTestInstaller>("HookTestInstaller");
        Engine::Camera::SetScreenSize(540, 960);
    }
    ~HookSceneTest() override {
        Game::Installers::GameInstaller::MainContainer = nullptr;
        Game::Controllers::SwipeController::OnSwipe.Clear();
    }

    void SetUp() override {
        PrefsFixture::SetUp();
        Game::Controllers::SwipeController::OnSwipe.Clear();
        Game::Controllers::SwipeController::swipeDir = {};
        Helpers::BNUtils::SetLevelId(levelId);
        userData = std::make_unique<Game::User::UserDataManager>();
        userData->UserData().SoundState = true;
        world.ProjectContainer().BindInstance<Game::User::UserDataManager>(userData.get());
        for (const char* clip : {"throw", "pull"}) world.GetSystem<Engine::AudioSystem>().Clips().Add(Clip(clip, 0.1));
        world.GetSystem<Engine::AudioSystem>().Clips().Add(Clip("hanging", 0.5));
        const nlohmann::json scene = SceneJson();
        world.SetSceneSource([this, scene](Engine::World& w, const std::string& name, std::string& error) {
            return loader.LoadSceneFromJson(w, name, scene, "inline", error);
        });
        ASSERT_TRUE(world.LoadSceneNow("HookScene"));
        Engine::Scene& active = world.ActiveScene();
        manager = active.FindComponent<Game::Managers::LevelManager>(true);
        controller = active.FindComponent<Game::Hook::HookController>(true);
        behaviour = active.FindComponent<Game::Hook::HookBehaviour>(true);
        player = active.FindComponent<Game::Controllers::PlayerController>(true);
        cameraController = active.FindComponent<Game::Controllers::PlayerCameraController>(true);
        swipe = active.FindComponent<Game::Controllers::SwipeController>(true);
        fireManager = active.FindComponent<Game::Managers::LevelFireManager>(true);
        audio = active.FindComponent<Game::Audio::AudioManager>(true);
        camera = active.FindComponent<Engine::Camera>(true);
        ASSERT_TRUE(manager && controller && behaviour && player && cameraController && swipe && fireManager && audio);
        animator = active.Find("Player/Hand")->GetComponent<Engine::Animator>();
        decal = active.Find("Player/Hand/HookController/Decal");
        particle = active.Find("Player/Hand/HookController/SpecialPullParticle");

        // The level the waves live in, as the level manager would have built it.
        Engine::Node* levelNode = active.CreateNode("Level", &manager->GetNode());
        level = levelNode->AddComponent<Game::LevelSystem::Level>();
        wave = AddWave("Wave_0", 0);
        laterWave = AddWave("Wave_1", 1);
        manager->CurrentLevel = level;
        level->CurrentWave = wave;
        // Holds the wave open far away, so no completion runs behind a test's back.
        AddObstacle("Anchor", {1000, 0, 1000});

        controller->Initialize();
        controller->Enable();
        Frames(1);  // Start: the rope count, the camera's rest orientation
        Engine::Haptics::TakeRecent();
    }

    /// The scene's text; tests may change it before SetUp.
    virtual nlohmann::json SceneJson() const { return HookSceneJson(throwSpeed); }

    Game::LevelSystem::LevelWave* AddWave(const std::string& name, int id) {
        Engine::Node* node = world.ActiveScene().CreateNode(name, &level->GetNode());
        auto* added = node->AddComponent<Game::LevelSystem::LevelWave>();
        added->WaveId = id;
        return added;
    }

    /// A box of `size` at `position` under `owner` (the current wave unless given), listed in that wave
    /// and initialised.
    template <class T = Game::Obstacles::ObstacleBase>
    T* AddObstacle(const std::string& name, Engine::Vector3 position, Game::LevelSystem::LevelWave* owner = nullptr,
                   bool mustDead = true, Engine::Vector3 size = {1, 2, 1}) {
        owner = owner ? owner : wave;
        Engine::Node* node = world.ActiveScene().CreateNode(name, &owner->GetNode());
        node->SetPosition(position);
        node->AddComponent<Engine::BoxCollider>()->SetSize(size);
        T* obstacle = node->AddComponent<T>();
        obstacle->MustDead = mustDead;
        owner->AllObstacles.emplace_back(obstacle);
        obstacle->Initialize();
        return obstacle;
    }
    /// A static box that is no obstacle: a wall or the floor.
    Engine::Node* AddWall(const std::string& name, Engine::Vector3 position, Engine::Vector3 size) {
        Engine::Node* node = world.ActiveScene().CreateNode(name);
        node->SetPosition(position);
        node->AddComponent<Engine::BoxCollider>()->SetSize(size);
        return node;
    }

    /// Collects the wave's obstacles and starts it: the hooks become available.
    void StartWave() {
        wave->Initialize();
        wave->StartWave();
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) world.Frame(FrameTime);
    }
    void Seconds(float seconds) { Frames(static_cast<int>(seconds / FrameTime + 0.5f)); }
    /// Runs frames until `done` holds, at most `limit` of them; false when it never did.
    template <class Predicate>
    bool FramesUntil(Predicate done, int limit = 240) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            world.Frame(FrameTime);
        }
        return done();
    }

    /// The tap procedure on a press and release at these screen positions.
    void Tap(Engine::Vector2 down, Engine::Vector2 up) { controller->HandleTap({down.x, down.y, 0}, {up.x, up.y, 0}); }
    void Tap(Engine::Vector2 at = Centre) { Tap(at, at); }
    /// The screen position of a world point.
    Engine::Vector2 ScreenOf(Engine::Vector3 world) const {
        const Engine::Vector3 screen = camera->WorldToScreenPoint(world);
        return {screen.x, screen.y};
    }

    Game::Hook::Hook* HookAt(size_t index) const { return behaviour->Hooks()[index]; }
    /// Runs frames until the hook has arrived (left FlyingOut).
    bool Arrive(Game::Hook::Hook* hook) {
        return FramesUntil([hook] { return hook->Phase() != Game::Hook::HookPhase::FlyingOut; });
    }
    /// Runs frames until the hook is back in the hand.
    bool Home(Game::Hook::Hook* hook) {
        return FramesUntil([hook] { return hook->Phase() == Game::Hook::HookPhase::InHand; });
    }

    static int CountLogLines(const std::string& prefix) {
        int count = 0;
        for (const std::string& line : Engine::Log::Recent(Engine::Log::RingCapacity))
            count += line.rfind(prefix, 0) == 0;
        return count;
    }
    static std::shared_ptr<const Engine::AudioClip> Clip(const std::string& name, double seconds) {
        return std::make_shared<const Engine::AudioClip>(
            name, std::vector<float>(static_cast<size_t>(seconds * Engine::AudioClip::SampleRate), 0.1f));
    }

    int levelId = 1;
    float throwSpeed = 0.25f;

    std::unique_ptr<Game::User::UserDataManager> userData;  // before the world, which uses it to the end
    Engine::ComponentRegistry registry;
    Engine::Resources resources;
    Engine::SceneLoader loader;
    Engine::World world;

    Game::Managers::LevelManager* manager = nullptr;
    Game::Hook::HookController* controller = nullptr;
    Game::Hook::HookBehaviour* behaviour = nullptr;
    Game::Controllers::PlayerController* player = nullptr;
    Game::Controllers::PlayerCameraController* cameraController = nullptr;
    Game::Controllers::SwipeController* swipe = nullptr;
    Game::Managers::LevelFireManager* fireManager = nullptr;
    Game::Audio::AudioManager* audio = nullptr;
    Engine::Camera* camera = nullptr;
    Engine::Animator* animator = nullptr;
    Engine::Node* decal = nullptr;
    Engine::Node* particle = nullptr;
    Game::LevelSystem::Level* level = nullptr;
    Game::LevelSystem::LevelWave* wave = nullptr;
    Game::LevelSystem::LevelWave* laterWave = nullptr;
};

}  // namespace Testing
