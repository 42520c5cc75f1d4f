// SignalBus.h -- typed fire-and-forget events between objects that do not know each other.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/core/Object.h"

namespace Engine::Di {

/// Signals are plain structs (`struct KeyCollectedEvent { Engine::Node* KeyObj; }`), keyed by type.
/// A signal must be declared before anyone subscribes to or fires it, so a typo'd or forgotten
/// signal shows up as an error instead of silence. Single-threaded; the bus must not be destroyed
/// from inside one of its handlers.
class SignalBus {
public:
    using SubscriptionId = uint64_t;  // 0 means "none"

    /// Declaring twice is harmless.
    template <class S>
    void DeclareSignal() {
        DeclareErased(typeid(S));
    }

    template <class S>
    bool IsDeclared() const {
        return _signals.count(typeid(S)) != 0;
    }

    /// Subscribes `handler` to S. `owner` (may be nullptr) ties the subscription to an object's life:
    /// once the owner is destroyed the handler is never called again and the subscription is dropped
    /// lazily. An undeclared signal or an empty handler is logged and gives 0.
    template <class S>
    SubscriptionId Subscribe(const Engine::Object* owner, std::function<void(const S&)> handler) {
        ErasedHandler erased;
        if (handler) {
            erased = [handler = std::move(handler)](const void* signal) { handler(*static_cast<const S*>(signal)); };
        }
        return SubscribeErased(typeid(S), owner, std::move(erased));
    }

    /// Removes a subscription; unknown or 0 ids are ignored. Safe inside a handler.
    void Unsubscribe(SubscriptionId id);

    /// Calls every live handler of S in subscription order. Handlers added during the call run from
    /// the next Fire on; handlers removed during it (or whose owner dies during it) are skipped for
    /// the rest of it. Firing an undeclared signal is logged and returns false.
    template <class S>
    bool Fire(const S& signal) {
        return FireErased(typeid(S), &signal);
    }

private:
    using ErasedHandler = std::function<void(const void*)>;

    struct Subscription {
        SubscriptionId Id;
        bool HasOwner;
        std::shared_ptr<LifeToken> OwnerToken;
        // Shared so a handler stays valid while it runs even if its own call grows the list.
        std::shared_ptr<ErasedHandler> Handler;
        bool Removed;
    };

    struct Signal {
        std::vector<Subscription> Subscriptions;  // ascending Id = subscription order
        int FireDepth = 0;
        bool HasRemoved = false;
    };

    void DeclareErased(const std::type_info& type);
    SubscriptionId SubscribeErased(const std::type_info& type, const Engine::Object* owner, ErasedHandler handler);
    bool FireErased(const std::type_info& type, const void* signal);
    static bool IsLive(const Subscription& subscription);
    static void DropRemoved(Signal& signal);

    std::unordered_map<std::type_index, Signal> _signals;  // node-based: a Signal& survives new declarations
    SubscriptionId _nextId = 1;
};

}  // namespace Engine::Di
