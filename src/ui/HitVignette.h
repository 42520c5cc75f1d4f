// HitVignette.h -- the red frame over the whole screen that flashes when the player is hit.
#pragma once

#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"

namespace Engine::UI {
class CanvasGroup;
}

namespace Game::UI::Models {

/// On a full-screen node whose CanvasGroup (`_group`) fades the red edge images below it. A hit jumps
/// the group to `_flashAlpha` and fades it over FadeDuration to the resting alpha for the player's state:
/// 0 while healthy, `_lowHealthAlpha` at LowShare of full health and below (danger stays in view),
/// `_deadAlpha` once dead. Invisible images cost nothing to draw, so the frame stays in the layout.
class HitVignette : public Engine::Component {
public:
    static constexpr float FadeDuration = 0.5f;
    static constexpr float SettleDuration = 0.3f;
    static constexpr float LowShare = 0.25f;

    /// The alpha the frame rests at for `healthShare` (0..1 of full health) and `dead`.
    float RestAlpha(float healthShare, bool dead) const;

    /// Flashes, then fades to the resting alpha.
    void Flash(float healthShare, bool dead);
    /// Fades to the resting alpha without a flash (a new wave, a revive).
    void Settle(float healthShare, bool dead);

    /// The group's alpha now (0 without a group).
    float Alpha() const;

    /// "_group", "_flashAlpha", "_lowHealthAlpha", "_deadAlpha".
    void VisitFields(Engine::FieldVisitor& visitor) override;

protected:
    void OnDestroy() override;

private:
    void FadeTo(float alpha, float duration);

    Engine::UI::CanvasGroup* _group = nullptr;
    float _flashAlpha = 0.9f;
    float _lowHealthAlpha = 0.3f;
    float _deadAlpha = 0.6f;
    Engine::Tween _fade;
};

}  // namespace Game::UI::Models
