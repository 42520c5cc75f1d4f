// WebCanvas.cpp -- WebGL 2 context creation, device-pixel sizing and the page's resize, visibility and focus events.
#include "engine/backend/web/WebCanvas.h"

#include <algorithm>
#include <cmath>
#include <emscripten/html5.h>

#include "engine/backend/gl/GlApi.h"

namespace Engine {

namespace {

// Sets up a WebGL 2 context on the page's canvas, keeps the canvas's pixel size at its CSS size
// times the device pixel ratio, and collects page events for the frame loop. The browser calls the
// static handlers with the object as user data; they update its state and mark what changed in
// _events. TakeEvents checks the size once more, hands the marks over and clears them, so a change
// is reported once however many browser events it took.
constexpr const char* Canvas = "#canvas";

std::string GlString(GLenum name) {
    const auto* text = reinterpret_cast<const char*>(glGetString(name));
    return text ? text : "?";
}

}  // namespace

bool WebCanvas::Open(std::string& error) {
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    attributes.alpha = false;
    attributes.depth = true;
    attributes.stencil = false;
    // The renderer resolves its own multisampled target, as on the desktop.
    attributes.antialias = false;
    // Screenshots read the frame back after it is drawn.
    attributes.preserveDrawingBuffer = true;
    attributes.powerPreference = EM_WEBGL_POWER_PREFERENCE_HIGH_PERFORMANCE;
    // Sized before the context is created, so its drawing buffer starts with the right dimensions.
    RefreshSize();
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context(Canvas, &attributes);
    // Emscripten reports failure as zero or a negative code, which the message passes on.
    if (context <= 0) {
        error = "this browser gives no WebGL 2 context (code " + std::to_string(static_cast<long>(context)) + ")";
        return false;
    }
    _context = static_cast<int>(context);
    emscripten_webgl_make_context_current(context);
    _glDescription = GlString(GL_VENDOR) + ", " + GlString(GL_RENDERER) + ", " + GlString(GL_VERSION);
    // The lambdas capture nothing, so they convert to the plain function pointers Emscripten
    // takes. They adapt each typed event to handlers taking const void*, which lets resize and
    // orientation share OnResize.
    emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, false,
                                   [](int type, const EmscriptenUiEvent* event, void* self) {
                                       return OnResize(type, event, self);
                                   });
    emscripten_set_orientationchange_callback(this, false,
                                              [](int type, const EmscriptenOrientationChangeEvent* event, void* self) {
                                                  return OnResize(type, event, self);
                                              });
    emscripten_set_visibilitychange_callback(this, false,
                                             [](int type, const EmscriptenVisibilityChangeEvent* event, void* self) {
                                                 return OnVisibility(type, event, self);
                                             });
    emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, false,
                                 [](int type, const EmscriptenFocusEvent* event, void* self) { return OnFocus(type, event, self); });
    emscripten_set_focus_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, false,
                                  [](int type, const EmscriptenFocusEvent* event, void* self) { return OnFocus(type, event, self); });
    return true;
}

WebCanvas::~WebCanvas() {
    if (_context > 0) emscripten_webgl_destroy_context(static_cast<EMSCRIPTEN_WEBGL_CONTEXT_HANDLE>(_context));
}

void WebCanvas::RefreshSize() {
    double width = 0, height = 0;
    emscripten_get_element_css_size(Canvas, &width, &height);
    // A hidden canvas can measure 0; the 1 keeps CssToScreen from dividing by zero.
    _cssWidth = width > 0 ? width : 1;
    _cssHeight = height > 0 ? height : 1;
    const double ratio = emscripten_get_device_pixel_ratio();
    // Rounded to whole pixels and at least 1: 360.4 CSS pixels at a ratio of 3 are 1081.2, so
    // 1081.
    const int drawableWidth = std::max(1, static_cast<int>(std::lround(_cssWidth * ratio)));
    const int drawableHeight = std::max(1, static_cast<int>(std::lround(_cssHeight * ratio)));
    // Setting a canvas's size clears it even when the size is the same, so an unchanged size must
    // stop here. It also keeps Resized for real changes, as TakeEvents comes through here on every
    // call.
    if (drawableWidth == _drawableWidth && drawableHeight == _drawableHeight) return;
    _drawableWidth = drawableWidth;
    _drawableHeight = drawableHeight;
    emscripten_set_canvas_element_size(Canvas, _drawableWidth, _drawableHeight);
    _events.Resized = true;
}

Vector2 WebCanvas::CssToScreen(double x, double y) const {
    // Scaled by the real sizes, not the pixel ratio, because the drawable size was rounded. CSS
    // counts y from the top and the screen from the bottom: on a 400 x 300 canvas with 800 x 600
    // pixels, (100, 50) becomes (200, 500).
    const double scaleX = _drawableWidth / _cssWidth, scaleY = _drawableHeight / _cssHeight;
    return {static_cast<float>(x * scaleX), static_cast<float>(_drawableHeight - y * scaleY)};
}

CanvasEvents WebCanvas::TakeEvents() {
    // Some browsers change the CSS size without a resize event (the address bar sliding away).
    RefreshSize();
    const CanvasEvents events = _events;
    _events = {};
    return events;
}

int WebCanvas::OnResize(int, const void*, void* self) {
    static_cast<WebCanvas*>(self)->RefreshSize();
    // Zero tells Emscripten the event was not consumed, so the browser goes on with its default
    // handling.
    return 0;
}

int WebCanvas::OnVisibility(int, const void* event, void* self) {
    auto& canvas = *static_cast<WebCanvas*>(self);
    const bool wasVisible = canvas.Visible();
    canvas._visible = !static_cast<const EmscriptenVisibilityChangeEvent*>(event)->hidden;
    // Marked only when the answer of Visible() flips. The mark then stays until TakeEvents, so
    // hiding and showing again in between is still reported.
    if (canvas.Visible() != wasVisible) canvas._events.VisibilityChanged = true;
    return 0;
}

int WebCanvas::OnFocus(int type, const void*, void* self) {
    auto& canvas = *static_cast<WebCanvas*>(self);
    const bool wasVisible = canvas.Visible();
    // Blur and focus share this handler, and the event type tells them apart.
    canvas._focused = type == EMSCRIPTEN_EVENT_FOCUS;
    if (canvas.Visible() != wasVisible) canvas._events.VisibilityChanged = true;
    return 0;
}

}  // namespace Engine
