// HookBlink.h -- the rim-glow blink of a hooked ragdoll enemy or hostage: on 0.1 s, off 0.1 s, again.
#pragma once

#include <functional>

#include "engine/core/Object.h"
#include "obstacles/MaterialSwitch.h"
#include "startup/BNCoroutine.h"

namespace Engine {
class Node;
}

namespace Game::Obstacles {

/// Owned by the obstacle (a member), so it dies with it; its routine runs on BNCoroutine's scheduler
/// tied to the blink itself, so a blink whose obstacle was destroyed mid-way simply ends.
class HookBlink : public Engine::Object {
public:
    /// Seconds on, then seconds off.
    static constexpr float Interval = 0.1f;
    /// The child, under the node carrying the animation controller, whose meshes blink.
    static constexpr const char* SkinsChildName = "Skins";

    HookBlink();

    /// Collects the mesh renderers under `animatorNode`'s child "Skins" (inactive ones too), replacing
    /// what was collected before. Without that child nothing blinks.
    void Collect(Engine::Node& animatorNode);
    /// Starts the blink with "_FresnelSwitch" on. A blink already running is stopped first, so there is
    /// only ever one routine to stop.
    void Start();
    /// Stops the routine and leaves "_FresnelSwitch" at 0.
    void Stop();
    bool IsRunning() const { return _handle != Helpers::CoroutineUtils::BNCoroutine::NoHandle; }

    const MaterialSwitch& Meshes() const { return _meshes; }

private:
    /// Glow on, then Pause after Interval.
    void Run();
    /// Glow off, then Run after Interval.
    void Pause();
    Helpers::CoroutineUtils::BNCoroutine::Handle Schedule(std::function<void()> step);

    MaterialSwitch _meshes;
    Helpers::CoroutineUtils::BNCoroutine::Handle _handle = Helpers::CoroutineUtils::BNCoroutine::NoHandle;
};

}  // namespace Game::Obstacles
