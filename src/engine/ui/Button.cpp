// Button.cpp -- press state and click dispatch.
#include "engine/ui/Button.h"

#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/scene/Node.h"
#include "engine/ui/CanvasGroup.h"

namespace Engine::UI {

void Button::SetInteractable(bool interactable) {
    _interactable = interactable;
    // Drops a press in progress; switching the button back on mid-hold does not restore it.
    if (!interactable) _pressed = false;
}

bool Button::IsInteractable() const {
    if (!_interactable || !IsActiveAndEnabled()) return false;
    // The walk starts at the button's own node, so a group beside the button counts too, and one
    // enabled non-interactable group is enough to block it.
    for (const Node* node = &GetNode(); node; node = node->Parent())
        for (size_t i = 0; i < node->ComponentCount(); ++i)
            if (auto* group = dynamic_cast<const CanvasGroup*>(node->ComponentAt(i));
                group && group->Enabled() && !group->Interactable())
                return false;
    return true;
}

bool Button::Click() {
    // Pointer clicks come through here too, so a button switched off between press and release
    // does not click.
    if (!IsInteractable()) return false;
    OnClick.Invoke();
    return true;
}

void Button::OnPointerDown(PointerEventData&) { _pressed = IsInteractable(); }

void Button::OnPointerUp(PointerEventData&) { _pressed = false; }

void Button::OnPointerClick(PointerEventData&) { Click(); }

void Button::VisitFields(FieldVisitor& visitor) {
    visitor.Visit("interactable", _interactable);
    visitor.Visit("pressedOffset", _pressedOffset);
    visitor.Visit("pressedDarken", _pressedDarken);
    // Done after the visits because a visitor may have changed the field; NaN becomes 0 before the
    // clamp.
    _pressedDarken = Mathf::Clamp01(std::isnan(_pressedDarken) ? 0.0f : _pressedDarken);
}

}  // namespace Engine::UI
