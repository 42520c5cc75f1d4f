// GameInstaller.cpp -- the bindings of a play scene, in their fixed order.
#include "startup/GameInstaller.h"

#include "audio/AudioManager.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/di/Container.h"
#include "engine/di/SignalBus.h"
#include "engine/di/SignalBusInstaller.h"
#include "engine/render/Camera.h"
#include "engine/scene/Fields.h"
#include "engine/scene/HierarchyBinding.h"
#include "hook/ArrowSkinController.h"
#include "hook/ComboUI.h"
#include "hook/GloveSkinController.h"
#include "hook/HookBehaviour.h"
#include "hook/HookController.h"
#include "hook/ImpactFeedback.h"
#include "hook/PlayerCameraController.h"
#include "hook/PlayerController.h"
#include "hook/SwipeController.h"
#include "levels/LevelFireManager.h"
#include "levels/LevelManager.h"
#include "levels/TutorialController.h"
#include "publisher/Analytics.h"
#include "startup/ConstValues.h"
#include "startup/GameManager.h"
#include "startup/KeyCollectedEvent.h"
#include "startup/UserDataManager.h"
#include "ui/Dimmer.h"
#include "ui/GameView.h"
#include "ui/UserCoinPanel.h"

namespace Game::Installers {

Engine::Di::Container* GameInstaller::MainContainer = nullptr;

void GameInstaller::InstallBindings(Engine::Di::Container& container) {
    Engine::Di::SignalBusInstaller::Install(container);
    if (auto* signals = container.Resolve<Engine::Di::SignalBus>())
        signals->DeclareSignal<Signals::KeyCollectedEvent>();

    if (_mainCamera) container.BindInstance<Engine::Camera>(_mainCamera);

    // The scene's singletons, in a fixed order, found in the hierarchy whether active or not. The
    // tutorial banner heads the list; the skin controllers join after the virtual camera.
    const Engine::Scene& scene = *GetScene();
    Engine::BindFromHierarchy<Tutorial::TutorialController>(container, scene);
    Engine::BindFromHierarchy<Hook::HookController>(container, scene);
    Engine::BindFromHierarchy<Hook::HookBehaviour>(container, scene);
    Engine::BindFromHierarchy<Helpers::UI::Dimmer>(container, scene);
    Engine::BindFromHierarchy<Managers::GameManager>(container, scene);
    Engine::BindFromHierarchy<Controllers::SwipeController>(container, scene);
    Engine::BindFromHierarchy<Controllers::PlayerController>(container, scene);
    Engine::BindFromHierarchy<Controllers::PlayerCameraController>(container, scene);
    Engine::BindFromHierarchy<Audio::AudioManager>(container, scene);
    Engine::BindFromHierarchy<Managers::LevelManager>(container, scene);
    Engine::BindFromHierarchy<Managers::LevelFireManager>(container, scene);
    Engine::BindFromHierarchy<UI::Models::ComboUI>(container, scene);
    Engine::BindFromHierarchy<Hook::ImpactFeedback>(container, scene);
    Engine::BindFromHierarchy<UI::GameView>(container, scene);

    if (_mainVirtualCamera) container.BindInstance<Engine::VirtualCamera>(_mainVirtualCamera);
    Engine::BindFromHierarchy<Models::GloveSkinController>(container, scene);
    Engine::BindFromHierarchy<Models::ArrowSkinController>(container, scene);

    // The player's data lives in the app-wide container: built once, in the first play scene of the
    // run, non-lazily so that the save exists before any component of the scene is injected.
    if (Engine::Di::Container* parent = container.Parent();
        parent && !parent->HasBinding<User::UserDataManager>()) {
        parent->BindSingleNonLazy<User::UserDataManager>(
            [](Engine::Di::Container&) { return std::make_unique<User::UserDataManager>(); });
    }

    MainContainer = &container;
    _installedInto = &container;

    // One coin counter per interface variant; the one of the player's layout is the bound one.
    UI::Models::UserCoinPanel* coinPanel =
        Publisher::Analytics::GetGroupForABTest(ConstValues::UIAb) == 1 ? _mainCoinPanel : _abCoinPanel;
    if (coinPanel) container.BindInstance<UI::Models::UserCoinPanel>(coinPanel);
}

void GameInstaller::VisitFields(Engine::FieldVisitor& visitor) {
    Engine::Fields::Reference(visitor, "_mainCamera", _mainCamera);
    Engine::Fields::Reference(visitor, "_mainVirtualCamera", _mainVirtualCamera);
    Engine::Fields::Reference(visitor, "_mainCoinPanel", _mainCoinPanel);
    Engine::Fields::Reference(visitor, "_abCoinPanel", _abCoinPanel);
}

void GameInstaller::OnDestroy() {
    // The container dies with the scene; nobody may reach it through the static afterwards.
    if (MainContainer == _installedInto) MainContainer = nullptr;
}

}  // namespace Game::Installers
