// AutomatedSession.h -- a headless session driven through automation commands, removing its save folder at the end.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/Automation.h"
#include "app/Options.h"
#include "app/Session.h"
#include "engine/log/Log.h"

namespace Testing {

/// Starts a session with `options` (usually from ShippedDataOptions); a failed start fails the test and
/// leaves Ready() false. The save folder, `options.DataDir`, goes when the session does.
class AutomatedSession {
public:
    explicit AutomatedSession(const App::Options& options) : _folder(options.DataDir) {
        Engine::Log::SetEcho(false);
        std::string error;
        _session = App::Session::Start(options, error);
        EXPECT_TRUE(_session) << error;
        if (_session) _automation = std::make_unique<App::Automation>(*_session);
    }
    ~AutomatedSession() {
        _automation.reset();
        _session.reset();
        std::filesystem::remove_all(_folder);
    }
    AutomatedSession(const AutomatedSession&) = delete;
    AutomatedSession& operator=(const AutomatedSession&) = delete;

    bool Ready() const { return _automation != nullptr; }
    /// Sends one JSON command line and parses the answer.
    nlohmann::json Send(const std::string& line) { return nlohmann::json::parse(_automation->Handle(line)); }
    App::Session& Session() { return *_session; }
    App::Automation& Automation() { return *_automation; }

private:
    std::filesystem::path _folder;
    std::unique_ptr<App::Session> _session;
    std::unique_ptr<App::Automation> _automation;
};

}  // namespace Testing
