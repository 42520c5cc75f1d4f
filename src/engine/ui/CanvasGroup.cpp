// CanvasGroup.cpp -- the group's fields.
#include "engine/ui/CanvasGroup.h"

#include "engine/math/Mathf.h"
#include "engine/scene/FieldVisitor.h"

namespace Engine::UI {

void CanvasGroup::SetAlpha(float alpha) { _alpha = Mathf::Clamp01(alpha); }

void CanvasGroup::VisitFields(FieldVisitor& visitor) {
    visitor.Visit("alpha", _alpha);
    visitor.Visit("interactable", _interactable);
    visitor.Visit("blocksRaycasts", _blocksRaycasts);
    // A visitor can write the field without going through SetAlpha, so the clamp is repeated here;
    // a visited 1.5 becomes 1.
    _alpha = Mathf::Clamp01(_alpha);
}

}  // namespace Engine::UI
