// Canvas.h -- the root of a screen-space UI: scales the reference layout to the window, orders drawing.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/scene/Component.h"

namespace Engine::UI {

class Button;
class Graphic;
class RectTransform;

/// A screen overlay. Its layout is authored for `referenceResolution` (1080 x 1920, portrait) and
/// scaled to the screen by one uniform factor that blends the width and height ratios in log space:
///   scale = 2 ^ lerp(log2(screenW / refW), log2(screenH / refH), matchWidthOrHeight)
/// With the default match of 0.5, a 540 x 960 window gives 0.5 and a 1080 x 1080 one gives 0.75
/// (a 1440 x 1440 reference-unit canvas), so nothing stretches and both axes shrink or grow together.
///
/// The canvas draws its descendants in hierarchy order (a node before its children, later siblings on
/// top). Canvases are ordered by `sortOrder` (higher on top); equal orders keep the order in which
/// they were enabled. Only a canvas with no canvas above it is a root canvas; a canvas inside another
/// one is laid out and drawn as part of the outer canvas. A root canvas belongs at a scene root.
class Canvas final : public Component {
public:
    static constexpr Vector2 DefaultReferenceResolution{1080, 1920};

    /// One graphic to draw, with the product of the CanvasGroup alphas above it and the nearest
    /// button on its node or above it that is held down (drawn in its pressed state), if any.
    struct DrawItem {
        Graphic* Item = nullptr;
        float GroupAlpha = 1;
        const Button* Pressed = nullptr;
    };

    /// Screen size in pixels (positive; a bad size is logged and ignored). Set by the EventSystem for
    /// every enabled canvas; defaults to the reference resolution.
    void SetScreenSize(float width, float height);
    Vector2 ScreenSize() const { return _screenSize; }
    /// Screen pixels per reference unit.
    float ScaleFactor() const { return _scaleFactor; }
    /// The screen in reference units (screen size / scale factor).
    Vector2 CanvasSize() const { return {_screenSize.x / _scaleFactor, _screenSize.y / _scaleFactor}; }

    Vector2 ReferenceResolution() const { return _referenceResolution; }
    void SetReferenceResolution(Vector2 resolution);
    float MatchWidthOrHeight() const { return _matchWidthOrHeight; }
    /// 0 follows the width ratio, 1 the height ratio; clamped to [0, 1].
    void SetMatchWidthOrHeight(float match);

    int SortOrder() const { return _sortOrder; }
    void SetSortOrder(int sortOrder);

    /// True when no ancestor node carries a canvas.
    bool IsRootCanvas() const;
    /// The rectangle of the canvas node (added in Awake when the data did not give one).
    RectTransform* GetRectTransform() const;

    /// Replaces the contents of `out` with the enabled graphics of active nodes, in draw order.
    /// Reuses the vector's storage, so a caller that keeps it does not allocate per frame.
    void CollectGraphics(std::vector<DrawItem>& out) const;

    /// Bumped whenever the scale or the size of the canvas changes (rectangles below re-check it).
    uint64_t Revision() const { return _revision; }

    void VisitFields(FieldVisitor& visitor) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Rescale();

    Vector2 _referenceResolution = DefaultReferenceResolution;
    float _matchWidthOrHeight = 0.5f;
    int _sortOrder = 0;
    Vector2 _screenSize = DefaultReferenceResolution;
    float _scaleFactor = 1;
    uint64_t _revision = 1;
    bool _registered = false;
};

}  // namespace Engine::UI
