// SignalBusInstaller.cpp -- the one binding of a signal bus.
#include "engine/di/SignalBusInstaller.h"

#include <memory>

#include "engine/di/Container.h"
#include "engine/di/SignalBus.h"

namespace Engine::Di {

bool SignalBusInstaller::Install(Container& container) {
    return container.BindSingle<SignalBus>([](Container&) { return std::make_unique<SignalBus>(); });
}

}  // namespace Engine::Di
