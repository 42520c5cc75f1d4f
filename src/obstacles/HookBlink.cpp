// HookBlink.cpp -- the blink routine as a chain of BNCoroutine timers.
#include "obstacles/HookBlink.h"

#include "engine/render/Material.h"
#include "engine/scene/Node.h"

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
    Engine::Weak<HookBlink> self(this);
    _handle = BNCoroutine::Instance().Timer(Interval, [self] {
        HookBlink* blink = self.Get();
        if (!blink) return;
        blink->_meshes.Set(0);
        blink->_handle = BNCoroutine::Instance().Timer(Interval, [self] {
            if (HookBlink* again = self.Get()) again->Run();
        });
    });
}

}  // namespace Game::Obstacles
