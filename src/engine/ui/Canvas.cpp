// Canvas.cpp -- scale factor, registration with the event system and the draw list.
#include "engine/ui/Canvas.h"

#include <cmath>
#include <string>

#include "engine/log/Log.h"
#include "engine/math/Mathf.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace Engine::UI {

namespace {

// Alpha and pressed button are passed by value, so what a node changes reaches its own subtree and
// not its siblings. Two nested groups of 0.5 give the graphics under both 0.25.
void CollectFrom(const Node& node, float groupAlpha, const Button* pressed, std::vector<Canvas::DrawItem>& out) {
    if (!node.ActiveSelf()) return;
    const size_t componentCount = node.ComponentCount();
    // A separate first pass, because a group or button may come after a graphic in the component
    // list and must still affect it. A held button here replaces one found higher up.
    for (size_t i = 0; i < componentCount; ++i) {
        const Component* component = node.ComponentAt(i);
        if (auto* group = dynamic_cast<const CanvasGroup*>(component); group && group->Enabled())
            groupAlpha *= group->Alpha();
        else if (auto* button = dynamic_cast<const Button*>(component); button && button->IsPressed())
            pressed = button;
    }
    for (size_t i = 0; i < componentCount; ++i)
        if (auto* graphic = dynamic_cast<Graphic*>(node.ComponentAt(i)); graphic && graphic->Enabled())
            out.push_back({graphic, groupAlpha, pressed});
    for (size_t i = 0; i < node.ChildCount(); ++i) CollectFrom(*node.Child(i), groupAlpha, pressed, out);
}

}  // namespace

void Canvas::SetScreenSize(float width, float height) {
    // Written as !(x > 0) so that NaN is rejected along with zero and negative sizes.
    if (!(width > 0) || !(height > 0)) {
        Log::Error("Canvas::SetScreenSize: " + std::to_string(width) + " x " + std::to_string(height) +
                   " ignored (the screen needs a positive size)");
        return;
    }
    // An unchanged size must not bump the revision, or the rectangles below would re-check for
    // nothing.
    if (_screenSize == Vector2{width, height}) return;
    _screenSize = {width, height};
    Rescale();
}

void Canvas::SetReferenceResolution(Vector2 resolution) {
    if (!(resolution.x > 0) || !(resolution.y > 0)) {
        Log::Error("Canvas::SetReferenceResolution: the reference resolution needs a positive size");
        return;
    }
    _referenceResolution = resolution;
    Rescale();
}

void Canvas::SetMatchWidthOrHeight(float match) {
    _matchWidthOrHeight = Mathf::Clamp01(match);
    Rescale();
}

void Canvas::SetSortOrder(int sortOrder) {
    if (sortOrder == _sortOrder) return;
    _sortOrder = sortOrder;
    // Only a registered canvas has a place in the event system's order.
    if (_registered)
        if (auto* events = GetWorld().FindSystem<EventSystem>()) events->MarkOrderDirty();
}

void Canvas::Rescale() {
    // Blending in log space makes a window twice as wide and half as tall come out at scale 1.
    const float logWidth = std::log2(_screenSize.x / _referenceResolution.x);
    const float logHeight = std::log2(_screenSize.y / _referenceResolution.y);
    // For a 1080 x 1080 screen, reference 1080 x 1920 and match 0.5, the logs are 0 and about
    // -0.83, their blend is about -0.415, and 2 to that power is 0.75.
    _scaleFactor = std::exp2(Mathf::LerpUnclamped(logWidth, logHeight, _matchWidthOrHeight));
    // Bumped even when the scale stays the same: going from 1080 x 1920 to 2160 x 960 keeps scale
    // 1 at match 0.5 but changes the canvas size.
    ++_revision;
}

bool Canvas::IsRootCanvas() const {
    const Node* parent = GetNode().Parent();
    // Starts at the parent, so this canvas does not find itself.
    return !parent || !parent->GetComponentInParent<Canvas>(true);
}

RectTransform* Canvas::GetRectTransform() const { return GetNode().GetComponent<RectTransform>(); }

void Canvas::CollectGraphics(std::vector<DrawItem>& out) const {
    out.clear();
    CollectFrom(GetNode(), 1.0f, nullptr, out);
}

void Canvas::VisitFields(FieldVisitor& visitor) {
    visitor.Visit("sortOrder", _sortOrder);
    visitor.Visit("referenceResolution", _referenceResolution);
    visitor.Visit("matchWidthOrHeight", _matchWidthOrHeight);
    // A visitor can write the fields without going through the setters, so the values are checked
    // again before Rescale divides by the resolution.
    if (!(_referenceResolution.x > 0) || !(_referenceResolution.y > 0)) {
        Log::Warning("Canvas: referenceResolution must be positive; using 1080 x 1920");
        _referenceResolution = DefaultReferenceResolution;
    }
    _matchWidthOrHeight = Mathf::Clamp01(_matchWidthOrHeight);
    Rescale();
}

void Canvas::Awake() {
    RectTransform* rect = GetRectTransform();
    if (!rect) rect = GetNode().AddComponent<RectTransform>();
    rect->Relink();
}

void Canvas::OnEnable() {
    if (!IsRootCanvas()) return;
    GetWorld().GetSystem<EventSystem>().AddCanvas(*this);
    // Remembered because OnDisable must undo this registration even if the node has since moved
    // under another canvas, when IsRootCanvas would answer differently.
    _registered = true;
}

void Canvas::OnDisable() {
    if (!_registered) return;
    _registered = false;
    if (auto* events = GetWorld().FindSystem<EventSystem>()) events->RemoveCanvas(*this);
}

}  // namespace Engine::UI

