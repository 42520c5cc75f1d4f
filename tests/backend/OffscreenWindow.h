// OffscreenWindow.h -- a real SDL window and GL context without any display, for back-end tests.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>
#include <unistd.h>

#include "engine/backend/gl/GlRenderer.h"
#include "engine/backend/sdl/SdlWindow.h"
#include "engine/log/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"

namespace Testing {

/// SDL's offscreen video driver renders with the same software GL as a desktop and needs no X server;
/// the dummy audio driver stands in for a sound card. Both are chosen before SDL starts.
class OffscreenWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Log::SetEcho(false);
        ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        _folder = std::filesystem::temp_directory_path() /
                  ("grapnel-window-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(_folder);
        std::filesystem::create_directories(_folder);
    }
    void TearDown() override {
        _window.reset();
        Engine::Camera::SetScreenSize(Engine::Camera::DefaultScreenWidth, Engine::Camera::DefaultScreenHeight);
        std::filesystem::remove_all(_folder);
    }

    /// Opens the window (540 x 960 unless told otherwise); a failure fails the test.
    void OpenWindow(int width = 540, int height = 960) {
        std::string error;
        Engine::WindowSettings settings;
        settings.Width = width;
        settings.Height = height;
        _window = Engine::SdlWindow::Open(settings, error);
        ASSERT_TRUE(_window) << error;
    }

    std::filesystem::path _folder;
    std::unique_ptr<Engine::SdlWindow> _window;
};

/// A camera on `eye` that clears to black.
inline Engine::Camera* BlackCamera(Engine::Node* eye) {
    auto* camera = eye->AddComponent<Engine::Camera>();
    camera->SetClearMode(Engine::CameraClear::SolidColor);
    camera->SetBackgroundColor(Engine::Color::Black());
    return camera;
}

/// The window with a started GL renderer and a world drawn by it, read back a frame at a time.
class RenderWindowTest : public OffscreenWindowTest {
protected:
    void TearDown() override {
        // GL objects go before the context that owns them.
        _world.reset();
        _renderer.reset();
        OffscreenWindowTest::TearDown();
    }

    /// Opens the window, starts the renderer and makes an empty world drawn by it; a failure fails the
    /// test, though the world is there either way.
    void OpenRenderer() {
        ASSERT_NO_FATAL_FAILURE(OpenWindow());
        std::string error;
        _renderer = std::make_unique<Engine::GlRenderer>();
        const bool started = _renderer->Initialize(error);
        Engine::Camera::SetScreenSize(_window->DrawableWidth(), _window->DrawableHeight());
        _world = std::make_unique<Engine::World>();
        ASSERT_TRUE(started) << error;
        _world->GetSystem<Engine::RenderSystem>().SetRenderer(_renderer.get());
    }

    /// Steps one frame and reads back its pixels.
    void Draw() {
        _world->Frame(1.0f / 60);
        ASSERT_TRUE(_renderer->ReadPixels(_rgba, _width, _height));
    }

    /// The RGBA bytes of the last drawn pixel at column `x`, `row` counted from the top.
    const uint8_t* PixelFromTop(int x, int row) const {
        return &_rgba[(static_cast<size_t>(row) * _width + x) * 4];
    }

    std::unique_ptr<Engine::GlRenderer> _renderer;
    std::unique_ptr<Engine::World> _world;
    std::vector<uint8_t> _rgba;
    int _width = 0, _height = 0;
};

}  // namespace Testing
