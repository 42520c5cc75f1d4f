// KeyView.cpp -- the key counter's slots and the flight of a collected key into them.
#include "ui/KeyView.h"

#include "engine/di/Container.h"
#include "engine/di/SignalBus.h"
#include "engine/render/Camera.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Node.h"
#include "engine/tween/NodeTweens.h"
#include "engine/ui/Image.h"
#include "startup/KeyCollectedEvent.h"
#include "startup/UserDataManager.h"
#include "ui/GameView.h"
#include "ui/SpriteSwatch.h"

namespace Game::UI::Views {

// Keeps the user data for the key count and listens for collected keys. Without a signal bus the
// counter still works through Open, but no key flies in.
void KeyView::Installer(GameView* gameView, Game::User::UserDataManager* userDataManager,
                        Engine::Di::SignalBus* signalBus) {
    ViewBase::Installer(gameView);
    _userDataManager = userDataManager;
    // At injection, so that the counter the layout hides hears the keys as well.
    if (signalBus)
        signalBus->Subscribe<Game::Signals::KeyCollectedEvent>(
            this, [this](const Game::Signals::KeyCollectedEvent& signal) { OnKeyCollected(signal); });
}

// Dependencies may be missing here, which is why the Installer tests the signal bus and the later
// methods test `_userDataManager` before use.
void KeyView::Inject(Engine::Di::Container& container) { container.InjectAllowingMissing(*this, &KeyView::Installer); }

void KeyView::OnKeyCollected(const Game::Signals::KeyCollectedEvent& signal) {
    if (!_userDataManager) return;
    const int index = _userDataManager->UserData().KeyCount - 1;
    Engine::Node* keyObj = signal.KeyObj;
    // Where the key is on screen before it hides: the flying key sets off from there.
    const Engine::Camera* camera = Engine::Camera::Main();
    const bool seen = keyObj && camera;
    const Engine::Vector3 screen = seen ? camera->WorldToScreenPoint(keyObj->Position()) : Engine::Vector3{};
    if (keyObj) keyObj->SetActive(false);
    // The count already includes the new key: a count of 1 gives slot 0, 3 gives slot 2, and a
    // fourth key gives 3 and stops here. A count of 0 gives -1 and stops too. The 3D key is hidden
    // by now in either case.
    if (index < 0 || index >= SlotCount || index >= static_cast<int>(_keyImages.size())) return;

    Engine::Node* flyer = FlyingKey(index);
    // A slot laid out without a flying key lights at once, so the collected key still shows.
    if (!flyer) {
        Light(index);
        return;
    }
    flyer->SetActive(true);
    // The socket's origin is the fallback start. If there is no key node or no camera, or the key
    // is not in front of the camera, the flyer only shrinks in place.
    flyer->SetLocalPosition({0, 0, 0});
    // The screen point's x and y serve directly as the flyer's position, while its own z is kept
    // so that it stays at its depth in the interface.
    if (seen && screen.z > 0) flyer->SetPosition({screen.x, screen.y, flyer->Position().z});
    flyer->SetLocalScale({FlightStartScale, FlightStartScale, FlightStartScale});

    // Made on the first flight; after it, each index that passed the range check above has an
    // entry.
    if (_flights.size() < static_cast<size_t>(SlotCount)) _flights.resize(SlotCount);
    _flights[index].Kill();
    Engine::DOLocalMove(*flyer, {0, 0, 0}, FlightDuration).SetEase(Engine::Ease::InSine);
    const Engine::Weak<KeyView> self(this);
    // Only the scale tween carries the completion. The move has the same duration, so both end
    // together.
    _flights[index] = Engine::DOScale(*flyer, Engine::Vector3{1, 1, 1}, FlightDuration)
                          .SetEase(Engine::Ease::InSine)
                          .OnComplete([self, index] {
                              KeyView* view = self.Get();
                              if (!view) return;
                              // The flyer is looked up again by index and not captured as a
                              // pointer, which could outlive its node during the flight.
                              if (Engine::Node* landed = view->FlyingKey(index)) landed->SetActive(false);
                              view->Light(index);
                          });
}

void KeyView::Light(int index) {
    if (index < 0 || index >= static_cast<int>(_keyImages.size()) || !_keyImages[index]) return;
    Helpers::UI::SpriteSwatch::Apply(*_keyImages[index], _activeSprite, false);
}

// No lit flag is stored: a slot counts as lit when its image has the same sprite as
// `_activeSprite`. With no `_activeSprite` each slot reads as unlit, even if two empty sprites
// would compare equal.
bool KeyView::IsSlotLit(int index) const {
    if (index < 0 || index >= static_cast<int>(_keyImages.size()) || !_keyImages[index] || !_activeSprite) return false;
    return _keyImages[index]->Sprite() == _activeSprite->Sprite();
}

// The layout nests by first child: slot image, then socket, then flying key. A missing link gives
// null, which FlyingKey passes on to its callers.
Engine::Node* KeyView::Socket(int index) const {
    if (index < 0 || index >= static_cast<int>(_keyImages.size()) || !_keyImages[index]) return nullptr;
    Engine::Node& slot = _keyImages[index]->GetNode();
    return slot.ChildCount() > 0 ? slot.Child(0) : nullptr;
}

Engine::Node* KeyView::FlyingKey(int index) const {
    Engine::Node* socket = Socket(index);
    return socket && socket->ChildCount() > 0 ? socket->Child(0) : nullptr;
}

void KeyView::Open(float delay, float timeScale, std::function<void()>) {
    ViewBase::Open(delay, timeScale, nullptr);
    const int keys = _userDataManager ? _userDataManager->UserData().KeyCount : 0;
    // A count of 2 lights slots 0 and 1; a count of 5 lights the three there are. Without user
    // data the count is 0 and none is lit.
    for (int i = 0; i < SlotCount; ++i)
        if (i < keys) Light(i);
    GetNode().SetActive(true);
}

void KeyView::Close(float delay, float timeScale, std::function<void()>) {
    ViewBase::Close(delay, timeScale, nullptr);
    GetNode().SetActive(false);
}

void KeyView::VisitFields(Engine::FieldVisitor& visitor) {
    ViewBase::VisitFields(visitor);
    Engine::Fields::Reference(visitor, "_activeSprite", _activeSprite);
    Engine::Fields::ReferenceList(visitor, "_keyImages", _keyImages);
}

}  // namespace Game::UI::Views
