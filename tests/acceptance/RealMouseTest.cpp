// RealMouseTest.cpp -- a real X server, a real window and a real mouse click on the menu's tap area.
#include <gtest/gtest.h>

#include <array>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "AcceptanceSupport.h"
#include "GameProcess.h"
#include "TempFolder.h"

extern char** environ;

namespace {

bool OnPath(const char* program) {
    const std::string command = std::string("command -v ") + program + " >/dev/null 2>&1";
    return std::system(command.c_str()) == 0;
}

/// An Xvfb server on a display number it picks itself, stopped with the test.
class VirtualDisplay {
public:
    VirtualDisplay() {
        int fds[2];
        if (pipe(fds) != 0) return;
        const std::string fd = std::to_string(fds[1]);
        const char* argv[] = {"Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "800x1100x24", "-nolisten", "tcp", nullptr};
        if (posix_spawnp(&_pid, "Xvfb", nullptr, nullptr, const_cast<char**>(argv), environ) != 0) _pid = -1;
        close(fds[1]);
        char text[16] = {};
        ssize_t got = _pid > 0 ? read(fds[0], text, sizeof text - 1) : -1;  // the server writes its number once ready
        close(fds[0]);
        if (got > 0) _display = ":" + std::string(text, text + got - (text[got - 1] == '\n'));
    }
    ~VirtualDisplay() {
        if (_pid > 0) {
            kill(_pid, SIGTERM);
            waitpid(_pid, nullptr, 0);
        }
    }
    const std::string& Name() const { return _display; }

private:
    pid_t _pid = -1;
    std::string _display;
};

std::string RunCommand(const std::string& command) {
    std::string output;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        std::array<char, 256> buffer;
        while (fgets(buffer.data(), buffer.size(), pipe)) output += buffer.data();
        pclose(pipe);
    }
    return output;
}

TEST(RealMouse, AClickOnTheMenuStartsTheLevel) {
    if (!OnPath("Xvfb") || !OnPath("xdotool")) GTEST_SKIP() << "Xvfb and xdotool are installed by the bootstrap script";
    VirtualDisplay display;
    ASSERT_FALSE(display.Name().empty()) << "Xvfb did not start";
    ::setenv("DISPLAY", display.Name().c_str(), 1);
    ::unsetenv("SDL_VIDEODRIVER");
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    // A sanitizer build of the game would report the GL driver's own allocations, kept until exit, as leaks.
    ::setenv("ASAN_OPTIONS", "detect_leaks=0", 1);

    Testing::TempFolder data;
    Testing::GameProcess game({"--automation", "--data-dir", data.Path().string(), "--seed", "1", "--level", "1",
                               "--ab", "ui_v0=1"},
                              data.Path() / "stderr.txt");
    // The menu pops in from 0.5 s; after 1.5 s its tap area takes presses.
    ASSERT_EQ(Testing::Ask(game, R"({"cmd":"step","frames":90})")["ok"], true);
    auto state = Testing::Ask(game, R"({"cmd":"state"})");
    ASSERT_FALSE(state["waves"].empty());
    ASSERT_EQ(state["waves"][0]["started"], false);

    const std::string window = RunCommand("xdotool search --sync --onlyvisible --name Grapnel | head -n 1");
    ASSERT_FALSE(window.empty()) << "no Grapnel window on " << display.Name();
    const std::string id = window.substr(0, window.find('\n'));
    // Window pixels with the origin top-left: the middle of the 540 x 960 window.
    ASSERT_EQ(std::system(("xdotool mousemove --window " + id + " 270 480 click 1").c_str()), 0);

    ASSERT_EQ(Testing::Ask(game, R"({"cmd":"wait","seconds":1})")["ok"], true);
    state = Testing::Ask(game, R"({"cmd":"state"})");
    EXPECT_EQ(state["waves"][0]["started"], true) << "the click reached the menu through the window";
    EXPECT_EQ(Testing::Ask(game, R"({"cmd":"quit"})")["ok"], true);
    EXPECT_EQ(game.Wait(), 0);
}

}  // namespace
