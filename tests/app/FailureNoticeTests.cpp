// FailureNoticeTests.cpp -- a save or a scene that fails is told on screen, in the state and by the exit status.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "app/Session.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "engine/ui/Text.h"
#include "support/AutomatedSession.h"
#include "support/ShippedSession.h"
#include "ui/SaveNotice.h"
#include "ui/SceneLoadNotice.h"

namespace {

namespace fs = std::filesystem;

/// The first node called `name` below `node`, active or not.
const Engine::Node* FindNode(const Engine::Node& node, const std::string& name) {
    // A node is tested before its children, so of several with the same name the first in
    // depth-first order wins. Inactive nodes are not skipped, which leaves the question of
    // visibility to the caller.
    if (node.Name() == name) return &node;
    for (size_t i = 0; i < node.ChildCount(); ++i)
        if (const Engine::Node* found = FindNode(*node.Child(i), name)) return found;
    return nullptr;
}

// Only the roots of the active scene are searched, in their order; the result is null when none of
// them holds the name.
const Engine::Node* FindInScene(Engine::World& world, const std::string& name) {
    Engine::Scene& scene = world.ActiveScene();
    for (size_t i = 0; i < scene.RootCount(); ++i)
        if (const Engine::Node* found = FindNode(*scene.Root(i), name)) return found;
    return nullptr;
}

/// What a notice panel shows: its text when the panel is shown, else empty.
std::string Shown(Engine::World& world, const std::string& panelName) {
    const Engine::Node* panel = FindInScene(world, panelName);
    // A missing panel and a hidden one both give an empty string, as does a panel without a text.
    // A panel under an inactive parent counts as hidden.
    if (!panel || !panel->ActiveInHierarchy()) return "";
    const auto* text = panel->GetComponentInChildren<Engine::UI::Text>(true);
    return text ? text->GetText() : "";
}

std::string Unwrapped(std::string text) {
    // Text broken into lines would defeat a search for a whole phrase: "could not\nbe loaded" has
    // to read "could not be loaded" to be found. The copy taken by value leaves the caller's
    // string alone.
    for (char& c : text)
        if (c == '\n') c = ' ';
    return text;
}

TEST(FailureNotice, ASaveThatFailsIsToldOnScreenInTheStateAndByTheExitStatus) {
    const fs::path folder = Testing::FreshTestFolder("grapnel-save-notice");
    fs::create_directories(folder / App::Session::StoreFileName);  // a folder where the store file should be
    Testing::AutomatedSession game(Testing::ShippedDataOptions(folder, 1, 1));
    ASSERT_TRUE(game.Ready());
    game.Send(R"({"cmd":"step","frames":3})");

    const nlohmann::json state = game.Send(R"({"cmd":"state","keys":["save_error"]})");
    // The value is null when saving works, and reading null as a string would throw, so the type
    // is checked first.
    ASSERT_TRUE(state["save_error"].is_string()) << state.dump();
    const std::string reason = state["save_error"].get<std::string>();
    EXPECT_NE(reason.find("prefs.json"), std::string::npos) << reason;

    const std::string shown = Unwrapped(Shown(game.Session().World(), "SavePanel"));
    // Searching backwards from position 0 can match only at the very start, so this asks whether
    // the text begins with the heading.
    EXPECT_EQ(shown.rfind(Game::UI::Models::SaveNotice::Heading, 0), 0u) << shown;
    EXPECT_NE(shown.find("prefs.json"), std::string::npos) << shown;

    // The failed save replaces a status of 0 only; a status that already reports something else
    // passes through.
    EXPECT_EQ(App::ExitCodeAfterSaving(game.Session(), 0), App::SaveFailedExitCode);
    EXPECT_EQ(App::ExitCodeAfterSaving(game.Session(), 3), 3) << "a lost bot run keeps its own status";
}

TEST(FailureNotice, ARunWhoseSavesWorkShowsNoNoticeAndKeepsItsExitStatus) {
    Testing::AutomatedSession game(Testing::ShippedDataOptions(Testing::FreshTestFolder("grapnel-save-fine"), 1, 1));
    ASSERT_TRUE(game.Ready());
    game.Send(R"({"cmd":"step","frames":3})");
    EXPECT_TRUE(game.Send(R"({"cmd":"state","keys":["save_error"]})")["save_error"].is_null());
    EXPECT_EQ(Shown(game.Session().World(), "SavePanel"), "");
    EXPECT_EQ(App::ExitCodeAfterSaving(game.Session(), 0), 0);
}

// A copy of the game's data with the first play scene broken: the boot scene stays and says why.
TEST(FailureNotice, APlaySceneThatFailsToLoadIsToldOnScreen) {
    const fs::path assets = Testing::FreshTestFolder("grapnel-broken-scene");
    fs::copy(GRAPNEL_SOURCE_DATA_DIR, assets, fs::copy_options::recursive);
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // session starts. It is well-formed JSON, so the trouble lies in what the root holds and not
    // in the syntax.
    std::ofstream(assets / "scenes" / "NewLevels_1.json") << R"({"name": "NewLevels_1", "roots": [ {"nope": 1} ]})";

    // The save folder lies inside the copied assets, so one removal at the end clears both.
    App::Options options = Testing::ShippedDataOptions(assets / "save", 1, 1);
    options.AssetsDir = assets.string();
    {
        // The inner block destroys the session before the folder it works in is removed.
        Testing::AutomatedSession game(options);
        ASSERT_TRUE(game.Ready());
        game.Send(R"({"cmd":"step","frames":3})");
        const nlohmann::json state = game.Send(R"({"cmd":"state","keys":["scene_error"]})");
        EXPECT_EQ(state["scene"], "Boot");
        ASSERT_TRUE(state["scene_error"].is_string()) << state.dump();
        EXPECT_NE(state["scene_error"].get<std::string>().find("NewLevels_1"), std::string::npos) << state.dump();

        const std::string shown = Unwrapped(Shown(game.Session().World(), "ScenePanel"));
        EXPECT_EQ(shown.rfind("This scene could not be loaded.", 0), 0u) << shown;
        EXPECT_NE(shown.find("NewLevels_1"), std::string::npos) << shown;
    }
    fs::remove_all(assets);
}

}  // namespace
