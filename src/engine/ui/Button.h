// Button.h -- a pressable UI element that runs its click listeners.
#pragma once

#include "engine/scene/Component.h"
#include "engine/ui/ClickEvent.h"
#include "engine/ui/PointerHandlers.h"

namespace Engine::UI {

/// Put it on a node with a raycast-target graphic (or above one). A click is a press and a release
/// over this same button; a release elsewhere, or a press that turned into a drag handled by someone
/// else, does not click. A button that is not interactable still takes the press (it blocks what is
/// behind it) but does not click. While it is held down the renderer draws it pressed: everything on
/// and under its node sinks by `pressedOffset` reference units (its drop shadow stays put, so the
/// button sits down onto it) and its own images darken by `pressedDarken` (0..1).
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
    float PressedOffset() const { return _pressedOffset; }
    float PressedDarken() const { return _pressedDarken; }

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
    float _pressedOffset = 8;
    float _pressedDarken = 0.15f;
};

}  // namespace Engine::UI
