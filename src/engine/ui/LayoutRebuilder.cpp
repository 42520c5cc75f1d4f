// LayoutRebuilder.cpp -- the two passes of an immediate layout rebuild.
#include "engine/ui/LayoutRebuilder.h"

#include "engine/scene/Node.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteSizes.h"
#include "engine/ui/Text.h"

namespace Engine::UI {

namespace {

// Rebuilds a UI subtree in two recursive walks linked by the _layoutPreferred field of each
// rectangle. Measure fills it on the way back up, because a group's preferred size is summed from
// its children's values. Arrange then goes down, because placing a child may resize it and the
// child's own group has to work with that final size. Disabled components are treated as absent
// throughout.
template <class T>
T* EnabledComponent(const Node& node) {
    T* component = node.GetComponent<T>();
    return component && component->Enabled() ? component : nullptr;
}

}  // namespace

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform& root) {
    Measure(root);
    Arrange(root);
}

Vector2 LayoutRebuilder::PreferredSizeOf(const RectTransform& rect) {
    const Node& node = rect.GetNode();
    Vector2 preferred;
    Vector2 spriteSize;
    // The first match decides alone: a node with an enabled group ignores its Text and Image, even
    // when the group has no children and yields just its padding.
    if (const auto* group = EnabledComponent<LayoutGroup>(node)) preferred = group->PreferredSize();
    else if (const auto* text = EnabledComponent<Text>(node)) preferred = text->PreferredSize();
    else if (const auto* image = EnabledComponent<Image>(node); image && SpriteSizes::Find(image->Sprite(), spriteSize))
        preferred = spriteSize;
    if (const auto* element = EnabledComponent<LayoutElement>(node)) {
        // A negative value means no override, while 0 is a real size. Each axis stands alone: a 64
        // x 32 sprite with a preferred width of 100 and a height of -1 measures 100 x 32.
        if (element->PreferredWidth() >= 0) preferred.x = element->PreferredWidth();
        if (element->PreferredHeight() >= 0) preferred.y = element->PreferredHeight();
    }
    return preferred;
}

void LayoutRebuilder::Measure(RectTransform& rect) {
    const Node& node = rect.GetNode();
    for (size_t i = 0; i < node.ChildCount(); ++i) {
        const Node& child = *node.Child(i);
        if (!child.ActiveSelf()) continue;
        // The walk stops at a child without a RectTransform, so rectangles below such a node are
        // not measured.
        if (auto* childRect = child.GetComponent<RectTransform>()) Measure(*childRect);
    }
    rect._layoutPreferred = PreferredSizeOf(rect);
    // Fitting must happen here rather than in Arrange: on an axis the parent group does not
    // control, the parent reads this rectangle's actual size when it is measured next.
    if (const auto* fitter = EnabledComponent<ContentSizeFitter>(node)) {
        if (fitter->HorizontalFit() == FitMode::PreferredSize)
            rect.SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, rect._layoutPreferred.x);
        if (fitter->VerticalFit() == FitMode::PreferredSize)
            rect.SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, rect._layoutPreferred.y);
    }
}

void LayoutRebuilder::Arrange(RectTransform& rect) {
    const Node& node = rect.GetNode();
    if (const auto* group = EnabledComponent<LayoutGroup>(node)) group->PlaceChildren();
    for (size_t i = 0; i < node.ChildCount(); ++i) {
        const Node& child = *node.Child(i);
        if (!child.ActiveSelf()) continue;
        if (auto* childRect = child.GetComponent<RectTransform>()) Arrange(*childRect);
    }
}

}  // namespace Engine::UI
