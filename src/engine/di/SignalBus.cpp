// SignalBus.cpp -- subscription lists that tolerate changes from inside their own handlers.
#include "engine/di/SignalBus.h"

#include <algorithm>
#include <string>

#include "engine/core/TypeName.h"
#include "engine/log/Log.h"

namespace Engine::Di {

// Keeps one subscription list per declared signal type and calls its handlers synchronously when
// that signal is fired. Handlers may subscribe, unsubscribe or fire again, so while a list is
// being walked its entries are only marked, and the outermost Fire erases them at the end. Dead
// owners are noticed during a Fire, not when they die.
void SignalBus::DeclareErased(const std::type_info& type) {
    // An existing entry is left as it is, so declaring again keeps its subscriptions.
    _signals.try_emplace(type);
}

SignalBus::SubscriptionId SignalBus::SubscribeErased(const std::type_info& type, const Engine::Object* owner,
                                                     ErasedHandler handler) {
    auto found = _signals.find(type);
    if (found == _signals.end()) {
        Log::Error("SignalBus: cannot subscribe to '" + ShortTypeName(type) + "': the signal is not declared");
        return 0;
    }
    if (!handler) {
        Log::Error("SignalBus: empty handler for '" + ShortTypeName(type) + "'; not subscribed");
        return 0;
    }
    // Ids grow across all signals and are appended in order, which keeps each list sorted for the
    // binary search in Unsubscribe.
    SubscriptionId id = _nextId++;
    found->second.Subscriptions.push_back(Subscription{id, owner != nullptr, owner ? owner->Token() : nullptr,
                                                       std::make_shared<ErasedHandler>(std::move(handler)), false});
    return id;
}

void SignalBus::Unsubscribe(SubscriptionId id) {
    if (id == 0) return;
    for (auto& [type, signal] : _signals) {
        std::vector<Subscription>& list = signal.Subscriptions;
        auto found = std::lower_bound(list.begin(), list.end(), id,
                                      [](const Subscription& subscription, SubscriptionId key) { return subscription.Id < key; });
        if (found == list.end() || found->Id != id) continue;
        if (signal.FireDepth > 0) {
            // A Fire is walking this list by index; erase once it is done.
            found->Removed = true;
            signal.HasRemoved = true;
        } else {
            list.erase(found);
        }
        // An id belongs to one signal only, so the search ends here.
        return;
    }
}

bool SignalBus::FireErased(const std::type_info& type, const void* payload) {
    auto found = _signals.find(type);
    if (found == _signals.end()) {
        Log::Error("SignalBus: cannot fire '" + ShortTypeName(type) + "': the signal is not declared");
        return false;
    }
    Signal& signal = found->second;
    ++signal.FireDepth;
    // Subscriptions appended by a handler sit past `count` and wait for the next Fire.
    const size_t count = signal.Subscriptions.size();
    for (size_t i = 0; i < count; ++i) {
        // This reference may dangle once the handler runs, because a new subscription can
        // reallocate the vector; nothing reads it after the call.
        Subscription& subscription = signal.Subscriptions[i];
        if (!IsLive(subscription)) {
            subscription.Removed = true;
            signal.HasRemoved = true;
            continue;
        }
        std::shared_ptr<ErasedHandler> handler = subscription.Handler;
        (*handler)(payload);
    }
    // If a handler fires the same signal, depth goes 1, 2, 1 and the inner call erases nothing, so
    // the outer loop's index and count stay valid.
    if (--signal.FireDepth == 0 && signal.HasRemoved) DropRemoved(signal);
    return true;
}

bool SignalBus::IsLive(const Subscription& subscription) {
    if (subscription.Removed) return false;
    // HasOwner is tested first because a subscription without an owner holds a null token.
    return !subscription.HasOwner || subscription.OwnerToken->Alive;
}

void SignalBus::DropRemoved(Signal& signal) {
    // Testing IsLive rather than Removed also drops entries whose owner died after the loop had
    // passed them.
    std::erase_if(signal.Subscriptions, [](const Subscription& subscription) { return !IsLive(subscription); });
    signal.HasRemoved = false;
}

}  // namespace Engine::Di
