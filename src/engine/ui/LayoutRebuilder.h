// LayoutRebuilder.h -- runs the layout of a UI subtree now: measure bottom-up, fit, place top-down.
#pragma once

#include "engine/math/Vector2.h"

namespace Engine::UI {

class RectTransform;

/// Layout is not automatic: code that changes content a layout depends on (a label's text) calls
/// ForceRebuildLayoutImmediate on the rectangle whose layout should follow. Layout groups and size
/// fitters also run once when they start.
class LayoutRebuilder {
public:
    LayoutRebuilder() = delete;

    /// Measures `root` and its active descendants (children before parents), applies the
    /// ContentSizeFitters, then lets the layout groups place their children (parents before
    /// children). The root is processed even when inactive. Does not allocate.
    static void ForceRebuildLayoutImmediate(RectTransform& root);

    /// The size layout wants for `rect`'s node from its own content, children measured as they are
    /// now: its enabled layout group's content plus padding, else its enabled Text's preferred size,
    /// else its enabled Image's sprite size, else 0 x 0; a LayoutElement's preferred sizes override.
    static Vector2 PreferredSizeOf(const RectTransform& rect);

private:
    static void Measure(RectTransform& rect);
    static void Arrange(RectTransform& rect);
};

}  // namespace Engine::UI
