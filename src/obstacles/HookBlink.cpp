// HookBlink.cpp -- the blink routine as a chain of timers on the coroutine host's scheduler.
#include "obstacles/HookBlink.h"

#include "engine/render/Material.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"

namespace Game::Obstacles {

using Helpers::CoroutineUtils::BNCoroutine;

HookBlink::HookBlink() : _meshes(Engine::Material::Fresnel) {}

void HookBlink::Collect(Engine::Node& animatorNode) {
    _meshes.Clear();
    for (size_t i = 0; i < animatorNode.ChildCount(); ++i) {
        Engine::Node* child = animatorNode.Child(i);
        if (child->Name() == SkinsChildName) {
            _meshes.AddUnder(*child);
            return;
        }
    }
}

void HookBlink::Start() {
    if (IsRunning()) BNCoroutine::Instance().Stop(_handle);
    Run();
}

void HookBlink::Stop() {
    if (IsRunning()) BNCoroutine::Instance().Stop(_handle);
    _handle = BNCoroutine::NoHandle;
    _meshes.Set(0);
}

void HookBlink::Run() {
    _meshes.Set(1);
    _handle = Schedule([this] { Pause(); });
}

void HookBlink::Pause() {
    _meshes.Set(0);
    _handle = Schedule([this] { Run(); });
}

BNCoroutine::Handle HookBlink::Schedule(std::function<void()> step) {
    // Tied to this blink instead of the host, so the entry dies with its obstacle and the callback
    // needs no weak handle of its own: a bare pointer keeps the callback small enough to allocate nothing.
    return BNCoroutine::Instance().GetWorld().Scheduler().After(Interval, std::move(step), this);
}


}  // namespace Game::Obstacles
