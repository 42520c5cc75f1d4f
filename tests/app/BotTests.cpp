// BotTests.cpp -- the bot's choice of move and its verdict on one automation state.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>

#include "app/Bot.h"

namespace {

using Json = nlohmann::json;
using Kind = App::BotMove::Kind;

// Both the reported screen size and the bounds that swipes are checked against come from these two
// values. Screen y grows upwards in these tests, so a smaller y is lower on the screen: y 380
// counts as nearer than y 520.
constexpr double Width = 540, Height = 960;

// The bot goes by family and roles only; the class names below are ones it has never heard of.
Json Obstacle(const std::string& name, const std::string& family, Json roles, double x, double y) {
    // The defaults describe a living, unhooked target that must die, standing at world position
    // (0, 0, 10). Helpers and cases overwrite only what differs, so a case that sets no position
    // keeps this one. The type is glued together from the family, giving "Someenemy" for "enemy".
    return Json{{"name", name},   {"type", "Some" + family}, {"family", family},   {"roles", std::move(roles)},
                {"alive", true},  {"must_dead", true},       {"hooked", false},    {"pos", {0, 0, 10}},
                {"screen", {x, y}}};
}

Json Enemy(const std::string& name, double x, double y) { return Obstacle(name, "enemy", {"must_die"}, x, y); }
Json Bullet(const std::string& name, double x, double y) {
    // It carries "must_die" just as an enemy does, so only the "projectile" role can lift it above
    // the riflemen.
    return Obstacle(name, "projectile", {"must_die", "projectile", "auto_pull"}, x, y);
}
Json Hostage(const std::string& name, double x, double y) {
    // By default a hostage lacks both the "must_die" role and the "must_dead" flag. One case below
    // puts both back to show that the "hostage" role alone is enough to spare her.
    Json hostage = Obstacle(name, "hostage", {"hostage", "auto_pull"}, x, y);
    hostage["must_dead"] = false;
    return hostage;
}

Json View(const std::string& type, bool shown) {
    // Open and active move together here. ShowPopup builds its own view because it needs them to
    // differ.
    return Json{{"type", type}, {"open", shown}, {"active", shown}, {"buttons", Json::array()}};
}

// The role is what the bot is meant to choose by; the element is the name it hands back in a
// click.
Json Button(const std::string& element, const std::string& role) { return Json{{"element", element}, {"role", role}}; }

/// A wave in play at level 1: one free hook, the menus and result screens closed, no obstacles yet.
Json PlayingState() {
    // Three values here are baselines for the cases: time 20.0 is what the FlungAt entries are
    // measured against, level id 1 is what Judge is asked about, and the free hook lets a tap
    // happen. There is no "popup" key until ShowPopup adds one.
    return Json{{"ok", true},
                {"time", 20.0},
                {"screen_size", {Width, Height}},
                {"scene", "NewLevels_1"},
                {"level_id", 1},
                {"waves", Json::array({Json{{"id", 0}, {"started", true}, {"completed", false}}})},
                {"obstacles", Json::array()},
                {"level_error", ""},
                {"views", Json::array({View("Main", false), View("MainMenu_AB", false), View("LevelSuccess", false),
                                       View("LevelFail", false)})},
                {"hooks", Json::array({Json{{"available", true}, {"phase", "in_hand"}, {"holding", nullptr}}})},
                {"player", {{"health", 100}, {"dead", false}, {"idle_timer", 0.5}}}};
}

// This opens a view the state already lists and replaces its buttons. A type that is not listed
// matches nothing and the state stays as it was, so InChestRoom has to run before "ChestView" can
// be shown.
void Show(Json& state, const std::string& type, Json buttons = Json::array()) {
    for (Json& view : state["views"])
        if (view["type"] == type) {
            view["open"] = view["active"] = true;
            view["buttons"] = buttons;
        }
}

const Json StartArea = Button("_tapToStartButton", "start");
const Json Claim = Button("_claimButton", "advert");

// A first wave that has not started is what makes the state a menu instead of a fight; the menu
// view itself stays closed until a case shows it.
void AtMenu(Json& state) { state["waves"][0]["started"] = false; }

// A popup of `type` that shows over the rest (`open` false for the rope announcements, which show
// without opening), with its controls.
void ShowPopup(Json& state, const std::string& type, Json buttons, bool open = true) {
    // Unlike Show, this appends a new view, so the type need not be listed beforehand and any
    // screen already showing stays open underneath.
    state["views"].push_back(Json{{"type", type}, {"open", open}, {"active", true}, {"buttons", std::move(buttons)}});
    // The name ties the popup to the view just appended; the two must match for its buttons to be
    // found.
    state["popup"] = type;
}

Json Stars() {
    Json stars = Json::array();
    // The indices run from 0 to 4, so the highest star is "_starButtons[4]". The plain close
    // button comes after it, which means that picking the last button or the first plain one would
    // fail the rating case.
    for (int i = 0; i < 5; ++i) stars.push_back(Button("_starButtons[" + std::to_string(i) + "]", "rating"));
    stars.push_back(Button("_closeButton", "plain"));
    return stars;
}

Json KeyOnZeppelin(const std::string& name, double x, double y) {
    // The "collectible" role is what sets a key apart from an ordinary prop, which the bot leaves
    // alone.
    Json key = Obstacle(name, "prop", {"prop", "collectible"}, x, y);
    key["must_dead"] = false;
    return key;
}

Json Chest(const std::string& name, double x, bool opened) {
    // Every chest sits at the same screen height, 400, so cases tell chests apart by x and by the
    // opened flag, not by nearness.
    Json chest = Obstacle(name, "prop", {"prop", "auto_pull", "openable"}, x, 400);
    chest["must_dead"] = false;
    chest["opened"] = opened;
    return chest;
}

/// A room of chests: no waves, the chest popup closed.
void InChestRoom(Json& state, Json chests) {
    // Chests go into their own list and "obstacles" stays empty, so whatever is tapped in these
    // cases must have come from "chests". The popup view is added closed, ready for Show to open.
    state["scene"] = "SomeRoom";
    state["waves"] = Json::array();
    state["chests"] = std::move(chests);
    state["views"].push_back(View("ChestView", false));
}

Json Stand(const std::string& row, int slot, int price, bool rewarded) {
    // A row that is neither "glove" nor "watch" falls through to the arrow list.
    const std::string list = row == "glove"   ? "GloveItemButtons"
                             : row == "watch" ? "WatchItemButtons"
                                              : "ArrowItemButtons";
    // The element path is built from list, slot and kind of payment: Stand("glove", 1, 120, false)
    // gives "GloveItemButtons[1].CashButton", while a rewarded stand ends in "RewardedButton".
    return Json{{"row", row},
                {"slot", slot},
                {"id", row + std::to_string(slot)},
                {"price", price},
                {"rewarded", rewarded},
                {"view", "NewShop"},
                {"element", list + "[" + std::to_string(slot) + "]." + (rewarded ? "RewardedButton" : "CashButton")}};
}

/// The market is open with `coins`: a watch, three gloves (150, 120, and one for an advert) and the back button.
void InMarket(Json& state, int coins) {
    // With no hook available, the expected clicks show that shopping does not depend on a free
    // hook.
    state["hooks"][0] = Json{{"available", false}, {"phase", "in_hand"}, {"holding", nullptr}};
    // The user data is a string that itself holds JSON, such as {"Money":150}, not a nested
    // object, so a reader has to parse it a second time.
    state["user_data"] = R"({"Money":)" + std::to_string(coins) + "}";
    // The prices are lures. The watch at 100 is cheaper than either glove sold for coins, and the
    // advert glove costs 0, so choosing by price alone would pick the wrong stand.
    state["market"] = {{"open", true},
                       {"items",
                        {Stand("watch", 0, 100, false), Stand("glove", 0, 150, false), Stand("glove", 1, 120, false),
                         Stand("glove", 2, 0, true)}}};
    state["views"].push_back(View("NewShop", true));
    // The cash button of glove 1 is not among these, yet one case expects a click on it, so that
    // element has to come from the market's item list.
    state["views"].back()["buttons"] = {Button("BackButton", "back"),
                                        Button("GloveItemButtons[0].CashButton", "plain")};
}

// Each row changes a fresh playing state and an empty memory, then checks the single move Decide
// returns. To add a rule, add a row whose state would give a different move if the rule were
// absent.
TEST(BotDecide, ScreensAndTargets) {
    struct Case {
        const char* Name;
        std::function<void(Json&, App::Bot::Memory&)> Arrange;
        Kind Expected;
        // It is left empty for Step and Swipe, where only the kind of move is compared.
        std::string Target;  // the element clicked, or the obstacle tapped
    };
    const Case cases[] = {
        {"the menu starts the level",
         [](Json& s, auto&) {
             // The start control sits between a plain button and an advert, so neither the first
             // nor the last button would pass.
             AtMenu(s);
             Show(s, "Main", {Button("_settingsButton", "plain"), StartArea, Button("_magnetButton", "advert")});
         },
         Kind::Click, "_tapToStartButton"},
        {"whichever view offers the start",
         [](Json& s, auto&) {
             AtMenu(s);
             Show(s, "MainMenu_AB", Json::array({Button("_go", "start")}));
         },
         Kind::Click, "_go"},
        {"a menu still popping in offers no start yet: wait",
         [](Json& s, auto&) {
             // Show is called without buttons, so the menu is open with an empty list.
             AtMenu(s);
             Show(s, "Main");
         },
         Kind::Step, ""},
        {"a closed menu before the start: wait", [](Json& s, auto&) { AtMenu(s); }, Kind::Step, ""},
        {"success pays without an advert",
         [](Json& s, auto&) {
             // The advert is listed first, so taking the first button would fail. The next case
             // swaps the order and renames the plain button, which rules out choosing by position
             // or by a fixed name.
             Show(s, "LevelSuccess", {Claim, Button("_noThanksButton", "plain")});
         },
         Kind::Click, "_noThanksButton"},
        {"whichever plain button the screen shows",
         [](Json& s, auto&) {
             Show(s, "LevelSuccess", {Button("_nextButton", "plain"), Claim});
         },
         Kind::Click, "_nextButton"},
        {"while only the advert would act: wait", [](Json& s, auto&) { Show(s, "LevelSuccess", {Claim}); }, Kind::Step,
         ""},
        {"a held obstacle is flung before anything else is tapped",
         [](Json& s, auto&) {
             // The bullet would normally be the most urgent tap. Expecting a swipe shows that a
             // loaded hook is dealt with before any target is weighed.
             s["hooks"][0] = Json{{"available", false}, {"phase", "holding"}, {"holding", "Rifleman_A"}};
             s["obstacles"] = {Bullet("Bullet", 270, 500), Enemy("Rifleman_A", 270, 400)};
         },
         Kind::Swipe, ""},
        {"a projectile in flight before the riflemen, aimed at by its own name",
         [](Json& s, auto&) {
             // The missile is higher on the screen, 520 against 300, so nearness alone would
             // choose the rifleman; the role has to outrank the position.
             s["obstacles"] = {Enemy("Rifleman_A", 200, 300), Bullet("Missile", 260, 520)};
         },
         Kind::TapObject, "Missile"},
        {"projectiles sharing a name are tapped where the first one is",
         [](Json& s, auto&) {
             // A shared name cannot single out one obstacle, so the move changes from TapObject to
             // TapPoint, though it still carries the name.
             s["obstacles"] = {Enemy("Rifleman_A", 200, 300), Bullet("Bullet", 260, 520), Bullet("Bullet", 300, 480)};
         },
         Kind::TapPoint, "Bullet"},
        {"a caught projectile is left alone",
         [](Json& s, auto&) {
             Json bullet = Bullet("Bullet", 260, 520);
             bullet["alive"] = false;
             s["obstacles"] = {bullet, Enemy("Rifleman_A", 200, 300)};
         },
         Kind::TapObject, "Rifleman_A"},
        {"the nearest, lowest on the screen",
         [](Json& s, auto&) {
             s["obstacles"] = {Enemy("Far", 200, 520), Enemy("Near", 300, 380)};
         },
         Kind::TapObject, "Near"},
        {"a missed target waits behind the others",
         [](Json& s, auto& m) {
             s["obstacles"] = {Enemy("Far", 200, 520), Enemy("Near", 300, 380)};
             // One recorded miss is enough to put the target at y 380 behind the one at y 520,
             // which keeps the bot from tapping the same spot again and again.
             m.Misses["Near"] = 1;
         },
         Kind::TapObject, "Far"},
        {"a boss or a prop that must die is a target like any other",
         [](Json& s, auto&) {
             s["obstacles"] = {Obstacle("Boss", "boss", {"must_die", "auto_pull"}, 270, 500),
                               Obstacle("Tank", "prop", {"must_die", "prop"}, 270, 450)};
         },
         Kind::TapObject, "Tank"},
        {"never a hostage, a prop, a hooked or a dead obstacle",
         [](Json& s, auto&) {
             // All the forbidden obstacles stand at y 330 to 370 and the rifleman at 600. Sorting
             // by nearness would reach each of them first, so he is chosen only if every one is
             // filtered out.
             Json prop = Obstacle("Crate", "prop", {"prop"}, 270, 350);
             prop["must_dead"] = false;
             Json hooked = Enemy("Held", 270, 360);
             hooked["hooked"] = true;
             Json dead = Enemy("Dead", 270, 370);
             dead["alive"] = false;
             // A hostage the level counts still must not be hooked.
             Json counted = Hostage("Mayor", 270, 330);
             counted["roles"] = {"must_die", "hostage", "auto_pull"};
             counted["must_dead"] = true;
             s["obstacles"] = {Hostage("Woman", 270, 340), counted, prop, hooked, dead,
                               Enemy("Rifleman_A", 270, 600)};
         },
         Kind::TapObject, "Rifleman_A"},
        {"a target right by a living hostage is left for later",
         [](Json& s, auto&) {
             // The captor is 15 px across and 5 px down from the hostage, about 16 px in all, so a
             // tap on him could catch her. The guard is further off at y 600 but has nobody beside
             // him.
             s["obstacles"] = {Hostage("Woman", 285, 395), Enemy("Captor", 270, 400), Enemy("Guard", 100, 600)};
         },
         Kind::TapObject, "Guard"},
        {"a dead hostage shields nobody",
         [](Json& s, auto&) {
             Json hostage = Hostage("Woman", 285, 395);
             // The positions are those of the case above; only the alive flag differs, and the
             // nearer captor becomes a target again.
             hostage["alive"] = false;
             s["obstacles"] = {hostage, Enemy("Captor", 270, 400), Enemy("Guard", 100, 600)};
         },
         Kind::TapObject, "Captor"},
        {"off screen or without a screen point: nothing to tap",
         [](Json& s, auto&) {
             // A null screen point has to be handled before any coordinate is read from it.
             Json unseen = Enemy("Unseen", 0, 0);
             unseen["screen"] = nullptr;
             // "Edge" lies inside the window at x 2 and still must not be tapped, so targets need
             // some margin from the border and not merely a point within 0 to 540.
             s["obstacles"] = {Enemy("Left", -40, 400), Enemy("Above", 270, Height + 10), Enemy("Edge", 2, 400),
                               unseen};
         },
         Kind::Step, ""},
        {"a body just flung is on its way to die",
         [](Json& s, auto& m) {
             s["obstacles"] = Json::array({Enemy("Rifleman_A", 270, 400)});
             // Flung 1.0 before the state's time of 20.0, he is still alive but is given time to
             // die. The next case sets 10.0, a gap of 10, and he is a target again.
             m.FlungAt["Rifleman_A"] = 19.0;
         },
         Kind::Step, ""},
        {"a flung body still alive long after is tried again",
         [](Json& s, auto& m) {
             s["obstacles"] = Json::array({Enemy("Rifleman_A", 270, 400)});
             m.FlungAt["Rifleman_A"] = 10.0;
         },
         Kind::TapObject, "Rifleman_A"},
        {"no free hook: wait",
         [](Json& s, auto&) {
             // The rifleman is a valid target, so the unavailable hook is the only thing holding
             // the tap back.
             s["hooks"][0] = Json{{"available", false}, {"phase", "returning"}, {"holding", nullptr}};
             s["obstacles"] = Json::array({Enemy("Rifleman_A", 270, 400)});
         },
         Kind::Step, ""},
        {"a popup over the menu is answered first: the highest star of a rating",
         [](Json& s, auto&) {
             AtMenu(s);
             // The start control is showing as well, so the popup must be answered before the menu
             // is looked at.
             Show(s, "Main", {StartArea});
             ShowPopup(s, "SomeRating", Stars());
         },
         Kind::Click, "_starButtons[4]"},
        {"a popup's plain control, never its advert",
         [](Json& s, auto&) {
             ShowPopup(s, "SomeOffer", {Button("_freeButton", "advert"), Button("_noThanksButton", "plain")});
         },
         Kind::Click, "_noThanksButton"},
        {"a popup that offers only its advert yet: wait, hooking nothing",
         [](Json& s, auto&) {
             // The rifleman could be hooked if there were no popup. A popup with nothing usable
             // must block play altogether, not let the bot fall through to the targets.
             s["obstacles"] = Json::array({Enemy("Rifleman_A", 270, 400)});
             ShowPopup(s, "SomeOffer", Json::array({Button("_freeButton", "advert")}));
         },
         Kind::Step, ""},
        {"a popup that shows without being open is answered too",
         [](Json& s, auto&) { ShowPopup(s, "SomeNews", Json::array({Button("_okButton", "plain")}), false); }, Kind::Click,
         "_okButton"},
        {"a popup before the success screen under it",
         [](Json& s, auto&) {
             // Both screens offer a plain button, so the expected element shows which of them was
             // asked first.
             Show(s, "LevelSuccess", Json::array({Button("_noThanksButton", "plain")}));
             ShowPopup(s, "SomeProgress", Json::array({Button("_continueButton", "plain")}));
         },
         Kind::Click, "_continueButton"},
        {"a key on its zeppelin before the riflemen",
         [](Json& s, auto&) { s["obstacles"] = {Enemy("Rifleman_A", 270, 300), KeyOnZeppelin("Key_0", 300, 700)}; },
         Kind::TapObject, "Key_0"},
        {"a caught or missed key is left for the riflemen",
         [](Json& s, auto& m) {
             Json caught = KeyOnZeppelin("Key_0", 300, 700);
             caught["alive"] = false;
             s["obstacles"] = {caught, KeyOnZeppelin("Key_1", 200, 700), Enemy("Rifleman_A", 270, 300)};
             // The two keys are ruled out for different reasons: Key_0 is no longer alive, and
             // Key_1 has been missed three times. Without such a limit, a key that cannot be hit
             // would keep the bot from fighting.
             m.Misses["Key_1"] = 3;
         },
         Kind::TapObject, "Rifleman_A"},
        {"in the chest room the first closed chest on screen",
         [](Json& s, auto&) { InChestRoom(s, {Chest("Chest_1", -50, false), Chest("Chest_2", 270, false)}); },
         Kind::TapObject, "Chest_2"},
        {"in the chest room an opened chest is no target",
         [](Json& s, auto&) { InChestRoom(s, {Chest("Chest_1", 150, true), Chest("Chest_2", 270, false)}); },
         Kind::TapObject, "Chest_2"},
        {"the chest popup is left by its plain button, never the advert",
         [](Json& s, auto&) {
             // The order matters: InChestRoom adds the "ChestView" that Show then opens. Chest_2
             // is still closed and on screen, so the popup has to win over another chest.
             InChestRoom(s, {Chest("Chest_1", 150, true), Chest("Chest_2", 270, false)});
             Show(s, "ChestView", {Button("RewardedButton", "advert"), Button("NoThanksButton", "plain")});
         },
         Kind::Click, "NoThanksButton"},
        {"the chest popup while it offers only the advert: wait",
         [](Json& s, auto&) {
             InChestRoom(s, {Chest("Chest_1", 150, true), Chest("Chest_2", 270, false)});
             s["hooks"][0]["available"] = false;
             Show(s, "ChestView", Json::array({Button("RewardedButton", "advert")}));
         },
         Kind::Step, ""},
        {"in the market the cheapest glove the coins pay for, never the advert or a watch",
         [](Json& s, auto&) { InMarket(s, 150); }, Kind::Click, "GloveItemButtons[1].CashButton"},
        {"a glove too dear is left and the market is left by its back control",
         [](Json& s, auto&) { InMarket(s, 119); }, Kind::Click, "BackButton"},
        {"one purchase per visit, then back",
         [](Json& s, auto& m) {
             // With 1000 coins each glove is affordable, so only the Shopped flag can send the bot
             // to the back button.
             InMarket(s, 1000);
             m.Shopped = true;
         },
         Kind::Click, "BackButton"},
        {"a name used twice is tapped where it stands",
         [](Json& s, auto&) {
             s["obstacles"] = {Enemy("Enemy", 150, 420), Enemy("Enemy", 390, 430)};
         },
         Kind::TapPoint, "Enemy"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // State and memory are built anew for each row, so no row can affect the next.
        Json state = PlayingState();
        App::Bot::Memory memory;
        c.Arrange(state, memory);
        const App::BotMove move = App::Bot::Decide(state, memory);
        EXPECT_EQ(move.What, c.Expected);
        // Element has a meaning only for clicks and Name only for taps, so each is compared just
        // for its own kinds.
        if (c.Expected == Kind::Click) {
            EXPECT_EQ(move.Element, c.Target);
        }
        if (c.Expected == Kind::TapObject || c.Expected == Kind::TapPoint) {
            EXPECT_EQ(move.Name, c.Target);
        }
    }
}

TEST(BotDecide, TapPointsAimAtTheTargetAndSwipesCrossTheScreenBothWays) {
    Json state = PlayingState();
    // Two obstacles share a name to force a TapPoint, the kind of tap that carries coordinates.
    // The first is also the lower one, 420 against 430, so both ways of choosing lead to (150,
    // 420).
    state["obstacles"] = {Enemy("Enemy", 150, 420), Enemy("Enemy", 390, 430)};
    App::Bot::Memory memory;
    App::BotMove tap = App::Bot::Decide(state, memory);
    EXPECT_FLOAT_EQ(tap.X0, 150);
    EXPECT_FLOAT_EQ(tap.Y0, 420);

    // Only the held name changes; both enemies stay in the state, and the swipe must still come
    // before another tap.
    state["hooks"][0]["holding"] = "Enemy";
    const App::BotMove first = App::Bot::Decide(state, memory);
    // The test flips the direction itself between the two calls, since Decide only reads the
    // memory it is given.
    memory.SwipeLeftToRight = !memory.SwipeLeftToRight;
    const App::BotMove second = App::Bot::Decide(state, memory);
    for (const App::BotMove* swipe : {&first, &second}) {
        // Long enough to fling (about 100 px), never short enough to read as a tap, inside the window.
        EXPECT_GE(std::abs(swipe->X1 - swipe->X0), 200);
        for (float x : {swipe->X0, swipe->X1}) EXPECT_TRUE(x > 0 && x < Width) << x;
        for (float y : {swipe->Y0, swipe->Y1}) EXPECT_TRUE(y > 0 && y < Height) << y;
    }
    // The product of the two signed lengths is negative only when they point opposite ways: 200
    // times -200 is below zero, 200 times 200 is not.
    EXPECT_LT((first.X1 - first.X0) * (second.X1 - second.X0), 0) << "the second swipe goes the other way";
}

// Winning is read from the stored level id and not from the success screen, which may be up before
// the reward is paid. A missing player is not a dead one, so a null player has to leave the
// verdict at Playing.
TEST(BotJudge, WonWhenPaidLostOnDeathFailScreenOrBrokenLevel) {
    struct Case {
        const char* Name;
        std::function<void(Json&)> Arrange;
        App::Bot::Outcome::Kind Expected;
        const char* Reason;
    };
    using Outcome = App::Bot::Outcome::Kind;
    const Case cases[] = {
        {"playing", [](Json&) {}, Outcome::Playing, ""},
        {"the success screen has not paid yet", [](Json& s) { Show(s, "LevelSuccess"); }, Outcome::Playing, ""},
        {"paid: the stored level id moved on", [](Json& s) { s["level_id"] = 2; }, Outcome::Won, ""},
        {"the player died", [](Json& s) { s["player"]["dead"] = true; }, Outcome::Lost, "the player died"},
        {"the fail screen", [](Json& s) { Show(s, "LevelFail"); }, Outcome::Lost, "the player died"},
        {"a level that could not be loaded", [](Json& s) { s["level_error"] = "LevelPrefabs/Level_4: no file"; },
         Outcome::Lost, "the level could not be loaded: LevelPrefabs/Level_4: no file"},
        {"between scenes there is no player", [](Json& s) { s["player"] = nullptr; }, Outcome::Playing, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Json state = PlayingState();
        c.Arrange(state);
        // The 1 is the level being played. It equals the stored id in PlayingState, so the verdict
        // stays Playing until a case moves the id to 2.
        const App::Bot::Outcome outcome = App::Bot::Judge(state, 1);
        EXPECT_EQ(outcome.What, c.Expected);
        EXPECT_EQ(outcome.Reason, c.Reason);
    }
}

}  // namespace

namespace {

Json Prop(const std::string& name, Json roles, double x, double z, double screenX) {
    // Props are drawn at screen y 380 and the enemies of EnemyAt at 420, so a prop always looks
    // nearer. When an enemy is expected instead, the prop was turned down for what it would do,
    // not for where it stands.
    Json prop = Obstacle(name, "prop", std::move(roles), screenX, 380);
    prop["must_dead"] = false;
    // World x and z are given apart from the screen point because the payoff of a prop is measured
    // in the world, while tapping uses the screen.
    prop["pos"] = {x, 0, z};
    return prop;
}

Json EnemyAt(const std::string& name, double x, double z, double screenX) {
    Json enemy = Enemy(name, screenX, 420);
    enemy["pos"] = {x, 0, z};
    return enemy;
}

TEST(BotDecide, AHelicopterIsFlungSidewaysAtTheBossWhoIsNeverHookedHimself) {
    Json boss = Obstacle("Boss", "boss", {"must_die", "auto_pull"}, 270, 520);
    boss["pos"] = {0, 0, 29};
    // Each helicopter hangs at height 8 and at the boss's own depth, 29, so only x decides which
    // way to fling it.
    auto helicopter = [](const std::string& name, double x, double screenX) {
        Json heli = Obstacle(name, "enemy", {"must_die", "crashes"}, screenX, 300);
        heli["pos"] = {x, 8, 29};
        return heli;
    };
    struct Case {
        const char* Name;
        Json Obstacles;
        Kind Expected;
        std::string Target;
        // An empty value means that the move must carry no direction at all, which is different
        // from a swipe to the left.
        std::optional<bool> SwipeRight;
    };
    // The boss stands at x 0. A helicopter at x -4 must go right to hit him, and one at x 4 must
    // go left. In the third row the escort is nearer in the world, at depth 21 against 29, and
    // still waits.
    const Case cases[] = {
        {"left of the boss: swiped right", {boss, helicopter("Helicopter_4", -4, 150)}, Kind::TapObject, "Helicopter_4", true},
        {"right of the boss: swiped left", {boss, helicopter("Helicopter_5", 4, 390)}, Kind::TapObject, "Helicopter_5", false},
        {"before the nearer rifleman", {EnemyAt("Escort", 1, 21, 300), boss, helicopter("Helicopter_6", 4, 390)},
         Kind::TapObject, "Helicopter_6", false},
        {"the boss alone waits for his helicopter", {boss}, Kind::Step, "", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Json state = PlayingState();
        state["obstacles"] = c.Obstacles;
        App::Bot::Memory memory;
        const App::BotMove move = App::Bot::Decide(state, memory);
        EXPECT_EQ(move.What, c.Expected);
        EXPECT_EQ(move.Name, c.Target);
        EXPECT_EQ(move.PropSwipeRight, c.SwipeRight);
    }
}

TEST(BotDecide, PropsAreUsedOnlyWhereTheyPayOff) {
    // Enemies at (2, 11) and (-2, 11) are about 2.2 from the barrel at (0, 10), while "Far" at (9,
    // 20) is over 13 away. The hostage keeps the default position (0, 0, 10), which is exactly
    // where the barrel stands.
    const Json barrel = Prop("Barrel", {"prop", "auto_pull", "explosive"}, 0, 10, 270);
    // An enemy at (3, 11.2) is 2 to the right and only 0.2 deeper, so a sideways throw can reach
    // him. One at (1, 14) stands straight behind, where neither direction would.
    const Json crate = Prop("Crate", {"prop", "throwable"}, 1, 11, 300);
    const Json platform = Prop("Platform", {"prop", "auto_pull", "carrier"}, 0, 15, 260);
    auto onDeck = [](const std::string& name, double x, double screenX) {
        Json enemy = EnemyAt(name, x, 15, screenX);
        // The height of 2.4 is what puts him on the deck. The enemy "beside" the carrier has the
        // same x and z, 1 and 15, but height 0, so a test on ground position alone would confuse
        // the two.
        enemy["pos"][1] = 2.4;
        return enemy;
    };
    Json hookedPlatform = platform;
    // The load is still alive on the deck, so the hooked flag alone must make the bot pass over
    // the carrier and take on the enemy.
    hookedPlatform["hooked"] = true;
    struct Case {
        const char* Name;
        Json Obstacles;
        // Most rows pass nullptr, which leaves the function empty. Calling an empty std::function
        // throws, hence the check before the call in the loop.
        std::function<void(App::Bot::Memory&)> Arrange;
        std::string Target;
        std::optional<bool> SwipeRight;
    };
    const Case cases[] = {
        {"a barrel among two enemies goes off first",
         {EnemyAt("A", 2, 11, 200), EnemyAt("B", -2, 11, 340), barrel},
         nullptr,
         "Barrel",
         std::nullopt},
        {"a barrel beside a single enemy is not worth it",
         {EnemyAt("A", 2, 11, 200), EnemyAt("Far", 9, 20, 340), barrel},
         nullptr,
         "A",
         std::nullopt},
        {"never a barrel beside a hostage (she stands at its foot)",
         {EnemyAt("A", 2, 11, 200), EnemyAt("B", -2, 11, 340), Hostage("Woman", 100, 600), barrel},
         nullptr,
         "A",
         std::nullopt},
        {"a carrier with an enemy on its deck is hooked before him",
         {EnemyAt("A", 3, 11, 200), onDeck("Up", 1, 300), platform},
         nullptr,
         "Platform",
         std::nullopt},
        {"a carrier whose load is dead is left alone",
         {EnemyAt("A", 3, 11, 200), [&] {
              // The lambda is called on the spot so that the changed copy can sit inside the
              // table. It differs from the load of the earlier case only in being dead.
              Json dead = onDeck("Up", 1, 300);
              dead["alive"] = false;
              return dead;
          }(), platform},
         nullptr,
         "A",
         std::nullopt},
        {"an enemy beside a carrier, not on it, is fought as usual",
         {EnemyAt("A", 1, 15, 200), platform},
         nullptr,
         "A",
         std::nullopt},
        {"a carrier already hooked is not hooked again",
         {onDeck("Up", 1, 300), hookedPlatform},
         nullptr,
         "Up",
         std::nullopt},
        {"a crate level with an enemy is flung his way", {EnemyAt("A", 3, 11.2, 200), crate}, nullptr, "Crate", true},
        {"a crate behind nobody is left standing", {EnemyAt("A", 1, 14, 200), crate}, nullptr, "A", std::nullopt},
        {"a prop already used is not tried again",
         {EnemyAt("A", 3, 11, 200), crate},
         [](auto& m) { m.FlungAt["Crate"] = 1.0; },
         "A",
         std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Json state = PlayingState();
        state["obstacles"] = c.Obstacles;
        App::Bot::Memory memory;
        if (c.Arrange) c.Arrange(memory);
        const App::BotMove move = App::Bot::Decide(state, memory);
        EXPECT_EQ(move.Name, c.Target);
        EXPECT_EQ(move.PropSwipeRight, c.SwipeRight);
    }

    // Holding the crate, the swipe goes where its enemy stands, whatever the alternation says.
    Json state = PlayingState();
    state["hooks"][0] = Json{{"available", false}, {"phase", "holding"}, {"holding", "Crate"}};
    state["obstacles"] = {EnemyAt("A", -3, 11, 200), crate};
    for (const bool right : {true, false}) {
        App::Bot::Memory memory;
        // The alternation is set against the stored direction each time, so a swipe that followed
        // it would fail. Both directions are tried with the enemy fixed at x -3, which shows that
        // the direction kept in PropSwipeRight for the held name decides.
        memory.SwipeLeftToRight = !right;
        memory.PropSwipeRight["Crate"] = right;
        const App::BotMove move = App::Bot::Decide(state, memory);
        // The coordinates mean something only for a swipe, so any other kind of move ends the test
        // here.
        ASSERT_EQ(move.What, Kind::Swipe);
        EXPECT_EQ(move.X1 > move.X0, right);
    }
}

// In the first three rows the alternation points away from the expected side, so only the zone can
// produce the result. In the last two the hazard lies to the left and the alternation points
// right, so a hazard wrongly used would show.
TEST(Bot, AHeldBodyIsFlungTowardsAKillZoneLevelWithItElseTheSwipesAlternate) {
    // A zone has a size as well as a centre. The one at depth 11 still counts as level with the
    // man at depth 10, while the one at depth 20 does not.
    auto zone = [](double x, double z) {
        return Json{{"name", "Zone"}, {"kind", "kill_zone"}, {"pos", {x, 1, z}}, {"size", {3, 2, 4}}};
    };
    struct Case {
        const char* Name;
        Json Hazards;
        bool AlternationRight;
        bool SwipeRight;
    };
    // The held man stands at x 1, 10 ahead.
    const Case cases[] = {
        {"a zone on his left", Json::array({zone(-6, 10)}), true, false},
        {"a zone on his right", Json::array({zone(6, 11)}), false, true},
        {"the nearer of two", Json::array({zone(-6, 10), zone(5, 10)}), false, true},
        {"a zone far behind him: the alternation", Json::array({zone(-6, 20)}), true, true},
        {"a truck is no zone", Json::array({Json{{"name", "Truck"}, {"kind", "truck"}, {"pos", {-3, 0, 10}}}}), true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Json state = PlayingState();
        state["hooks"][0] = Json{{"available", false}, {"phase", "holding"}, {"holding", "Rider"}};
        Json rider = Enemy("Rider", 300, 500);
        rider["pos"] = {1, 0.1, 10};
        state["obstacles"] = Json::array({rider});
        state["hazards"] = c.Hazards;
        App::Bot::Memory memory;
        memory.SwipeLeftToRight = c.AlternationRight;
        const App::BotMove move = App::Bot::Decide(state, memory);
        ASSERT_EQ(move.What, Kind::Swipe);
        EXPECT_EQ(move.X1 > move.X0, c.SwipeRight);
    }
}

}  // namespace

namespace {

TEST(BotDecide, WhatHangsOverEnemiesIsDroppedOnThemOnceInPlaceAndNeverOnAHostage) {
    auto hung = [](const std::string& phase) {
        // The weight hangs at (1, 12), height 3.4. The enemy at (1.5, 12.4) is about 0.6 off its
        // centre and counts as under it; the one at (3.5, 12) is 2.5 off and does not.
        Json weight = Prop("Weight", {"prop", "auto_pull", "drops"}, 1, 12, 300);
        weight["pos"][1] = 3.4;
        // The phase decides between three answers: "hanging" may be hooked, "descending" makes the
        // bot wait even though another enemy could be tapped, and "dropped" takes the weight out
        // of the choice.
        weight["phase"] = phase;
        return weight;
    };
    Json woman = Hostage("Woman", 100, 600);
    // She is moved from the default position to within 0.5 of the weight's centre; otherwise she
    // would stand 2 nearer in depth and might not count as under it.
    woman["pos"] = {1.5, 0, 12};
    struct Case {
        const char* Name;
        Json Obstacles;
        Kind What;
        std::string Target;
    };
    const Case cases[] = {
        {"an enemy under a hanging weight: the weight first",
         {EnemyAt("Near", 0, 9, 200), EnemyAt("Under", 1.5, 12.4, 320), hung("hanging")}, Kind::TapObject, "Weight"},
        {"still coming down over him: the bot waits for it",
         {EnemyAt("Near", 0, 9, 200), EnemyAt("Under", 1.5, 12.4, 320), hung("descending")}, Kind::Step, ""},
        {"dropped already: the enemies are fought as usual",
         {EnemyAt("Near", 0, 9, 200), EnemyAt("Under", 1.5, 12.4, 320), hung("dropped")}, Kind::TapObject, "Near"},
        {"nobody under it: left hanging", {EnemyAt("Aside", 3.5, 12, 200), hung("hanging")}, Kind::TapObject, "Aside"},
        {"a hostage under it: never dropped",
         {EnemyAt("Under", 0.5, 12, 200), woman, hung("hanging")}, Kind::TapObject, "Under"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Json state = PlayingState();
        state["obstacles"] = c.Obstacles;
        // An empty memory is enough because nothing here depends on earlier misses, throws or
        // swipes.
        const App::BotMove move = App::Bot::Decide(state, App::Bot::Memory{});
        EXPECT_EQ(move.What, c.What);
        EXPECT_EQ(move.Name, c.Target);
    }
}

}  // namespace
