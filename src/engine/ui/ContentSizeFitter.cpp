// ContentSizeFitter.cpp -- fields and the first fit.
#include "engine/ui/ContentSizeFitter.h"

#include "engine/scene/Fields.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"

namespace Engine::UI {

void ContentSizeFitter::VisitFields(FieldVisitor& visitor) {
    Fields::Enum(visitor, "horizontalFit", _horizontalFit, FitModeNames);
    Fields::Enum(visitor, "verticalFit", _verticalFit, FitModeNames);
}

// Fits the rectangle once at start, before any other code asks for a rebuild; on a node without a
// RectTransform there is nothing to size and the call is skipped.
void ContentSizeFitter::Start() {
    if (auto* rect = GetNode().GetComponent<RectTransform>()) LayoutRebuilder::ForceRebuildLayoutImmediate(*rect);
}

}  // namespace Engine::UI
