// Bot.h -- plays levels by itself through the automation commands: taps, swipes and clicks, as a player would.
#pragma once

#include <functional>
#include <iosfwd>
#include <map>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <utility>

namespace App {

class Automation;

/// One thing the bot does after a look at the game.
struct BotMove {
    enum class Kind {
        /// Nothing to do: let the game run a few frames.
        Step,
        /// Click `Element` of the view of type `View`.
        Click,
        /// Swipe from (X0, Y0) to (X1, Y1): flings whatever the hooks hold.
        Swipe,
        /// Tap the object called `Name` where automation aims at it (its collider's centre).
        TapObject,
        /// Tap the screen at (X0, Y0); `Name` is the obstacle aimed at.
        TapPoint,
    };
    Kind What = Kind::Step;
    std::string View;
    std::string Element;
    std::string Name;
    float X0 = 0, Y0 = 0, X1 = 0, Y1 = 0;
    /// The click buys something in the market: one purchase per visit.
    bool Purchase = false;
    /// A prop tapped to be flung: whether the swipe that flings it goes to the right.
    std::optional<bool> PropSwipeRight;
};

/// Plays the levels first..last from the current save, each to its success screen, using nothing but
/// automation commands (`Automation::Handle`, the state's answer taken as a document through
/// `Automation::StateAnswer`) and the state they report. It knows obstacles and
/// controls only by the roles the state gives them, never by class or element name. Each decision
/// reads the state: a hook holds something → swipe; else a living projectile → tap it; else the
/// explosive prop with a group of enemies around it → tap it; else a throwable prop level with an
/// enemy beside it → tap it (and swipe it his way); else the
/// nearest living must-die obstacle of the wave that is on screen, not hooked, not a projectile, not a
/// hostage and not next to one → tap it and wait for the hook. Before the level a shown "start"
/// control is clicked, on the success screen its first "plain" one (never an advert). In an open
/// market it buys the cheapest glove it can pay in coins (once), then clicks the "back" control. A death, a level
/// that cannot be loaded, a stall or the time limit lose the level and end the run.
class Bot {
public:
    /// The exit code of a run in which a level was lost (0 when all were won).
    static constexpr int LostExitCode = 3;
    /// Frames the game runs after a move before the next decision.
    static constexpr int DecisionFrames = 3;
    /// Frames the game runs when there is nothing to do (a screen opening, the run to the next wave).
    static constexpr int IdleFrames = 10;
    /// Game seconds the bot waits for a thrown hook to catch its target.
    static constexpr double HookWaitSeconds = 1.0;
    /// Game seconds a flung obstacle is left alone: it is on its way to its death.
    static constexpr double FlungGraceSeconds = 3.0;

    struct Settings {
        /// The level ids to play; without them, the one the save is on.
        std::optional<int> FirstLevel;
        std::optional<int> LastLevel;
        /// Game seconds one level may take before it counts as lost.
        double LevelSeconds = 180;
        /// Game seconds without any progress (a death, a wave started or completed, a screen) before a
        /// level counts as lost.
        double StallSeconds = 60;
        /// When set, every state the bot reads (with its "hash" member) is shown to it first: a run
        /// can be recorded and compared with another.
        std::function<void(const nlohmann::json& state)> OnLook;
    };

    /// What the bot remembers within one level, keyed by obstacle name.
    struct Memory {
        /// Game time at which an obstacle was last flung.
        std::map<std::string, double> FlungAt;
        /// Taps at an obstacle that caught nothing; the least missed targets go first.
        std::map<std::string, int> Misses;
        /// Swipes alternate sides so that bodies fly both ways.
        bool SwipeLeftToRight = true;
        /// Something was bought in this level's market.
        bool Shopped = false;
        /// A prop tapped to be flung sideways into the enemy beside it: its name and which way to swipe.
        std::map<std::string, bool> PropSwipeRight;
    };

    /// The state's verdict on the level with id `levelId`.
    struct Outcome {
        enum class Kind { Playing, Won, Lost };
        Kind What = Kind::Playing;
        /// Why it was lost, as the report line says it ("the player died").
        std::string Reason;
    };

    Bot(Automation& automation, Settings settings) : _automation(automation), _settings(std::move(settings)) {}

    /// Plays the levels, writes one line per level and a totals line to `out`; 0 when every level was
    /// won, LostExitCode when one was lost (the run stops there).
    int Run(std::ostream& out);

    /// The next move for a parsed "state" answer. Pure: the same state and memory give the same move.
    static BotMove Decide(const nlohmann::json& state, const Memory& memory);
    /// Won once the stored level id has moved past `levelId` (the success screen paid); lost on a death,
    /// the fail screen or a level file that could not be loaded.
    static Outcome Judge(const nlohmann::json& state, int levelId);

private:
    struct LevelResult {
        bool Won = false;
        std::string Reason;
        double GameSeconds = 0;
    };

    LevelResult PlayLevel(int levelId);
    /// Carries out one move; a tap waits (up to HookWaitSeconds) for a hook to catch.
    void Perform(const BotMove& move, const nlohmann::json& state, Memory& memory);
    void WaitForCatch(const BotMove& move, Memory& memory);
    nlohmann::json Look();
    void Step(int frames);
    /// Sends one command; a failure answer is returned as it is.
    nlohmann::json Send(const std::string& command);

    Automation& _automation;
    Settings _settings;
};

}  // namespace App
