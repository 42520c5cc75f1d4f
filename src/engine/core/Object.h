// Object.h -- base of everything a delayed callback may capture: a liveness token for weak handles.
#pragma once

#include <memory>

namespace Engine {

/// Shared between an object and every weak handle to it. `Alive` turns false when the object is
/// destroyed; the token itself outlives the object for as long as a handle holds it.
struct LifeToken {
    bool Alive = true;
};

/// Base of nodes, components and any other object that timers, tweens or advert callbacks capture.
/// Not copyable: identity is what the token tracks.
class Object {
public:
    Object() : _token(std::make_shared<LifeToken>()) {}
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() { _token->Alive = false; }

    const std::shared_ptr<LifeToken>& Token() const { return _token; }

private:
    std::shared_ptr<LifeToken> _token;
};

/// A handle that does not keep its target alive and tests for liveness before every use.
/// `Get()` returns nullptr once the target is destroyed. Copy freely; capture these, never raw pointers.
template <class T>
class Weak {
public:
    Weak() = default;
    Weak(std::nullptr_t) {}
    Weak(T* target) : _target(target), _token(target ? target->Token() : nullptr) {}
    template <class U>
    Weak(const Weak<U>& other) : _target(other.Get()), _token(_target ? _target->Token() : nullptr) {}

    T* Get() const { return _token && _token->Alive ? _target : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool IsAlive() const { return Get() != nullptr; }
    void Reset() {
        _target = nullptr;
        _token.reset();
    }

    friend bool operator==(const Weak& a, const Weak& b) { return a.Get() == b.Get(); }

private:
    T* _target = nullptr;
    std::shared_ptr<LifeToken> _token;
};

}  // namespace Engine
