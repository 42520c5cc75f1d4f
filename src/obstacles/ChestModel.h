// ChestModel.h -- a chest of the chest room: a hook's touch opens it, pays its coins and offers the next one.
#pragma once

#include "engine/core/Object.h"
#include "obstacles/ObstacleBase.h"

namespace Helpers {
class AutoRotate;
}
namespace Game::UI {
class GameView;
}
namespace Game::User {
class UserDataManager;
}
namespace Game::Hook {
class HookBehaviour;
}

namespace Game::Obstacles {

/// Closed -> opened, one way. Opening counts the chest on the chest popup, pays Reward coins, turns the
/// lid open (LidDuration, OutBack), lifts the coins (CoinsDuration, OutBack), spins them and, PanelDelay
/// later, either ends the visit (the third chest) or opens the popup, whose advert button frees the
/// hooks for one more chest and whose no-thanks button ends the visit. Opening takes the hooks away
/// until then, so only the first chest of a visit is free.
class ChestModel : public ObstacleBase {
public:
    static constexpr int Reward = 100;
    static constexpr float LidAngle = -90.0f;
    static constexpr float LidDuration = 0.7f;
    static constexpr float CoinsRise = 2.0f;
    static constexpr float CoinsDuration = 0.3f;
    /// From the coins' arrival to the panel step.
    static constexpr float PanelDelay = 0.75f;
    /// The popup's own delay before its elements come in.
    static constexpr float PopupDelay = 0.75f;
    static constexpr const char* AdvertPlacement = "chest";
    /// Chests a visit holds; the last one ends it without the popup.
    static constexpr int ChestsPerVisit = 3;

    bool IsOpened = false;

    ChestModel();
    ~ChestModel() override;
    /// Chests that exist, in any scene: none, and nothing needs to look for one.
    static int InstanceCount() { return _instances; }

    void Installer(Game::UI::GameView* gameView, Game::User::UserDataManager* userDataManager,
                   Game::Hook::HookBehaviour* hookBehaviour);
    void Inject(Engine::Di::Container& container) override;

    /// The rope comes back by itself after touching a chest.
    bool AutoPullBack() const override;
    ObstacleRoles Roles() const override;
    /// An opened chest ignores the hook altogether; a closed one takes it and opens.
    void Hooked(Game::Hook::Hook* hook) override;
    void OpenChest();

    /// "_chestLid", "_money".
    void VisitFields(Engine::FieldVisitor& visitor) override;

protected:
    /// The coins stand still until the chest opens.
    void Awake() override;

private:
    /// After the coins have spun a moment: the visit ends on the last chest, else the popup opens.
    void ChestPanelStep();
    void WirePopupButtons();

    static inline int _instances = 0;

    Engine::Weak<Game::UI::GameView> _gameView;
    Game::User::UserDataManager* _userDataManager = nullptr;
    Engine::Weak<Game::Hook::HookBehaviour> _hookBehaviour;
    Engine::Node* _chestLid = nullptr;
    Helpers::AutoRotate* _money = nullptr;
};

}  // namespace Game::Obstacles
