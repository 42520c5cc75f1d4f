// PopupSessionFixture.h -- a headless session on the shipped data for the popup tests: automation
// commands, node lookups, and a restart on the same save folder.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/Automation.h"
#include "app/Session.h"
#include "engine/log/Log.h"
#include "engine/platform/Haptics.h"
#include "engine/platform/Links.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "publisher/AdManager.h"
#include "support/ShippedSession.h"
#include "ui/GameView.h"

namespace Testing {

class PopupSessionTest : public ::testing::Test {
protected:
    using Json = nlohmann::json;

    void SetUp() override {
        Engine::Log::SetEcho(false);
        Engine::Links::Reset();
        Engine::Haptics::Reset();
        Publisher::AdManager::Instance().Reset();
        folder = FreshTestFolder("grapnel-popups");
    }
    void TearDown() override {
        automation.reset();
        session.reset();
        Engine::Links::Reset();
        Engine::Haptics::Reset();
        Publisher::AdManager::Instance().Reset();
        std::filesystem::remove_all(folder);
    }

    /// Starts (or restarts, keeping the save) at `levelId` with the triple-rope `group`, through the boot
    /// scene into the play scene's first frame.
    void Start(int levelId, int group) {
        automation.reset();
        session.reset();
        App::Options options = ShippedDataOptions(folder, 1, levelId);
        options.AbOverrides = {{"ui_v0", 1}, {"triple_rope_v1", group}};
        std::string error;
        session = App::Session::Start(options, error);
        ASSERT_TRUE(session) << error;
        automation = std::make_unique<App::Automation>(*session);
        Step(2);
    }

    Json Send(const Json& command) { return Json::parse(automation->Handle(command.dump())); }
    Json State(std::vector<std::string> keys) { return Send({{"cmd", "state"}, {"keys", std::move(keys)}}); }
    void Step(int frames) { Send({{"cmd", "step"}, {"frames", frames}}); }
    void Wait(double seconds) { Send({{"cmd", "wait"}, {"seconds", seconds}}); }
    /// Clicks the element of a view as a player's tap does; false when the command failed.
    bool Click(const std::string& view, const std::string& element) {
        const Json answer = Send({{"cmd", "click"}, {"view", view}, {"element", element}});
        EXPECT_EQ(answer["ok"], true) << view << " " << element << ": " << answer.dump();
        return answer["ok"] == true;
    }
    /// The elements the view lists as pressable now.
    std::vector<std::string> Buttons(const std::string& view) {
        std::vector<std::string> listed;
        const Json state = State({"views"});
        for (const Json& entry : state["views"])
            if (entry["type"] == view)
                for (const Json& button : entry["buttons"]) listed.push_back(button["element"].get<std::string>());
        return listed;
    }
    bool Listed(const std::string& view, const std::string& element) {
        for (const std::string& name : Buttons(view))
            if (name == element) return true;
        return false;
    }
    Json Popup() { return State({"popup"})["popup"]; }

    Engine::World& World() { return session->World(); }
    Engine::Node* Find(const std::string& path) { return World().ActiveScene().Find(path); }
    template <class T>
    T* Get(const std::string& path) {
        Engine::Node* node = Find(path);
        EXPECT_NE(node, nullptr) << path;
        return node ? node->GetComponent<T>() : nullptr;
    }
    Game::UI::GameView& Views() { return *World().FindObjectOfType<Game::UI::GameView>(true); }

    std::filesystem::path folder;
    std::unique_ptr<App::Session> session;
    std::unique_ptr<App::Automation> automation;
};

}  // namespace Testing
