// ClickEvent.h -- the listener list of a button: callbacks with an optional owner that can die first.
#pragma once

#include <functional>

#include "engine/core/Event.h"

namespace Engine::UI {

/// Engine::Event with the names UI code uses. A listener whose owner was destroyed is never called;
/// listeners added or removed during Invoke take effect as Event documents.
class ClickEvent {
public:
    using Id = Event::Id;

    /// `owner` (may be null) ties the listener's life to that object.
    Id AddListener(std::function<void()> callback, const Object* owner = nullptr) {
        return _event.Subscribe(std::move(callback), owner);
    }
    void RemoveListener(Id id) { _event.Unsubscribe(id); }
    void RemoveAllListeners() { _event.Clear(); }
    void Invoke() { _event.Invoke(); }
    /// Live listeners (owners alive).
    size_t ListenerCount() const { return _event.Count(); }

private:
    Event _event;
};

}  // namespace Engine::UI
