// StartOfLevelPopupsTests.cpp -- which popup a play scene opens on its first frame, by level id and
// triple-rope group, on the game's own layout; rate-us again on every load at level 2.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "startup/SceneController.h"
#include "support/AutomatedSession.h"
#include "support/ShippedSession.h"

namespace {

using Json = nlohmann::json;

// Every popup of the layout; the menus and the in-game display are screens.
const char* const PopupTypes[] = {
    "NewSkinUnlocked", "NewCharacterUnlocked", "DoubleRope", "TripleRope", "NewItemUnlock", "Settings", "RateUs",
    "Consent"};

// Level and group go into the folder name because FreshTestFolder itself adds only the process and
// the test name, which are the same for every case of one table.
App::Options Options(int levelId, int group) {
    App::Options options = Testing::ShippedDataOptions(
        Testing::FreshTestFolder("grapnel-start-popups-" + std::to_string(levelId) + "-" + std::to_string(group)), 1,
        levelId);
    options.AbOverrides = {{"triple_rope_v1", group}};
    return options;
}

/// The popups that show, by type.
std::set<std::string> ShownPopups(Testing::AutomatedSession& game) {
    // A view counts only when its type is in PopupTypes and it is active, so screens drop out and
    // existing but closed popups are ignored.
    std::set<std::string> shown;
    const Json state = game.Send(R"({"cmd":"state","keys":["views"]})");
    for (const Json& view : state["views"])
        for (const char* type : PopupTypes)
            if (view["type"] == type && view["active"] == true) shown.insert(type);
    return shown;
}

TEST(StartOfLevelPopups, OpenOnTheFirstFrameByLevelIdAndTripleRopeGroup) {
    struct Case {
        int LevelId;
        int Group;
        const char* Popup;  // nullptr: none
    };
    // The group matters only at some levels: level 5 opens the character popup for groups 0 and 2
    // but nothing for 1 and 3, and level 10 opens the rope popup for 1 and 3 but the character
    // popup for 2.
    const Case cases[] = {
        {1, 1, nullptr},
        {1, 2, nullptr},
        {1, 3, nullptr},
        {2, 1, "RateUs"},
        {2, 2, "RateUs"},
        {3, 2, nullptr},
        {5, 0, "NewCharacterUnlocked"},
        {5, 2, "NewCharacterUnlocked"},
        {5, 1, nullptr},
        {5, 3, nullptr},
        {10, 1, "DoubleRope"},
        {10, 3, "DoubleRope"},
        {10, 2, "NewCharacterUnlocked"},
        {15, 3, "TripleRope"},
        {15, 1, "TripleRope"},
        {15, 2, "NewCharacterUnlocked"},
        {20, 1, nullptr},
        {20, 2, "NewCharacterUnlocked"},
        {12, 2, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.LevelId) + ", group " + std::to_string(c.Group));
        // Each case has its own session, whose destructor removes the save folder at the end of
        // the pass, so no progress carries over to the next row.
        Testing::AutomatedSession game(Options(c.LevelId, c.Group));
        ASSERT_TRUE(game.Ready());
        game.Send(R"({"cmd":"step","frames":2})");
        // The whole set is compared, so a second popup open beside the expected one fails too, and
        // a nullptr row demands that none shows.
        const std::set<std::string> expected = c.Popup ? std::set<std::string>{c.Popup} : std::set<std::string>{};
        EXPECT_EQ(ShownPopups(game), expected);
        const Json state = game.Send(R"({"cmd":"state","keys":["popup","log"]})");
        // The session's own idea of the current popup must agree with the views: the type name, or
        // JSON null when none is open.
        EXPECT_EQ(state["popup"], c.Popup ? Json(c.Popup) : Json(nullptr));
        // Looks for a complaint about any popup type, not just the expected one, so a request for
        // a view that the layout lacks is noticed even when the right popup shows.
        for (const Json& line : state["log"]) {
            const std::string text = line.get<std::string>();
            for (const char* type : PopupTypes) EXPECT_NE(text, std::string("GameView => View not exist! - ") + type);
        }
    }
}

TEST(StartOfLevelPopups, RateUsShowsOnEveryLoadOfLevelTwo) {
    Testing::AutomatedSession game(Options(2, 1));
    ASSERT_TRUE(game.Ready());
    for (int load = 0; load < 2; ++load) {
        SCOPED_TRACE("load " + std::to_string(load + 1));
        game.Send(R"({"cmd":"step","frames":2})");
        EXPECT_EQ(ShownPopups(game), std::set<std::string>{"RateUs"});
        // Declining must close the popup before the reload; otherwise the second pass could not
        // tell a newly opened popup from one left over.
        ASSERT_TRUE(game.DismissPopups());
        EXPECT_TRUE(ShownPopups(game).empty());
        // The same level again, as a retry loads it.
        Game::Controllers::SceneController::ChangeScene();
    }
}

}  // namespace
