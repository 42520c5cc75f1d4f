// Graphic.h -- base of everything a canvas draws and the pointer can hit: a tinted rectangle.
#pragma once

#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/scene/Component.h"

namespace Engine::UI {

class RectTransform;

/// A drawable element. Its rectangle is the RectTransform on the same node (added in Awake when the
/// data did not give one). `raycastTarget` decides whether the pointer can hit it; a hit graphic
/// blocks everything below it, whatever its alpha.
class Graphic : public Component {
public:
    const Color& GetColor() const { return _color; }
    /// Tweened by colour and fade tweens.
    void SetColor(const Color& color) { _color = color; }
    float Alpha() const { return _color.a; }
    /// Alpha only; red, green and blue are kept.
    void SetAlpha(float alpha) { _color.a = alpha; }

    bool RaycastTarget() const { return _raycastTarget; }
    void SetRaycastTarget(bool raycastTarget) { _raycastTarget = raycastTarget; }

    /// The rectangle of this node; nullptr only before Awake on a node built without one.
    RectTransform* GetRectTransform() const;
    /// The product of the alphas of the enabled CanvasGroups on this node and its ancestors.
    float GroupAlpha() const;
    /// The colour to draw with: the own colour with GroupAlpha() applied to its alpha.
    Color DrawColor() const;

    /// Whether `screenPoint` (pixels) hits this graphic; the rectangle by default. Activity,
    /// enabling and `raycastTarget` are checked by the caller.
    virtual bool HitTest(Vector2 screenPoint) const;

    void VisitFields(FieldVisitor& visitor) override;

protected:
    Graphic() = default;
    void Awake() override;

private:
    Color _color = Color::White();
    bool _raycastTarget = true;
    mutable Weak<RectTransform> _rect;
};

}  // namespace Engine::UI
