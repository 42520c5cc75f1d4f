// LevelTestSupport.h -- a play scene with a level manager, built from level files written by the test.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <system_error>
#include <unistd.h>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/di/Container.h"
#include "engine/math/Vector3.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/HierarchyBinding.h"
#include "engine/scene/MonoInstaller.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneLoader.h"
#include "engine/render/RenderComponents.h"
#include "engine/scene/World.h"
#include "engine/ui/UIComponents.h"
#include "hook/HookComponents.h"
#include "levels/Level.h"
#include "levels/LevelComponents.h"
#include "levels/LevelManager.h"
#include "levels/LevelWave.h"
#include "obstacles/ObstacleBase.h"
#include "obstacles/ObstacleComponents.h"
#include "publisher/Analytics.h"
#include "startup/BNUtils.h"
#include "startup/StartupComponents.h"
#include "startup/UserDataManager.h"
#include "support/PrefsFixture.h"
#include "ui/Dimmer.h"
#include "ui/GameView.h"
#include "ui/UIViewComponents.h"

namespace Testing {

/// An obstacle that counts what its wave asks of it.
class CountingObstacle : public Game::Obstacles::ObstacleBase {
public:
    // A fresh obstacle starts at zero, so tests compare these with exact numbers: a second call
    // from the wave shows up as 2 and a skipped one as 0.
    int Initializes = 0;
    int WaveStarts = 0;
    int Disables = 0;

    // Each override runs the base version first and counts afterwards, so the obstacle behaves
    // like a real one and the tally only records calls that came back from the base.
    void Initialize() override {
        ObstacleBase::Initialize();
        ++Initializes;
    }
    void WaveStart() override {
        ObstacleBase::WaveStart();
        ++WaveStarts;
    }
    void Disable() override {
        ObstacleBase::Disable();
        ++Disables;
    }
};

/// Binds what the level's run-time objects look up, unless the scene's own installer already does.
class LevelTestInstaller : public Engine::MonoInstaller {
public:
    // Each check comes before its bind because a scene may also list GameInstaller, which can have
    // bound the same type already. The installer must sit on a node in a scene, since GetScene()
    // is dereferenced at once.
    void InstallBindings(Engine::Di::Container& container) override {
        const Engine::Scene& scene = *GetScene();
        if (!container.HasLocalBinding<Game::Managers::LevelManager>())
            Engine::BindFromHierarchy<Game::Managers::LevelManager>(container, scene);
        if (!container.HasLocalBinding<Game::UI::GameView>())
            Engine::BindFromHierarchy<Game::UI::GameView>(container, scene);
        if (!container.HasLocalBinding<Helpers::UI::Dimmer>())
            Engine::BindFromHierarchy<Helpers::UI::Dimmer>(container, scene);
    }
};

// A default-built spec is an active obstacle that has to die. The tests fill it by position as
// {MustDead, Active}, so swapping the two fields would silently change what they build.
struct ObstacleSpec {
    bool MustDead = true;
    bool Active = true;
};

// Tests fill this by position too: {0, {ObstacleSpec{}, Inactive}} is wave id 0 with two
// obstacles. New fields belong at the end, or those lists would land in the wrong member.
struct WaveSpec {
    int WaveId = 0;
    // One must-die obstacle by default, so a wave written as just {0} can be completed by killing
    // Obstacle_0.
    std::vector<ObstacleSpec> Obstacles{ObstacleSpec{}};
    bool RunToNextWave = false;
    std::vector<Engine::Vector3> RunPoints;
    bool GoToMarket = false;
    std::vector<Engine::Vector3> MarketPoints;
    bool Active = true;
};

/// Level file text: a root "Level", waves "Wave_<position>" holding obstacles "Obstacle_<n>" and their
/// paths "RunPath" / "MarketPath" (a SimplePath with one child per point).
inline std::string LevelJson(const std::vector<WaveSpec>& waves) {
    using nlohmann::json;
    // Children are written in the order of the points, so {0,0,0}, {12,0,0}, {20,0,0} become P0,
    // P1 and P2 and the route is read in that order.
    auto pathNode = [](const char* name, const std::vector<Engine::Vector3>& points) {
        json children = json::array();
        for (size_t i = 0; i < points.size(); ++i)
            children.push_back({{"name", "P" + std::to_string(i)},
                                {"transform", {{"p", {points[i].x, points[i].y, points[i].z}}}}});
        return json{{"name", name}, {"components", json::array({{{"type", "SimplePath"}}})}, {"children", children}};
    };
    json waveNodes = json::array();
    // The node name comes from the position in the list and WaveId from the spec, and the two may
    // differ: ids 0, 1, 3 give Wave_0, Wave_1 and Wave_2, where Wave_2 has id 3.
    for (size_t w = 0; w < waves.size(); ++w) {
        const WaveSpec& spec = waves[w];
        const std::string name = "Wave_" + std::to_string(w);
        // Kept in a variable because the path references are added further down; it is copied into
        // the node only once it is complete.
        json wave{{"type", "LevelWave"},
                  {"WaveId", spec.WaveId},
                  {"RunToNextWave", spec.RunToNextWave},
                  {"GoToMarket", spec.GoToMarket}};
        // Created as an explicit array, so that a wave without obstacles or paths still writes []
        // and not null.
        json children = json::array();
        for (size_t o = 0; o < spec.Obstacles.size(); ++o)
            children.push_back({{"name", "Obstacle_" + std::to_string(o)},
                                {"active", spec.Obstacles[o].Active},
                                {"components", json::array({{{"type", "CountingObstacle"},
                                                             {"MustDead", spec.Obstacles[o].MustDead}}})}});
        // The reference and the node it points at are written together, for example
        // "@Wave_0/RunPath". With no points neither exists, even when RunToNextWave is set, which
        // is how a test builds a route that leads nowhere.
        if (!spec.RunPoints.empty()) {
            wave["RunPath"] = "@" + name + "/RunPath";
            children.push_back(pathNode("RunPath", spec.RunPoints));
        }
        // Independent of the run path: a wave may carry both, and the level code then has to
        // choose.
        if (!spec.MarketPoints.empty()) {
            wave["MarketPath"] = "@" + name + "/MarketPath";
            children.push_back(pathNode("MarketPath", spec.MarketPoints));
        }
        // The json values are copied here, so later changes to `wave` or `children` would no
        // longer reach the level text.
        waveNodes.push_back({{"name", name},
                             {"active", spec.Active},
                             {"components", json::array({wave})},
                             {"children", children}});
    }
    // The root's "components" has to remain an array: the tutorial tests parse this text again and
    // append a script to it.
    return json{{"name", "Level"}, {"components", json::array({{{"type", "Level"}}})}, {"children", waveNodes}}.dump(2);
}

/// A scratch data folder with play scenes "NewLevels_1", "NewLevels_2" and the chest room "BoxScene",
/// a loader bound app-wide as the game binds it, and helpers to play a level frame by frame.
class LevelTest : public PrefsFixture {
protected:
    static constexpr float Frame = 1.0f / 60.0f;

    // MakeRoot is static, so it can run before the object is complete. The component types are
    // registered here, ahead of any scene load, because the loader finds them by the "type" names
    // used in the scene and level files.
    LevelTest() : _root(MakeRoot()), _resources(_root), _loader(_registry, _resources) {
        Engine::UI::RegisterUIComponents(_registry);
        Game::RegisterStartupComponents(_registry);
        Game::Hook::RegisterHookComponents(_registry);
        Game::UI::RegisterUIViewComponents(_registry);
        Game::RegisterLevelComponents(_registry);
        Engine::RegisterRenderComponents(_registry);
        Game::Obstacles::RegisterObstacleComponents(_registry);
        _registry.Register<CountingObstacle>("CountingObstacle");
        _registry.Register<LevelTestInstaller>("LevelTestInstaller");
        world.ProjectContainer().BindInstance<Engine::SceneLoader>(&_loader);
        world.SetSceneSource(Engine::MakeSceneSource(_loader));
    }
    // Passing an error_code keeps a failed clean-up from throwing, since an exception leaving a
    // destructor would end the whole test run.
    ~LevelTest() override {
        std::error_code ignored;
        std::filesystem::remove_all(_root, ignored);
    }

    // The analytics record is static and would otherwise still hold the events of an earlier test
    // in the same process. The scene files are written last, when the fixture's base is ready.
    void SetUp() override {
        PrefsFixture::SetUp();
        Publisher::Analytics::Reset();
        WriteScene("NewLevels_1", false);
        WriteScene("NewLevels_2", false);
        WriteScene("BoxScene", true);
    }

    // An existing file is overwritten, which lets a test replace what SetUp wrote. The stream is a
    // temporary, so it is closed, and the text is on disk, before the cache is cleared.
    void WriteFile(const std::string& relative, const std::string& text) {
        const std::filesystem::path file = _root / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
        _resources.ClearCache();  // files are parsed once per run otherwise
    }
    void WriteLevel(int index, const std::vector<WaveSpec>& waves) {
        WriteFile("levels/Level_" + std::to_string(index) + ".json", LevelJson(waves));
    }
    void WriteScene(const std::string& name, bool chestScene, int testLevel = -1) {
        nlohmann::json scene = {
            {"name", name},
            {"roots",
             {{{"name", "SceneContext"},
               {"components", {{{"type", "GameInstaller"}}, {{"type", "LevelTestInstaller"}}}}},
              {{"name", "LevelManager"},
               {"components", {{{"type", "LevelManager"}, {"ChestScene", chestScene}, {"_testLevel", testLevel}}}}},
              {{"name", "GameView"}, {"components", {{{"type", "GameView"}}}}},
              {{"name", "Dimmer"}, {"components", {{{"type", "Image"}}, {{"type", "Dimmer"}}}}}}}};
        WriteFile("scenes/" + name + ".json", scene.dump(2));
    }

    /// Loads the scene and runs the level manager's part of the start-up order.
    void LoadPlayScene(const std::string& name = "NewLevels_1") {
        // A failed ASSERT returns from this helper only; the calling test carries on. Callers that
        // touch `manager` afterwards depend on the load having worked.
        ASSERT_TRUE(world.LoadSceneNow(name));
        manager = world.ActiveScene().FindComponent<Game::Managers::LevelManager>();
        ASSERT_NE(manager, nullptr);
        manager->Initialize();
        manager->InitializeLevel();
        // Subscribed after the level is built but before StartLevel, so the start of wave 0 is the
        // first entry in stageStartFrames. Tests therefore expect 1 entry after starting and 2
        // once the next wave begins.
        manager->OnStageStarted.Subscribe([this] { stageStartFrames.push_back(frame); });
        manager->OnStageCompleted.Subscribe([this] { stageCompleteFrames.push_back(frame); });
        manager->OnLevelCompleted.Subscribe([this] { ++levelCompleted; });
        manager->OnLevelFailed.Subscribe([this] { ++levelFailed; });
    }
    /// A level built from `waves` at index 0 (level id 1), started as the menu's tap starts it.
    void PlayLevel(const std::vector<WaveSpec>& waves) {
        // The file must exist before the scene is loaded, because InitializeLevel builds the level
        // from it.
        WriteLevel(0, waves);
        LoadPlayScene();
        ASSERT_NE(manager->CurrentLevel, nullptr) << manager->LoadError();
        manager->StartLevel();
    }

    void RunFrames(int count) {
        for (int i = 0; i < count; ++i) {
            // Counted up before the frame runs, so a callback inside the first frame records 1.
            // What StartLevel raises before any frame is recorded as 0.
            ++frame;
            world.Frame(Frame);
        }
    }
    // Rounded rather than cut off, because a quotient such as 0.1 / Frame may come out just below
    // 6. For example, 1.6 seconds are 96 frames.
    void RunFor(float seconds) { RunFrames(static_cast<int>(std::lround(seconds / Frame))); }

    // Takes the position in the list, not the WaveId. The node is not checked, so the position
    // must exist in the current level.
    Game::LevelSystem::LevelWave* Wave(size_t position) const {
        return manager->CurrentLevel->GetNode().Find("Wave_" + std::to_string(position))->GetComponent<Game::LevelSystem::LevelWave>();
    }
    CountingObstacle* Obstacle(size_t wave, size_t index) const {
        // Find also reaches inactive nodes, which lets a test read the counters of an obstacle
        // that the level left out.
        Engine::Node* node = manager->CurrentLevel->GetNode().Find("Wave_" + std::to_string(wave) + "/Obstacle_" +
                                                                   std::to_string(index));
        return node ? node->GetComponent<CountingObstacle>() : nullptr;
    }
    /// Kills every must-die obstacle of the wave at `position`.
    void ClearWave(size_t position) {
        // Obstacles that need not die are left alive. The wave does not complete inside this call
        // but about one second later, so callers run frames afterwards.
        for (auto* obstacle : Wave(position)->GetActiveObstacles()) obstacle->Dead();
    }
    Game::User::UserDataManager& UserData() { return *world.ProjectContainer().TryResolve<Game::User::UserDataManager>(); }

    std::vector<std::string> AnalyticsLines() const {
        std::vector<std::string> lines;
        // One line per event, the event and its level separated by a space, such as "level_started
        // 1001".
        for (const auto& record : Publisher::Analytics::Events()) lines.push_back(std::string(record.Event) + " " + record.Level);
        return lines;
    }
    static bool Logged(const std::string& line) {
        for (const std::string& recent : Engine::Log::Recent(Engine::Log::RingCapacity))
            if (recent == line) return true;
        return false;
    }
    static int CountLogged(const std::string& line) {
        int count = 0;
        // Only whole-line matches count, each adding 1, and only among the lines still held by the
        // log's ring.
        for (const std::string& recent : Engine::Log::Recent(Engine::Log::RingCapacity)) count += recent == line;
        return count;
    }

    // The process id keeps test processes running side by side apart, and the counter does the
    // same for fixtures within one process. An old folder left under the same name is emptied
    // first, so no stale level file can be picked up.
    static std::filesystem::path MakeRoot() {
        static std::atomic<int> nextId{0};
        auto root = std::filesystem::temp_directory_path() /
                    ("grapnel-levels-" + std::to_string(::getpid()) + "-" + std::to_string(nextId++));
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root);
        return root;
    }

    // Members are built in this order, whatever the initializer list says: _resources needs _root,
    // and _loader needs both _registry and _resources. Moving one up would hand out a reference to
    // an object not yet built.
    std::filesystem::path _root;
    Engine::World world;
    Engine::ComponentRegistry _registry;
    Engine::Resources _resources;
    Engine::SceneLoader _loader;

    // Borrowed from the active scene and looked up again by each LoadPlayScene. The counters and
    // frame lists below are not reset by a second load, so they add up over a test.
    Game::Managers::LevelManager* manager = nullptr;
    int frame = 0;
    std::vector<int> stageStartFrames;
    std::vector<int> stageCompleteFrames;
    int levelCompleted = 0;
    int levelFailed = 0;
};

}  // namespace Testing
