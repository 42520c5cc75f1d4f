// CanvasGroup.h -- fades, disables or makes click-through a whole UI subtree at once.
#pragma once

#include "engine/scene/Component.h"

namespace Engine::UI {

/// Applies to its node and every descendant: `alpha` multiplies the drawn alpha of each graphic
/// (groups above multiply too), `interactable` false makes every button below unresponsive, and
/// `blocksRaycasts` false lets the pointer pass through the whole subtree. A disabled group has no effect.
class CanvasGroup final : public Component {
public:
    float Alpha() const { return _alpha; }
    /// Clamped to [0, 1]; tweened by fade tweens.
    void SetAlpha(float alpha);
    bool Interactable() const { return _interactable; }
    void SetInteractable(bool interactable) { _interactable = interactable; }
    bool BlocksRaycasts() const { return _blocksRaycasts; }
    void SetBlocksRaycasts(bool blocksRaycasts) { _blocksRaycasts = blocksRaycasts; }

    void VisitFields(FieldVisitor& visitor) override;

private:
    float _alpha = 1;
    bool _interactable = true;
    bool _blocksRaycasts = true;
};

}  // namespace Engine::UI
