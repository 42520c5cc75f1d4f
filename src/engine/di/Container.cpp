// Container.cpp -- binding bookkeeping, singleton construction and cycle reporting.
#include "engine/di/Container.h"

#include <cassert>
#include <string>

#include "engine/log/Log.h"

namespace Engine::Di {

namespace {

std::string Quoted(const std::type_info& type) {
    return "'" + ShortTypeName(type) + "'";
}

}  // namespace

Container::Container(Container* parent) : _parent(parent) {}

Container::~Container() {
    assert(_building.empty() && "a container was destroyed from inside one of its factories");
    // One at a time and newest first, so a dying singleton may still use the ones built before it.
    // A slot is marked destroyed before its object goes, so nothing resolves a half-destroyed object.
    while (!_owned.empty()) {
        std::pair<size_t, OwnedPtr> entry = std::move(_owned.back());
        _owned.pop_back();
        _bindings[entry.first].BuildState = State::Destroyed;
        _bindings[entry.first].Instance = nullptr;
        entry.second.reset();
    }
}

Container* Container::Parent() const {
    return _parent;
}

bool Container::BindErased(const std::type_info& type, Kind kind, void* instance, ErasedFactory factory) {
    if (kind == Kind::Instance && !instance) {
        Log::Error("Container: BindInstance of " + Quoted(type) + " got a null instance; not bound");
        return false;
    }
    if (kind != Kind::Instance && !factory) {
        Log::Error("Container: the single of " + Quoted(type) + " got an empty factory; not bound");
        return false;
    }
    if (_index.count(type) != 0) {
        Log::Error("Container: " + Quoted(type) + " is already bound in this container; keeping the first binding");
        return false;
    }
    State state = kind == Kind::Instance ? State::Built : State::Unbuilt;
    _index.emplace(type, _bindings.size());
    _bindings.push_back(Binding{&type, kind, state, instance, std::move(factory)});
    return true;
}

void* Container::ResolveErased(const std::type_info& type, bool logMissing) {
    for (Container* container = this; container; container = container->_parent) {
        auto found = container->_index.find(type);
        if (found != container->_index.end()) return container->ResolveLocal(found->second);
    }
    if (logMissing) Log::Error("Unable to resolve " + Quoted(type) + ": nothing binds it in this container or its parents");
    return nullptr;
}

void* Container::ResolveLocal(size_t bindingIndex) {
    Binding& binding = _bindings[bindingIndex];
    switch (binding.BuildState) {
        case State::Built: return binding.Instance;
        case State::Failed:
        case State::Destroyed: return nullptr;
        case State::Building: {
            // A factory only sees its own container and the parents, so a cycle never leaves one container.
            std::string chain;
            bool inCycle = false;
            for (size_t slot : _building) {
                inCycle = inCycle || slot == bindingIndex;
                if (inCycle) chain += ShortTypeName(*_bindings[slot].Type) + " -> ";
            }
            chain += ShortTypeName(*binding.Type);
            Log::Error("Container: cyclic dependency while building " + Quoted(*binding.Type) + " (" + chain +
                       "); resolving it gives nullptr");
            return nullptr;
        }
        case State::Unbuilt: break;
    }

    // The factory runs once; moving it out keeps it valid while it binds or resolves (which may grow
    // _bindings) and releases its captures afterwards.
    ErasedFactory factory = std::move(binding.Factory);
    binding.BuildState = State::Building;
    _building.push_back(bindingIndex);
    OwnedPtr object = factory(*this);
    _building.pop_back();

    Binding& built = _bindings[bindingIndex];
    if (!object) {
        built.BuildState = State::Failed;
        Log::Error("Container: the factory of " + Quoted(*built.Type) + " returned nullptr; it stays unresolved");
        return nullptr;
    }
    built.Instance = object.get();
    built.BuildState = State::Built;
    _owned.emplace_back(bindingIndex, std::move(object));
    return built.Instance;
}

void Container::ResolveNonLazy() {
    // By index: a factory may bind more, and those non-lazy bindings are built in this pass too.
    for (size_t i = 0; i < _bindings.size(); ++i) {
        if (_bindings[i].BindingKind == Kind::NonLazy && _bindings[i].BuildState == State::Unbuilt) ResolveLocal(i);
    }
}

const Container* Container::FindOwner(std::type_index type) const {
    for (const Container* container = this; container; container = container->_parent) {
        if (container->_index.count(type) != 0) return container;
    }
    return nullptr;
}

namespace {
std::string QuotedList(const std::vector<const std::type_info*>& types) {
    std::string names;
    for (const std::type_info* type : types) {
        if (!names.empty()) names += ", ";
        names += Quoted(*type);
    }
    return names;
}
}  // namespace

void Container::LogInjectFailure(const std::type_info& objectType, const std::vector<const std::type_info*>& missing) {
    Log::Error("Container: unable to inject " + Quoted(objectType) + "; missing " + QuotedList(missing) +
               "; its method was not called");
}

void Container::LogInjectGaps(const std::type_info& objectType, const std::vector<const std::type_info*>& missing) {
    Log::Warning("Container: injected " + Quoted(objectType) + " without " + QuotedList(missing));
}

}  // namespace Engine::Di
