// Session.cpp -- start-up order of a run and its teardown.
#include "app/Session.h"

#include <cstdio>
#include <random>
#include <system_error>
#include <unistd.h>

#include "app/GameComponents.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Random.h"
#include "engine/localization/Localization.h"
#include "engine/log/Log.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Haptics.h"
#include "engine/platform/Links.h"
#include "engine/physics/Physics.h"
#include "engine/render/RenderSystem.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/World.h"
#include "engine/storage/FolderLock.h"
#include "engine/storage/KeyValueStore.h"
#include "publisher/AdManager.h"
#include "publisher/Analytics.h"
#include "startup/BNUtils.h"

#ifndef GRAPNEL_SOURCE_DATA_DIR
#define GRAPNEL_SOURCE_DATA_DIR ""
#endif

namespace App {

namespace {

bool HoldsBootScene(const std::filesystem::path& folder) {
    std::error_code ec;
    return std::filesystem::is_regular_file(folder / "scenes" / "Boot.json", ec);
}

std::filesystem::path ExecutableFolder() {
    std::error_code ec;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path() : self.parent_path();
}

}  // namespace

std::filesystem::path FindAssetsFolder(const std::string& requested, std::string& error) {
    if (!requested.empty()) {
        if (HoldsBootScene(requested)) return requested;
        error = "--assets " + requested + " holds no scenes/Boot.json";
        return {};
    }
    const std::filesystem::path exe = ExecutableFolder();
    const std::filesystem::path candidates[] = {
        exe / "data",
        exe.parent_path().parent_path() / "data",
        GRAPNEL_SOURCE_DATA_DIR,
    };
    for (const auto& candidate : candidates)
        if (!candidate.empty() && HoldsBootScene(candidate)) return candidate;
    error = "the game's data folder (with scenes/Boot.json) was not found; give it with --assets";
    return {};
}

std::unique_ptr<Session> Session::Start(const Options& options, std::string& error) {
    std::unique_ptr<Session> session(new Session());

    session->_assetsFolder = FindAssetsFolder(options.AssetsDir, error);
    if (session->_assetsFolder.empty()) return nullptr;

    if (!options.DataDir.empty()) {
        session->_dataFolder = options.DataDir;
    } else {
        auto folder = Engine::DefaultDataFolder("Grapnel", "Grapnel", error);
        if (!folder) return nullptr;
        session->_dataFolder = *folder;
    }
    if (!Engine::EnsureFolder(session->_dataFolder, error)) return nullptr;
    // Before the store is read: a second game on this folder would save over the first one's progress.
    session->_folderLock = Engine::FolderLock::Acquire(session->_dataFolder, error);
    if (!session->_folderLock) return nullptr;

    session->_store = Engine::KeyValueStore::Open(session->_dataFolder / StoreFileName);
    Engine::PlayerPrefs::Bind(session->_store.get());

    const uint64_t seed = options.Seed ? *options.Seed : (static_cast<uint64_t>(std::random_device{}()) << 32) ^ getpid();
    Engine::Random::InitState(seed);
    Engine::Haptics::Reset();
    Engine::Links::Reset();

    Publisher::AdManager::Instance().Reset();
    if (options.AdsAvailable) Publisher::AdManager::Instance().SetAvailable(*options.AdsAvailable);
    if (options.Consent) Publisher::AdManager::Instance().SetConsentApplies(true);
    Publisher::Analytics::Reset();
    Publisher::Analytics::SetOutputFile(session->_dataFolder / AnalyticsFileName);
    Publisher::Analytics::Groups().SetSeed(options.Seed);
    for (const auto& [test, group] : options.AbOverrides) Publisher::Analytics::Groups().SetOverride(test, group);

    if (options.Level) Helpers::BNUtils::SetLevelId(*options.Level);

    session->_registry = std::make_unique<Engine::ComponentRegistry>();
    RegisterGameComponents(*session->_registry);
    // Level data names the game's physics layers ("Hooked", "Character") before any physics world exists.
    Engine::Physics::RegisterLayers();
    session->_resources = std::make_unique<Engine::Resources>(session->_assetsFolder);
    session->_loader = std::make_unique<Engine::SceneLoader>(*session->_registry, *session->_resources);
    session->_world = std::make_unique<Engine::World>();
    // Nobody sees a headless frame: the render system does not gather them (a renderer set later still
    // gets its frames).
    if (options.Headless) session->_world->GetSystem<Engine::RenderSystem>().SetGatherWithoutRenderer(false);
    // Run-time builders (the level manager) instantiate prefabs through the app's loader.
    session->_world->ProjectContainer().BindInstance<Engine::SceneLoader>(session->_loader.get());
    session->_world->ProjectContainer().BindInstance<Engine::Resources>(session->_resources.get());
    session->_world->GetSystem<Engine::AudioSystem>().Clips().Load(*session->_resources);
    // The player's texts, app-wide like the loader; a table that does not load is one error, and the
    // game goes on showing terms.
    session->_world->ProjectContainer().BindSingle<Engine::Localization>(
        [resources = session->_resources.get()](Engine::Di::Container&) {
            auto localization = std::make_unique<Engine::Localization>();
            std::string localizationError;
            if (!localization->Load(*resources, Engine::Localization::DefaultLanguage, localizationError))
                Engine::Log::Error(localizationError);
            return localization;
        });
    session->_world->ProjectContainer().TryResolve<Engine::Localization>();
    // The interface lays itself out for the real screen (the window's, or the default portrait size).
    session->_world->GetSystem<Engine::UI::EventSystem>().SetScreenSize(
        static_cast<float>(Engine::Camera::ScreenWidth()), static_cast<float>(Engine::Camera::ScreenHeight()));
    session->_world->SetSceneSource(Engine::MakeSceneSource(*session->_loader));
    if (!session->_world->LoadSceneNow(BootScene)) {
        error = "the boot scene could not be loaded (see the error above)";
        return nullptr;
    }
    return session;
}

Session::~Session() {
    // The world first: its components may still save through the store while they are torn down.
    _world.reset();
    Engine::PlayerPrefs::Bind(nullptr);
    Publisher::Analytics::SetOutputFile({});
    _store.reset();
    _folderLock.reset();
}

int ExitCodeAfterSaving(Session& session, int code) {
    std::string reason;
    if (session.FlushSaves(reason)) return code;
    std::fprintf(stderr, "grapnel: progress could not be saved: %s\n", reason.c_str());
    return code != 0 ? code : SaveFailedExitCode;
}

bool Session::FlushSaves(std::string& reason) {
    if (!_store || _store->Flush()) return true;
    reason = _store->SaveFailure();
    return false;
}

int Session::ScreenWidth() const { return Engine::Camera::ScreenWidth(); }
int Session::ScreenHeight() const { return Engine::Camera::ScreenHeight(); }

void Session::StepFrames(int64_t frames) {
    for (int64_t i = 0; i < frames; ++i) _world->Frame(FrameSeconds);
}

}  // namespace App
