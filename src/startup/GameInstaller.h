// GameInstaller.h -- the composition root of a play scene: binds its singletons into its container.
#pragma once

#include "engine/scene/MonoInstaller.h"

namespace Engine::Di {
class Container;
}

namespace Game::Installers {

class GameInstaller : public Engine::MonoInstaller {
public:
    /// The container of the play scene loaded now; objects created at run time try-resolve from it.
    /// Null between the unloading of one play scene and the installation of the next.
    static Engine::Di::Container* MainContainer;

    void InstallBindings(Engine::Di::Container& container) override;

protected:
    void OnDestroy() override;

private:
    Engine::Di::Container* _installedInto = nullptr;
};

}  // namespace Game::Installers
