// SdlWindow.h -- the game's window: SDL video start-up, an OpenGL 3.3 core context, window events.
#pragma once

#include <memory>
#include <string>

struct SDL_Window;

namespace Engine {

class SdlInput;

struct WindowSettings {
    int Width = 540;
    int Height = 960;
    bool Fullscreen = false;
    std::string Title = "Grapnel";
};

/// What happened to the window since the last PumpEvents.
struct WindowEvents {
    bool QuitRequested = false;
    /// The drawable size may differ: read it again.
    bool Resized = false;
    /// HasFocus() is not what it was before the pump.
    bool FocusChanged = false;
};

/// One per process. Open starts SDL's video only (audio and controllers start afterwards, each on its
/// own, so a missing sound card never fails the window), creates a resizable window and makes its GL
/// context current. Closing the window or pressing Escape asks to quit; F11 toggles fullscreen. The
/// destructor shuts all of SDL down, so objects using other SDL subsystems must be gone first.
class SdlWindow {
public:
    /// Whether SDL can reach a display: an explicit SDL_VIDEODRIVER, or DISPLAY / WAYLAND_DISPLAY. SDL would
    /// otherwise fall back to an invisible offscreen window without saying so. `reason` explains a false.
    static bool DisplayAvailable(std::string& reason);
    /// nullptr with `error` filled when SDL, the window or the GL context cannot be had.
    static std::unique_ptr<SdlWindow> Open(const WindowSettings& settings, std::string& error);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    /// The GL framebuffer's size in pixels (larger than the window's size on high-density screens).
    int DrawableWidth() const { return _drawableWidth; }
    int DrawableHeight() const { return _drawableHeight; }
    /// The window's size in SDL's window coordinates, in which mouse events arrive.
    int WindowWidth() const { return _windowWidth; }
    int WindowHeight() const { return _windowHeight; }
    bool IsFullscreen() const { return _fullscreen; }
    /// Keyboard focus; a window starts focused.
    bool HasFocus() const { return _focused; }
    /// "vendor, renderer, version" of the GL context.
    const std::string& GlDescription() const { return _glDescription; }

    /// Drains SDL's queue: window events are handled here and reported, pointer events go to `input`
    /// (may be null).
    WindowEvents PumpEvents(SdlInput* input);
    void SetFullscreen(bool fullscreen);
    /// Shows the frame drawn since the last call. Waits until the frame before it has been drawn:
    /// without vertical sync (software GL, offscreen) nothing else stops the CPU from queueing frames
    /// faster than they are drawn, and the queue costs hundreds of megabytes within seconds.
    void Present();

private:
    SdlWindow() = default;
    void RefreshSizes();

    SDL_Window* _window = nullptr;
    void* _context = nullptr;
    void* _frameFence = nullptr;  // GLsync of the last presented frame
    int _drawableWidth = 0;
    int _drawableHeight = 0;
    int _windowWidth = 0;
    int _windowHeight = 0;
    bool _fullscreen = false;
    bool _focused = true;
    std::string _glDescription;
};

}  // namespace Engine
