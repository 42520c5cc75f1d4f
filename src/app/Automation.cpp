// Automation.cpp -- command dispatch and the state dump.
#include "app/Automation.h"

#include <algorithm>
#include <cmath>
#include <istream>
#include <nlohmann/json.hpp>
#include <ostream>

#include "app/Session.h"
#include "engine/audio/AudioSystem.h"
#include "engine/input/PointerInput.h"
#include "engine/platform/Links.h"
#include "engine/render/Camera.h"
#include "engine/scene/JsonFieldWriter.h"
#include "engine/ui/UILookup.h"
#include "hook/HookBehaviour.h"
#include "hook/PlayerController.h"
#include "levels/Level.h"
#include "levels/LevelManager.h"
#include "levels/LevelWave.h"
#include "obstacles/ObstacleBase.h"
#include "ui/GameView.h"
#include "ui/ViewBase.h"
#include "ui/ViewButtons.h"
#include "ui/ViewType.h"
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

bool ReadPoint(const Json& command, const char* xName, const char* yName, Engine::Vector2& out) {
    auto x = command.find(xName);
    auto y = command.find(yName);
    if (x == command.end() || y == command.end() || !x->is_number() || !y->is_number()) return false;
    out = {x->get<float>(), y->get<float>()};
    return true;
}

// The screen centre of the element a view's field refers to ("_noThanksButton" of the LevelSuccess view).
bool ViewElementCentre(Engine::World& world, const std::string& viewName, const std::string& element,
                       Engine::Vector2& centre, std::string& error) {
    auto* gameView = world.FindObjectOfType<Game::UI::GameView>(true);
    if (!gameView) {
        error = "this scene has no GameView";
        return false;
    }
    for (size_t i = 0; i < gameView->ViewCount(); ++i) {
        Game::UI::Views::ViewBase* view = gameView->ViewAt(i);
        if (!view || viewName != Game::UI::ViewTypeName(view->ViewType)) continue;
        nlohmann::json fields = nlohmann::json::object();
        Engine::JsonFieldWriter writer(fields);
        view->VisitFields(writer);
        auto field = fields.find(element);
        if (field == fields.end() || !field->is_string() || field->get<std::string>().rfind('@', 0) != 0) {
            error = "view " + viewName + " has no element field '" + element + "'";
            return false;
        }
        const std::string path = field->get<std::string>().substr(1);
        if (!Engine::UI::UILookup::ScreenCentre(world, path, centre)) {
            error = "element '" + path + "' has no rectangle on screen";
            return false;
        }
        return true;
    }
    error = "no view of type '" + viewName + "'";
    return false;
}

// The names of the roles an obstacle has, in the fixed order of the role table.
Json RoleNames(Game::Obstacles::ObstacleRoles roles) {
    Json names = Json::array();
    for (const auto& role : Game::Obstacles::ObstacleRoleNames)
        if (roles.Has(role.Role)) names.push_back(role.Name);
    return names;
}

}  // namespace

template <class T>
T* Automation::Remembered<T>::Get(Engine::World& world) {
    if (T* known = Found.Get()) return known;
    T* found = world.FindObjectOfType<T>(true);
    Found = found;
    return found;
}

template struct Automation::Remembered<Game::UI::GameView>;
template struct Automation::Remembered<Game::Managers::LevelManager>;
template struct Automation::Remembered<Game::Hook::HookBehaviour>;
template struct Automation::Remembered<Game::Controllers::PlayerController>;

void Automation::Press(Engine::Vector2 position) { _session.World().GetSystem<Engine::PointerInput>().Press(position); }
void Automation::Move(Engine::Vector2 position) { _session.World().GetSystem<Engine::PointerInput>().Move(position); }
void Automation::Release(Engine::Vector2 position) {
    _session.World().GetSystem<Engine::PointerInput>().Release(position);
}

void Automation::Tap(Engine::Vector2 position) {
    Press(position);
    _session.StepFrames(1);
    Release(position);
    _session.StepFrames(1);
}

namespace {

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
    if (cmd == "state") {
        auto keys = command.find("keys");
        if (keys == command.end()) return State();
        std::vector<std::string> wanted;
        if (keys->is_array())
            for (const Json& key : *keys)
                if (key.is_string()) wanted.push_back(key.get<std::string>());
        if (!keys->is_array() || wanted.size() != keys->size())
            return Failure("state \"keys\" must be a list of member names (strings)");
        return State(&wanted);
    }
    if (cmd == "press" || cmd == "move" || cmd == "release" || cmd == "tap") {
        Engine::Vector2 point;
        if (!ReadPoint(command, "x", "y", point)) return Failure(cmd + " needs \"x\" and \"y\" (numbers, pixels)");
        if (cmd == "press") Press(point);
        else if (cmd == "move") Move(point);
        else if (cmd == "release") Release(point);
        else Tap(point);
        return Success();
    }
    if (cmd == "tap_object") {
        auto objectName = command.find("name");
        if (objectName == command.end() || !objectName->is_string()) return Failure("tap_object needs \"name\" (a string)");
        Engine::Vector2 point;
        std::string error;
        if (!ObjectScreenPoint(objectName->get<std::string>(), point, error)) return Failure(error);
        Tap(point);
        return Answer(Json{{"ok", true}, {"x", point.x}, {"y", point.y}});
    }
    if (cmd == "swipe") {
        Engine::Vector2 from, to;
        auto seconds = command.find("seconds");
        if (!ReadPoint(command, "x0", "y0", from) || !ReadPoint(command, "x1", "y1", to) || seconds == command.end() ||
            !seconds->is_number() || seconds->get<double>() < 0 || seconds->get<double>() > 10)
            return Failure("swipe needs \"x0\", \"y0\", \"x1\", \"y1\" and \"seconds\" (0 to 10)");
        const int frames = std::max(1, static_cast<int>(std::ceil(seconds->get<double>() * 60 - 1e-9)));
        Press(from);
        _session.StepFrames(1);
        for (int i = 1; i <= frames; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(frames);
            Move(from + (to - from) * t);
            _session.StepFrames(1);
        }
        Release(to);
        _session.StepFrames(1);
        return Success();
    }
    if (cmd == "click") {
        Engine::Vector2 centre;
        std::string error;
        auto view = command.find("view");
        auto element = command.find("element");
        auto path = command.find("path");
        if (view != command.end() && element != command.end() && view->is_string() && element->is_string()) {
            if (!ViewElementCentre(_session.World(), view->get<std::string>(), element->get<std::string>(), centre,
                                   error))
                return Failure(error);
        } else if (path != command.end() && path->is_string()) {
            if (!Engine::UI::UILookup::ScreenCentre(_session.World(), path->get<std::string>(), centre))
                return Failure("no element with a rectangle at '" + path->get<std::string>() + "'");
        } else {
            return Failure("click needs \"view\" and \"element\", or \"path\" (strings)");
        }
        Tap(centre);
        return Answer(Json{{"ok", true}, {"x", centre.x}, {"y", centre.y}});
    }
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
    if (cmd == "screenshot") return Failure("screenshot needs a window run (start without --headless)");
    if (cmd == "quit") {
        _quit = true;
        return Success();
    }
    return Failure("unknown command '" + cmd + "'");
}

std::string Automation::State(const std::vector<std::string>* keys) const {
    const auto wants = [keys](std::initializer_list<const char*> names) {
        if (!keys) return true;
        for (const char* name : names)
            if (std::find(keys->begin(), keys->end(), name) != keys->end()) return true;
        return false;
    };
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
    if (wants({"user_data"})) {
        const char* userDataKey = Game::User::UserDataManager::StorageKey;
        state["user_data"] = Engine::PlayerPrefs::HasKey(userDataKey)
                                 ? Json(Engine::PlayerPrefs::GetString(userDataKey))
                                 : Json(nullptr);
    }
    if (wants({"log"})) state["log"] = Engine::Log::Recent(LogLinesInState);
    if (wants({"analytics"})) {
        Json analytics = Json::array();
        for (const auto& record : Publisher::Analytics::Events())
            analytics.push_back(Json{{"event", record.Event}, {"level", record.Level}});
        state["analytics"] = analytics;
    }
    if (wants({"ab"})) {
        Json groups = Json::object();
        for (const auto& test : Publisher::ABTests::KnownTests())
            groups[test.Name] = Publisher::Analytics::GetGroupForABTest(test.Name);
        state["ab"] = groups;
    }
    if (wants({"ads"})) {
        const auto& ads = Publisher::AdManager::Instance();
        state["ads"] = Json{{"available", ads.IsRewardedAdAvailable()}, {"shown", ads.ShownPlacements()}};
    }
    if (wants({"sounds"})) {
        Json sounds = Json::array();
        if (const auto* audio = world.FindSystem<Engine::AudioSystem>())
            for (const auto& name : audio->PlayingSoundNames()) sounds.push_back(name);
        state["sounds"] = sounds;
    }
    if (wants({"waves", "obstacles", "level_error", "views"})) AddLevelState(state);
    if (wants({"hooks", "player", "haptics"})) AddHookLoopState(state, wants({"haptics"}));
    if (wants({"hash"})) state["hash"] = StateHash();
    if (wants({"links"})) {
        Json links = Json::array();
        for (const auto& name : Engine::Links::TakeOpened()) links.push_back(name);
        state["links"] = links;
    }
    // The cheap members above always come; of the sections built together only the asked ones stay.
    constexpr const char* Always[] = {"ok", "time", "frame", "screen_size", "scene", "level_id", "level_index"};
    if (keys)
        for (auto it = state.begin(); it != state.end();) {
            const bool always = std::find(std::begin(Always), std::end(Always), it.key()) != std::end(Always);
            it = (always || wants({it.key().c_str()})) ? std::next(it) : state.erase(it);
        }
    return Answer(state);
}

void Automation::AddLevelState(nlohmann::ordered_json& state) const {
    Engine::World& world = _session.World();
    Json waves = Json::array();
    Json obstacles = Json::array();
    auto* levelManager = _levelManager.Get(world);
    if (levelManager && levelManager->CurrentLevel) {
        for (const auto* wave : levelManager->CurrentLevel->Waves())
            waves.push_back(Json{{"id", wave->WaveId}, {"started", wave->IsWaveStarted}, {"completed", wave->WaveCompleted}});
        const Engine::Camera* camera = Engine::Camera::Main();
        if (const auto* wave = levelManager->CurrentLevel->CurrentWave) {
            for (const auto& handle : wave->AllObstacles) {
                const Game::Obstacles::ObstacleBase* obstacle = handle.Get();
                if (!obstacle) continue;
                const Engine::Vector3 p = obstacle->GetNode().Position();
                Json entry{{"name", obstacle->GetNode().Name()},
                           {"type", obstacle->TypeName()},
                           {"family", Game::Obstacles::ObstacleFamilyName(obstacle->Family())},
                           {"roles", RoleNames(obstacle->Roles())},
                           {"alive", !obstacle->IsDead},
                           {"must_dead", obstacle->MustDead},
                           {"hooked", obstacle->IsHooked},
                           {"pos", {p.x, p.y, p.z}}};
                if (camera) {
                    const Engine::Vector3 screen = camera->WorldToScreenPoint(p);
                    const Engine::Vector3 aim = camera->WorldToScreenPoint(AimPoint(obstacle->GetNode()));
                    entry["screen"] = {screen.x, screen.y};
                    // Where a tap hits it, and how far in front of the camera that is (negative: behind).
                    entry["aim"] = {aim.x, aim.y};
                    entry["depth"] = aim.z;
                } else {
                    entry["screen"] = nullptr;
                    entry["aim"] = nullptr;
                    entry["depth"] = nullptr;
                }
                obstacles.push_back(std::move(entry));
            }
        }
    }
    state["waves"] = waves;
    state["obstacles"] = obstacles;
    state["level_error"] = levelManager ? Json(levelManager->LoadError()) : Json(nullptr);
    Json views = Json::array();
    if (auto* gameView = _gameView.Get(world)) {
        std::vector<Game::UI::Views::ViewButton> shown;
        for (size_t i = 0; i < gameView->ViewCount(); ++i) {
            auto* view = gameView->ViewAt(i);
            if (!view) continue;
            shown.clear();
            Game::UI::Views::ListShownButtons(*view, shown);
            Json buttons = Json::array();
            for (const auto& button : shown)
                buttons.push_back(Json{{"element", button.Element}, {"role", Game::UI::ButtonRoleName(button.Role)}});
            views.push_back(Json{{"type", Game::UI::ViewTypeName(view->ViewType)},
                                 {"open", view->IsOpen},
                                 {"active", view->GetNode().ActiveInHierarchy()},
                                 {"buttons", std::move(buttons)}});
        }
    }
    state["views"] = views;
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
