// LayoutGroup.cpp -- measuring and placing a row or a column of children.
#include "engine/ui/LayoutGroup.h"

#include "engine/math/Mathf.h"
#include "engine/scene/Fields.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"

namespace Engine::UI {

// Lays out a node's children as one row or column. Measuring adds up the child sizes, the spacing
// and the padding; placing takes the padding off again, aligns the whole run in the group's
// current rectangle and writes anchors, size and position to each child. Both halves use the same
// child filter and the same size rule, so the measured run and the placed run agree. On controlled
// axes they read _layoutPreferred, which LayoutRebuilder must have filled for the children
// beforehand. Changing the padding only stores values; the children move at the next rebuild.
void LayoutGroup::SetPadding(float left, float right, float top, float bottom) {
    _paddingLeft = left;
    _paddingRight = right;
    _paddingTop = top;
    _paddingBottom = bottom;
}

RectTransform* LayoutGroup::LaidOutChild(const Node& child) {
    if (!child.ActiveSelf()) return nullptr;
    auto* rect = child.GetComponent<RectTransform>();
    if (!rect) return nullptr;
    auto* element = child.GetComponent<LayoutElement>();
    // IgnoreLayout counts only while its LayoutElement is enabled, so disabling that component
    // puts the child back into the run.
    return element && element->Enabled() && element->IgnoreLayout() ? nullptr : rect;
}

Vector2 LayoutGroup::ChildSize(const RectTransform& child) const {
    const Vector2 own = child.Size();
    // The two axes are decided separately: a column may impose widths while each child keeps its
    // own height. The preferred value is the one left by the last measure pass.
    return {_childControlWidth ? child._layoutPreferred.x : own.x, _childControlHeight ? child._layoutPreferred.y : own.y};
}

Vector2 LayoutGroup::PreferredSize() const {
    const bool vertical = IsVertical();
    const Node& node = GetNode();
    float along = 0;
    float across = 0;
    int count = 0;
    for (size_t i = 0; i < node.ChildCount(); ++i) {
        const RectTransform* child = LaidOutChild(*node.Child(i));
        if (!child) continue;
        const Vector2 size = ChildSize(*child);
        along += vertical ? size.y : size.x;
        across = Mathf::Max(across, vertical ? size.x : size.y);
        ++count;
    }
    // Gaps lie only between children: three children of 50 with a spacing of 10 give 150 + 20 =
    // 170. Without the guard an empty group would subtract one spacing.
    if (count > 1) along += _spacing * static_cast<float>(count - 1);
    const Vector2 padding{_paddingLeft + _paddingRight, _paddingTop + _paddingBottom};
    return vertical ? Vector2{across + padding.x, along + padding.y} : Vector2{along + padding.x, across + padding.y};
}

void LayoutGroup::PlaceChildren() const {
    const auto* own = GetNode().GetComponent<RectTransform>();
    if (!own) return;
    const bool vertical = IsVertical();
    const Node& node = GetNode();
    const Vector2 inner = own->Size() - Vector2{_paddingLeft + _paddingRight, _paddingTop + _paddingBottom};
    const Vector2 alignment = AnchorFraction(_childAlignment);  // x from the left, y from the bottom

    // Offsets are measured from the group's top-left corner, x right and y down.
    const Vector2 content = PreferredSize() - Vector2{_paddingLeft + _paddingRight, _paddingTop + _paddingBottom};
    // The slack along the axis is shared out once, before the first child. With 300 inside,
    // content of 170 and an alignment of 0.5, a column starts 65 below the top padding. The y
    // fraction is flipped because it counts from the bottom while the cursor runs down. Content
    // larger than the group makes the slack negative, so the run overflows according to the
    // alignment.
    float cursor = vertical ? _paddingTop + (inner.y - content.y) * (1 - alignment.y)
                            : _paddingLeft + (inner.x - content.x) * alignment.x;
    for (size_t i = 0; i < node.ChildCount(); ++i) {
        RectTransform* child = LaidOutChild(*node.Child(i));
        if (!child) continue;
        const Vector2 size = ChildSize(*child);
        // Across the axis each child is aligned by its own size, not by the widest one.
        const float left = vertical ? _paddingLeft + (inner.x - size.x) * alignment.x : cursor;
        const float top = vertical ? cursor : _paddingTop + (inner.y - size.y) * (1 - alignment.y);
        cursor += (vertical ? size.y : size.x) + _spacing;

        const Vector2 pivot = child->Pivot();
        // Equal anchors make sizeDelta the plain size, so the next call sets exactly the measured
        // size.
        child->SetAnchors({0, 1}, {0, 1});
        child->SetSizeDelta(size);
        // Converts the top-left corner to the pivot point, with y turned upwards. A 100 x 50 child
        // at left 10, top 20 with a centred pivot gets (60, -45).
        child->SetAnchoredPosition({left + pivot.x * size.x, -(top + (1 - pivot.y) * size.y)});
    }
}

void LayoutGroup::VisitFields(FieldVisitor& visitor) {
    visitor.Visit("paddingLeft", _paddingLeft);
    visitor.Visit("paddingRight", _paddingRight);
    visitor.Visit("paddingTop", _paddingTop);
    visitor.Visit("paddingBottom", _paddingBottom);
    visitor.Visit("spacing", _spacing);
    Fields::Enum(visitor, "childAlignment", _childAlignment, TextAnchorNames);
    visitor.Visit("childControlWidth", _childControlWidth);
    visitor.Visit("childControlHeight", _childControlHeight);
}

void LayoutGroup::Start() {
    if (auto* rect = GetNode().GetComponent<RectTransform>()) LayoutRebuilder::ForceRebuildLayoutImmediate(*rect);
}

}  // namespace Engine::UI
