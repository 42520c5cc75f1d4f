// SkinSession.h -- a headless session on the shipped data for the skin, shop and market tests.
#pragma once

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "publisher/AdManager.h"
#include "startup/GameInstaller.h"
#include "startup/SceneController.h"
#include "startup/UserDataManager.h"
#include "support/AutomatedSession.h"
#include "support/ShippedSession.h"

namespace Testing {

/// Starts at `levelId` with the main layout, two frames in (the load phase has run). Money, owned and
/// worn items are changed through Player() and take effect at the next Reload().
class SkinSessionTest : public ::testing::Test {
protected:
    void StartAt(int levelId, int uiGroup = 1) {
        App::Options options = ShippedDataOptions(FreshTestFolder("grapnel-skins"), 5, levelId);
        options.Automation = true;
        options.AbOverrides = {{"ui_v0", uiGroup}, {"triple_rope_v1", 0}};
        game = std::make_unique<AutomatedSession>(options);
        ASSERT_TRUE(game->Ready());
        Send(R"({"cmd":"step","frames":2})");
    }
    void TearDown() override {
        Publisher::AdManager::Instance().Reset();
        game.reset();
    }

    nlohmann::json Send(const std::string& line) { return game->Send(line); }
    Engine::World& World() { return game->Session().World(); }
    Engine::Scene& Scene() { return World().ActiveScene(); }
    Engine::Node& Find(const std::string& path) {
        Engine::Node* node = Scene().Find(path);
        EXPECT_NE(node, nullptr) << path;
        static Engine::Node missing("missing");
        return node ? *node : missing;
    }
    template <class T>
    T* Get() {
        return Game::Installers::GameInstaller::MainContainer
                   ? Game::Installers::GameInstaller::MainContainer->TryResolve<T>()
                   : nullptr;
    }
    Game::User::UserDataManager& Player() { return *Get<Game::User::UserDataManager>(); }
    Game::User::UserData& Data() { return Player().UserData(); }

    /// Loads the scene of the current level afresh, as every level change does, and runs two frames.
    void Reload() {
        Game::Controllers::SceneController::ChangeScene();
        Send(R"({"cmd":"step","frames":2})");
    }

    std::unique_ptr<AutomatedSession> game;
};

}  // namespace Testing
