// BlobShadow.h -- a soft dark ellipse on the ground under its node: the cheap shadow of a person, a body or a prop.
#pragma once

#include "engine/math/Vector2.h"
#include "engine/scene/Component.h"

namespace Engine {

/// The ellipse lies flat on the ground under the node's position, its axes turned with the node's
/// heading (a parked car's shadow is long along the car). The ground is where the node stood when it
/// started: RestHeight() below its position then (a pelvis 1 m up, a lamp's foot at 0), unless code sets
/// a ground height of its own. The shadow fades and spreads as the node rises above its rest height and
/// is gone FadeHeight() higher up, so a body thrown into the air leaves a fainter, wider shadow; below
/// the ground it is not drawn. Visible while enabled on an active node; all shadows of a frame are drawn
/// together. Put it on the node that moves with the body (a ragdoll's pelvis), so the shadow follows the
/// body and not the place it stood.
///
/// Authored fields: "size" (m, across and along the heading), "opacity" (0..1), "restHeight" (m) and
/// "fadeHeight" (m, > 0).
class BlobShadow final : public Component {
public:
    const Vector2& Size() const { return _size; }
    /// Non-positive extents are refused with an error.
    void SetSize(const Vector2& size);
    float Opacity() const { return _opacity; }
    /// Clamped to 0..1.
    void SetOpacity(float opacity);
    /// World height of the ground the shadow falls on (before Start: under the node as it is now).
    float GroundHeight() const;
    /// Replaces the ground found at Start (a game that knows better, e.g. from a downward query).
    void SetGroundHeight(float height);
    float RestHeight() const { return _restHeight; }
    void SetRestHeight(float height) { _restHeight = height; }
    float FadeHeight() const { return _fadeHeight; }
    /// Non-positive heights are refused with an error.
    void SetFadeHeight(float height);

    void VisitFields(FieldVisitor& visitor) override;

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class RenderSystem;

    Vector2 _size{0.8f, 0.8f};
    float _opacity = 0.5f;
    float _groundHeight = 0;
    bool _groundKnown = false;
    float _restHeight = 0;
    float _fadeHeight = 4;
    size_t _renderIndex = SIZE_MAX;  // slot in the render system's list while enabled
};

}  // namespace Engine
