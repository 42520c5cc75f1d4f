// UserCoinPanel.cpp -- the counter's text, its layout refresh and the count animation.
#include "ui/UserCoinPanel.h"

#include <cmath>
#include <limits>
#include <string>

#include "engine/core/Object.h"
#include "engine/di/Container.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Node.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "startup/UserDataManager.h"

namespace Game::UI::Models {

// Keeps a coin counter in step with the player's stored money. The injected manager is the source:
// Start shows its amount and subscribes to its change event, and each event starts a tween that
// passes rounded values to SetMoney. SetMoney is the one place that updates the remembered amount,
// the text and the panel layout together, so a new count can start from what is on screen.
// Injection has to come before Start, which otherwise leaves the counter without a subscription.
void UserCoinPanel::Installer(User::UserDataManager* userDataManager) { _userDataManager = userDataManager; }

void UserCoinPanel::Inject(Engine::Di::Container& container) { container.Inject(*this, &UserCoinPanel::Installer); }

int UserCoinPanel::RoundHalfToEven(float value) {
    // A full purse (2^31 - 1 coins) is 2^31 as a float: counts past the int range show its end.
    constexpr double Largest = std::numeric_limits<int>::max(), Smallest = std::numeric_limits<int>::min();
    // Written as a negated "less than" so that NaN, which fails every comparison, also returns
    // here instead of reaching the integer cast.
    if (!(static_cast<double>(value) < Largest)) return std::numeric_limits<int>::max();
    if (!(static_cast<double>(value) > Smallest)) return std::numeric_limits<int>::min();
    const double floor = std::floor(static_cast<double>(value));
    const double fraction = static_cast<double>(value) - floor;
    if (fraction > 0.5) return static_cast<int>(floor + 1);
    if (fraction < 0.5) return static_cast<int>(floor);
    // Only an exact half gets here, and the even neighbour wins: 2.5 has floor 2 and stays 2, 3.5
    // has floor 3 and gives 4. For -2.5 the floor is -3, fmod gives -1, and the result is -2.
    return static_cast<int>(std::fmod(floor, 2.0) == 0 ? floor : floor + 1);
}

void UserCoinPanel::ShowUnder(Engine::Node& screen) {
    Engine::Node& counter = GetNode();
    counter.SetParent(&screen);
    counter.SetLocalScale({1, 1, 1});
    counter.SetActive(true);
}

void UserCoinPanel::Start() {
    if (!_userDataManager) return;
    SetMoney(_userDataManager->UserData().Money);
    _subscription = _userDataManager->OnUserMoneyChanged.Subscribe([this] { OnMoneyChanged(); }, this);
}

void UserCoinPanel::OnDestroy() {
    // Stops the count first, so that no further step writes to the text while the scene is torn
    // down.
    _moneyAnimation.Kill();
    // The manager outlives every scene; the owner token would skip us, unsubscribing also frees the slot.
    if (_userDataManager && _subscription) _userDataManager->OnUserMoneyChanged.Unsubscribe(_subscription);
    _subscription = 0;
}

void UserCoinPanel::SetMoney(int money) {
    _currentMoney = money;
    if (_moneyText) _moneyText->SetText(std::to_string(money));
    if (_panel) Engine::UI::LayoutRebuilder::ForceRebuildLayoutImmediate(*_panel);
}

// Uses the manager without a null check because Start subscribes only when there is one.
void UserCoinPanel::OnMoneyChanged() {
    // Two running counts would both write the text, so the old one ends before the new one starts.
    _moneyAnimation.Kill();
    const Engine::Weak<UserCoinPanel> self(this);
    const auto target = static_cast<float>(_userDataManager->UserData().Money);
    const auto shown = static_cast<float>(_currentMoney);
    _moneyAnimation = Engine::Tweens::Float(shown, target, CountDuration, [self](float value) {
        if (self) self->SetMoney(RoundHalfToEven(value));
    });
    _moneyAnimation.SetLink(*this);
}

void UserCoinPanel::VisitFields(Engine::FieldVisitor& visitor) {
    Engine::Fields::Reference(visitor, "_moneyText", _moneyText);
    Engine::Fields::Reference(visitor, "_panel", _panel);
    Engine::Fields::Reference(visitor, "_coinIcon", _coinIcon);
}

}  // namespace Game::UI::Models
