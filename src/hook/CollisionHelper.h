// CollisionHelper.h -- relays its node's physics contacts to listeners elsewhere (a parent's component).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/scene/Component.h"

namespace Helpers::Collision {

/// A list of callbacks taking one argument, with the liveness rules of Engine::Event: a listener whose
/// owner was destroyed is dropped unseen; subscribing or unsubscribing inside a callback is safe (new
/// listeners run from the next Invoke, removed ones are not called again).
template <class Arg>
class ContactEvent {
public:
    using Id = uint64_t;  ///< 0 is "none"
    using Callback = std::function<void(Arg)>;

    Id Subscribe(Callback callback, const Engine::Object* owner = nullptr) {
        Listener listener;
        listener.ListenerId = _nextId++;
        listener.Function = std::move(callback);
        if (owner) {
            listener.HasOwner = true;
            listener.OwnerToken = owner->Token();
        }
        _listeners.push_back(std::move(listener));
        return _listeners.back().ListenerId;
    }

    void Unsubscribe(Id id) {
        for (Listener& listener : _listeners)
            if (listener.ListenerId == id) listener.Removed = true;
        if (_depth == 0) Compact();
    }

    void Invoke(Arg argument) {
        ++_depth;
        const size_t count = _listeners.size();
        for (size_t i = 0; i < count; ++i) {
            if (_listeners[i].Removed) continue;
            if (_listeners[i].HasOwner && !_listeners[i].OwnerToken->Alive) {
                _listeners[i].Removed = true;
                continue;
            }
            // Copy: the callback may subscribe and reallocate the list.
            Callback callback = _listeners[i].Function;
            if (callback) callback(argument);
        }
        if (--_depth == 0) Compact();
    }

    void Clear() {
        for (Listener& listener : _listeners) listener.Removed = true;
        if (_depth == 0) Compact();
    }

    size_t Count() const {
        size_t count = 0;
        for (const Listener& listener : _listeners)
            if (!listener.Removed && (!listener.HasOwner || listener.OwnerToken->Alive)) ++count;
        return count;
    }

private:
    struct Listener {
        Id ListenerId = 0;
        bool HasOwner = false;
        bool Removed = false;
        std::shared_ptr<Engine::LifeToken> OwnerToken;
        Callback Function;
    };

    void Compact() {
        std::erase_if(_listeners, [](const Listener& l) { return l.Removed; });
    }

    std::vector<Listener> _listeners;
    Id _nextId = 1;
    int _depth = 0;
};

/// Sits on a body's node (a ragdoll's main bone, a falling weight) and re-raises the contacts the
/// physics reports there, so the component that owns the body can react without living on that node.
/// The collision record is only valid during the callback: keep Weak handles, not its pointers.
class CollisionHelper : public Engine::Component {
public:
    /// The other collider of a trigger contact that began.
    ContactEvent<Engine::Collider&> OnTriggerEnterEvent;
    /// The other collider of a trigger contact that ended.
    ContactEvent<Engine::Collider&> OnTriggerExitEvent;
    ContactEvent<const Engine::Collision&> OnCollisionEnterEvent;
    ContactEvent<const Engine::Collision&> OnCollisionExitEvent;

protected:
    void OnTriggerEnter(Engine::Collider& other) override;
    void OnTriggerExit(Engine::Collider& other) override;
    void OnCollisionEnter(const Engine::Collision& collision) override;
    void OnCollisionExit(const Engine::Collision& collision) override;
};

}  // namespace Helpers::Collision
