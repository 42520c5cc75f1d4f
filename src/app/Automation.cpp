// Automation.cpp -- command dispatch and the state dump.
#include "app/Automation.h"

#include <cmath>
#include <istream>
#include <nlohmann/json.hpp>
#include <ostream>

#include "app/Session.h"
#include "engine/audio/AudioSystem.h"
#include "engine/log/Log.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/scene/World.h"
#include "publisher/ABTests.h"
#include "publisher/AdManager.h"
#include "publisher/Analytics.h"
#include "startup/BNUtils.h"
#include "startup/LevelIndex.h"
#include "startup/UserDataManager.h"

namespace App {

namespace {

using Json = nlohmann::ordered_json;

constexpr size_t LogLinesInState = 50;
// A bound on one command, so that a typo like frames: 1e9 cannot hang a test run for hours.
constexpr int64_t MaxFramesPerCommand = 60 * 60 * 60;

std::string Answer(const Json& answer) { return answer.dump(-1, ' ', false, Json::error_handler_t::replace); }

std::string Failure(const std::string& reason) {
    Json answer;
    answer["ok"] = false;
    answer["error"] = reason;
    return Answer(answer);
}

std::string Success() { return Answer(Json{{"ok", true}}); }

}  // namespace

std::string Automation::Handle(std::string_view line) {
    Json command = Json::parse(line.begin(), line.end(), nullptr, false);
    if (command.is_discarded()) return Failure("not valid JSON");
    if (!command.is_object()) return Failure("a command is a JSON object");
    auto name = command.find("cmd");
    if (name == command.end() || !name->is_string()) return Failure("missing \"cmd\" (a string)");
    const std::string cmd = name->get<std::string>();

    if (cmd == "step") {
        auto frames = command.find("frames");
        if (frames == command.end() || !frames->is_number_integer()) return Failure("step needs \"frames\" (a whole number)");
        const int64_t count = frames->get<int64_t>();
        if (count < 0 || count > MaxFramesPerCommand)
            return Failure("step \"frames\" must be between 0 and " + std::to_string(MaxFramesPerCommand));
        _session.StepFrames(count);
        return Success();
    }
    if (cmd == "wait") {
        auto seconds = command.find("seconds");
        if (seconds == command.end() || !seconds->is_number()) return Failure("wait needs \"seconds\" (a number)");
        const double value = seconds->get<double>();
        if (!(value >= 0) || value * 60 > MaxFramesPerCommand)
            return Failure("wait \"seconds\" must be between 0 and " + std::to_string(MaxFramesPerCommand / 60));
        _session.StepFrames(static_cast<int64_t>(std::ceil(value * 60 - 1e-9)));
        return Success();
    }
    if (cmd == "state") return State();
    if (cmd == "ab") {
        auto test = command.find("test");
        auto group = command.find("group");
        if (test == command.end() || !test->is_string() || group == command.end() || !group->is_number_integer())
            return Failure("ab needs \"test\" (a string) and \"group\" (a whole number)");
        Publisher::Analytics::Groups().SetOverride(test->get<std::string>(), group->get<int>());
        return Success();
    }
    if (cmd == "ads") {
        auto& ads = Publisher::AdManager::Instance();
        bool any = false;
        if (auto available = command.find("available"); available != command.end()) {
            if (!available->is_boolean()) return Failure("ads \"available\" must be true or false");
            ads.SetAvailable(available->get<bool>());
            any = true;
        }
        if (auto reward = command.find("reward"); reward != command.end()) {
            if (!reward->is_boolean()) return Failure("ads \"reward\" must be true or false");
            ads.SetScriptedReward(reward->get<bool>());
            any = true;
        }
        if (!any) return Failure("ads needs \"available\" and/or \"reward\"");
        return Success();
    }
    if (cmd == "quit") {
        _quit = true;
        return Success();
    }
    return Failure("unknown command '" + cmd + "'");
}

std::string Automation::State() const {
    Engine::World& world = _session.World();
    const int levelId = Helpers::BNUtils::GetLevelId();
    Json state;
    state["ok"] = true;
    state["time"] = world.GetTime().TimeSinceStart();
    state["frame"] = world.GetTime().FrameCount();
    state["screen_size"] = {_session.ScreenWidth(), _session.ScreenHeight()};
    state["scene"] = world.ActiveScene().Name();
    state["level_id"] = levelId;
    state["level_index"] = Game::LevelIndexFromLevelId(levelId);
    const char* userDataKey = Game::User::UserDataManager::StorageKey;
    state["user_data"] = Engine::PlayerPrefs::HasKey(userDataKey) ? Json(Engine::PlayerPrefs::GetString(userDataKey))
                                                                   : Json(nullptr);
    state["log"] = Engine::Log::Recent(LogLinesInState);
    Json analytics = Json::array();
    for (const auto& record : Publisher::Analytics::Events())
        analytics.push_back(Json{{"event", record.Event}, {"level", record.Level}});
    state["analytics"] = analytics;
    Json groups = Json::object();
    for (const auto& test : Publisher::ABTests::KnownTests())
        groups[test.Name] = Publisher::Analytics::GetGroupForABTest(test.Name);
    state["ab"] = groups;
    const auto& ads = Publisher::AdManager::Instance();
    state["ads"] = Json{{"available", ads.IsRewardedAdAvailable()}, {"shown", ads.ShownPlacements()}};
    Json sounds = Json::array();
    if (const auto* audio = world.FindSystem<Engine::AudioSystem>())
        for (const auto& name : audio->PlayingSoundNames()) sounds.push_back(name);
    state["sounds"] = sounds;
    return Answer(state);
}

int Automation::Run(std::istream& in, std::ostream& out) {
    std::string line;
    while (!_quit && std::getline(in, line)) {
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
        out << Handle(line) << '\n';
        out.flush();
    }
    return 0;
}

}  // namespace App
