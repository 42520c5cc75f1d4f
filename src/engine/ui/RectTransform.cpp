// RectTransform.cpp -- anchor maths, the lazily refreshed rectangle cache and the node position sync.
#include "engine/ui/RectTransform.h"

#include "engine/scene/FieldVisitor.h"
#include "engine/scene/Node.h"
#include "engine/ui/Canvas.h"

namespace Engine::UI {

namespace {

// Works out where a UI element lies from its parent's rectangle and caches the result. Getters of
// derived values call Refresh, which brings the parents up to date first and recomputes only if an
// input differs. Setters refresh, change their field and then recompute at once. Each recompute
// takes a fresh number from one shared counter, and children compare it to notice that their
// parent changed. Refresh also exchanges positions with the node in both directions. Since reads
// write to the cache and nothing here locks, reads and writes belong on one thread.
uint64_t NextRevision() {
    static uint64_t counter = 0;
    return ++counter;
}

Vector2 Scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }

}  // namespace

// --- fields ---------------------------------------------------------------------------------------

const Vector2& RectTransform::AnchoredPosition() const {
    Refresh();
    return _anchoredPosition;
}

void RectTransform::SetAnchorMin(Vector2 anchorMin) {
    Refresh();  // adopt an outside move first, so it is not lost
    _anchorMin = anchorMin;
    Invalidate();
}

void RectTransform::SetAnchorMax(Vector2 anchorMax) {
    Refresh();
    _anchorMax = anchorMax;
    Invalidate();
}

void RectTransform::SetAnchors(Vector2 anchorMin, Vector2 anchorMax) {
    Refresh();
    // Both ends change before the single recompute, so the node never receives a position made
    // from one old and one new anchor.
    _anchorMin = anchorMin;
    _anchorMax = anchorMax;
    Invalidate();
}

void RectTransform::SetPivot(Vector2 pivot) {
    Refresh();
    // The anchored position is kept, so the rectangle itself shifts: with equal anchors and a
    // width of 100, going from pivot x 0.5 to 0 moves it 50 to the right.
    _pivot = pivot;
    Invalidate();
}

void RectTransform::SetAnchoredPosition(Vector2 anchoredPosition) {
    Refresh();
    _anchoredPosition = anchoredPosition;
    Invalidate();
}

void RectTransform::SetSizeDelta(Vector2 sizeDelta) {
    Refresh();
    _sizeDelta = sizeDelta;
    Invalidate();
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    Refresh();
    // The part of the size that the anchors take from the parent stays; sizeDelta makes up the rest.
    const Vector2 anchoredSpan = _size - _sizeDelta;
    // Anchors from 0.25 to 0.75 in a parent 400 wide span 200, so asking for a width of 300 stores
    // a sizeDelta.x of 100.
    if (axis == Axis::Horizontal) _sizeDelta.x = size - anchoredSpan.x;
    else _sizeDelta.y = size - anchoredSpan.y;
    Invalidate();
}

void RectTransform::VisitFields(FieldVisitor& visitor) {
    visitor.Visit("anchorMin", _anchorMin);
    visitor.Visit("anchorMax", _anchorMax);
    visitor.Visit("pivot", _pivot);
    visitor.Visit("anchoredPosition", _anchoredPosition);
    visitor.Visit("sizeDelta", _sizeDelta);
    _dirty = true;  // a loader may have written any of them
}

void RectTransform::Awake() {
    // Children read before this rectangle existed were laid out against no parent.
    Node& node = GetNode();
    // A child linked while this was missing has no lost link to detect and still sees the same
    // parent node, so it must be told. Deeper descendants follow through the revisions.
    for (size_t i = 0; i < node.ChildCount(); ++i)
        if (auto* child = node.Child(i)->GetComponent<RectTransform>()) child->Relink();
}

// --- results --------------------------------------------------------------------------------------

Rectangle RectTransform::Rect() const {
    Refresh();
    if (_canvas) return {0, 0, _size.x, _size.y};
    const Vector2 min = _localPivot - Scale(_pivot, _size);
    return {min.x, min.y, _size.x, _size.y};
}

Vector2 RectTransform::Size() const {
    Refresh();
    return _size;
}

Rectangle RectTransform::ScreenRect() const {
    Refresh();
    const Vector2 extent = Scale(_size, _screenScale);
    const Vector2 min = _screenPivot - Scale(_pivot, extent);
    // A negative node scale makes the extent negative. With pivot x 0.25 at 200 and an extent of
    // -100 the corners are 225 and 125, which FromCorners sorts into x 125, width 100.
    return Rectangle::FromCorners(min, min + extent);
}

Vector2 RectTransform::ScreenPivot() const {
    Refresh();
    return _screenPivot;
}

Vector2 RectTransform::ScreenScale() const {
    Refresh();
    return _screenScale;
}

Canvas* RectTransform::RootCanvas() const {
    Refresh();
    // The Refresh above has already renewed the links of the whole parent chain, so the walk can
    // follow them directly.
    for (const RectTransform* rect = this; rect; rect = rect->_parentRect.Get())
        if (Canvas* canvas = rect->_canvas.Get()) return canvas;
    return nullptr;
}

// --- cache ----------------------------------------------------------------------------------------

void RectTransform::Refresh() const {
    Node& node = GetNode();
    Node* parentNode = node.Parent();
    // The flags remember that a link once existed. A destroyed component leaves the parent node
    // unchanged, so an empty weak reference is the only sign of it.
    const bool lostLink = (_hasParentRect && !_parentRect) || (_hasCanvas && !_canvas);
    if (!_linked || parentNode != _parentNode || lostLink) {
        _parentNode = parentNode;
        _parentRect = parentNode ? parentNode->GetComponent<RectTransform>() : nullptr;
        // A Canvas counts as a root only when there is no parent rectangle; a nested one is laid
        // out like any other element.
        _canvas = _parentRect ? nullptr : node.GetComponent<Canvas>();
        _hasParentRect = _parentRect.IsAlive();
        _hasCanvas = _canvas.IsAlive();
        _linked = true;
        _dirty = true;
    }

    if (Canvas* canvas = _canvas.Get()) {
        // A root canvas covers its screen; its own anchors and offsets do not apply.
        if (!_dirty && canvas->Revision() == _parentRevision) return;
        const float scale = canvas->ScaleFactor();
        _size = canvas->CanvasSize();
        _screenScale = {scale, scale};
        _screenPivot = Scale(_pivot, canvas->ScreenSize());
        _localPivot = Scale(_pivot, _size);
        _parentRevision = canvas->Revision();
        _dirty = false;
        _revision = NextRevision();
        const Vector3& position = node.LocalPosition();
        if (position.x != _screenPivot.x || position.y != _screenPivot.y)
            node.SetLocalPosition({_screenPivot.x, _screenPivot.y, position.z});
        const Vector3& nodeScale = node.LocalScale();
        if (nodeScale.x != scale || nodeScale.y != scale) node.SetLocalScale({scale, scale, nodeScale.z});
        return;
    }

    // The parent's rectangle in its own pivot space, and where its pivot lands on screen.
    Vector2 parentSize;
    Vector2 parentMin;
    Vector2 parentScreenPivot;
    Vector2 parentScreenScale{1, 1};
    uint64_t parentRevision = 0;
    if (const RectTransform* parent = _parentRect.Get()) {
        // Must run before the parent's fields and revision are read, as they may be stale.
        parent->Refresh();
        parentSize = parent->_size;
        // Children are placed relative to the parent's pivot: a 200 x 100 parent with a centred
        // pivot has its lower-left corner at (-100, -50).
        parentMin = -Scale(parent->_pivot, parent->_size);
        parentScreenPivot = parent->_screenPivot;
        parentScreenScale = parent->_screenScale;
        parentRevision = parent->_revision;
    }

    const Vector3& position = node.LocalPosition();
    const Vector2 local{position.x, position.y};
    const Vector2 nodeScale{node.LocalScale().x, node.LocalScale().y};
    // Until this class has written the node once, the node's position is not taken for an outside
    // move and the fields win.
    const bool movedOutside = _wroteNode && local != _writtenLocal;
    if (!_dirty && !movedOutside && parentRevision == _parentRevision && nodeScale == _nodeScale) return;

    const Vector2 anchorMinPoint = parentMin + Scale(_anchorMin, parentSize);
    const Vector2 anchorMaxPoint = parentMin + Scale(_anchorMax, parentSize);
    // For a parent from -100 to 100, anchors 0 and 1 and a pivot of 0.25 put the reference at -50.
    // A node moved from outside to 30 then gets an anchored position of 80.
    const Vector2 anchorReference = anchorMinPoint + Scale(anchorMaxPoint - anchorMinPoint, _pivot);
    if (movedOutside) _anchoredPosition = local - anchorReference;

    _size = Scale(_anchorMax - _anchorMin, parentSize) + _sizeDelta;
    _localPivot = anchorReference + _anchoredPosition;
    _screenScale = Scale(parentScreenScale, nodeScale);
    // Only the parent's scale applies here, because an element's own scale works around its pivot
    // and leaves that point in place.
    _screenPivot = parentScreenPivot + Scale(parentScreenScale, _localPivot);
    _nodeScale = nodeScale;
    _parentRevision = parentRevision;
    _dirty = false;
    _revision = NextRevision();

    // Adopting an outside move may round to a slightly different value; writing it back keeps the
    // node equal to _writtenLocal, so the next read does not see another move.
    if (!_wroteNode || local != _localPivot) node.SetLocalPosition({_localPivot.x, _localPivot.y, position.z});
    _writtenLocal = _localPivot;
    _wroteNode = true;
}

}  // namespace Engine::UI
