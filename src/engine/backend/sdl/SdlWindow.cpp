// SdlWindow.cpp -- SDL's video start-up, the GL context and the window's own events.
#include "engine/backend/sdl/SdlWindow.h"

#include <SDL.h>
#include <cstdlib>
#include "engine/backend/gl/GlApi.h"

#include "engine/backend/sdl/SdlInput.h"
#include "engine/log/Log.h"

namespace Engine {

namespace {

// Brings up SDL's video, a window and its GL context, then serves the frame loop with event
// pumping and buffer swaps. Open fills a SdlWindow step by step and hands it out once the context
// exists; on a failure after SDL_Init the half-built object's destructor undoes what was reached.
// The cached sizes are read again after creation, on a size change and after a fullscreen switch,
// so the getters need not ask SDL. PumpEvents must run regularly for them to stay true, while
// Present carries one GL fence from frame to frame.
bool EnvironmentSet(const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
}

// glGetString gives null when it fails, and building a std::string from null is undefined, so "?"
// stands in.
std::string GlString(GLenum name) {
    const auto* text = reinterpret_cast<const char*>(glGetString(name));
    return text ? text : "?";
}

}  // namespace

bool SdlWindow::DisplayAvailable(std::string& reason) {
    // A variable set to an empty string counts as unset here. `reason` is written only when the
    // answer is false.
    if (EnvironmentSet("SDL_VIDEODRIVER") || EnvironmentSet("DISPLAY") || EnvironmentSet("WAYLAND_DISPLAY")) return true;
    reason = "no display found (neither DISPLAY nor WAYLAND_DISPLAY is set)";
    return false;
}

std::unique_ptr<SdlWindow> SdlWindow::Open(const WindowSettings& settings, std::string& error) {
    // Tested before SDL_Init, so this return has nothing to shut down.
    if (settings.Width <= 0 || settings.Height <= 0) {
        error = "the window needs a positive size, got " + std::to_string(settings.Width) + " x " +
                std::to_string(settings.Height);
        return nullptr;
    }
    // Mouse clicks must not come back a second time as touches; touches that SDL mirrors as mouse
    // events are told apart by their device id in SdlInput.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        error = std::string("SDL could not start its video: ") + SDL_GetError();
        return nullptr;
    }
    // From here on every early return destroys this object, whose destructor skips null handles
    // and ends with SDL_Quit. The constructor is private, which rules out std::make_unique.
    std::unique_ptr<SdlWindow> window(new SdlWindow());

    // These must come before SDL_CreateWindow: SDL picks the window's pixel format from them.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (settings.Fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window->_window = SDL_CreateWindow(settings.Title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                       settings.Width, settings.Height, flags);
    if (!window->_window) {
        error = std::string("SDL could not open a window: ") + SDL_GetError();
        return nullptr;
    }
    window->_fullscreen = settings.Fullscreen;
    window->_context = SDL_GL_CreateContext(window->_window);
    if (!window->_context) {
        error = std::string("no OpenGL 3.3 core context: ") + SDL_GetError();
        return nullptr;
    }
    // Software GL and some virtual displays refuse a swap interval; frames are then just not synced.
    if (SDL_GL_SetSwapInterval(1) != 0) Log::Info(std::string("no vertical sync: ") + SDL_GetError());
    window->_glDescription = GlString(GL_VENDOR) + ", " + GlString(GL_RENDERER) + ", " + GlString(GL_VERSION);
    window->RefreshSizes();
    return window;
}

SdlWindow::~SdlWindow() {
    // The order matters: the fence belongs to the context and the context to the window, so each
    // goes before its owner.
    if (_frameFence) glDeleteSync(static_cast<GLsync>(_frameFence));
    if (_context) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(_context));
    if (_window) SDL_DestroyWindow(_window);
    SDL_Quit();
}

void SdlWindow::RefreshSizes() {
    SDL_GL_GetDrawableSize(_window, &_drawableWidth, &_drawableHeight);
    SDL_GetWindowSize(_window, &_windowWidth, &_windowHeight);
    // A minimised window can report nothing; keep the pixel size usable for projections.
    if (_drawableWidth <= 0 || _drawableHeight <= 0) _drawableWidth = _drawableHeight = 1;
    // Both values of a pair are replaced together: 800 x 0 becomes 1 x 1, not 800 x 1.
    if (_windowWidth <= 0 || _windowHeight <= 0) _windowWidth = _windowHeight = 1;
}

WindowEvents SdlWindow::PumpEvents(SdlInput* input) {
    WindowEvents events;
    // Focus is compared across the whole pump, so losing and regaining it within one call reports
    // no change.
    const bool focusedBefore = _focused;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
            case SDL_QUIT: events.QuitRequested = true; break;
            case SDL_KEYDOWN:
                // Without this a held F11 would flip fullscreen at the key repeat rate. Key
                // presses end in this case and never reach `input`.
                if (event.key.repeat) break;
                if (event.key.keysym.sym == SDLK_ESCAPE) events.QuitRequested = true;
                else if (event.key.keysym.sym == SDLK_F11) {
                    SetFullscreen(!_fullscreen);
                    // Set even when the switch failed; the caller then just reads the same size
                    // again.
                    events.Resized = true;
                }
                break;
            case SDL_WINDOWEVENT:
                switch (event.window.event) {
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                        RefreshSizes();
                        events.Resized = true;
                        break;
                    case SDL_WINDOWEVENT_FOCUS_LOST: _focused = false; break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED: _focused = true; break;
                    case SDL_WINDOWEVENT_CLOSE: events.QuitRequested = true; break;
                    default: break;
                }
                break;
            default:
                if (input) input->Handle(event, *this);
                break;
        }
    }
    events.FocusChanged = _focused != focusedBefore;
    return events;
}

void SdlWindow::SetFullscreen(bool fullscreen) {
    if (SDL_SetWindowFullscreen(_window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log::Warning(std::string("fullscreen could not be switched: ") + SDL_GetError());
        return;
    }
    // Reached only on success, so after a failure the flag still tells the real state and the next
    // F11 tries the same switch again.
    _fullscreen = fullscreen;
    RefreshSizes();
}

void SdlWindow::Present() {
    SDL_GL_SwapWindow(_window);
    constexpr GLuint64 WaitAtMostNanoseconds = 1'000'000'000;
    // The fence was set at the end of the previous call, behind that frame's commands, so after
    // swapping frame 5 this waits for frame 4. The first call has no fence and does not wait.
    // After one second the wait gives up, so a stalled driver slows the loop but does not lock it.
    if (_frameFence) {
        glClientWaitSync(static_cast<GLsync>(_frameFence), GL_SYNC_FLUSH_COMMANDS_BIT, WaitAtMostNanoseconds);
        glDeleteSync(static_cast<GLsync>(_frameFence));
    }
    _frameFence = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
}

}  // namespace Engine
