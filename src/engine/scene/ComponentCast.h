// ComponentCast.h -- a component's cast to a type, worked out once per run-time type.
#pragma once

#include <cstddef>
#include <cstdint>
#include <typeinfo>

#include "engine/scene/Component.h"

namespace Engine {

/// What dynamic_cast<T*> gives, for walks that ask every component of a big subtree whether it is a T:
/// the answer depends only on the component's run-time type, so each type asks dynamic_cast once and
/// the rest is a table look-up. Single-threaded, like the scene.
template <class T>
T* ComponentCast(Component* component) {
    if (!component) return nullptr;
    struct Verdict {
        const std::type_info* Type = nullptr;
        std::ptrdiff_t Offset = 0;  // from the component to its T part
        bool IsT = false;
    };
    constexpr size_t Slots = 128;
    static Verdict verdicts[Slots];
    const std::type_info* type = &typeid(*component);
    size_t slot = (reinterpret_cast<std::uintptr_t>(type) >> 4) % Slots;
    for (size_t probe = 0; probe < Slots; ++probe, slot = (slot + 1) % Slots) {
        Verdict& verdict = verdicts[slot];
        if (!verdict.Type) {
            T* cast = dynamic_cast<T*>(component);
            verdict.Type = type;
            verdict.IsT = cast != nullptr;
            if (cast) verdict.Offset = reinterpret_cast<char*>(cast) - reinterpret_cast<char*>(component);
            return cast;
        }
        if (verdict.Type == type)
            return verdict.IsT ? reinterpret_cast<T*>(reinterpret_cast<char*>(component) + verdict.Offset) : nullptr;
    }
    return dynamic_cast<T*>(component);  // more types than slots: ask every time
}

}  // namespace Engine
