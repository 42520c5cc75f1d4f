// SignalBusInstallerTests.cpp -- a container's bus is one shared instance owned by that container.
#include "engine/di/SignalBusInstaller.h"

#include <gtest/gtest.h>

#include "engine/di/Container.h"
#include "engine/di/SignalBus.h"
#include "engine/log/Log.h"

namespace {

using Engine::Di::Container;
using Engine::Di::SignalBus;
using Engine::Di::SignalBusInstaller;

// Installs a bus into a child container and checks that a second install is refused, that repeated
// resolves give the same pointer and that the parent finds no bus. A signal declared and
// subscribed through one pointer is then fired through a fresh resolve, so a count of one shows
// that both share their subscribers.
struct Ping {};

TEST(DiSignalBusInstallerTest, BindsOneBusPerContainer) {
    Engine::Log::SetEcho(false);
    Engine::Log::Clear();
    Container app;
    Container scene(&app);
    ASSERT_TRUE(SignalBusInstaller::Install(scene));
    EXPECT_FALSE(SignalBusInstaller::Install(scene)) << "a second bus in one container is refused";

    SignalBus* bus = scene.Resolve<SignalBus>();
    ASSERT_NE(bus, nullptr);
    EXPECT_EQ(scene.Resolve<SignalBus>(), bus);
    EXPECT_EQ(app.TryResolve<SignalBus>(), nullptr) << "the scene's bus is not visible app-wide";

    bus->DeclareSignal<Ping>();
    int pings = 0;
    bus->Subscribe<Ping>(nullptr, [&pings](const Ping&) { ++pings; });
    EXPECT_TRUE(scene.Resolve<SignalBus>()->Fire(Ping{}));
    EXPECT_EQ(pings, 1);
    Engine::Log::SetEcho(true);
}

}  // namespace
