// GameProcess.h -- runs the game binary as a child and talks to it over its automation pipes.
#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <sys/types.h>
#include <vector>

namespace Testing {

class GameProcess {
public:
    // Long enough for a slow sanitizer build; short enough that a hung game fails instead of stalling the run.
    static constexpr std::chrono::milliseconds DefaultTimeout{60000};

    // Starts the binary with the given arguments (the environment's GRAPNEL_ACCEPTANCE_BINARY, when set,
    // instead of the one built beside the tests); its stderr goes to stderrFile.
    explicit GameProcess(const std::vector<std::string>& arguments,
                         const std::filesystem::path& stderrFile = "/dev/null");
    ~GameProcess();

    GameProcess(const GameProcess&) = delete;
    GameProcess& operator=(const GameProcess&) = delete;

    // Writes one command line and returns exactly one answer line, without its newline.
    // Throws std::runtime_error when the game closes its output or does not answer in time.
    std::string Send(const std::string& jsonLine);

    // Closes the game's stdin, collects whatever it still prints and returns its exit code
    // (128 + signal number when a signal ended it). Kills the game if it outlives the timeout.
    int Wait();

    // Output read but not yet returned by Send, and after Wait everything the game printed last.
    const std::string& Unread() const { return _buffer; }

    void SetTimeout(std::chrono::milliseconds timeout) { _timeout = timeout; }

private:
    // Reads from stdout into _buffer until it holds a newline (or EOF when untilEnd); false on timeout.
    bool Fill(bool untilEnd);
    void CloseInput();
    int Reap();

    pid_t _pid = -1;
    int _input = -1;
    int _output = -1;
    bool _outputEnded = false;
    std::string _buffer;
    std::chrono::milliseconds _timeout = DefaultTimeout;
    int _exitCode = -1;
};

}  // namespace Testing
