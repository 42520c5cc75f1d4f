// RectTransform.h -- the rectangle of a UI element: anchors in its parent's rectangle, pivot, offset, size.
#pragma once

#include <cstdint>

#include "engine/core/Object.h"
#include "engine/math/Vector2.h"
#include "engine/scene/Component.h"
#include "engine/ui/Rectangle.h"

namespace Engine::UI {

class Canvas;

/// The layout of a UI element, in the canvas's reference units (a 1080 x 1920 portrait screen):
///   - `anchorMin`/`anchorMax` are fractions of the parent's rectangle; equal anchors pin a point,
///     different ones stretch the element with the parent;
///   - `sizeDelta` is the size minus the anchored span (the plain size when the anchors are equal);
///   - `pivot` is the fraction of the element's own rectangle that `anchoredPosition` places, relative
///     to the anchor point the pivot would have (the standard convention of UI editors).
/// The rectangle of a canvas node covers its whole screen; an element outside any canvas is laid out
/// against an empty parent at the screen origin, in pixels.
///
/// Rectangles are cached: a read re-checks the chain of parents (own fields, parent, node scale,
/// parent revision) without allocating and recomputes only what changed.
///
/// The node's local position follows the rectangle: its x and y are the pivot relative to the
/// parent's pivot, and the root canvas node sits at its pivot in screen pixels with the canvas scale,
/// so Node::Position() of a UI node is its pivot in screen pixels (for root canvases placed at a
/// scene root). When something else moves the node (a move tween, SetParent keeping the world
/// position), the next read adopts the new local x/y into `anchoredPosition`. Node rotation is not
/// applied to UI rectangles; node scale (x, y) is, around the pivot.
class RectTransform final : public Component {
public:
    enum class Axis { Horizontal, Vertical };

    RectTransform() = default;

    const Vector2& AnchorMin() const { return _anchorMin; }
    const Vector2& AnchorMax() const { return _anchorMax; }
    const Vector2& Pivot() const { return _pivot; }
    const Vector2& AnchoredPosition() const;
    const Vector2& SizeDelta() const { return _sizeDelta; }
    void SetAnchorMin(Vector2 anchorMin);
    void SetAnchorMax(Vector2 anchorMax);
    void SetAnchors(Vector2 anchorMin, Vector2 anchorMax);
    void SetPivot(Vector2 pivot);
    /// Reference units; tweened by anchored-position tweens.
    void SetAnchoredPosition(Vector2 anchoredPosition);
    void SetSizeDelta(Vector2 sizeDelta);
    /// Makes the element `size` units wide (or tall) without touching its anchors.
    void SetSizeWithCurrentAnchors(Axis axis, float size);

    /// The element's rectangle in its parent's space (origin at the parent's pivot, reference units).
    /// For a root canvas: (0, 0) to the canvas size.
    Rectangle Rect() const;
    /// Width and height in reference units (before node scale).
    Vector2 Size() const;
    /// The rectangle on screen, in pixels, origin bottom-left, y up, node scales applied.
    Rectangle ScreenRect() const;
    /// Same as ScreenRect(): overlay canvases put world units at screen pixels.
    Rectangle WorldRect() const { return ScreenRect(); }
    /// The pivot on screen, in pixels.
    Vector2 ScreenPivot() const;
    /// Screen pixels per reference unit along x and y, canvas scale and node scales included.
    Vector2 ScreenScale() const;
    /// `screenPoint` (pixels) lies inside ScreenRect(), edges included.
    bool Contains(Vector2 screenPoint) const { return ScreenRect().Contains(screenPoint); }

    /// The root canvas this element is laid out in (nullptr outside any canvas).
    Canvas* RootCanvas() const;

    void VisitFields(FieldVisitor& visitor) override;

protected:
    void Awake() override;

private:
    friend class Canvas;
    friend class LayoutGroup;
    friend class LayoutRebuilder;

    /// Brings the cache up to date with the fields, the parent chain and the node.
    void Refresh() const;
    /// After a field changed: recompute now, so the node's position is current when the setter returns.
    void Invalidate() {
        _dirty = true;
        Refresh();
    }
    /// Forget the parent link; the next read looks the parent (or canvas) up again.
    void Relink() const { _linked = false; }

    Vector2 _anchorMin{0.5f, 0.5f};
    Vector2 _anchorMax{0.5f, 0.5f};
    Vector2 _pivot{0.5f, 0.5f};
    mutable Vector2 _anchoredPosition;
    Vector2 _sizeDelta{100, 100};

    // --- cache -----------------------------------------------------------------------------------
    mutable bool _dirty = true;
    mutable bool _linked = false;
    mutable bool _wroteNode = false;
    mutable bool _hasParentRect = false;
    mutable bool _hasCanvas = false;
    mutable const Node* _parentNode = nullptr;  // compared only, never dereferenced
    mutable Weak<RectTransform> _parentRect;
    mutable Weak<Canvas> _canvas;                // set for the rectangle of a root canvas
    mutable uint64_t _parentRevision = 0;
    mutable uint64_t _revision = 0;              // changes whenever the results below change
    mutable Vector2 _nodeScale{1, 1};
    mutable Vector2 _writtenLocal;               // the node's local x/y as last written
    mutable Vector2 _size;
    mutable Vector2 _localPivot;                 // in the parent's pivot space
    mutable Vector2 _screenPivot;
    mutable Vector2 _screenScale{1, 1};

    mutable Vector2 _layoutPreferred;            // scratch of LayoutRebuilder
};

}  // namespace Engine::UI
