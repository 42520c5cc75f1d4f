// Button.h -- a pressable UI element that runs its click listeners.
#pragma once

#include "engine/scene/Component.h"
#include "engine/ui/ClickEvent.h"
#include "engine/ui/PointerHandlers.h"

namespace Engine::UI {

/// Put it on a node with a raycast-target graphic (or above one). A click is a press and a release
/// over this same button; a release elsewhere, or a press that turned into a drag handled by someone
/// else, does not click. A button that is not interactable still takes the press (it blocks what is
/// behind it) but does not click.
class Button final : public Component, public IPointerDownHandler, public IPointerUpHandler, public IPointerClickHandler {
public:
    /// Listeners run in the order they were added.
    ClickEvent OnClick;

    bool Interactable() const { return _interactable; }
    void SetInteractable(bool interactable);
    /// Interactable, active and enabled, and no CanvasGroup above says otherwise.
    bool IsInteractable() const;
    /// Between a press on this button and its release.
    bool IsPressed() const { return _pressed; }

    /// A click from code (automation, tests): runs the listeners when IsInteractable(); returns whether it did.
    bool Click();

    void OnPointerDown(PointerEventData& data) override;
    void OnPointerUp(PointerEventData& data) override;
    void OnPointerClick(PointerEventData& data) override;

    void VisitFields(FieldVisitor& visitor) override;

protected:
    void OnDisable() override { _pressed = false; }

private:
    bool _interactable = true;
    bool _pressed = false;
};

}  // namespace Engine::UI
