// LayoutGroup.h -- base of the row and column layouts: padding, spacing, alignment, child sizing.
#pragma once

#include "engine/math/Vector2.h"
#include "engine/scene/Component.h"
#include "engine/ui/TextAnchor.h"

namespace Engine::UI {

class RectTransform;

/// Places the active children of its node (those with a RectTransform and not ignoring layout) one
/// after another along its axis, `spacing` apart, inside the padding, the whole run placed by
/// `childAlignment`. On an axis where the group controls child size each child gets its preferred
/// size; otherwise the child keeps its own size. Children are pinned to the group's top-left corner.
/// Node scales are ignored (a child popping in does not push its neighbours). Runs in
/// LayoutRebuilder::ForceRebuildLayoutImmediate and once when the component starts.
class LayoutGroup : public Component {
public:
    float PaddingLeft() const { return _paddingLeft; }
    float PaddingRight() const { return _paddingRight; }
    float PaddingTop() const { return _paddingTop; }
    float PaddingBottom() const { return _paddingBottom; }
    void SetPadding(float left, float right, float top, float bottom);
    float Spacing() const { return _spacing; }
    void SetSpacing(float spacing) { _spacing = spacing; }
    TextAnchor ChildAlignment() const { return _childAlignment; }
    void SetChildAlignment(TextAnchor alignment) { _childAlignment = alignment; }
    bool ChildControlWidth() const { return _childControlWidth; }
    void SetChildControlWidth(bool control) { _childControlWidth = control; }
    bool ChildControlHeight() const { return _childControlHeight; }
    void SetChildControlHeight(bool control) { _childControlHeight = control; }

    /// True for a column (top to bottom), false for a row (left to right).
    virtual bool IsVertical() const = 0;

    void VisitFields(FieldVisitor& visitor) override;

protected:
    LayoutGroup() = default;
    void Start() override;

private:
    friend class LayoutRebuilder;

    /// The content's size plus padding, from the children's measured preferred sizes.
    Vector2 PreferredSize() const;
    /// Sizes (on controlled axes) and positions the children inside the group's current rectangle.
    void PlaceChildren() const;
    /// The size the group gives `child` on each axis.
    Vector2 ChildSize(const RectTransform& child) const;
    /// The rectangle of a child the group lays out; nullptr for children it skips.
    static RectTransform* LaidOutChild(const Node& child);

    float _paddingLeft = 0;
    float _paddingRight = 0;
    float _paddingTop = 0;
    float _paddingBottom = 0;
    float _spacing = 0;
    TextAnchor _childAlignment = TextAnchor::UpperLeft;
    bool _childControlWidth = false;
    bool _childControlHeight = false;
};

}  // namespace Engine::UI
