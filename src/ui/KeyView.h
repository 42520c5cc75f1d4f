// KeyView.h -- the three-slot key counter: a collected key flies into the next slot and lights it.
#pragma once

#include <vector>

#include "engine/tween/Tween.h"
#include "ui/ViewBase.h"

namespace Engine::Di {
class SignalBus;
}
namespace Engine::UI {
class Image;
}
namespace Game::Signals {
struct KeyCollectedEvent;
}
namespace Game::User {
class UserDataManager;
}

namespace Game::UI::Views {

/// View type KeyView; one per interface variant, both subscribed to KeyCollectedEvent (the layout keeps
/// the other variant's counter hidden). On the signal, slot i = key count - 1 (the new key is counted):
/// from the fourth key on, the key simply vanishes; otherwise the 3D key gives way to the slot's flying
/// key, which sets off from where the key is on screen and lands in slot i's socket (the slot's first
/// child) over FlightDuration (InSine, position and scale together), then hides and lights the slot
/// with `_activeSprite`. Open lights the slots below the key count and shows the counter; Close hides
/// it at once. Both ignore delay, time scale and completion.
class KeyView : public ViewBase {
public:
    static constexpr float FlightDuration = 0.7f;
    static constexpr int SlotCount = 3;
    /// The flying key starts this much larger than it lands, as if close to the player.
    static constexpr float FlightStartScale = 1.8f;

    void Installer(GameView* gameView, Game::User::UserDataManager* userDataManager, Engine::Di::SignalBus* signalBus);
    void Inject(Engine::Di::Container& container) override;

    void Open(float delay, float timeScale, std::function<void()> onComplete) override;
    void Close(float delay, float timeScale, std::function<void()> onComplete) override;

    /// Whether slot `index` shows the lit sprite.
    bool IsSlotLit(int index) const;
    /// The key that flies into slot `index` (the socket's first child), or null.
    Engine::Node* FlyingKey(int index) const;

    void VisitFields(Engine::FieldVisitor& visitor) override;

private:
    void OnKeyCollected(const Game::Signals::KeyCollectedEvent& signal);
    void Light(int index);
    Engine::Node* Socket(int index) const;

    Game::User::UserDataManager* _userDataManager = nullptr;
    Engine::UI::Image* _activeSprite = nullptr;
    std::vector<Engine::UI::Image*> _keyImages;
    std::vector<Engine::Tween> _flights;
};

}  // namespace Game::UI::Views
