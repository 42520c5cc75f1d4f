// ViewTestSupport.h -- a live play-scene stand-in for view tests: a screen layout from inline JSON, a
// container that injects the views, a level manager to start, and stand-in views that record calls.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/di/Container.h"
#include "engine/math/Vector2.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/HierarchyBinding.h"
#include "engine/scene/MonoInstaller.h"
#include "engine/scene/Node.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/World.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UIComponents.h"
#include "engine/ui/UILookup.h"
#include "levels/Level.h"
#include "levels/LevelManager.h"
#include "publisher/AdManager.h"
#include "publisher/Analytics.h"
#include "startup/UserDataManager.h"
#include "support/PrefsFixture.h"
#include "ui/Dimmer.h"
#include "ui/GameView.h"
#include "ui/UIViewComponents.h"
#include "ui/UserCoinPanel.h"
#include "ui/ViewBase.h"

namespace Testing {

inline constexpr float Frame60 = 1.0f / 60.0f;

/// A view that keeps the contract in its plainest form (base call, then show or hide) and counts calls.
class TestView : public Game::UI::Views::ViewBase {
public:
    int Opens = 0;
    int Closes = 0;
    int Initializes = 0;

    void Initialize() override {
        ViewBase::Initialize();
        ++Initializes;
    }
    void Open(float delay, float timeScale, std::function<void()> onComplete) override {
        ViewBase::Open(delay, timeScale, nullptr);
        ++Opens;
        GetNode().SetActive(true);
        if (onComplete) onComplete();
    }
    void Close(float delay, float timeScale, std::function<void()> onComplete) override {
        ViewBase::Close(delay, timeScale, nullptr);
        ++Closes;
        GetNode().SetActive(false);
        if (onComplete) onComplete();
    }
};

/// A second class, to tell "same type, other class" apart in lookups.
class OtherTestView : public TestView {};

/// Binds what the views and the level manager take through their Installers, from the hierarchy,
/// and the player's data in the app-wide container, as the game's installer does.
class ViewTestInstaller : public Engine::MonoInstaller {
public:
    void InstallBindings(Engine::Di::Container& container) override {
        const Engine::Scene& scene = *GetScene();
        Engine::BindFromHierarchy<Game::UI::GameView>(container, scene);
        Engine::BindFromHierarchy<Helpers::UI::Dimmer>(container, scene);
        Engine::BindFromHierarchy<Game::Managers::LevelManager>(container, scene);
        if (auto* coins = scene.FindComponent<Game::UI::Models::UserCoinPanel>(true)) container.BindInstance(coins);
        Engine::Di::Container* parent = container.Parent();
        if (parent && !parent->HasBinding<Game::User::UserDataManager>())
            parent->BindSingleNonLazy<Game::User::UserDataManager>(
                [](Engine::Di::Container&) { return std::make_unique<Game::User::UserDataManager>(); });
    }
};

/// One world per test. Load(layout) makes a live scene of the layout's roots plus a "SceneContext"
/// root (the installer) and a "LevelManager" root whose current level is an empty Level, so that
/// StartLevel raises OnLevelStarted. Frames are 1/60 s; `frame` counts them from the load.
class ViewSceneTest : public PrefsFixture {
protected:
    ViewSceneTest() : _resources(std::filesystem::temp_directory_path()), _loader(_registry, _resources) {
        Engine::UI::RegisterUIComponents(_registry);
        Game::UI::RegisterUIViewComponents(_registry);
        _registry.Register<TestView>("TestView");
        _registry.Register<OtherTestView>("OtherTestView");
        _registry.Register<Game::UI::Views::ViewBase>("ViewBase");
    }

    void SetUp() override {
        PrefsFixture::SetUp();
        Publisher::AdManager::Instance().Reset();
        Publisher::Analytics::Reset();
    }
    void TearDown() override {
        Publisher::AdManager::Instance().Reset();
        Publisher::Analytics::Reset();
        PrefsFixture::TearDown();
    }

    /// `layout` is the "roots" array of a scene; returns false (and fails the test) when it does not load.
    bool Load(const std::string& layout) {
        world.SetSceneSource([this, layout](Engine::World& w, const std::string& name, std::string& error) {
            const nlohmann::json json = {{"roots", nlohmann::json::parse(layout)}};
            std::unique_ptr<Engine::Scene> scene = _loader.LoadSceneFromJson(w, name, json, "inline", error);
            if (!scene) return scene;
            auto context = std::make_unique<Engine::Node>("SceneContext");
            context->AddComponent(std::make_unique<ViewTestInstaller>());
            scene->AdoptRoot(std::move(context));
            auto managerNode = std::make_unique<Engine::Node>("LevelManager");
            levelManager = managerNode->AddComponent<Game::Managers::LevelManager>();
            auto levelNode = std::make_unique<Engine::Node>("Level");
            levelManager->CurrentLevel = levelNode->AddComponent<Game::LevelSystem::Level>();
            managerNode->AddChild(std::move(levelNode));
            scene->AdoptRoot(std::move(managerNode));
            return scene;
        });
        const bool loaded = world.LoadSceneNow("ViewTest");
        EXPECT_TRUE(loaded) << "the layout did not load";
        if (!loaded) return false;
        gameView = world.ActiveScene().FindComponent<Game::UI::GameView>(true);
        userData = world.ProjectContainer().TryResolve<Game::User::UserDataManager>();
        levelManager->OnLevelStarted.Subscribe([this] { ++levelStarts; });
        levelStarts = 0;
        frame = 0;
        return gameView && userData;
    }

    void Run(int frames) {
        for (int i = 0; i < frames; ++i) {
            ++frame;
            world.Frame(Frame60);
        }
    }
    /// Frames for `seconds` of play, rounded to the nearest frame.
    void RunSeconds(float seconds) { Run(static_cast<int>(seconds * 60 + 0.5f)); }
    float Now() const { return static_cast<float>(frame) * Frame60; }

    Engine::Node* Find(const std::string& path) { return world.ActiveScene().Find(path); }
    template <class T>
    T* Get(const std::string& path) {
        Engine::Node* node = Find(path);
        EXPECT_TRUE(node) << path;
        return node ? node->GetComponent<T>() : nullptr;
    }

    /// For fixtures that load more component types than the views; register before Load.
    Engine::ComponentRegistry& Registry() { return _registry; }

    Engine::UI::EventSystem& Events() { return world.GetSystem<Engine::UI::EventSystem>(); }
    Engine::Vector2 Centre(const std::string& path) {
        Engine::Vector2 centre;
        Engine::Node* node = Find(path);
        EXPECT_TRUE(node && Engine::UI::UILookup::ScreenCentre(*node, centre)) << path;
        return centre;
    }
    /// A press and a release at the centre of the element, through the event system.
    void Tap(const std::string& path) {
        const Engine::Vector2 point = Centre(path);
        Events().PointerDown(point);
        Events().PointerUp(point);
    }

    Engine::World world;
    Game::UI::GameView* gameView = nullptr;
    Game::Managers::LevelManager* levelManager = nullptr;
    Game::User::UserDataManager* userData = nullptr;
    int levelStarts = 0;
    int frame = 0;

private:
    Engine::ComponentRegistry _registry;
    Engine::Resources _resources;
    Engine::SceneLoader _loader;
};

}  // namespace Testing
