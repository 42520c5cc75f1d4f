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

    /// Answers every popup that shows (rate-us at level 2, a rope announcement, a skin's progress) the
    /// way a player who declines does: its first plain control, as soon as it offers one. False when a
    /// popup still shows after `seconds` of game time.
    bool DismissPopups(double seconds = 6) {
        for (int frame = 0; frame < static_cast<int>(seconds * 60); frame += 5) {
            const nlohmann::json state = Send(R"({"cmd":"state","keys":["views","popup"]})");
            if (state["popup"].is_null()) return true;
            for (const nlohmann::json& view : state["views"]) {
                if (view["type"] != state["popup"]) continue;
                for (const nlohmann::json& button : view["buttons"])
                    if (button["role"] == "plain") {
                        Send(nlohmann::json{{"cmd", "click"}, {"view", view["type"]}, {"element", button["element"]}}
                                 .dump());
                        break;
                    }
            }
            Send(R"({"cmd":"step","frames":5})");
        }
        return false;
    }

private:
    std::filesystem::path _folder;
    std::unique_ptr<App::Session> _session;
    std::unique_ptr<App::Automation> _automation;
};

}  // namespace Testing
