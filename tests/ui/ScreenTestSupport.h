// ScreenTestSupport.h -- the view scene of ViewTestSupport.h with the in-game display's components and
// the hooks the alternative display drives, plus helpers for the result screens' advert tests.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "ViewTestSupport.h"
#include "engine/ui/Button.h"
#include "hook/HookBehaviour.h"
#include "hook/HookComponents.h"
#include "hook/HookController.h"
#include "hook/InGameDisplayComponents.h"
#include "publisher/AdManager.h"

namespace Testing {

/// Binds the hook controller and the hook behaviour when the layout has them, as the play scene's
/// installer does; layouts without them bind nothing and log nothing.
class ScreenTestInstaller : public Engine::MonoInstaller {
public:
    void InstallBindings(Engine::Di::Container& container) override {
        const Engine::Scene& scene = *GetScene();
        if (auto* hooks = scene.FindComponent<Game::Hook::HookController>(true)) container.BindInstance(hooks);
        if (auto* behaviour = scene.FindComponent<Game::Hook::HookBehaviour>(true)) container.BindInstance(behaviour);
    }
};

/// ViewSceneTest that also loads the in-game display's components, the hook components and a
/// "ScreenTestInstaller" node type, with a scriptable advert: Hold() keeps the next adverts pending
/// until Finish(rewarded) answers the oldest one.
class ScreenSceneTest : public ViewSceneTest {
protected:
    ScreenSceneTest() {
        Game::Hook::RegisterInGameDisplayComponents(Registry());
        Game::Hook::RegisterHookComponents(Registry());
        Registry().Register<ScreenTestInstaller>("ScreenTestInstaller");
    }

    static Publisher::AdManager& Ads() { return Publisher::AdManager::Instance(); }
    /// What the next adverts do when they resolve at once.
    static void ScriptAds(bool available, bool rewarded) {
        Ads().SetAvailable(available);
        Ads().SetScriptedReward(rewarded);
    }
    /// Adverts wait for Finish from now on.
    void Hold() {
        Ads().SetPresenter([this](const std::string&, std::function<void(bool)> finish) {
            _pending.push_back(std::move(finish));
        });
    }
    /// Answers the oldest pending advert; false when none is pending.
    bool Finish(bool rewarded) {
        if (_pending.empty()) return false;
        std::function<void(bool)> finish = std::move(_pending.front());
        _pending.erase(_pending.begin());
        finish(rewarded);
        return true;
    }
    size_t PendingAdverts() const { return _pending.size(); }

    /// Clicks the button at `path` as the pointer would (only an interactable button answers).
    bool Click(const std::string& path) {
        auto* button = Get<Engine::UI::Button>(path);
        return button && button->Click();
    }
    float Scale(const std::string& path) {
        Engine::Node* node = Find(path);
        return node ? node->LocalScale().x : -1;
    }
    bool Active(const std::string& path) {
        Engine::Node* node = Find(path);
        return node && node->ActiveInHierarchy();
    }
    int Money() const { return userData->UserData().Money; }

private:
    std::vector<std::function<void(bool)>> _pending;
};

}  // namespace Testing
