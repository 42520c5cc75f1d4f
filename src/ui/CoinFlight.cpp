// CoinFlight.cpp -- lifting the counter into the top layer and the coins' curved flights into it.
#include "ui/CoinFlight.h"

#include <cmath>
#include <numbers>

#include "engine/core/Object.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Node.h"
#include "engine/tween/NodeTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "startup/BNUtils.h"
#include "ui/UserCoinPanel.h"

namespace Game::UI::Models {

namespace {
/// The golden angle spreads the coins' starting points evenly round the source without randomness.
constexpr float GoldenAngle = 2.39996323f;
/// How far the curve bows out sideways, as a fraction of the distance flown.
constexpr float Bow = 0.25f;
// Scale of a coin at the end of its flight; it sets off at 1.
constexpr float LandingScale = 0.7f;
}  // namespace

// Takes off the layer's screen origin, then divides by its scale: with the origin at 0 and a scale
// of 2, screen x 300 becomes 150. Without a rectangle the point comes back unchanged.
Engine::Vector2 CoinFlight::ToLayer(Engine::Vector2 screenPoint) const {
    const auto* layer = GetNode().GetComponent<Engine::UI::RectTransform>();
    if (!layer) return screenPoint;
    const Engine::UI::Rectangle box = layer->ScreenRect();
    const Engine::Vector2 scale = layer->ScreenScale();
    // Written as a negated test so that a NaN scale is caught along with zero and negative ones
    // before the division.
    if (!(scale.x > 0) || !(scale.y > 0)) return {};
    return {(screenPoint.x - box.x) / scale.x, (screenPoint.y - box.y) / scale.y};
}

void CoinFlight::Play(UserCoinPanel& counter) {
    // Comes before the checks, so the counter is lifted even when no coin can fly.
    counter.ShowUnder(GetNode());
    if (!_source) {
        Helpers::BNUtils::Log(*this, "_source is not set; the coins stay home", this);
        return;
    }
    const Engine::UI::RectTransform* target = counter.CoinIcon();
    // Without a coin icon the coins head for the middle of the whole counter.
    if (!target) target = counter.GetNode().GetComponent<Engine::UI::RectTransform>();
    if (!target) return;
    const Engine::Vector2 from = ToLayer(_source->ScreenRect().Center());
    // Both ends are measured once, after the counter has moved into this layer; the flights do not
    // follow it if it moves later.
    const Engine::Vector2 to = ToLayer(target->ScreenRect().Center());

    // Earlier flights drive the same coins, so they must end before new ones are made.
    for (Engine::Tween& flight : _flights) flight.Kill();
    _flights.clear();
    const Engine::Weak<CoinFlight> self(this);
    const Engine::Weak<UserCoinPanel> landing(&counter);
    for (size_t i = 0; i < _coins.size(); ++i) {
        Engine::UI::RectTransform* coin = _coins[i];
        if (!coin) continue;
        const float angle = GoldenAngle * static_cast<float>(i);
        // The angle grows by about 137.5 degrees per coin, and each start lies exactly
        // ScatterRadius from the source's centre.
        const Engine::Vector2 start = from + Engine::Vector2{std::cos(angle), std::sin(angle)} * ScatterRadius;
        const Engine::Vector2 path = to - start;
        // Bow to the left of the line of flight, more for the later coins, so they do not stack up.
        const float bow = Bow * (1.0f + 0.15f * static_cast<float>(i % 3));
        // The control point is the midpoint pushed out at a right angle to the path. For a path of
        // (400, 0) the first coin's bow of 0.25 moves it 100 units, and the curve itself bulges
        // half of that, 50.
        const Engine::Vector2 bend = (start + to) * 0.5f + Engine::Vector2{-path.y, path.x} * bow;
        Engine::Node& node = coin->GetNode();
        // A coin caught in mid-flight by a new Play is hidden until its own departure.
        node.SetActive(false);
        const Engine::Weak<Engine::UI::RectTransform> weakCoin(coin);
        Engine::Tween flight = Engine::Tweens::Float(0, 1, FlightDuration, [weakCoin, start, bend, to](float t) {
            if (!weakCoin) return;
            const float u = 1 - t;
            // Quadratic Bezier: the three weights add up to 1, so t = 0 gives `start` and t = 1
            // gives `to`.
            weakCoin->SetAnchoredPosition(start * (u * u) + bend * (2 * u * t) + to * (t * t));
            const float scale = 1 + (LandingScale - 1) * t;
            weakCoin->GetNode().SetLocalScale({scale, scale, scale});
        });
        // The delay follows the list index, so an empty slot in `_coins` leaves a gap: the coin at
        // index 4 leaves after 0.18 s.
        flight.SetEase(Engine::Ease::InSine)
            .SetDelay(Stagger * static_cast<float>(i))
            .SetLink(*this)
            .OnStart([weakCoin, start] {
                if (!weakCoin) return;
                // Placed before it is shown, so the coin does not flash where its last flight
                // ended.
                weakCoin->SetAnchoredPosition(start);
                weakCoin->GetNode().SetActive(true);
            })
            .OnComplete([self, weakCoin, landing] {
                if (weakCoin) weakCoin->GetNode().SetActive(false);
                if (!self || !landing) return;
                Engine::Node& counterNode = landing->GetNode();
                // Coins land 0.045 s apart but a bounce lasts 0.15 s, so each landing cuts the
                // running bounce short and starts it again from full size.
                self->_bounce.Kill();
                counterNode.SetLocalScale({BounceScale, BounceScale, BounceScale});
                // The counter settles at scale 1, whatever scale it had before the flight.
                self->_bounce = Engine::DOScale(counterNode, 1.0f, BounceDuration);
                self->_bounce.SetEase(Engine::Ease::OutQuad).SetLink(*self);
            });
        // Kept so that the next Play or OnDestroy can kill it.
        _flights.push_back(flight);
    }
}

void CoinFlight::OnDestroy() {
    for (Engine::Tween& flight : _flights) flight.Kill();
    _bounce.Kill();
}

void CoinFlight::VisitFields(Engine::FieldVisitor& visitor) {
    Engine::Fields::ReferenceList(visitor, "_coins", _coins);
    Engine::Fields::Reference(visitor, "_source", _source);
}

}  // namespace Game::UI::Models
