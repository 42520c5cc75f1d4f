// GameInstaller.h -- the composition root of a play scene: binds its singletons into its container.
#pragma once

#include "engine/scene/MonoInstaller.h"

namespace Engine {
class Camera;
class VirtualCamera;
namespace Di {
class Container;
}
}  // namespace Engine

namespace Game::UI::Models {
class UserCoinPanel;
}

namespace Game::Installers {

class GameInstaller : public Engine::MonoInstaller {
public:
    /// The container of the play scene loaded now; objects created at run time try-resolve from it.
    /// Null between the unloading of one play scene and the installation of the next.
    static Engine::Di::Container* MainContainer;

    void InstallBindings(Engine::Di::Container& container) override;
    void VisitFields(Engine::FieldVisitor& visitor) override;

protected:
    void OnDestroy() override;

private:
    Engine::Camera* _mainCamera = nullptr;
    Engine::VirtualCamera* _mainVirtualCamera = nullptr;
    UI::Models::UserCoinPanel* _mainCoinPanel = nullptr;
    UI::Models::UserCoinPanel* _abCoinPanel = nullptr;
    Engine::Di::Container* _installedInto = nullptr;
};

}  // namespace Game::Installers
