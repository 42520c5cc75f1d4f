// Event.h -- a list of callbacks owned by the announcing object, optionally with arguments.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Object.h"

namespace Engine {

/// Listeners subscribe with an optional owner; a listener whose owner has been destroyed is skipped and
/// dropped, so a dead listener is never called. Invoke is safe against subscribing and unsubscribing
/// from inside a callback: new listeners run from the next Invoke, removed ones are not called again.
template <class... Args>
class BasicEvent {
public:
    using Id = uint64_t;  ///< 0 is "none"
    using Callback = std::function<void(Args...)>;

    Id Subscribe(Callback callback, const Object* owner = nullptr) {
        Listener listener;
        listener.ListenerId = _nextId++;
        // Held behind a shared pointer so that Invoke can keep a listener alive through its own call
        // without copying the callable (a copy of a capturing lambda allocates).
        if (callback) listener.Function = std::make_shared<Callback>(std::move(callback));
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

    void Invoke(Args... arguments) {
        ++_depth;
        const size_t count = _listeners.size();
        for (size_t i = 0; i < count; ++i) {
            if (_listeners[i].Removed) continue;
            if (_listeners[i].HasOwner && !_listeners[i].OwnerToken->Alive) {
                _listeners[i].Removed = true;
                continue;
            }
            // A reference of our own: the callback may subscribe (and reallocate the list) or unsubscribe.
            const std::shared_ptr<Callback> callback = _listeners[i].Function;
            if (callback) (*callback)(arguments...);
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
        std::shared_ptr<LifeToken> OwnerToken;
        std::shared_ptr<Callback> Function;
    };

    void Compact() {
        std::erase_if(_listeners, [](const Listener& l) { return l.Removed; });
    }

    std::vector<Listener> _listeners;
    Id _nextId = 1;
    int _depth = 0;
};

/// The game's notifications: argument-less callbacks (OnStageStarted, OnUserMoneyChanged, ...).
using Event = BasicEvent<>;

}  // namespace Engine
