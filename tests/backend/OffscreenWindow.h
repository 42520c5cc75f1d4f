// OffscreenWindow.h -- a real SDL window and GL context without any display, for back-end tests.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

#include "engine/backend/sdl/SdlWindow.h"
#include "engine/log/Log.h"
#include "engine/render/Camera.h"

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

}  // namespace Testing
