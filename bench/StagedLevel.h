// StagedLevel.h -- a bench level written into a copy of the game's data, and its play scene started afresh.
#pragma once

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "app/Session.h"
#include "engine/scene/World.h"
#include "levels/LevelManager.h"

namespace Bench {

/// A level whose first wave holds `children` and whose second holds one rifleman far down the street, so the
/// level cannot end while it is measured.
inline nlohmann::json StagedLevel(const std::string& name, nlohmann::json children) {
    using nlohmann::json;
    json first{{"name", "Wave_0"},
               {"components", json::array({{{"type", "LevelWave"}, {"WaveId", 0}}})},
               {"children", std::move(children)}};
    json reserve{
        {"name", "Wave_1"},
        {"components", json::array({{{"type", "LevelWave"}, {"WaveId", 1}}})},
        {"children",
         json::array({{{"prefab", "enemies/EnemyMan"}, {"name", "Reserve"}, {"transform", {{"p", {0, 0, 40}}}}}})}};
    return {{"name", name}, {"components", json::array({{{"type", "Level"}}})}, {"children", json::array({first, reserve})}};
}

/// A copy of the game's data under `root` in which level id `levelId` plays `level`; the copy's data folder.
inline std::filesystem::path DataWithLevel(const std::filesystem::path& root, int levelId, const nlohmann::json& level) {
    namespace fs = std::filesystem;
    fs::create_directories(root);
    fs::copy(GRAPNEL_SOURCE_DATA_DIR, root / "data", fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    std::ofstream(root / "data" / "levels" / ("Level_" + std::to_string(levelId - 1) + ".json")) << level.dump(1);
    return root / "data";
}

/// A headless session, seed 1, on level id `levelId` of the data folder `assets`, saving under `root`, two frames
/// in; nullptr with a message in `error` when it cannot start.
inline std::unique_ptr<App::Session> StartSession(const std::filesystem::path& root, const std::filesystem::path& assets,
                                                  int levelId, std::string& error) {
    App::Options options;
    options.Headless = true;
    options.DataDir = (root / "save").string();
    options.AssetsDir = assets.string();
    options.Seed = 1;
    options.Level = levelId;
    auto session = App::Session::Start(options, error);
    if (session) session->StepFrames(2);
    return session;
}

/// Loads `scene` afresh and starts its level: its level manager, or nullptr with a message in `error`.
inline Game::Managers::LevelManager* StartLevelIn(App::Session& session, const std::string& scene, std::string& error) {
    Engine::World& world = session.World();
    if (!world.LoadSceneNow(scene)) {
        error = "the play scene did not load";
        return nullptr;
    }
    session.StepFrames(2);
    auto* manager = world.FindObjectOfType<Game::Managers::LevelManager>();
    if (!manager || !manager->CurrentLevel) {
        error = "the play scene lacks its level";
        return nullptr;
    }
    manager->StartLevel();
    session.StepFrames(2);
    return manager;
}

}  // namespace Bench
