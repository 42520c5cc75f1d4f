// SdlInputTests.cpp -- SDL's mouse, touch and window events as the game sees them.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include "OffscreenWindow.h"
#include "engine/backend/sdl/SdlInput.h"
#include "engine/input/PointerInput.h"
#include "engine/math/MathAssertions.h"
#include "engine/scene/World.h"

namespace Testing {
namespace {

using Engine::MathTest::Near;
using Engine::Vector2;

// Queues the event without delivering it; the window's PumpEvents does that later. Coordinates are
// window pixels from the top left. SDL_PushEvent returns 1 for a queued event, 0 for a filtered
// one and a negative number on error. A failed ASSERT leaves this helper alone, so the calling
// test goes on.
void PushMouseButton(Uint32 type, int x, int y, Uint32 device = 0, Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event event{};
    event.type = type;
    event.button.which = device;
    event.button.button = button;
    event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.button.x = x;
    event.button.y = y;
    ASSERT_EQ(SDL_PushEvent(&event), 1);
}

void PushMouseMotion(int x, int y, Uint32 device = 0) {
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.which = device;
    event.motion.x = x;
    event.motion.y = y;
    ASSERT_EQ(SDL_PushEvent(&event), 1);
}

// Finger positions are fractions of the window from its top left, not pixels: (0.25, 0.75) in 540
// x 960 is column 135, row 720, which is y = 240 from the bottom.
void PushFinger(Uint32 type, SDL_FingerID finger, float x, float y, SDL_TouchID device = 1) {
    SDL_Event event{};
    event.type = type;
    event.tfinger.touchId = device;
    event.tfinger.fingerId = finger;
    event.tfinger.x = x;
    event.tfinger.y = y;
    ASSERT_EQ(SDL_PushEvent(&event), 1);
}

void PushWindowEvent(Uint8 which) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = which;
    ASSERT_EQ(SDL_PushEvent(&event), 1);
}

void PushKey(SDL_Keycode key) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.state = SDL_PRESSED;
    event.key.keysym.sym = key;
    ASSERT_EQ(SDL_PushEvent(&event), 1);
}

/// What the game reads after one frame.
struct Seen {
    bool Down;
    // The two edges cover the frame that has just run, while Down is the state at its end; a quick
    // tap sets both edges and leaves Down false.
    bool WentDown;
    bool WentUp;
    Vector2 Position;
};

// Sends SDL events through the real window and SdlInput into a world's PointerInput, then reads
// the pointer state that a frame made of them.
class SdlInputTest : public OffscreenWindowTest {
protected:
    void SetUp() override {
        OffscreenWindowTest::SetUp();
        OpenWindow();
        _world = std::make_unique<Engine::World>();
        _input = std::make_unique<Engine::SdlInput>(_world->GetSystem<Engine::PointerInput>());
        _window->PumpEvents(nullptr);  // whatever SDL queued while opening the window
    }
    void TearDown() override {
        // SdlInput was built on a system that lives in the world, so it is dropped before the
        // world, and both before the window.
        _input.reset();
        _world.reset();
        OffscreenWindowTest::TearDown();
    }

    /// Delivers the queued SDL events, then runs a frame.
    Seen Frame() {
        // Pumping comes first because it posts into PointerInput, and the world's frame turns the
        // posts into state and edges. The other way round, events would show up a frame late.
        _window->PumpEvents(_input.get());
        _world->Frame(1.0f / 60);
        const Engine::PointerState& pointer = _world->GetSystem<Engine::PointerInput>().Pointer();
        return {pointer.IsDown(), pointer.WentDown(), pointer.WentUp(), pointer.Position()};
    }

    std::unique_ptr<Engine::World> _world;
    std::unique_ptr<Engine::SdlInput> _input;
};

TEST_F(SdlInputTest, TheLeftButtonIsThePointerInPixelsFromTheBottomLeft) {
    PushMouseButton(SDL_MOUSEBUTTONDOWN, 10, 20);
    Seen seen = Frame();
    EXPECT_TRUE(seen.Down);
    EXPECT_TRUE(seen.WentDown);
    EXPECT_FALSE(seen.WentUp);
    // Pixel centres: row 20 from the top of 960 is y = 939.5 from the bottom.
    EXPECT_TRUE(Near(Engine::Vector3{seen.Position.x, seen.Position.y, 0}, {10.5f, 939.5f, 0}, 1e-4f));

    seen = Frame();
    EXPECT_TRUE(seen.Down);
    EXPECT_FALSE(seen.WentDown) << "an edge lasts one frame";

    // The left button is still held here. Row 959 is the bottom row, so its centre lies at 960 -
    // 959 - 0.5 = 0.5.
    PushMouseMotion(300, 959);
    PushMouseButton(SDL_MOUSEBUTTONDOWN, 300, 959, 0, SDL_BUTTON_RIGHT);
    seen = Frame();
    EXPECT_TRUE(Near(Engine::Vector3{seen.Position.x, seen.Position.y, 0}, {300.5f, 0.5f, 0}, 1e-4f));
    EXPECT_FALSE(seen.WentDown) << "other buttons are not the pointer";

    PushMouseButton(SDL_MOUSEBUTTONUP, 300, 959);
    seen = Frame();
    EXPECT_FALSE(seen.Down);
    EXPECT_TRUE(seen.WentUp);
}

TEST_F(SdlInputTest, MirroredEventsArriveOnceAndTheFirstFingerOwnsThePointer) {
    // A touch that SDL also reports as a mouse click: the finger counts, the mirrored click does not.
    PushFinger(SDL_FINGERDOWN, 7, 0.25f, 0.75f);
    // 0.25 * 540 = 135 and 0.75 * 960 = 720, so the mirrored click lands on the finger. The result
    // still tells them apart: a finger gives exactly (135, 240), a mouse pixel centre would give
    // (135.5, 239.5), far outside the tolerance.
    PushMouseButton(SDL_MOUSEBUTTONDOWN, 135, 720, SDL_TOUCH_MOUSEID);
    Seen seen = Frame();
    EXPECT_TRUE(seen.WentDown);
    EXPECT_TRUE(Near(Engine::Vector3{seen.Position.x, seen.Position.y, 0}, {135, 240, 0}, 1e-3f));

    // A second finger and the mouse are ignored while the first finger is down.
    PushFinger(SDL_FINGERDOWN, 8, 0.9f, 0.1f);
    // The second finger's release must not end the press that finger 7 holds.
    PushFinger(SDL_FINGERUP, 8, 0.9f, 0.1f);
    PushMouseButton(SDL_MOUSEBUTTONDOWN, 5, 5);
    PushMouseMotion(5, 5);
    PushFinger(SDL_FINGERMOTION, 7, 0.5f, 0.5f);
    seen = Frame();
    EXPECT_TRUE(seen.Down);
    EXPECT_FALSE(seen.WentDown);
    EXPECT_FALSE(seen.WentUp);
    EXPECT_TRUE(Near(Engine::Vector3{seen.Position.x, seen.Position.y, 0}, {270, 480, 0}, 1e-3f));

    PushMouseButton(SDL_MOUSEBUTTONUP, 5, 5);
    PushFinger(SDL_FINGERUP, 7, 0.5f, 0.5f);
    PushMouseButton(SDL_MOUSEBUTTONUP, 270, 480, SDL_TOUCH_MOUSEID);
    seen = Frame();
    EXPECT_TRUE(seen.WentUp);
    EXPECT_FALSE(seen.Down);

    // A click that SDL also reports as a touch: the mouse counts, the mirrored finger does not.
    PushMouseButton(SDL_MOUSEBUTTONDOWN, 100, 100);
    // Taken as a finger, this would put the pointer at (486, 96). The expected point is the
    // mouse's: 960 - 100 - 0.5 = 859.5 up.
    PushFinger(SDL_FINGERDOWN, 0, 0.9f, 0.9f, SDL_MOUSE_TOUCHID);
    seen = Frame();
    EXPECT_TRUE(seen.WentDown);
    EXPECT_TRUE(Near(Engine::Vector3{seen.Position.x, seen.Position.y, 0}, {100.5f, 859.5f, 0}, 1e-3f));
}

// Edges are collected over the whole frame rather than found by comparing its end with the
// previous one, which would miss this tap: the button is up both before and after.
TEST_F(SdlInputTest, APressAndReleaseInOneFrameShowBothEdges) {
    PushMouseButton(SDL_MOUSEBUTTONDOWN, 50, 60);
    PushMouseButton(SDL_MOUSEBUTTONUP, 52, 61);
    const Seen seen = Frame();
    EXPECT_TRUE(seen.WentDown);
    EXPECT_TRUE(seen.WentUp);
    EXPECT_FALSE(seen.Down);
}

TEST_F(SdlInputTest, ScriptedEventsReachTheGameTheSameWay) {
    // Headless runs and automation post straight to the world's pointer.
    auto& pointer = _world->GetSystem<Engine::PointerInput>();
    // The steps run in order on one world, so a step starts from the pointer state the previous
    // one left; reordering them changes what is expected.
    struct Step {
        const char* Name;
        std::vector<Engine::PointerEvent> Posted;
        Seen Expected;
    };
    using Engine::PointerEventType;
    // Posted positions are already in pixels from the bottom left and come back with no half pixel
    // added. A press while down or a release while up moves the pointer without making an edge.
    const Step steps[] = {
        {"idle", {}, {false, false, false, {0, 0}}},
        {"press", {{PointerEventType::Down, {10, 20}}}, {true, true, false, {10, 20}}},
        {"drag", {{PointerEventType::Move, {30, 40}}, {PointerEventType::Move, {50, 60}}}, {true, false, false, {50, 60}}},
        {"second press while down", {{PointerEventType::Down, {70, 80}}}, {true, false, false, {70, 80}}},
        {"release", {{PointerEventType::Up, {90, 100}}}, {false, false, true, {90, 100}}},
        {"release while up", {{PointerEventType::Up, {1, 2}}}, {false, false, false, {1, 2}}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.Name);
        for (const Engine::PointerEvent& event : step.Posted) pointer.Post(event);
        _world->Frame(1.0f / 60);
        const Engine::PointerState& state = pointer.Pointer();
        EXPECT_EQ(state.IsDown(), step.Expected.Down);
        EXPECT_EQ(state.WentDown(), step.Expected.WentDown);
        EXPECT_EQ(state.WentUp(), step.Expected.WentUp);
        EXPECT_EQ(state.Position(), step.Expected.Position);
    }
}

TEST_F(SdlInputTest, WindowEventsReportQuitAndFocus) {
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    Engine::WindowEvents events = _window->PumpEvents(nullptr);
    EXPECT_TRUE(events.FocusChanged);
    EXPECT_FALSE(_window->HasFocus());
    EXPECT_FALSE(events.QuitRequested);

    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    events = _window->PumpEvents(nullptr);
    EXPECT_TRUE(events.FocusChanged);
    EXPECT_TRUE(_window->HasFocus()) << "the last word counts";

    // F11 toggles fullscreen inside the window's own pump, with no input object attached, and
    // reports the change as a resize.
    PushKey(SDLK_F11);
    events = _window->PumpEvents(nullptr);
    EXPECT_TRUE(events.Resized);
    EXPECT_TRUE(_window->IsFullscreen());
    EXPECT_FALSE(events.QuitRequested);
    PushKey(SDLK_F11);
    _window->PumpEvents(nullptr);
    EXPECT_FALSE(_window->IsFullscreen()) << "F11 switches back";

    PushKey(SDLK_ESCAPE);
    EXPECT_TRUE(_window->PumpEvents(nullptr).QuitRequested);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    EXPECT_TRUE(_window->PumpEvents(nullptr).QuitRequested);
    // The returned flags describe a single pump, so a quit has to be acted on when it is returned;
    // HasFocus and IsFullscreen, in contrast, keep their value between pumps.
    EXPECT_FALSE(_window->PumpEvents(nullptr).QuitRequested) << "reported once";
}

}  // namespace
}  // namespace Testing
