// Automation.h -- the QA interface: one JSON command per line in, one JSON answer per line out.
#pragma once

#include <functional>
#include <iosfwd>
#include <nlohmann/json.hpp>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace Engine {
class Node;
class World;
}  // namespace Engine
namespace Game::Controllers {
class PlayerController;
}
namespace Game::Hook {
class HookBehaviour;
}
namespace Game::Managers {
class LevelManager;
}
namespace Game::UI {
class GameView;
}

namespace App {

class Session;
class Automation;

/// One automation command: {"cmd":Name, <Arguments>…}, its help and the code that answers it.
struct AutomationCommand {
    const char* Name;       ///< the "cmd" member
    const char* Arguments;  ///< the other members it reads, one word each ("x y"); some may be optional
    const char* Help;       ///< one line for --help
    /// Carries the command out and returns its answer (one line of JSON).
    std::string (*Run)(Automation& automation, const nlohmann::ordered_json& command);
};

/// Every answer has "ok"; a failure adds "error" with a readable reason and the game goes on.
class Automation {
public:
    explicit Automation(Session& session) : _session(session) {}

    /// Saves the current frame as a PNG at `path`; false with `error` filled when it cannot.
    using ScreenshotTaker = std::function<bool(const std::string& path, std::string& error)>;
    /// A run that draws frames installs this; without one "screenshot" answers that it needs a window.
    void SetScreenshotTaker(ScreenshotTaker taker) { _takeScreenshot = std::move(taker); }

    /// Every command, in the order --help lists them.
    static std::span<const AutomationCommand> Commands();
    /// The commands' part of --help.
    static std::string CommandHelp();
    /// The one-line text of an answer (bytes that are not UTF-8 are replaced, never thrown on).
    static std::string Answer(const nlohmann::ordered_json& answer);

    /// The longest command line read; a longer one is answered with an error and skipped unread.
    static constexpr size_t MaxLineBytes = 1 << 20;
    enum class LineStatus { Line, TooLong, End };
    /// The next line of `in` without its newline, holding at most MaxLineBytes of it in memory.
    static LineStatus ReadLine(std::istream& in, std::string& line);
    /// The answer to a line over MaxLineBytes.
    static std::string OverlongLineAnswer();

    /// Handles one command and returns its answer (one line of JSON, no newline).
    std::string Handle(std::string_view line);
    /// What {"cmd":"state","keys":[…]} answers, as the document itself: for a client in the same process,
    /// which would only parse the line back.
    nlohmann::ordered_json StateAnswer(const std::vector<std::string>& keys) const;
    bool QuitRequested() const { return _quit; }
    /// Reads commands until "quit" or the end of input; returns the process exit code.
    int Run(std::istream& in, std::ostream& out);

private:
    /// The whole state, or with `keys` only those members besides the cheap ones every answer has (ok,
    /// time, frame, screen_size, scene, level_id, level_index): a caller that polls often skips the
    /// parts it never reads.
    std::string State(const std::vector<std::string>* keys = nullptr) const;
    nlohmann::ordered_json StateDocument(const std::vector<std::string>* keys) const;
    void AddLevelState(nlohmann::ordered_json& state) const;
    /// The screen in pixels: pointer commands must land on it.
    Engine::Vector2 ScreenSize() const;
    /// "hooks", "player" and, with `haptics`, "haptics" (the pulses played since the last state that
    /// asked for them).
    void AddHookLoopState(nlohmann::ordered_json& state, bool haptics) const;
    /// "keys" (the stored count and which slots of the shown counter are lit) and "chests" (every
    /// chest of the scene, as the obstacles are reported, with "opened").
    void AddKeyState(nlohmann::ordered_json& state, bool keys, bool chests) const;
    /// "skins" (owned and worn items) and "market" (open, and what its stands offer with the element
    /// of each stand's button); in AutomationSkinState.cpp.
    void AddSkinState(nlohmann::ordered_json& state, bool skins, bool market) const;
    /// "boss": the current wave's boss (health, max_health, bar fill, alive; null without one), and its
    /// helicopters and missiles by name with their phase; in AutomationBossState.cpp.
    void AddBossState(nlohmann::ordered_json& state) const;
    /// "hazards": the current wave's scenery that acts on its own, which is not hooked: trucks (phase
    /// "closed" or "open", where their stairs come down) and kill zones (middle and size of the box
    /// whatever obstacle enters dies in) and stone balls (where they are, whether they roll); in AutomationHazardState.cpp.
    void AddHazardState(nlohmann::ordered_json& state) const;
    /// "hash": 16 hex digits over the scene, the level id, the camera, the waves, the current wave's
    /// obstacles (alive, hooked, position), the hooks, the player (health, idle timer, position) and the
    /// views (open, shown). Two runs of one seed and input agree on it frame by frame.
    std::string StateHash() const;
    /// Where a tap at the named object lands: its first active node of that name, at its collider's
    /// centre when it has one (a character's node sits at its feet), else at its position.
    bool ObjectScreenPoint(const std::string& name, Engine::Vector2& screen, std::string& error) const;
    /// Where a tap at `node` should land in the world: the first point of its collider (the centre, then up
    /// and down its height) that a tap's ray reaches unblocked; the centre when none is; else its position.
    static Engine::Vector3 AimPoint(const Engine::Node& node);
    /// The primary pointer, in screen pixels with the origin at the bottom-left; applied next frame.
    void Press(Engine::Vector2 position);
    void Move(Engine::Vector2 position);
    void Release(Engine::Vector2 position);
    /// Press, one frame, release, one frame.
    void Tap(Engine::Vector2 position);

    /// The first T of the loaded scenes, remembered while it lives: a bot polls the state every few
    /// frames, and each search walks the whole scene.
    template <class T>
    struct Remembered {
        Engine::Weak<T> Found;
        T* Get(Engine::World& world);
    };

    Session& _session;
    bool _quit = false;
    ScreenshotTaker _takeScreenshot;
    mutable Remembered<Game::UI::GameView> _gameView;
    mutable Remembered<Game::Managers::LevelManager> _levelManager;
    mutable Remembered<Game::Hook::HookBehaviour> _hookBehaviour;
    mutable Remembered<Game::Controllers::PlayerController> _player;
};

}  // namespace App
