// GameProcess.cpp -- posix_spawn with piped stdin/stdout and poll-bounded reads.
#include "GameProcess.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

// Starts the game as a child with one pipe to its stdin and one from its stdout. Send writes a
// line and lets Fill read until an answer is there; Wait closes stdin, lets Fill read to the end
// and reaps the child. Both work on _buffer, where bytes beyond one answer stay for the next call.
// A negative _pid or _input marks a child already reaped or a pipe end already closed.
extern char** environ;

namespace Testing {

namespace {

std::runtime_error SystemError(const std::string& what) {
    return std::runtime_error(what + ": " + std::strerror(errno));
}

// A write may take only part of the data, so the loop goes on from the count already written.
void WriteAll(int fd, const std::string& data) {
    size_t written = 0;
    while (written < data.size()) {
        ssize_t count = ::write(fd, data.data() + written, data.size() - written);
        if (count < 0) {
            if (errno == EINTR) continue;
            throw SystemError("writing to the game failed");
        }
        written += static_cast<size_t>(count);
    }
}

}  // namespace

GameProcess::GameProcess(const std::vector<std::string>& arguments, const std::filesystem::path& stderrFile) {
    // A game that dies mid-test must turn into a failed write, not kill the test runner.
    std::signal(SIGPIPE, SIG_IGN);

    int toGame[2];
    int fromGame[2];
    // O_CLOEXEC keeps the parent's pipe ends out of the child. If the child inherited the write
    // end of its own stdin, closing it here would never show up there as end of input. The copies
    // made by dup2 below don't carry the flag and survive the exec.
    if (::pipe2(toGame, O_CLOEXEC) != 0) throw SystemError("pipe failed");
    if (::pipe2(fromGame, O_CLOEXEC) != 0) {
        ::close(toGame[0]);
        ::close(toGame[1]);
        throw SystemError("pipe failed");
    }

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, toGame[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, fromGame[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, stderrFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);

    std::vector<std::string> argStrings;
    // Another build of the game may stand in for this one (the browser build's node-run program).
    const char* standIn = std::getenv("GRAPNEL_ACCEPTANCE_BINARY");
    argStrings.push_back(standIn && *standIn ? standIn : GRAPNEL_BINARY);
    argStrings.insert(argStrings.end(), arguments.begin(), arguments.end());
    // These pointers lead into argStrings, which must not change between here and the spawn.
    std::vector<char*> argv;
    for (auto& arg : argStrings) argv.push_back(arg.data());
    argv.push_back(nullptr);

    const int spawnError = ::posix_spawn(&_pid, argStrings[0].c_str(), &actions, nullptr, argv.data(), environ);
    // The child has its own copies now. The parent must drop its write end of the stdout pipe, or
    // Fill would never see the end of the output.
    posix_spawn_file_actions_destroy(&actions);
    ::close(toGame[0]);
    ::close(fromGame[1]);
    if (spawnError != 0) {
        ::close(toGame[1]);
        ::close(fromGame[0]);
        _pid = -1;
        throw std::runtime_error("cannot start " + argStrings[0] + ": " + std::strerror(spawnError));
    }
    _input = toGame[1];
    _output = fromGame[0];
}

// After Wait, _pid is -1, so no signal goes to a process that has since been given the same
// number.
GameProcess::~GameProcess() {
    CloseInput();
    if (_pid > 0) {
        ::kill(_pid, SIGKILL);
        Reap();
    }
    if (_output >= 0) ::close(_output);
}

std::string GameProcess::Send(const std::string& jsonLine) {
    if (_input < 0) throw std::runtime_error("the game's input is already closed");
    WriteAll(_input, jsonLine + "\n");
    if (!Fill(false)) throw std::runtime_error("no answer within the timeout to: " + jsonLine);
    // Fill also succeeds at the end of the output, so a newline is not certain here.
    const size_t newline = _buffer.find('\n');
    if (newline == std::string::npos) throw std::runtime_error("the game closed its output before answering: " + jsonLine);
    std::string answer = _buffer.substr(0, newline);
    _buffer.erase(0, newline + 1);
    return answer;
}

int GameProcess::Wait() {
    if (_pid <= 0) return _exitCode;
    CloseInput();
    // The game closes its stdout when it exits, so EOF on the pipe bounds the wait without sleeping.
    if (!Fill(true)) ::kill(_pid, SIGKILL);
    return Reap();
}

bool GameProcess::Fill(bool untilEnd) {
    // The deadline is set once, so interrupts and partial lines don't extend the wait.
    const auto deadline = std::chrono::steady_clock::now() + _timeout;
    while (!_outputEnded && (untilEnd || _buffer.find('\n') == std::string::npos)) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return false;
        pollfd entry{_output, POLLIN, 0};
        const int ready = ::poll(&entry, 1, static_cast<int>(left.count()));
        if (ready < 0) {
            if (errno == EINTR) continue;
            throw SystemError("poll failed");
        }
        if (ready == 0) return false;
        char chunk[4096];
        const ssize_t count = ::read(_output, chunk, sizeof chunk);
        if (count < 0) {
            if (errno == EINTR) continue;
            throw SystemError("reading from the game failed");
        }
        if (count == 0) _outputEnded = true;
        _buffer.append(chunk, static_cast<size_t>(count));
    }
    return true;
}

void GameProcess::CloseInput() {
    if (_input >= 0) {
        ::close(_input);
        _input = -1;
    }
}

// If waitpid fails for a reason other than an interrupt, the stored code is returned, -1 unless an
// earlier reap set it.
int GameProcess::Reap() {
    int status = 0;
    while (::waitpid(_pid, &status, 0) < 0) {
        if (errno != EINTR) {
            _pid = -1;
            return _exitCode;
        }
    }
    _pid = -1;
    // An exit with 2 gives 2; a kill after a timeout, signal 9, gives 137.
    _exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return _exitCode;
}

}  // namespace Testing
