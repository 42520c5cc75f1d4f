// HookBehaviour.h -- the hand's three hooks: how many are open, which one flies, and the swipe throw.
#pragma once

#include <functional>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "hook/SwipeData.h"

namespace Game::Controllers {
class PlayerController;
}
namespace Game::Managers {
class LevelManager;
}
namespace Game::Obstacles {
class ObstacleBase;
}
namespace Game::UI::Models {
class ComboUI;
}
namespace Game::User {
class UserDataManager;
}

namespace Game::Hook {

class Hook;
class HookController;

/// `_hooks` is authored: the main hook, the second rope's, the third rope's. IsAvailable is the
/// global gate on taps: the wave opens it at its start and closes it at its completion.
class HookBehaviour : public Engine::Component {
public:
    bool IsAvailable = false;

    void Installer(HookController* hookController, Game::Managers::LevelManager* levelManager,
                   Game::Controllers::PlayerController* playerController,
                   Game::User::UserDataManager* userDataManager, Game::UI::Models::ComboUI* comboUi);
    void Inject(Engine::Di::Container& container) override;

    /// Initialize on every hook, in list order.
    void Initialize();
    void EnableDoubleRope();
    void EnableTripleRope();
    void EnableMagnetHook();
    void DisableMagnetHook();
    void ChangeArrowHead();

    /// The first available hook flies to `hitPoint`; nothing when none is free.
    void Throw(Engine::Vector3 hitPoint, std::function<void(Hook*)> onHookComplete);
    void Pull(Hook* hook);
    void ThrowObstacle(Hook* hook);
    /// Flings every held obstacle, in hook order, by the swipe's direction and scaled x.
    void SwipeEvent(const Game::Controllers::SwipeData& swipeData);
    /// Throws one held obstacle with (swipeDir.x * 10, y * 10, plusZ * 10); `plusX` is not used.
    void GoCrashPoint(float plusX, float y, float plusZ, Game::Obstacles::ObstacleBase* obstacleBase);

    /// Open hooks for a level number: 1, 2 from DoubleRopeLevel, 3 from TripleRopeLevel.
    static int RopeCountForLevel(int levelId);

    const std::vector<Hook*>& Hooks() const { return _hooks; }

    /// "_hooks".
    void VisitFields(Engine::FieldVisitor& visitor) override;

protected:
    /// Closes the extra hooks, then opens as many as the stored level id calls for. At load, so the
    /// scene's first drawn frame already holds the level's ropes.
    void Awake() override;

private:
    std::vector<Hook*> _hooks;
    Game::Controllers::PlayerController* _playerController = nullptr;
    Game::UI::Models::ComboUI* _comboUi = nullptr;
};

}  // namespace Game::Hook
