// Automation.h -- the QA interface: one JSON command per line in, one JSON answer per line out.
#pragma once

#include <iosfwd>
#include <string>
#include <string_view>

namespace App {

class Session;

/// Every answer has "ok"; a failure adds "error" with a readable reason and the game goes on.
class Automation {
public:
    explicit Automation(Session& session) : _session(session) {}

    /// Handles one command and returns its answer (one line of JSON, no newline).
    std::string Handle(std::string_view line);
    bool QuitRequested() const { return _quit; }
    /// Reads commands until "quit" or the end of input; returns the process exit code.
    int Run(std::istream& in, std::ostream& out);

private:
    std::string State() const;

    Session& _session;
    bool _quit = false;
};

}  // namespace App
