// WebCanvas.h -- the page's canvas as the game's window: a WebGL 2 context, its size at the device pixel ratio, page events.
#pragma once

#include <string>

#include "engine/math/Vector2.h"

namespace Engine {

/// What happened to the page since the last TakeEvents.
struct CanvasEvents {
    /// The drawable size may differ: read it again.
    bool Resized = false;
    /// Visible() is not what it was before.
    bool VisibilityChanged = false;
};

/// One per page. Open creates a WebGL 2 context on the canvas `#canvas` and makes it current. The
/// canvas's drawing buffer follows its CSS size times the device pixel ratio, so a phone gets a pixel
/// per device pixel, and is sized again when the page resizes or rotates. A hidden page or a window that
/// lost focus counts as not visible, as a window without focus does on the desktop.
class WebCanvas {
public:
    /// False with `error` filled when there is no canvas or no WebGL 2.
    bool Open(std::string& error);
    ~WebCanvas();

    int DrawableWidth() const { return _drawableWidth; }
    int DrawableHeight() const { return _drawableHeight; }
    bool Visible() const { return _visible && _focused; }
    /// "vendor, renderer, version" of the context.
    const std::string& GlDescription() const { return _glDescription; }

    /// A position in the canvas's CSS pixels (y down) to screen pixels (bottom-left origin, y up).
    Vector2 CssToScreen(double x, double y) const;

    CanvasEvents TakeEvents();

private:
    void RefreshSize();
    static int OnResize(int type, const void* event, void* self);
    static int OnVisibility(int type, const void* event, void* self);
    static int OnFocus(int type, const void* event, void* self);

    int _context = 0;
    int _drawableWidth = 0;
    int _drawableHeight = 0;
    double _cssWidth = 1;
    double _cssHeight = 1;
    bool _visible = true;
    bool _focused = true;
    CanvasEvents _events;
    std::string _glDescription;
};

}  // namespace Engine
