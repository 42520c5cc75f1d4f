// Session.h -- one run of the game: store, world, data loading and the fixed-step frame clock.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "app/Options.h"

namespace Engine {
class World;
class KeyValueStore;
class FolderLock;
class ComponentRegistry;
class Resources;
class SceneLoader;
}  // namespace Engine

namespace App {

/// Everything a run needs, built in a fixed order and torn down in reverse. Headless, automation and
/// (later) the window all drive the same session.
class Session {
public:
    static constexpr float FrameSeconds = 1.0f / 60.0f;
    static constexpr const char* StoreFileName = "prefs.json";
    static constexpr const char* AnalyticsFileName = "analytics.jsonl";
    static constexpr const char* BootScene = "Boot";

    /// Opens the data folder, binds the store, applies the options and loads the boot scene.
    /// nullptr with `error` filled when the run cannot start.
    static std::unique_ptr<Session> Start(const Options& options, std::string& error);
    ~Session();

    /// Runs `frames` frames of 1/60 s each.
    void StepFrames(int64_t frames);
    Engine::World& World() { return *_world; }
    const std::filesystem::path& DataFolder() const { return _dataFolder; }
    const std::filesystem::path& AssetsFolder() const { return _assetsFolder; }
    /// Writes what failed saves left unsaved; false with `reason` (the last failure) when it still cannot.
    /// A run that ends with progress unsaved must say so and exit non-zero.
    bool FlushSaves(std::string& reason);
    /// The window's size in pixels; the default portrait size when headless.
    int ScreenWidth() const;
    int ScreenHeight() const;

private:
    Session() = default;

    std::filesystem::path _dataFolder;
    std::filesystem::path _assetsFolder;
    std::unique_ptr<Engine::FolderLock> _folderLock;
    std::unique_ptr<Engine::KeyValueStore> _store;
    std::unique_ptr<Engine::ComponentRegistry> _registry;
    std::unique_ptr<Engine::Resources> _resources;
    std::unique_ptr<Engine::SceneLoader> _loader;
    std::unique_ptr<Engine::World> _world;
};

/// Exit status of an unattended run given its own `code`: a run that leaves progress unsaved says why on
/// stderr and exits SaveFailedExitCode (a lost bot run keeps its own non-zero code).
constexpr int SaveFailedExitCode = 4;
int ExitCodeAfterSaving(Session& session, int code);

/// The game's data folder: --assets, else "data" beside the binary or two folders up (the build tree),
/// else the source tree the binary was built from. Empty when none holds the boot scene.
std::filesystem::path FindAssetsFolder(const std::string& requested, std::string& error);

}  // namespace App
