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
        auto listener = std::make_unique<Listener>();
        listener->ListenerId = _nextId++;
        listener->Function = std::move(callback);
        if (owner) {
            listener->HasOwner = true;
            listener->OwnerToken = owner->Token();
        }
        _listeners.push_back(std::move(listener));
        return _listeners.back()->ListenerId;
    }

    void Unsubscribe(Id id) {
        for (const auto& listener : _listeners)
            if (listener->ListenerId == id) listener->Removed = true;
        if (_depth == 0) Compact();
    }

    void Invoke(Args... arguments) {
        ++_depth;
        const size_t count = _listeners.size();
        for (size_t i = 0; i < count; ++i) {
            // Each listener lives apart from the list: a callback that subscribes may grow the list, and
            // one that unsubscribes only marks its entry, so the one running stays where it is without
            // a copy of its function (which would allocate for every call with a large capture).
            Listener& listener = *_listeners[i];
            if (listener.Removed) continue;
            if (listener.HasOwner && !listener.OwnerToken->Alive) {
                listener.Removed = true;
                continue;
            }
            if (listener.Function) listener.Function(arguments...);
        }
        if (--_depth == 0) Compact();
    }

    void Clear() {
        for (const auto& listener : _listeners) listener->Removed = true;
        if (_depth == 0) Compact();
    }

    size_t Count() const {
        size_t count = 0;
        for (const auto& listener : _listeners)
            if (!listener->Removed && (!listener->HasOwner || listener->OwnerToken->Alive)) ++count;
        return count;
    }

private:
    struct Listener {
        Id ListenerId = 0;
        bool HasOwner = false;
        bool Removed = false;
        std::shared_ptr<LifeToken> OwnerToken;
        Callback Function;
    };

    void Compact() {
        std::erase_if(_listeners, [](const std::unique_ptr<Listener>& l) { return l->Removed; });
    }

    std::vector<std::unique_ptr<Listener>> _listeners;
    Id _nextId = 1;
    int _depth = 0;
};

/// The game's notifications: argument-less callbacks (OnStageStarted, OnUserMoneyChanged, ...).
using Event = BasicEvent<>;

}  // namespace Engine
