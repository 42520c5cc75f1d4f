// WebMain.cpp -- the browser's entry: the canvas, the game's session, the frame loop on the page's animation frames and the exported automation call.
#include <algorithm>
#include <array>
#include <cstdio>
#include <emscripten.h>
#include <emscripten/html5.h>
#include <memory>
#include <string>

#include "app/Automation.h"
#include "app/Options.h"
#include "app/Session.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/backend/gl/GlRenderer.h"
#include "engine/backend/web/WebAudioDevice.h"
#include "engine/backend/web/WebCanvas.h"
#include "engine/backend/web/WebInput.h"
#include "engine/backend/web/WebLinkOpener.h"
#include "engine/backend/web/WebVibration.h"
#include "engine/input/PointerInput.h"
#include "engine/log/Log.h"
#include "engine/platform/Haptics.h"
#include "engine/platform/Links.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/World.h"
#include "engine/storage/StorePlatform.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/TextMeasurer.h"

namespace App {

namespace {

/// Longest real frame the game will simulate in one go (a page that was throttled catches up no further).
constexpr double MaxFrameSeconds = 0.1;

/// The game on the page. The browser calls Frame once per display refresh (60, 90 or 120 Hz); the world's
/// fixed-step accumulator keeps the simulation at its own rate whatever the display does. With
/// --automation (`?automation=1`) the commands alone advance the game, exactly as in the desktop
/// window, and the page only redraws.
class WebRun {
public:
    explicit WebRun(Options options) : _options(std::move(options)) {}

    bool Start(std::string& error) {
        if (!_canvas.Open(error)) return false;
        Engine::Log::Info("canvas: " + std::to_string(_canvas.DrawableWidth()) + " x " +
                          std::to_string(_canvas.DrawableHeight()) + " pixels, " + _canvas.GlDescription());
        _renderer = std::make_unique<Engine::GlRenderer>();
        if (!_renderer->Initialize(error)) {
            error = "the renderer cannot start: " + error;
            return false;
        }
        Engine::Camera::SetScreenSize(_canvas.DrawableWidth(), _canvas.DrawableHeight());
        if (const Engine::UI::TextMeasurer* measurer = _renderer->TextMeasurer()) Engine::UI::TextMeasurer::SetCurrent(measurer);
        // The save folder is IndexedDB copied into memory: each committed write is copied back at once,
        // and the page is the only writer there is, so a temporary found at start was left by a closed tab.
        Engine::StorePlatform::Set(
            {.AfterCommit = [](const std::filesystem::path&) { EM_ASM(if (Module.syncSaves) Module.syncSaves();); },
             .Temporaries = Engine::LeftoverTemporaries::AllStale});
        _session = Session::Start(_options, error);
        if (!_session) return false;
        Engine::World& world = _session->World();
        world.GetSystem<Engine::RenderSystem>().SetRenderer(_renderer.get());
        _input = std::make_unique<Engine::WebInput>(world.GetSystem<Engine::PointerInput>(), _canvas);
        _automation = std::make_unique<Automation>(*_session);
        _automation->SetScreenshotTaker([this](const std::string& path, std::string& error) {
            _session->World().GetSystem<Engine::RenderSystem>().OnRender();
            return _renderer->SaveScreenshot(path, error);
        });
        ApplyScreenSize();
        // After the session starts: it resets the haptics output.
        Engine::Haptics::SetOutput(&Engine::WebVibration::Play);
        Engine::Links::SetOpener([](const std::string& url) { Engine::WebLinkOpener::Open(url); });
        if (_audio.Open(Engine::AudioClip::SampleRate, error)) world.GetSystem<Engine::AudioSystem>().SetDevice(&_audio);
        else Engine::Log::Info("no sound (" + error + "); the game runs silent");
        error.clear();
        _last = emscripten_get_now();
        return true;
    }

    /// The median of the last frames' work in milliseconds (simulation and drawing, not the wait for
    /// the display), 0 before any frame.
    double MedianFrameMilliseconds() const {
        const size_t count = std::min(_framesTimed, TimingRing);
        if (count == 0) return 0;
        std::array<float, TimingRing> sorted = _frameMilliseconds;
        std::nth_element(sorted.begin(), sorted.begin() + static_cast<std::ptrdiff_t>(count / 2),
                         sorted.begin() + static_cast<std::ptrdiff_t>(count));
        return sorted[count / 2];
    }

    void Frame() {
        const double now = emscripten_get_now();
        const double elapsed = std::clamp((now - _last) / 1000.0, 0.0, MaxFrameSeconds);
        _last = now;
        HandleEvents(_canvas.TakeEvents());
        Engine::World& world = _session->World();
        if (_options.Automation) world.GetSystem<Engine::RenderSystem>().OnRender();
        else world.Frame(static_cast<float>(elapsed));
        _frameMilliseconds[_framesTimed % TimingRing] = static_cast<float>(emscripten_get_now() - now);
        ++_framesTimed;
        if (!_firstFrameDrawn) {
            _firstFrameDrawn = true;
            EM_ASM(if (Module.onFirstFrame) Module.onFirstFrame(););
        }
    }

    const std::string& Command(const char* line) {
        _answer = _automation->Handle(line ? line : "");
        return _answer;
    }

private:
    void ApplyScreenSize() {
        const int width = _canvas.DrawableWidth(), height = _canvas.DrawableHeight();
        Engine::Camera::SetScreenSize(width, height);
        _session->World().GetSystem<Engine::UI::EventSystem>().SetScreenSize(static_cast<float>(width), static_cast<float>(height));
    }

    void HandleEvents(const Engine::CanvasEvents& events) {
        if (events.Resized) ApplyScreenSize();
        if (!events.VisibilityChanged) return;
        Engine::Time& time = _session->World().GetTime();
        if (!_canvas.Visible() && !_paused) {
            _timeScaleBeforePause = time.TimeScale();
            time.SetTimeScale(0);
            _paused = true;
        } else if (_canvas.Visible() && _paused) {
            time.SetTimeScale(_timeScaleBeforePause);
            _paused = false;
        }
    }

    static constexpr size_t TimingRing = 600;

    Options _options;
    Engine::WebCanvas _canvas;
    Engine::WebAudioDevice _audio;
    std::unique_ptr<Engine::GlRenderer> _renderer;
    std::unique_ptr<Session> _session;
    std::unique_ptr<Engine::WebInput> _input;
    std::unique_ptr<Automation> _automation;
    std::string _answer;
    double _last = 0;
    bool _paused = false;
    bool _firstFrameDrawn = false;
    float _timeScaleBeforePause = 1;
    std::array<float, TimingRing> _frameMilliseconds{};
    size_t _framesTimed = 0;
};

WebRun* TheRun = nullptr;

}  // namespace

}  // namespace App

/// The automation interface for the page: the same JSON commands as --automation, the same answers.
/// The answer stays valid until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* grapnel_automation(const char* line) {
    if (!App::TheRun) return "{\"ok\":false,\"error\":\"the game has not started\"}";
    return App::TheRun->Command(line).c_str();
}

/// For measuring: the median work of the last frames in milliseconds.
extern "C" EMSCRIPTEN_KEEPALIVE double grapnel_frame_milliseconds() {
    return App::TheRun ? App::TheRun->MedianFrameMilliseconds() : 0;
}

int main(int argc, char** argv) {
    std::string error;
    std::optional<App::Options> options = App::ParseOptions(argc, argv, error);
    if (!options) {
        std::fprintf(stderr, "grapnel: %s\n", error.c_str());
        return 2;
    }
    // The page lives on after main returns; so does the run.
    static App::WebRun run(*options);
    if (!run.Start(error)) {
        std::fprintf(stderr, "grapnel: %s\n", error.c_str());
        EM_ASM({ if (Module.onStartFailed) Module.onStartFailed(UTF8ToString($0)); }, error.c_str());
        return 1;
    }
    App::TheRun = &run;
    emscripten_set_main_loop_arg([](void* self) { static_cast<App::WebRun*>(self)->Frame(); }, &run, 0, false);
    return 0;
}
