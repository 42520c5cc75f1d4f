// Level1Tutorial.h -- the first level's script: the tutorial banner's two messages and its end.
#pragma once

#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "levels/TutorialPointer.h"

namespace Engine {
class Localization;
}
namespace Game::Hook {
class HookController;
}
namespace Game::Managers {
class LevelManager;
}
namespace Game::Obstacles {
class ObstacleBase;
}

namespace Game::Tutorial {

class TutorialController;

/// On the first level's level object. On its first frame it takes the level manager, the hook
/// controller, the banner and the texts from the play scene's container and subscribes: every wave
/// start shows WaveStartTerm with the pointer pressing on the first enemy to tap, every hooked obstacle
/// HookedTerm with the pointer swiping from the catch, every released hook (the swipe done) clears the
/// banner until the next message, and the level's completion or failure deactivates the banner's node
/// for good. A collaborator the container lacks switches off
/// only its own part. The subscriptions are owned by this component and die with it.
class Level1Tutorial : public Engine::Component {
public:
    /// Teaches the tap that throws a hook.
    static constexpr const char* WaveStartTerm = "tutorial_text_1";
    /// Teaches the swipe that throws what the hook holds.
    static constexpr const char* HookedTerm = "tutorial_text_2";

protected:
    void Start() override;

private:
    /// ShowMessage with the text of `term`; the term itself without a table.
    void ShowTerm(const char* term);
    void HideBanner();
    /// Acts `gesture` out on `obstacle`, or puts the hand away without one.
    void Point(TutorialPointer::Gesture gesture, Game::Obstacles::ObstacleBase* obstacle);
    /// The first enemy of the current wave that is on show and may be caught.
    Game::Obstacles::ObstacleBase* FirstToTap() const;
    /// What the hooks hold: the newest catch first.
    Game::Obstacles::ObstacleBase* OnTheRope() const;

    Engine::Weak<Managers::LevelManager> _levelManager;
    Engine::Weak<Hook::HookController> _hookController;
    Engine::Weak<TutorialController> _tutorialController;
    // Not a scene object: the table belongs to the app-wide container, which outlives every level.
    Engine::Localization* _localization = nullptr;
};

}  // namespace Game::Tutorial
