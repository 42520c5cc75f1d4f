// LayoutElement.cpp -- the element's fields.
#include "engine/ui/LayoutElement.h"

#include "engine/scene/FieldVisitor.h"

namespace Engine::UI {

// Values pass through unclamped, because a negative preferred size is meaningful: it leaves that
// axis to the content.
void LayoutElement::VisitFields(FieldVisitor& visitor) {
    visitor.Visit("ignoreLayout", _ignoreLayout);
    visitor.Visit("preferredWidth", _preferredWidth);
    visitor.Visit("preferredHeight", _preferredHeight);
}

}  // namespace Engine::UI
