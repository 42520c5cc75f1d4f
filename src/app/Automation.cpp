// Automation.cpp -- the state dump and the scene singletons it remembers.
#include "app/Automation.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "app/Session.h"
#include "engine/audio/AudioSystem.h"
#include "engine/log/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Links.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/render/Camera.h"
#include "engine/scene/World.h"
#include "engine/storage/KeyValueStore.h"
#include "hook/HookBehaviour.h"
#include "hook/PlayerController.h"
#include "levels/Level.h"
#include "levels/LevelManager.h"
#include "levels/LevelWave.h"
#include "obstacles/ObstacleBase.h"
#include "publisher/ABTests.h"
#include "publisher/AdManager.h"
#include "publisher/Analytics.h"
#include "startup/BNUtils.h"
#include "startup/LevelIndex.h"
#include "startup/UserDataManager.h"
#include "ui/GameView.h"
#include "ui/ViewBase.h"
#include "ui/ViewButtons.h"
#include "ui/ViewType.h"

namespace App {

namespace {

using Json = nlohmann::ordered_json;

constexpr size_t LogLinesInState = 50;

// The names of the roles an obstacle has, in the fixed order of the role table.
Json RoleNames(Game::Obstacles::ObstacleRoles roles) {
    // Made an array explicitly, since a default Json is null: an obstacle without roles reports an
    // empty list.
    Json names = Json::array();
    for (const auto& role : Game::Obstacles::ObstacleRoleNames)
        if (roles.Has(role.Role)) names.push_back(role.Name);
    return names;
}

// The floats are stored as doubles, so 0.1f is written as 0.10000000149011612; readers should
// compare with a tolerance.
Json Pair(float a, float b) {
    Json pair = Json::array();
    pair.push_back(a);
    pair.push_back(b);
    return pair;
}

Json Triple(float a, float b, float c) {
    Json triple = Pair(a, b);
    triple.push_back(c);
    return triple;
}

}  // namespace

template <class T>
T* Automation::Remembered<T>::Get(Engine::World& world) {
    // The scene is searched only when the remembered handle yields nothing, which spares a search
    // on each state read.
    if (T* known = Found.Get()) return known;
    T* found = world.FindObjectOfType<T>(true);
    // A failed search stores null, so the next call searches again and finds an object that has
    // appeared since.
    Found = found;
    return found;
}

// The template's body is in this source file, so other source files can link only against the
// types instantiated here. A newly remembered type used elsewhere needs its own line.
template struct Automation::Remembered<Game::UI::GameView>;
template struct Automation::Remembered<Game::Managers::LevelManager>;
template struct Automation::Remembered<Game::Hook::HookBehaviour>;
template struct Automation::Remembered<Game::Controllers::PlayerController>;

// A null key list asks for the whole document.
std::string Automation::State(const std::vector<std::string>* keys) const { return Answer(StateDocument(keys)); }

// Gives the document itself and not its text. The list is taken by reference, so it cannot be
// null; an empty one leaves just the members that always come.
nlohmann::ordered_json Automation::StateAnswer(const std::vector<std::string>& keys) const {
    return StateDocument(&keys);
}

// Works in three passes: the cheap members are written unconditionally, then each section that was
// asked for, then whatever a shared builder added beyond the request is erased. A new section
// needs its key in a wants test here, or a request naming only that key will not build it.
nlohmann::ordered_json Automation::StateDocument(const std::vector<std::string>* keys) const {
    // True when at least one of the names was asked for, so a builder that fills several members
    // runs if a single one of them is wanted.
    const auto wants = [keys](std::initializer_list<const char*> names) {
        if (!keys) return true;
        for (const char* name : names)
            if (std::find(keys->begin(), keys->end(), name) != keys->end()) return true;
        return false;
    };
    Engine::World& world = _session.World();
    // Nothing moves while the state is read: its aim points' rays need one sync between them.
    const Engine::PosesHeld posesHeld(world.GetSystem<Engine::PhysicsWorld>());
    // The hold above is a local of this function, so it also spans the section builders called
    // further down.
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
        // Null tells a key that was never stored from one that holds an empty text.
        state["user_data"] = Engine::PlayerPrefs::HasKey(userDataKey)
                                 ? Json(Engine::PlayerPrefs::GetString(userDataKey))
                                 : Json(nullptr);
    }
    if (wants({"save_error"})) {
        // What the on-screen notice says: null while every change is on disk.
        const Engine::KeyValueStore& store = Engine::PlayerPrefs::Store();
        state["save_error"] = store.HasUnsavedChanges() ? Json(store.SaveFailure()) : Json(nullptr);
    }
    if (wants({"scene_error"}))
        state["scene_error"] = world.SceneLoadError().empty() ? Json(nullptr) : Json(world.SceneLoadError());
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
        // Without an audio system the list stays empty, not null.
        if (const auto* audio = world.FindSystem<Engine::AudioSystem>())
            for (const auto& name : audio->PlayingSoundNames()) sounds.push_back(name);
        state["sounds"] = sounds;
    }
    if (wants({"settings"})) {
        auto* userData = world.ProjectContainer().TryResolve<Game::User::UserDataManager>();
        // Null when the project container has no user data manager, so a reader must allow for
        // that before looking up sound or haptic.
        state["settings"] =
            userData ? Json{{"sound", userData->UserData().SoundState}, {"haptic", userData->UserData().HapticState}}
                     : Json(nullptr);
    }
    // These five members come from one builder: asking for popup alone still builds the waves,
    // obstacles and views, and the erasing pass below drops them.
    if (wants({"waves", "obstacles", "level_error", "views", "popup"})) AddLevelState(state);
    // The flag tells the builder whether haptics were asked for, which the erasing pass could only
    // act on after the section had been built.
    if (wants({"hooks", "player", "haptics"})) AddHookLoopState(state, wants({"haptics"}));
    if (wants({"keys", "chests"})) AddKeyState(state, wants({"keys"}), wants({"chests"}));
    if (wants({"skins", "market"})) AddSkinState(state, wants({"skins"}), wants({"market"}));
    if (wants({"boss"})) AddBossState(state);
    if (wants({"hazards"})) AddHazardState(state);
    // The hash is computed only on request or for a full document.
    if (wants({"hash"})) state["hash"] = StateHash();
    if (wants({"links"})) {
        Json links = Json::array();
        for (const auto& name : Engine::Links::TakeOpened()) links.push_back(name);
        state["links"] = links;
    }
    // The cheap members above always come; of the sections built together only the asked ones stay.
    constexpr const char* Always[] = {"ok", "time", "frame", "screen_size", "scene", "level_id", "level_index"};
    // Without a key list nothing is erased.
    if (keys)
        for (auto it = state.begin(); it != state.end();) {
            const bool always = std::find(std::begin(Always), std::end(Always), it.key()) != std::end(Always);
            // Erasing invalidates iterators, so the loop goes on from the one erase returns and
            // has no increment of its own; the end is read afresh each time for the same reason.
            // With only popup asked for, waves, obstacles, level_error and views go, leaving the
            // seven fixed members and popup.
            it = (always || wants({it.key().c_str()})) ? std::next(it) : state.erase(it);
        }
    return state;
}

// Writes its five members whether or not there is a level or a game view, falling back to empty
// lists and nulls, so a reader finds the same keys in each scene.
void Automation::AddLevelState(nlohmann::ordered_json& state) const {
    Engine::World& world = _session.World();
    Json waves = Json::array();
    Json obstacles = Json::array();
    auto* levelManager = _levelManager.Get(world);
    if (levelManager && levelManager->CurrentLevel) {
        for (const auto* wave : levelManager->CurrentLevel->Waves())
            waves.push_back(Json{{"id", wave->WaveId}, {"started", wave->IsWaveStarted}, {"completed", wave->WaveCompleted}});
        const Engine::Camera* camera = Engine::Camera::Main();
        // Waves lists the whole level, but obstacles covers the current wave only and is empty
        // between levels or when no wave is current.
        if (const auto* wave = levelManager->CurrentLevel->CurrentWave) {
            for (const auto& handle : wave->AllObstacles) {
                const Game::Obstacles::ObstacleBase* obstacle = handle.Get();
                // Handles that no longer yield an obstacle are skipped, so a position in the
                // reported list need not match one in AllObstacles.
                if (!obstacle) continue;
                const Engine::Vector3 p = obstacle->GetNode().Position();
                // Member by member: a brace list of pairs copies every value it holds once more, and a
                // bot reads this every few frames.
                Json entry = Json::object();
                entry["name"] = obstacle->GetNode().Name();
                entry["type"] = obstacle->TypeName();
                entry["family"] = Game::Obstacles::ObstacleFamilyName(obstacle->Family());
                entry["roles"] = RoleNames(obstacle->Roles());
                entry["alive"] = !obstacle->IsDead;
                entry["must_dead"] = obstacle->MustDead;
                entry["hooked"] = obstacle->IsHooked;
                entry["pos"] = Triple(p.x, p.y, p.z);
                const Game::Obstacles::ObstacleStatus status = obstacle->Status();
                // Left out, not null, when the status has no phase.
                if (status.Phase) entry["phase"] = status.Phase;
                // A negative armor value means the member is left out; 1 reports true and other
                // values from 0 up report false.
                if (status.Armor >= 0) entry["armor"] = status.Armor == 1;
                if (camera) {
                    // Two points are projected: the node's own position for screen, and the point
                    // a tap should go to for aim. They can differ, so input should use aim.
                    const Engine::Vector3 screen = camera->WorldToScreenPoint(p);
                    const Engine::Vector3 aim = camera->WorldToScreenPoint(AimPoint(obstacle->GetNode()));
                    entry["screen"] = Pair(screen.x, screen.y);
                    // Where a tap hits it, and how far in front of the camera that is (negative: behind).
                    entry["aim"] = Pair(aim.x, aim.y);
                    // Depth belongs to the aim point, not to the position reported as screen.
                    entry["depth"] = aim.z;
                } else {
                    // Without a main camera the three members are present but null, unlike phase
                    // and armor, which are omitted.
                    entry["screen"] = nullptr;
                    entry["aim"] = nullptr;
                    entry["depth"] = nullptr;
                }
                // Moved to avoid a deep copy; the entry is not used again in this pass.
                obstacles.push_back(std::move(entry));
            }
        }
    }
    state["waves"] = waves;
    state["obstacles"] = obstacles;
    // Null means there is no level manager. With one, its load error goes in as it is, without the
    // change from empty to null that scene_error gets.
    state["level_error"] = levelManager ? Json(levelManager->LoadError()) : Json(nullptr);
    Json views = Json::array();
    Json popup = nullptr;
    if (auto* gameView = _gameView.Get(world)) {
        // One buffer serves all the views: clearing it keeps its storage, so later views seldom
        // need to allocate.
        std::vector<Game::UI::Views::ViewButton> shown;
        for (size_t i = 0; i < gameView->ViewCount(); ++i) {
            auto* view = gameView->ViewAt(i);
            // Empty slots are skipped, so an index in views can be lower than the one ViewAt
            // takes.
            if (!view) continue;
            shown.clear();
            Game::UI::Views::ListShownButtons(*view, shown);
            Json buttons = Json::array();
            for (const auto& button : shown) {
                // The reference points into the array and holds only until the next element is
                // added, so the entry is filled before the loop goes on.
                Json& entry = buttons.emplace_back(Json::object());
                entry["element"] = button.Element;
                entry["role"] = Game::UI::ButtonRoleName(button.Role);
            }
            const bool active = view->GetNode().ActiveInHierarchy();
            // The popup that shows, the last in the list when several do (the rope announcements
            // show without being open).
            if (active && view->IsPopup()) popup = Game::UI::ViewTypeName(view->ViewType);
            // Added after the buttons are complete, so they can be moved in. Open and active are
            // reported separately because a view can show without being open.
            Json& entry = views.emplace_back(Json::object());
            entry["type"] = Game::UI::ViewTypeName(view->ViewType);
            entry["open"] = view->IsOpen;
            entry["active"] = active;
            entry["buttons"] = std::move(buttons);
        }
    }
    state["views"] = views;
    state["popup"] = popup;
}

}  // namespace App
