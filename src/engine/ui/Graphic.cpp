// Graphic.cpp -- colour, group alpha and the default rectangle hit test.
#include "engine/ui/Graphic.h"

#include "engine/scene/FieldVisitor.h"
#include "engine/scene/Node.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace Engine::UI {

// The weak cache saves the component search on later calls; when the cached rectangle is gone, the
// node is searched again.
RectTransform* Graphic::GetRectTransform() const {
    if (RectTransform* cached = _rect.Get()) return cached;
    _rect = GetNode().GetComponent<RectTransform>();
    return _rect.Get();
}

float Graphic::GroupAlpha() const {
    float alpha = 1;
    for (const Node* node = &GetNode(); node; node = node->Parent())
        for (size_t i = 0; i < node->ComponentCount(); ++i)
            if (auto* group = dynamic_cast<const CanvasGroup*>(node->ComponentAt(i)); group && group->Enabled())
                alpha *= group->Alpha();
    return alpha;
}

Color Graphic::DrawColor() const {
    // Works on a copy, so the group fade never accumulates in the stored colour.
    Color color = _color;
    color.a *= GroupAlpha();
    return color;
}

bool Graphic::HitTest(Vector2 screenPoint) const {
    const RectTransform* rect = GetRectTransform();
    return rect && rect->Contains(screenPoint);
}

void Graphic::VisitFields(FieldVisitor& visitor) {
    visitor.Visit("color", _color);
    visitor.Visit("raycastTarget", _raycastTarget);
}

void Graphic::Awake() {
    // An existing rectangle is kept and merely cached by the test; one is added only when the node
    // has none.
    if (!GetRectTransform()) _rect = GetNode().AddComponent<RectTransform>();
}

}  // namespace Engine::UI
