// SignalBusInstaller.h -- gives a container its signal bus.
#pragma once

namespace Engine::Di {

class Container;

class SignalBusInstaller {
public:
    /// Binds a SignalBus as a lazy single owned by `container`, so the bus lives exactly as long as
    /// that container (a scene's bus dies with the scene). False when the container already binds one.
    static bool Install(Container& container);
};

}  // namespace Engine::Di
