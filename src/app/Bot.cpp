// Bot.cpp -- the bot's decisions on one state, and the loop that plays level after level with them.
#include "app/Bot.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "app/Automation.h"

namespace App {

namespace {

using Json = nlohmann::json;

// The members of the state the bot reads; the rest is not even built. A run that is watched asks for
// the state hash as well.
const std::vector<std::string> LookKeys = {"user_data", "waves",  "obstacles", "level_error", "views", "popup",
                                           "hooks",     "player", "chests",    "market",      "boss",
                                           "hazards"};
const std::vector<std::string> WatchedLookKeys = [] {
    std::vector<std::string> keys = LookKeys;
    keys.emplace_back("hash");
    return keys;
}();
constexpr const char* SuccessView = "LevelSuccess";
constexpr const char* FailView = "LevelFail";
// What the game says of its obstacles and controls; the bot knows no class or element by name.
constexpr const char* MustDieRole = "must_die";
constexpr const char* HostageRole = "hostage";
constexpr const char* ProjectileRole = "projectile";
constexpr const char* CollectibleRole = "collectible";
constexpr const char* OpenableRole = "openable";
constexpr const char* ExplosiveRole = "explosive";
constexpr const char* ThrowableRole = "throwable";
constexpr const char* CarrierRole = "carrier";
constexpr const char* CrashesRole = "crashes";
constexpr const char* DropsRole = "drops";
// A dropping prop waits in this phase for its hook.
constexpr const char* HangingPhase = "hanging";
constexpr const char* DescendingPhase = "descending";
constexpr const char* BossFamily = "boss";
constexpr const char* KillZoneKind = "kill_zone";
constexpr const char* PlainButton = "plain";
constexpr const char* StartButton = "start";
constexpr const char* RatingButton = "rating";
constexpr const char* BackButton = "back";
// The market row the bot shops in.
constexpr const char* GloveRow = "glove";
// A target this close to the window's edge may sit under the in-game display or half outside.
constexpr double EdgeMargin = 0.02;
// A tap this close to a hostage (a fraction of the screen's width) could catch her instead.
constexpr double HostageClearance = 0.06;
// The swipe: across the middle of the screen, a quarter of its width from each side, in 0.15 s.
constexpr double SwipeHeight = 0.45;
constexpr double SwipeInset = 0.25;
constexpr double SwipeSeconds = 0.15;
// An explosive prop is worth setting off when this many enemies stand within BlastReach units of it.
constexpr int BlastWorthy = 2;
constexpr double BlastReach = 3.5;
// A throwable prop is flung sideways at an enemy standing within FlingReach units of it across the
// street and within FlingDepth of its depth: a sideways fling carries it along its own row.
constexpr double FlingReach = 3.0;
constexpr double FlingDepth = 0.5;
// A carrier holds up an enemy standing within CarriedReach units of it across and along the street and
// at least CarriedRise above its feet: hooking the carrier drops him dead.
constexpr double CarriedReach = 2.0;
constexpr double CarriedRise = 1.0;
// A body is flung towards a kill zone whose depth reaches within this of its own: a sideways fling
// carries it along its row into the zone, where it dies at once.
constexpr double KillZoneDepthReach = 1.0;
// A prop that drops (bricks, a weight) hangs over an enemy standing within DropReach across and DropDepth
// along the street of it and at least DropRise below it: hooking it drops its load on him.
constexpr double DropReach = 1.6;
constexpr double DropDepth = 1.0;
constexpr double DropRise = 1.5;
// Frames between presses on a screen's button while it is still opening.
constexpr int ClickRetryFrames = 20;
// Frames between looks while a hook is on its way.
constexpr int CatchPollFrames = 4;

double Number(const Json& value, double fallback = 0) { return value.is_number() ? value.get<double>() : fallback; }

bool Flag(const Json& object, const char* key) {
    auto it = object.find(key);
    return it != object.end() && it->is_boolean() && it->get<bool>();
}

std::string Text(const Json& object, const char* key) {
    auto it = object.find(key);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

const Json& Array(const Json& state, const char* key) {
    static const Json empty = Json::array();
    auto it = state.find(key);
    return it != state.end() && it->is_array() ? *it : empty;
}

bool ViewShown(const Json& state, std::string_view type) {
    for (const Json& view : Array(state, "views"))
        if (Text(view, "type") == type) return Flag(view, "open") && Flag(view, "active");
    return false;
}

// The first control of `view` (any shown view when empty) with `role` that would act on a press.
bool FindButton(const Json& state, std::string_view view, std::string_view role, BotMove& move) {
    for (const Json& entry : Array(state, "views")) {
        const std::string type = Text(entry, "type");
        if ((!view.empty() && type != view) || !Flag(entry, "open") || !Flag(entry, "active")) continue;
        for (const Json& button : Array(entry, "buttons")) {
            if (Text(button, "role") != role) continue;
            move.What = BotMove::Kind::Click;
            move.View = type;
            move.Element = Text(button, "element");
            return true;
        }
    }
    return false;
}

// The popup that shows, answered as a player would: the highest mark of a rating, else its first plain
// control (continue, no thanks, OK), never an advert. True while a popup shows, even when it offers
// nothing yet (a no-thanks that has still to fade in): the bot then waits.
bool AnswerPopup(const Json& state, BotMove& move) {
    const std::string popup = Text(state, "popup");
    if (popup.empty()) return false;
    for (const Json& entry : Array(state, "views")) {
        if (Text(entry, "type") != popup || !Flag(entry, "active")) continue;
        const Json* chosen = nullptr;
        for (const Json& button : Array(entry, "buttons")) {
            const std::string role = Text(button, "role");
            if (role == RatingButton) chosen = &button;  // listed lowest first: the last is the highest
            else if (role == PlainButton && !chosen) chosen = &button;
        }
        if (!chosen) return true;
        move.What = BotMove::Kind::Click;
        move.View = popup;
        move.Element = Text(*chosen, "element");
        return true;
    }
    return true;
}

bool HasRole(const Json& obstacle, std::string_view role) {
    for (const Json& name : Array(obstacle, "roles"))
        if (name.is_string() && name.get<std::string>() == role) return true;
    return false;
}

bool LevelStarted(const Json& state) {
    const Json& waves = Array(state, "waves");
    return !waves.empty() && Flag(waves[0], "started");
}

bool HoldsAnything(const Json& state) {
    for (const Json& hook : Array(state, "hooks"))
        if (hook.contains("holding") && hook["holding"].is_string()) return true;
    return false;
}

bool HookAvailable(const Json& state) {
    for (const Json& hook : Array(state, "hooks"))
        if (Flag(hook, "available")) return true;
    return false;
}

// Every hook in the hand (or closed): nothing is flying out, holding or coming back.
bool HooksHome(const Json& state) {
    for (const Json& hook : Array(state, "hooks")) {
        const std::string phase = Text(hook, "phase");
        if (phase != "in_hand" && phase != "closed") return false;
    }
    return true;
}

struct Screen {
    double Width = 0, Height = 0;
};

Screen ScreenOf(const Json& state) {
    const Json& size = Array(state, "screen_size");
    if (size.size() != 2) return {};
    return {Number(size[0]), Number(size[1])};
}

// The obstacle's screen point when it lies inside the window (away from its very edge).
bool OnScreen(const Json& obstacle, const Screen& screen, double& x, double& y) {
    auto it = obstacle.find("screen");
    if (it == obstacle.end() || !it->is_array() || it->size() != 2) return false;
    x = Number((*it)[0], -1);
    y = Number((*it)[1], -1);
    const double marginX = screen.Width * EdgeMargin, marginY = screen.Height * EdgeMargin;
    return x >= marginX && x <= screen.Width - marginX && y >= marginY && y <= screen.Height - marginY;
}

bool Alive(const Json& obstacle) { return Flag(obstacle, "alive"); }

// Where a tap at the obstacle lands: its aim point, else where it stands.
bool TapPointOf(const Json& obstacle, double& x, double& y) {
    for (const char* key : {"aim", "screen"}) {
        auto it = obstacle.find(key);
        if (it == obstacle.end() || !it->is_array() || it->size() != 2) continue;
        x = Number((*it)[0]);
        y = Number((*it)[1]);
        return true;
    }
    return false;
}

// A living hostage stands so close to the target on the screen that the hook could catch her instead.
bool NearHostage(const Json& state, const Json& target, const Screen& screen) {
    double x = 0, y = 0;
    if (!TapPointOf(target, x, y)) return false;
    const double clearance = screen.Width * HostageClearance;
    for (const Json& obstacle : Array(state, "obstacles")) {
        double hx = 0, hy = 0;
        if (&obstacle == &target || !Alive(obstacle) || !HasRole(obstacle, HostageRole) || !TapPointOf(obstacle, hx, hy))
            continue;
        if ((hx - x) * (hx - x) + (hy - y) * (hy - y) < clearance * clearance) return true;
    }
    return false;
}

const Json* FindObstacle(const Json& state, const std::string& name) {
    for (const Json& obstacle : Array(state, "obstacles"))
        if (Text(obstacle, "name") == name) return &obstacle;
    return nullptr;
}

// The side (true: right) of the nearest kill zone level with the held body at (x, z); false when none is.
bool KillZoneSide(const Json& state, double x, double z, bool& right) {
    const Json* nearest = nullptr;
    double nearestOff = 0;
    for (const Json& hazard : Array(state, "hazards")) {
        const Json& pos = Array(hazard, "pos");
        const Json& size = Array(hazard, "size");
        if (Text(hazard, "kind") != KillZoneKind || pos.size() != 3 || size.size() != 3) continue;
        if (std::abs(Number(pos[2]) - z) > Number(size[2]) / 2 + KillZoneDepthReach) continue;
        const double off = std::abs(Number(pos[0]) - x);
        if (nearest && off >= nearestOff) continue;
        nearest = &hazard;
        nearestOff = off;
    }
    if (!nearest) return false;
    right = Number(Array(*nearest, "pos")[0]) > x;
    return true;
}

bool PositionOf(const Json& obstacle, double& x, double& y, double& z) {
    const Json& pos = Array(obstacle, "pos");
    if (pos.size() != 3) return false;
    x = Number(pos[0]);
    y = Number(pos[1]);
    z = Number(pos[2]);
    return true;
}

// An enemy the bot fights: alive, must die, neither a projectile nor a hostage.
bool IsFoe(const Json& obstacle) {
    return Alive(obstacle) && HasRole(obstacle, MustDieRole) && !HasRole(obstacle, ProjectileRole) &&
           !HasRole(obstacle, HostageRole);
}

// A prop the bot has not used yet (a prop is caught once) that stands on the screen, away from hostages.
bool UsableProp(const Json& state, const Json& prop, const Screen& screen, double& x, double& y) {
    return Alive(prop) && !Flag(prop, "hooked") && OnScreen(prop, screen, x, y) && !NearHostage(state, prop, screen);
}

int CountNamed(const Json& state, const std::string& name) {
    int count = 0;
    for (const Json& obstacle : Array(state, "obstacles")) count += Text(obstacle, "name") == name ? 1 : 0;
    return count;
}

int Money(const Json& state) {
    auto it = state.find("user_data");
    if (it == state.end() || !it->is_string()) return 0;
    const Json data = Json::parse(it->get<std::string>(), nullptr, false);
    return data.is_object() && data.contains("Money") ? static_cast<int>(Number(data["Money"])) : 0;
}

double Member(const Json& object, const char* key) {
    auto it = object.find(key);
    return it == object.end() ? 0 : Number(*it);
}

bool MarketOpen(const Json& state) {
    auto it = state.find("market");
    return it != state.end() && it->is_object() && Flag(*it, "open");
}

// The glove on display that costs the fewest coins the player has, bought with coins (never an advert).
bool CheapestGlove(const Json& state, BotMove& move) {
    const int money = Money(state);
    const Json* best = nullptr;
    for (const Json& item : Array(state.at("market"), "items")) {
        if (Text(item, "row") != GloveRow || Flag(item, "rewarded") || Member(item, "price") > money) continue;
        if (!best || Member(item, "price") < Member(*best, "price")) best = &item;
    }
    if (!best) return false;
    move.What = BotMove::Kind::Click;
    move.View = Text(*best, "view");
    move.Element = Text(*best, "element");
    move.Purchase = true;
    return true;
}

int LevelId(const Json& state) { return static_cast<int>(Member(state, "level_id")); }

double GameTime(const Json& state) { return Member(state, "time"); }

// What changes when the level moves on: a scene, a wave started or completed, a death, a result screen.
using Progress = std::tuple<std::string, int, int, bool>;

Progress ProgressOf(const Json& state) {
    int waves = 0;
    for (const Json& wave : Array(state, "waves"))
        waves += (Flag(wave, "started") ? 1 : 0) + (Flag(wave, "completed") ? 1 : 0);
    int deaths = 0;
    for (const Json& obstacle : Array(state, "obstacles")) deaths += Alive(obstacle) ? 0 : 1;
    return {Text(state, "scene"), waves, deaths, ViewShown(state, SuccessView)};
}

std::string Seconds(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", seconds);
    return text;
}

// A limit as it was set: "60", "2.5".
std::string Limit(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", seconds);
    return text;
}

// A tap at `target`. By name automation aims at the collider's centre and refuses what is behind the
// camera; a name that is not unique would aim at whichever comes first, so those are tapped where they
// stand.
BotMove& AimAt(const Json& state, const Json& target, const Screen& screen, BotMove& move) {
    move.Name = Text(target, "name");
    double x = 0, y = 0;
    if (CountNamed(state, move.Name) == 1 || !OnScreen(target, screen, x, y)) {
        move.What = BotMove::Kind::TapObject;
    } else {
        move.What = BotMove::Kind::TapPoint;
        move.X0 = static_cast<float>(x);
        move.Y0 = static_cast<float>(y);
    }
    return move;
}

}  // namespace

Bot::Outcome Bot::Judge(const Json& state, int levelId) {
    if (LevelId(state) > levelId) return {Outcome::Kind::Won, {}};
    const std::string loadError = Text(state, "level_error");
    if (!loadError.empty()) return {Outcome::Kind::Lost, "the level could not be loaded: " + loadError};
    auto player = state.find("player");
    if ((player != state.end() && player->is_object() && Flag(*player, "dead")) || ViewShown(state, FailView))
        return {Outcome::Kind::Lost, "the player died"};
    return {};
}

BotMove Bot::Decide(const Json& state, const Memory& memory) {
    BotMove move;
    if (AnswerPopup(state, move)) return move;
    // A scene of chests and no waves: open the free chest, then leave by the plain button (the popup's
    // advert button stays untouched).
    if (Array(state, "waves").empty() && !Array(state, "chests").empty()) {
        if (FindButton(state, {}, PlainButton, move)) return move;
        if (!HookAvailable(state)) return move;
        const Screen room = ScreenOf(state);
        double cx = 0, cy = 0;
        for (const Json& chest : Array(state, "chests")) {
            if (!HasRole(chest, OpenableRole) || Flag(chest, "opened") || !OnScreen(chest, room, cx, cy)) continue;
            const std::string name = Text(chest, "name");
            auto missed = memory.Misses.find(name);
            if (missed != memory.Misses.end() && missed->second > 2) continue;
            move.What = BotMove::Kind::TapObject;
            move.Name = name;
            return move;
        }
        return move;
    }
    // The plain reward, never an advert; while the screen opens it may offer none yet.
    if (ViewShown(state, SuccessView)) {
        FindButton(state, SuccessView, PlainButton, move);
        return move;
    }
    if (!LevelStarted(state)) {
        FindButton(state, {}, StartButton, move);
        return move;
    }
    if (MarketOpen(state)) {
        if (!memory.Shopped && CheapestGlove(state, move)) return move;
        FindButton(state, {}, BackButton, move);
        return move;
    }

    const Screen screen = ScreenOf(state);
    if (HoldsAnything(state)) {
        move.What = BotMove::Kind::Swipe;
        const double left = screen.Width * SwipeInset, right = screen.Width * (1 - SwipeInset);
        // A prop goes the way its enemy stands; a body towards a kill zone level with it; other bodies
        // alternate.
        bool leftToRight = memory.SwipeLeftToRight;
        for (const Json& hook : Array(state, "hooks"))
            if (hook.contains("holding") && hook["holding"].is_string()) {
                const std::string held = hook["holding"].get<std::string>();
                if (auto it = memory.PropSwipeRight.find(held); it != memory.PropSwipeRight.end()) {
                    leftToRight = it->second;
                } else if (const Json* body = FindObstacle(state, held)) {
                    double bx = 0, by = 0, bz = 0;
                    bool towardsRight = false;
                    if (PositionOf(*body, bx, by, bz) && KillZoneSide(state, bx, bz, towardsRight))
                        leftToRight = towardsRight;
                }
            }
        move.X0 = static_cast<float>(leftToRight ? left : right);
        move.X1 = static_cast<float>(leftToRight ? right : left);
        move.Y0 = move.Y1 = static_cast<float>(screen.Height * SwipeHeight);
        return move;
    }
    if (!HookAvailable(state)) return move;

    // A bullet in flight comes first: caught, it flies back into a rifleman instead of into the player.
    // The oldest listed bullet was fired first and lands first.
    double x = 0, y = 0;
    for (const Json& obstacle : Array(state, "obstacles")) {
        if (!HasRole(obstacle, ProjectileRole) || !Alive(obstacle) || !OnScreen(obstacle, screen, x, y)) continue;
        // A missile has a name of its own: automation aims at it, and refuses it while it is behind the
        // camera, rather than the tap landing on whatever button lies under its projection.
        return AimAt(state, obstacle, screen, move);
    }

    // A key flies on its loop and leaves with the wave: catch it before the riflemen.
    for (const Json& obstacle : Array(state, "obstacles")) {
        const std::string name = Text(obstacle, "name");
        if (!HasRole(obstacle, CollectibleRole) || !Alive(obstacle) || Flag(obstacle, "hooked") ||
            !OnScreen(obstacle, screen, x, y) || CountNamed(state, name) != 1)
            continue;
        auto missed = memory.Misses.find(name);
        if (missed != memory.Misses.end() && missed->second > 2) continue;
        move.What = BotMove::Kind::TapObject;
        move.Name = name;
        return move;
    }

    // A carrier with a living enemy on it: one hook and it drops what it carries.
    for (const Json& prop : Array(state, "obstacles")) {
        double px = 0, py = 0, pz = 0;
        if (!HasRole(prop, CarrierRole) || !UsableProp(state, prop, screen, x, y) || !PositionOf(prop, px, py, pz) ||
            memory.Misses.count(Text(prop, "name")))
            continue;
        for (const Json& other : Array(state, "obstacles")) {
            double ox = 0, oy = 0, oz = 0;
            if (!IsFoe(other) || !PositionOf(other, ox, oy, oz)) continue;
            if (oy - py >= CarriedRise && std::abs(ox - px) <= CarriedReach && std::abs(oz - pz) <= CarriedReach)
                return AimAt(state, prop, screen, move);
        }
    }

    // Something hung over enemies: one hook and it falls on them; never over a hostage.
    for (const Json& prop : Array(state, "obstacles")) {
        double px = 0, py = 0, pz = 0;
        const std::string phase = Text(prop, "phase");
        if (!HasRole(prop, DropsRole) || (phase != HangingPhase && phase != DescendingPhase) ||
            !UsableProp(state, prop, screen, x, y) || !PositionOf(prop, px, py, pz) ||
            memory.Misses.count(Text(prop, "name")))
            continue;
        int below = 0;
        bool hostage = false;
        for (const Json& other : Array(state, "obstacles")) {
            double ox = 0, oy = 0, oz = 0;
            if (!Alive(other) || !PositionOf(other, ox, oy, oz)) continue;
            if (py - oy < DropRise || std::abs(ox - px) > DropReach || std::abs(oz - pz) > DropDepth) continue;
            below += IsFoe(other) ? 1 : 0;
            hostage = hostage || HasRole(other, HostageRole);
        }
        if (below == 0 || hostage) continue;
        // Still coming down: its load is worth the wait of a moment.
        if (phase == DescendingPhase) return move;
        return AimAt(state, prop, screen, move);
    }

    // A barrel among a group: one hook and the blast takes them all.
    const Json* blastAt = nullptr;
    int bestCaught = BlastWorthy - 1;
    for (const Json& prop : Array(state, "obstacles")) {
        double px = 0, py = 0, pz = 0;
        if (!HasRole(prop, ExplosiveRole) || !UsableProp(state, prop, screen, x, y) || !PositionOf(prop, px, py, pz) ||
            memory.Misses.count(Text(prop, "name")))
            continue;
        int caught = 0;
        bool hostage = false;
        for (const Json& other : Array(state, "obstacles")) {
            double ox = 0, oy = 0, oz = 0;
            if (!PositionOf(other, ox, oy, oz) || !Alive(other)) continue;
            const double distance = std::hypot(ox - px, oy - py, oz - pz);
            if (distance > BlastReach) continue;
            caught += IsFoe(other) ? 1 : 0;
            hostage = hostage || HasRole(other, HostageRole);
        }
        if (hostage || caught <= bestCaught) continue;
        blastAt = &prop;
        bestCaught = caught;
    }
    if (blastAt) return AimAt(state, *blastAt, screen, move);

    // A crate beside an enemy: caught and flung sideways along the row, it knocks him down.
    for (const Json& prop : Array(state, "obstacles")) {
        double px = 0, py = 0, pz = 0;
        const std::string name = Text(prop, "name");
        if (!HasRole(prop, ThrowableRole) || !UsableProp(state, prop, screen, x, y) || !PositionOf(prop, px, py, pz) ||
            memory.Misses.count(name) || memory.FlungAt.count(name))
            continue;
        for (const Json& other : Array(state, "obstacles")) {
            double ox = 0, oy = 0, oz = 0;
            if (!IsFoe(other) || !PositionOf(other, ox, oy, oz)) continue;
            if (std::abs(oz - pz) > FlingDepth || std::abs(ox - px) > FlingReach) continue;
            move.PropSwipeRight = ox > px;
            return AimAt(state, prop, screen, move);
        }
    }

    // A boss loses health only to blasts: a helicopter is caught and flung sideways towards him, so that
    // it crashes at his feet. Hooking the boss himself does nothing.
    const Json* boss = nullptr;
    for (const Json& obstacle : Array(state, "obstacles"))
        if (Alive(obstacle) && Text(obstacle, "family") == BossFamily) boss = &obstacle;
    double bx = 0, by = 0, bz = 0;
    if (boss && PositionOf(*boss, bx, by, bz))
        for (const Json& obstacle : Array(state, "obstacles")) {
            double hx = 0, hy = 0, hz = 0;
            const std::string name = Text(obstacle, "name");
            if (!HasRole(obstacle, CrashesRole) || !Alive(obstacle) || Flag(obstacle, "hooked") ||
                !OnScreen(obstacle, screen, x, y) || !PositionOf(obstacle, hx, hy, hz))
                continue;
            auto missed = memory.Misses.find(name);
            if (missed != memory.Misses.end() && missed->second > 2) continue;
            move.PropSwipeRight = bx > hx;
            return AimAt(state, obstacle, screen, move);
        }

    // The nearest target: the state gives no depth, but on the level's ground a nearer body stands lower
    // on the screen. Targets that were missed before wait behind the others.
    const double now = GameTime(state);
    const Json* best = nullptr;
    int bestMisses = 0;
    double bestY = 0;
    for (const Json& obstacle : Array(state, "obstacles")) {
        const std::string name = Text(obstacle, "name");
        if (!Alive(obstacle) || !HasRole(obstacle, MustDieRole) || Flag(obstacle, "hooked") ||
            HasRole(obstacle, ProjectileRole) || HasRole(obstacle, HostageRole) || !OnScreen(obstacle, screen, x, y) ||
            NearHostage(state, obstacle, screen) || Text(obstacle, "family") == BossFamily)
            continue;
        auto flung = memory.FlungAt.find(name);
        if (flung != memory.FlungAt.end() && now - flung->second < FlungGraceSeconds) continue;
        auto missed = memory.Misses.find(name);
        const int misses = missed == memory.Misses.end() ? 0 : missed->second;
        if (best && std::tie(misses, y) >= std::tie(bestMisses, bestY)) continue;
        best = &obstacle;
        bestMisses = misses;
        bestY = y;
    }
    if (!best) return move;
    return AimAt(state, *best, screen, move);
}

Json Bot::Send(const std::string& command) {
    Json answer = Json::parse(_automation.Handle(command), nullptr, false);
    return answer.is_object() ? answer : Json::object();
}

Json Bot::Look() {
    // Only what the bot reads: the log, the analytics, the sounds and the haptics are never built. The
    // state command's answer comes as the document itself: no line is written only to be parsed back.
    Json state = Json(_automation.StateAnswer(_settings.OnLook ? WatchedLookKeys : LookKeys));
    if (!state.is_object()) state = Json::object();
    if (_settings.OnLook) _settings.OnLook(state);
    return state;
}

void Bot::Step(int frames) { Send(R"({"cmd":"step","frames":)" + std::to_string(frames) + "}"); }

void Bot::Perform(const BotMove& move, const Json& state, Memory& memory) {
    if (move.PropSwipeRight) memory.PropSwipeRight[move.Name] = *move.PropSwipeRight;
    switch (move.What) {
        case BotMove::Kind::Step:
            Step(IdleFrames);
            return;
        case BotMove::Kind::Click:
            if (move.Purchase) memory.Shopped = true;
            Send(Json{{"cmd", "click"}, {"view", move.View}, {"element", move.Element}}.dump());
            Step(ClickRetryFrames);
            return;
        case BotMove::Kind::Swipe: {
            for (const Json& hook : Array(state, "hooks"))
                if (hook.contains("holding") && hook["holding"].is_string())
                    memory.FlungAt[hook["holding"].get<std::string>()] = GameTime(state);
            memory.SwipeLeftToRight = !memory.SwipeLeftToRight;
            Send(Json{{"cmd", "swipe"}, {"x0", move.X0}, {"y0", move.Y0}, {"x1", move.X1}, {"y1", move.Y1},
                      {"seconds", SwipeSeconds}}
                     .dump());
            Step(DecisionFrames);
            return;
        }
        case BotMove::Kind::TapObject: {
            const Json answer = Send(Json{{"cmd", "tap_object"}, {"name", move.Name}}.dump());
            if (!Flag(answer, "ok")) {
                // Behind the camera or no longer active: another target next time.
                ++memory.Misses[move.Name];
                Step(DecisionFrames);
                return;
            }
            WaitForCatch(move, memory);
            return;
        }
        case BotMove::Kind::TapPoint:
            Send(Json{{"cmd", "tap"}, {"x", move.X0}, {"y", move.Y0}}.dump());
            WaitForCatch(move, memory);
            return;
    }
}

void Bot::WaitForCatch(const BotMove& move, Memory& memory) {
    const int polls = static_cast<int>(HookWaitSeconds * 60) / CatchPollFrames;
    for (int i = 0; i < polls; ++i) {
        Step(CatchPollFrames);
        const Json state = Look();
        if (HoldsAnything(state) || Judge(state, LevelId(state)).What != Outcome::Kind::Playing ||
            ViewShown(state, SuccessView))
            return;
        // A caught bullet dies at once. Bullets share one name, so only a unique name tells.
        const Json* target = CountNamed(state, move.Name) == 1 ? FindObstacle(state, move.Name) : nullptr;
        if (target && !Alive(*target)) return;
        // The hook came back empty (it struck something else), or it never left the hand.
        if (i > 0 && HooksHome(state)) break;
    }
    ++memory.Misses[move.Name];
}

Bot::LevelResult Bot::PlayLevel(int levelId) {
    Memory memory;
    Json state = Look();
    const double start = GameTime(state);
    double lastProgressAt = start;
    Progress progress = ProgressOf(state);
    for (;;) {
        const double now = GameTime(state);
        const Outcome outcome = Judge(state, levelId);
        if (outcome.What == Outcome::Kind::Won) return {true, {}, now - start};
        if (outcome.What == Outcome::Kind::Lost) return {false, outcome.Reason, now - start};
        if (now - start > _settings.LevelSeconds)
            return {false, "over the limit of " + Limit(_settings.LevelSeconds) + " s", now - start};
        if (Progress seen = ProgressOf(state); seen != progress) {
            progress = std::move(seen);
            lastProgressAt = now;
        } else if (now - lastProgressAt > _settings.StallSeconds) {
            return {false, "no progress for " + Limit(_settings.StallSeconds) + " s", now - start};
        }
        Perform(Decide(state, memory), state, memory);
        state = Look();
    }
}

int Bot::Run(std::ostream& out) {
    const auto wallStart = std::chrono::steady_clock::now();
    const Json first = Look();
    const double gameStart = GameTime(first);
    const int firstLevel = _settings.FirstLevel.value_or(LevelId(first));
    const int lastLevel = std::max(firstLevel, _settings.LastLevel.value_or(firstLevel));

    int won = 0;
    bool lost = false;
    for (int levelId = firstLevel; levelId <= lastLevel && !lost; ++levelId) {
        const LevelResult result = PlayLevel(levelId);
        if (result.Won) {
            ++won;
            out << "level " << levelId << ": won in " << Seconds(result.GameSeconds) << " s game time\n";
        } else {
            lost = true;
            out << "level " << levelId << ": lost (" << result.Reason << ") after " << Seconds(result.GameSeconds)
                << " s game time\n";
        }
        out.flush();
    }

    const Json last = Look();
    const double gameSeconds = GameTime(last) - gameStart;
    const double wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    char speedUp[32];
    std::snprintf(speedUp, sizeof speedUp, "%.0f", wallSeconds > 0 ? gameSeconds / wallSeconds : 0.0);
    char wall[32];
    std::snprintf(wall, sizeof wall, "%.2f", wallSeconds);
    out << "total: " << won << " of " << (lastLevel - firstLevel + 1) << " levels won, " << Seconds(gameSeconds)
        << " s game time, " << wall << " s wall time, speed-up " << speedUp << "x, coins now " << Money(last) << "\n";
    out.flush();
    return lost ? LostExitCode : 0;
}

}  // namespace App
