// WindowRun.h -- the game in a window: real-time frames, rendering and UI, sound, rumble, links, automation and screenshots.
#pragma once

#include <array>
#include <chrono>
#include <memory>
#include <string>

#include "app/Options.h"
#include "engine/render/RenderScale.h"

namespace Engine {
class SdlWindow;
class SdlInput;
class SdlAudioDevice;
class SdlRumble;
class GlRenderer;
struct WindowEvents;
}  // namespace Engine

namespace App {

class Session;

/// Opens the window first (so a missing display fails fast, before any save is touched), then starts
/// the session and renders every frame of its world. Free play advances by real elapsed time (clamped,
/// and capped at 60 frames a second); with --automation or --script the commands drive the game in
/// fixed 1/60 s steps exactly as headless, each frame drawn and shown, and {"cmd":"screenshot","path":P}
/// saves the current frame. Losing focus pauses the game (time scale 0) until focus returns.
/// While it runs, the platform services are the real ones: the UI is drawn over the 3D frame and
/// measured with the drawn font, the pointer reaches the UI's event system, mixed sound goes to the
/// sound card (silent when there is none), haptic pulses rumble a connected controller and links
/// open in the browser. All of them are handed back to their headless defaults on destruction.
class WindowRun {
public:
    using Clock = std::chrono::steady_clock;
    /// Longest real frame free play will simulate in one step.
    static constexpr float MaxFrameSeconds = 0.1f;

    /// `processStart` is when main began, to report the time to the first frame.
    WindowRun(const Options& options, Clock::time_point processStart);
    ~WindowRun();
    WindowRun(const WindowRun&) = delete;
    WindowRun& operator=(const WindowRun&) = delete;

    /// Runs until the player quits, automation quits or its input ends, or the --screenshot-at picture is
    /// taken in free play. Returns the process exit code (1 when the window or the game cannot start).
    int Run();

private:
    bool Start();
    void RunFreePlay();
    int RunCommands();
    /// Automation's "screenshot": draws the current state again and saves it as a PNG at `path`.
    bool TakeScreenshot(const std::string& path, std::string& error);
    /// Called by the world after each frame is rendered: screenshot, present, timing, window events.
    void AfterRender();
    void HandleEvents(const Engine::WindowEvents& events);
    /// Tells the camera and the canvases the drawable size.
    void ApplyScreenSize();
    /// Sound, rumble and links, once the session exists (it resets the haptics output).
    void AttachPlatformServices();
    /// Draws the current state again without advancing the game, and shows it.
    void Redraw();
    void ReportTiming() const;

    const Options& _options;
    Clock::time_point _processStart;
    std::unique_ptr<Engine::SdlWindow> _window;
    std::unique_ptr<Engine::GlRenderer> _renderer;
    std::unique_ptr<Engine::SdlInput> _input;
    std::unique_ptr<Engine::SdlAudioDevice> _audio;
    std::unique_ptr<Engine::SdlRumble> _rumble;
    std::unique_ptr<Session> _session;
    bool _quit = false;
    bool _paused = false;
    float _timeScaleBeforePause = 1;
    bool _screenshotTaken = false;
    /// The 3D scene's resolution, from the frame times below (or pinned by --render-scale).
    Engine::RenderScale _renderScale;

    // Timing of presented frames: work from the start of a frame to its present, in a ring.
    static constexpr size_t TimingRing = 4096;
    std::array<float, TimingRing> _frameMilliseconds{};
    size_t _framesTimed = 0;
    Clock::time_point _frameStart;
    double _firstFrameMilliseconds = -1;
    double _firstMeshFrameMilliseconds = -1;  // the first frame that drew any mesh (the boot scene has none)
};

}  // namespace App
