// Container.h -- typed bindings of a scene (or of the whole app) and injection of their users.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <tuple>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/core/TypeName.h"

namespace Engine::Di {

/// Maps a type to one object: an existing instance (not owned) or a singleton the container builds
/// and owns. Lookups go through this container, then its parent chain, so a scene container sees the
/// app-wide bindings and may shadow them. The parent must outlive every child. Single-threaded.
class Container {
public:
    explicit Container(Container* parent = nullptr);
    /// Destroys owned singletons in reverse order of construction; the ones built earlier are still
    /// resolvable while a later one is being destroyed.
    ~Container();
    Container(const Container&) = delete;
    Container& operator=(const Container&) = delete;

    Container* Parent() const;

    /// Binds an existing object under type T; not owned (the scene owns it and must outlive this
    /// container's users). A null instance or a type this container already binds is logged and
    /// refused (false); the first binding is kept. A child may bind a type its parent binds: the
    /// child's binding wins for lookups through the child.
    template <class T>
    bool BindInstance(T* instance) {
        return BindErased(typeid(T), Kind::Instance, instance, nullptr);
    }

    /// Binds T to an object `factory` builds on the first resolve of T; owned by this container. The
    /// factory gets this container and may resolve anything visible from it. Returning nullptr is
    /// logged and leaves T unresolvable; the factory is not called again.
    template <class T>
    bool BindSingle(std::function<std::unique_ptr<T>(Container&)> factory) {
        return BindErased(typeid(T), Kind::Lazy, nullptr, Erase(std::move(factory)));
    }

    /// Like BindSingle, but the next ResolveNonLazy() builds it even if nobody asks for it.
    template <class T>
    bool BindSingleNonLazy(std::function<std::unique_ptr<T>(Container&)> factory) {
        return BindErased(typeid(T), Kind::NonLazy, nullptr, Erase(std::move(factory)));
    }

    /// Whether T is bound here or in a parent.
    template <class T>
    bool HasBinding() const {
        return FindOwner(typeid(T)) != nullptr;
    }

    /// Whether T is bound in this container itself.
    template <class T>
    bool HasLocalBinding() const {
        return _index.count(typeid(T)) != 0;
    }

    /// This container first, then the parent chain; nullptr when nothing binds T (or its singleton
    /// could not be built). Builds a lazy singleton on first use.
    template <class T>
    T* TryResolve() {
        return static_cast<T*>(ResolveErased(typeid(T), false));
    }

    /// Like TryResolve, but a missing binding is logged as an error.
    template <class T>
    T* Resolve() {
        return static_cast<T*>(ResolveErased(typeid(T), true));
    }

    /// Builds every non-lazy singleton bound here and not built yet, in binding order. Idempotent;
    /// call it on a parent before its children so child singletons can rely on app-wide ones.
    void ResolveNonLazy();

    /// Resolves every parameter type of `method` and calls (object.*method)(resolved...). When any
    /// parameter cannot be resolved, logs one error naming the object's type and each missing type,
    /// does not call the method, and returns false.
    template <class C, class... Args>
    bool Inject(C& object, void (C::*method)(Args*...)) {
        std::tuple<Args*...> resolved{TryResolve<std::remove_cv_t<Args>>()...};
        std::vector<const std::type_info*> missing;
        std::apply(
            [&missing](Args*... pointers) { ((pointers ? void() : missing.push_back(&typeid(Args))), ...); },
            resolved);
        if (!missing.empty()) {
            LogInjectFailure(typeid(object), missing);
            return false;
        }
        std::apply([&object, method](Args*... pointers) { (object.*method)(pointers...); }, resolved);
        return true;
    }

    /// Like Inject, but calls the method even when some parameters cannot be resolved: those arrive as
    /// nullptr and are named in one warning. For components that keep working without some
    /// collaborators (a level played in a scene without the player rig). Returns whether all resolved.
    template <class C, class... Args>
    bool InjectAllowingMissing(C& object, void (C::*method)(Args*...)) {
        std::tuple<Args*...> resolved{TryResolve<std::remove_cv_t<Args>>()...};
        std::vector<const std::type_info*> missing;
        std::apply(
            [&missing](Args*... pointers) { ((pointers ? void() : missing.push_back(&typeid(Args))), ...); },
            resolved);
        if (!missing.empty()) LogInjectGaps(typeid(object), missing);
        std::apply([&object, method](Args*... pointers) { (object.*method)(pointers...); }, resolved);
        return missing.empty();
    }

private:
    enum class Kind { Instance, Lazy, NonLazy };
    enum class State { Unbuilt, Building, Built, Failed, Destroyed };

    using OwnedPtr = std::unique_ptr<void, void (*)(void*)>;
    using ErasedFactory = std::function<OwnedPtr(Container&)>;

    struct Binding {
        const std::type_info* Type;
        Kind BindingKind;
        State BuildState;
        void* Instance;
        ErasedFactory Factory;
    };

    template <class T>
    static ErasedFactory Erase(std::function<std::unique_ptr<T>(Container&)> factory) {
        if (!factory) return nullptr;
        return [factory = std::move(factory)](Container& container) -> OwnedPtr {
            return OwnedPtr(factory(container).release(), [](void* object) { delete static_cast<T*>(object); });
        };
    }

    bool BindErased(const std::type_info& type, Kind kind, void* instance, ErasedFactory factory);
    void* ResolveErased(const std::type_info& type, bool logMissing);
    void* ResolveLocal(size_t bindingIndex);
    const Container* FindOwner(std::type_index type) const;
    static void LogInjectFailure(const std::type_info& objectType, const std::vector<const std::type_info*>& missing);
    static void LogInjectGaps(const std::type_info& objectType, const std::vector<const std::type_info*>& missing);

    Container* _parent;
    std::vector<Binding> _bindings;                     // binding order
    std::unordered_map<std::type_index, size_t> _index;  // type -> slot in _bindings
    std::vector<std::pair<size_t, OwnedPtr>> _owned;     // (binding slot, object), construction order
    std::vector<size_t> _building;                      // slots whose factory is running, outermost first
};

}  // namespace Engine::Di
