// GameManager.h -- the start-up sequence of a play scene and its start-of-level popups.
#pragma once

#include "engine/scene/Component.h"

namespace Game::Managers {

/// Which announcement of extra ropes a level opens with.
enum class RopePopup { None, DoubleRope, TripleRope };

/// Lives in every play scene and in the chest room. Its load phase (Awake) initialises the scene's
/// components in a fixed order and its first-frame phase (Start) opens the popups the level id calls
/// for; both grow as the components they start join the game. The popup rules are here already.
class GameManager : public Engine::Component {
public:
    /// The rate-us popup opens at this level id only.
    static bool ShouldOpenRateUs(int levelId);
    /// Groups 1 and 3 of the triple-rope test announce the second rope at level 10 and the third at 15.
    static RopePopup RopePopupFor(int levelId, int tripleRopeGroup);
    /// Every other group sees the new-character popup at each multiple of 5 except level 1.
    static bool ShouldOpenNewCharacter(int levelId, int tripleRopeGroup);
};

}  // namespace Game::Managers
