// WindowRun.cpp -- window start-up order, the two frame loops and the frames automation saves.
#include "app/WindowRun.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <poll.h>
#include <tuple>
#include <thread>
#include <unistd.h>

#include "app/Automation.h"
#include "publisher/AdManager.h"
#include "ui/AdvertView.h"
#include "ui/ConsentView.h"
#include "app/Session.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/backend/gl/GlRenderer.h"
#include "engine/backend/sdl/SdlAudioDevice.h"
#include "engine/backend/sdl/SdlInput.h"
#include "engine/backend/sdl/SdlLinkOpener.h"
#include "engine/backend/sdl/SdlRumble.h"
#include "engine/backend/sdl/SdlWindow.h"
#include "engine/input/PointerInput.h"
#include "engine/log/Log.h"
#include "engine/platform/Haptics.h"
#include "engine/platform/Links.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/World.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/TextMeasurer.h"

namespace App {

namespace {

// One frame at 60 Hz, in whole microseconds; RunFreePlay multiplies it by 6 while paused, for
// about ten frames a second.
constexpr auto FreePlayFrame = std::chrono::microseconds(16667);
// The longest wait for stdin before the command loop gets a turn to pump window events, about one
// frame at 60 Hz.
constexpr int IdlePollMilliseconds = 16;

double MillisecondsBetween(WindowRun::Clock::time_point from, WindowRun::Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

/// Automation lines from a script file, or from stdin without blocking the window: a line, nothing yet,
/// or the end of input.
class CommandLines {
public:
    // Waiting comes from stdin alone: a script file is read straight through, without idle turns
    // in between. TooLong stands for one whole dropped line, and the text left in the caller's
    // string is then not a command.
    enum class Status { Line, TooLong, Waiting, End };

    // Without a script file the stream stays closed, and that is how Next knows to read stdin.
    explicit CommandLines(const std::string& scriptFile) {
        if (!scriptFile.empty()) _file.open(scriptFile);
    }
    bool FileOpen() const { return _file.is_open(); }

    // For stdin, each turn of the loop first hands out what is already buffered and reads more
    // only when no complete line is left. One read may bring several lines: "a\nb\nc" gives a,
    // then b, and c stays pending until its newline or the end of input.
    Status Next(std::string& line) {
        if (_file.is_open()) {
            const Automation::LineStatus read = Automation::ReadLine(_file, line);
            if (read == Automation::LineStatus::End) return Status::End;
            return read == Automation::LineStatus::TooLong ? Status::TooLong : Status::Line;
        }
        for (;;) {
            // The newline is searched before the end of input is considered, so lines that arrived
            // together with the end are still delivered in order.
            if (const size_t newline = _pending.find('\n'); newline != std::string::npos) {
                line = _pending.substr(0, newline);
                _pending.erase(0, newline + 1);
                if (!_skippingOverlong) return Status::Line;
                // This newline ends a line whose beginning was already dropped. What stood before
                // it is only the tail, so the caller is told TooLong once and the next line reads
                // normally.
                _skippingOverlong = false;
                return Status::TooLong;
            }
            if (_ended) {
                // The input ended inside a dropped line. It is reported once here; with the buffer
                // cleared, the next call returns End.
                if (_skippingOverlong) {
                    _skippingOverlong = false;
                    _pending.clear();
                    return Status::TooLong;
                }
                if (_pending.empty()) return Status::End;
                // A last line without a newline still counts as a line. Emptying the buffer
                // afterwards makes the next call return End.
                line.swap(_pending);
                _pending.clear();
                return Status::Line;
            }
            // A line without its end past the limit is dropped as it comes, never held whole.
            if (_pending.size() > Automation::MaxLineBytes) {
                _pending.clear();
                _skippingOverlong = true;
            }
            pollfd input{STDIN_FILENO, POLLIN, 0};
            // A timeout and a failed poll, such as one interrupted by a signal, both count as
            // nothing yet; the caller simply asks again.
            if (::poll(&input, 1, IdlePollMilliseconds) <= 0) return Status::Waiting;
            char buffer[4096];
            const ssize_t count = ::read(STDIN_FILENO, buffer, sizeof(buffer));
            // Zero is the end of input, and a read error is treated the same way. The loop then
            // goes round once more, so text still pending is handed out before End.
            if (count <= 0) _ended = true;
            else _pending.append(buffer, static_cast<size_t>(count));
        }
    }

private:
    std::ifstream _file;
    std::string _pending;
    bool _ended = false;
    bool _skippingOverlong = false;
};

}  // namespace

WindowRun::WindowRun(const Options& options, Clock::time_point processStart)
    : _options(options), _processStart(processStart) {}

// Also runs after a Start that failed halfway, when some pointers are still empty; resetting those
// does nothing. The frame hooks capture this object, so the world that holds them has to go before
// the members they use.
WindowRun::~WindowRun() {
    // The world goes first (its systems point at the renderer and the sound device), then the services
    // go back to their headless defaults, then GL objects, then the context and SDL itself.
    _session.reset();
    Engine::UI::TextMeasurer::SetCurrent(nullptr);
    Engine::Haptics::SetOutput(nullptr);
    Engine::Links::SetOpener(nullptr);
    Publisher::AdManager::Instance().SetPresenter(nullptr);
    Publisher::AdManager::Instance().SetConsentPresenter(nullptr);
    _audio.reset();
    _rumble.reset();
    _input.reset();
    _renderer.reset();
    _window.reset();
}

// Each step needs the ones before it: the renderer needs the window's GL context, the session
// needs the screen size and text measurer, and the hooks need the session's world. On failure the
// reason goes to stderr, and the destructor releases what was already built.
bool WindowRun::Start() {
    std::string error;
    if (!Engine::SdlWindow::DisplayAvailable(error)) {
        std::fprintf(stderr,
                     "grapnel: %s.\n"
                     "Run it headless instead:\n"
                     "  grapnel --headless --frames 600\n"
                     "  grapnel --headless --automation\n"
                     "or give SDL an invisible window: SDL_VIDEODRIVER=offscreen grapnel ...\n",
                     error.c_str());
        return false;
    }
    Engine::WindowSettings settings;
    // Without --size the settings keep their own default width and height.
    if (_options.Size) std::tie(settings.Width, settings.Height) = *_options.Size;
    settings.Fullscreen = _options.Fullscreen;
    _window = Engine::SdlWindow::Open(settings, error);
    if (!_window) {
        std::fprintf(stderr, "grapnel: cannot open the window: %s\n", error.c_str());
        return false;
    }
    Engine::Log::Info("window: " + std::to_string(_window->DrawableWidth()) + " x " +
                      std::to_string(_window->DrawableHeight()) + " pixels, " + _window->GlDescription());
    _renderer = std::make_unique<Engine::GlRenderer>();
    if (!_renderer->Initialize(error)) {
        std::fprintf(stderr, "grapnel: the renderer cannot start: %s\n", error.c_str());
        return false;
    }
    // A software rasterizer starts small rather than spend its first second of frames finding out.
    if (_options.RenderScale) _renderScale.Pin(*_options.RenderScale);
    else if (_renderer->Software()) _renderScale.StartLow();
    _renderer->SetRenderScale(_renderScale.Current());
    // Session::Start passes this size to the interface before it loads the boot scene, so it has
    // to be set by now.
    Engine::Camera::SetScreenSize(_window->DrawableWidth(), _window->DrawableHeight());
    // Before any scene loads, so that every layout measures with the font that is drawn.
    if (const Engine::UI::TextMeasurer* measurer = _renderer->TextMeasurer()) Engine::UI::TextMeasurer::SetCurrent(measurer);

    _session = Session::Start(_options, error);
    if (!_session) {
        std::fprintf(stderr, "grapnel: %s\n", error.c_str());
        return false;
    }
    Engine::World& world = _session->World();
    world.GetSystem<Engine::RenderSystem>().SetRenderer(_renderer.get());
    _input = std::make_unique<Engine::SdlInput>(world.GetSystem<Engine::PointerInput>());
    ApplyScreenSize();
    AttachPlatformServices();
    // Stamps the start of the frame's work; AfterRender measures from here, so the sleep between
    // free-play frames is not counted.
    world.AddFrameHook(Engine::FramePhase::Input, [this] { _frameStart = Clock::now(); });
    world.AddFrameHook(Engine::FramePhase::Render, [this] { AfterRender(); });
    return true;
}

// Must follow Session::Start, which resets the haptics, the link opener and the advert manager and
// would wipe out what is set here.
void WindowRun::AttachPlatformServices() {
    std::string error;
    _audio = std::make_unique<Engine::SdlAudioDevice>();
    if (_audio->Open(Engine::AudioClip::SampleRate, error)) {
        _session->World().GetSystem<Engine::AudioSystem>().SetDevice(_audio.get());
        Engine::Log::Info("sound: " + _audio->DriverName() + " at " + std::to_string(Engine::AudioClip::SampleRate) + " Hz");
    } else {
        Engine::Log::Info("no sound (" + error + "); the game runs silent");
        // The audio system was not given this device, so it can be dropped at once.
        _audio.reset();
    }
    _rumble = std::make_unique<Engine::SdlRumble>();
    // The output holds a plain pointer to the rumble device, which is why the destructor clears
    // the output before it frees _rumble.
    Engine::Haptics::SetOutput([rumble = _rumble.get()](Engine::HapticPulse pulse) { rumble->Play(pulse); });
    Engine::Links::SetOpener([](const std::string& url) { Engine::SdlLinkOpener::Open(url); });
    // The consent screen holds no result for the game, so every windowed run shows it.
    Publisher::AdManager::Instance().SetConsentPresenter(&Game::UI::Views::ConsentView::Present);
    // A player sees the advert overlay; scripted runs keep adverts resolving at once, as headless.
    if (!_options.Automation && _options.ScriptFile.empty())
        Publisher::AdManager::Instance().SetPresenter(&Game::UI::Views::AdvertView::Present);
}

void WindowRun::ApplyScreenSize() {
    const int width = _window->DrawableWidth(), height = _window->DrawableHeight();
    Engine::Camera::SetScreenSize(width, height);
    _session->World().GetSystem<Engine::UI::EventSystem>().SetScreenSize(static_cast<float>(width), static_cast<float>(height));
}

// Exit status 2 means an unreadable script and 1 a failed start. The script is tried before Start,
// so a mistyped path ends the run without opening a window.
int WindowRun::Run() {
    const bool scripted = _options.Automation || !_options.ScriptFile.empty();
    if (!_options.ScriptFile.empty() && !std::ifstream(_options.ScriptFile)) {
        std::fprintf(stderr, "grapnel: cannot read the script %s\n", _options.ScriptFile.c_str());
        return 2;
    }
    if (!Start()) return 1;
    int code = 0;
    if (scripted) code = RunCommands();
    else RunFreePlay();
    ReportTiming();
    // A player sees the notice in the window; a scripted run has only its exit status to tell.
    return scripted ? ExitCodeAfterSaving(*_session, code) : code;
}

void WindowRun::RunFreePlay() {
    Engine::World& world = _session->World();
    Clock::time_point last = Clock::now();
    // The first frame has no earlier one to measure, so it is given a nominal 1/60 s.
    float elapsed = 1.0f / 60.0f;
    while (!_quit) {
        const Clock::time_point begin = Clock::now();
        world.Frame(elapsed);
        // Without vertical sync nothing else would hold a fast machine back from spinning.
        std::this_thread::sleep_until(begin + (_paused ? FreePlayFrame * 6 : FreePlayFrame));
        const Clock::time_point now = Clock::now();
        // Measures the whole turn, sleep included, so game time follows real time. The upper limit
        // keeps a long stall, such as a suspended machine, from being simulated in one go.
        elapsed = std::clamp(static_cast<float>(std::chrono::duration<double>(now - last).count()), 0.0f, MaxFrameSeconds);
        last = now;
    }
}

// Time advances here only through the commands. The status is 0 whatever the answers say; Run
// changes it when progress stays unsaved.
int WindowRun::RunCommands() {
    Automation automation(*_session);
    automation.SetScreenshotTaker([this](const std::string& path, std::string& error) { return TakeScreenshot(path, error); });
    CommandLines lines(_options.ScriptFile);
    // Shows the boot scene at once, since the first command may be long in coming.
    Redraw();
    std::string line;
    while (!_quit && !automation.QuitRequested()) {
        const CommandLines::Status status = lines.Next(line);
        if (status == CommandLines::Status::End) break;
        if (status == CommandLines::Status::Waiting) {
            const Engine::WindowEvents events = _window->PumpEvents(_input.get());
            HandleEvents(events);
            // No frame is running while the loop waits, so nothing else would repaint the window
            // at its new size.
            if (events.Resized) Redraw();
            continue;
        }
        if (status == CommandLines::Status::TooLong) {
            std::cout << Automation::OverlongLineAnswer() << '\n';
            std::cout.flush();
            continue;
        }
        // Blank lines get no answer. The '\r' covers an empty line from a file with CRLF endings.
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
        std::cout << automation.Handle(line) << '\n';
        // A program driving the game through a pipe waits for each answer, which would otherwise
        // sit in the output buffer.
        std::cout.flush();
    }
    return 0;
}

bool WindowRun::TakeScreenshot(const std::string& path, std::string& error) {
    // The back buffer is gone once presented: draw the current state again, then read it.
    _session->World().GetSystem<Engine::RenderSystem>().OnRender();
    const bool saved = _renderer->SaveScreenshot(path, error);
    _window->Present();
    return saved;
}

// Runs in the render phase of each world frame. The screenshot has to come before Present, while
// the back buffer still holds the frame, and the timing after it, so the measured span includes
// presenting.
void WindowRun::AfterRender() {
    const Engine::World& world = _session->World();
    if (_options.ScreenshotAt && !_screenshotTaken && world.GetTime().UnscaledTimeSinceStart() >= *_options.ScreenshotAt) {
        // Set before the attempt, so a save that fails is logged once and not retried on every
        // later frame.
        _screenshotTaken = true;
        std::string error;
        if (_renderer->SaveScreenshot(_options.ScreenshotPath, error))
            Engine::Log::Info("screenshot saved to " + _options.ScreenshotPath);
        else
            Engine::Log::Error("screenshot: " + error);
        const bool scripted = _options.Automation || !_options.ScriptFile.empty();
        // A scripted run carries on with its remaining commands.
        if (!scripted) _quit = true;
    }
    _window->Present();

    const Clock::time_point now = Clock::now();
    // A negative value means not recorded yet, so this is written once, counted from process
    // start.
    if (_firstFrameMilliseconds < 0) _firstFrameMilliseconds = MillisecondsBetween(_processStart, now);
    if (_firstMeshFrameMilliseconds < 0 && _renderer->LastStats().Items > 0)
        _firstMeshFrameMilliseconds = MillisecondsBetween(_processStart, now);
    const float frameMilliseconds = static_cast<float>(MillisecondsBetween(_frameStart, now));
    // The ring overwrites its oldest entry once full, while _framesTimed keeps counting all
    // frames.
    _frameMilliseconds[_framesTimed % TimingRing] = frameMilliseconds;
    ++_framesTimed;
    _renderScale.Observe(frameMilliseconds);
    _renderer->SetRenderScale(_renderScale.Current());

    // Comes last, so a resize or a focus change takes effect from the next frame on.
    HandleEvents(_window->PumpEvents(_input.get()));
}

void WindowRun::HandleEvents(const Engine::WindowEvents& events) {
    if (events.QuitRequested) _quit = true;
    if (events.Resized) ApplyScreenSize();
    if (events.FocusChanged) {
        Engine::Time& time = _session->World().GetTime();
        // The _paused flag makes repeated events harmless: a second loss of focus would otherwise
        // save the scale of 0 and leave the game frozen on return. A game running at 0.5 comes
        // back at 0.5.
        if (!_window->HasFocus() && !_paused) {
            _timeScaleBeforePause = time.TimeScale();
            time.SetTimeScale(0);
            _paused = true;
        } else if (_window->HasFocus() && _paused) {
            time.SetTimeScale(_timeScaleBeforePause);
            _paused = false;
        }
    }
}

void WindowRun::Redraw() {
    _session->World().GetSystem<Engine::RenderSystem>().OnRender();
    _window->Present();
}

void WindowRun::ReportTiming() const {
    if (_framesTimed == 0) return;
    // Until the ring has filled, only its first count slots hold measurements; the rest must stay
    // out of the sort.
    const size_t count = std::min(_framesTimed, TimingRing);
    std::array<float, TimingRing> sorted = _frameMilliseconds;
    std::sort(sorted.begin(), sorted.begin() + static_cast<std::ptrdiff_t>(count));
    const Engine::RenderStats& stats = _renderer->LastStats();
    char text[400];
    // Both indices stay below count: 100 frames read slots 50 and 90, a single frame reads slot 0
    // twice. A time that was never recorded prints as its negative start value.
    std::snprintf(text, sizeof(text),
                  "window: %zu frames, median frame %.2f ms, p90 %.2f ms, first frame %.0f ms and first frame with "
                  "meshes %.0f ms after start, last frame %d draw calls for %zu meshes (%zu triangles), scene drawn at %.3g "
                  "of the window's size, UI atlas %d texels tall",
                  _framesTimed, sorted[count / 2], sorted[count * 9 / 10], _firstFrameMilliseconds,
                  _firstMeshFrameMilliseconds, stats.DrawCalls, stats.Items, stats.Triangles,
                  static_cast<double>(_renderer->LastRenderScale()), _renderer->UiAtlasHeight());
    Engine::Log::Info(text);
}

}  // namespace App
