// CoinFlight.h -- coins that fly from a payout into the coin counter, over the screens and the fade.
#pragma once

#include <vector>

#include "engine/math/Vector2.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"

namespace Engine::UI {
class RectTransform;
}

namespace Game::UI::Models {

class UserCoinPanel;

/// Lives on a full-screen layer drawn above everything else. A result screen shrinks away within a
/// fraction of a second of its payout, while the counter counts for UserCoinPanel::CountDuration: so
/// Play lifts the counter out of the screen into this layer, at the same place on screen, where it
/// counts on as long as the scene lasts, and sends the authored `_coins` (inactive images) one after
/// another from `_source` to the counter's coin in a curve. Each coin that lands gives the counter a
/// small bounce. Nothing here touches the amount: the counter's own count shows it.
class CoinFlight : public Engine::Component {
public:
    static constexpr float FlightDuration = 0.4f;
    /// Between two coins' departures.
    static constexpr float Stagger = 0.045f;
    /// The coins set off from points this far round the source (reference units), not from one spot.
    static constexpr float ScatterRadius = 45;
    static constexpr float BounceScale = 1.18f;
    static constexpr float BounceDuration = 0.15f;

    /// Lifts `counter` into this layer and flies the coins; coins of an earlier flight start again.
    void Play(UserCoinPanel& counter);

    void VisitFields(Engine::FieldVisitor& visitor) override;

protected:
    void OnDestroy() override;

private:
    /// `screenPoint` in this layer's anchored units (its rectangle's bottom-left corner at 0, 0).
    Engine::Vector2 ToLayer(Engine::Vector2 screenPoint) const;

    std::vector<Engine::UI::RectTransform*> _coins;
    Engine::UI::RectTransform* _source = nullptr;
    std::vector<Engine::Tween> _flights;
    Engine::Tween _bounce;
};

}  // namespace Game::UI::Models
