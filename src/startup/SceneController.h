// SceneController.h -- the boot scene's switcher: loads the play scene of the current level.
#pragma once

#include <string>

#include "engine/scene/Component.h"

namespace Game::Controllers {

class SceneController : public Engine::Component {
public:
    /// The play scene of a level index (0..99).
    static const char* SceneForLevelIndex(int levelIndex);
    /// Loads the scene of the current level in place of the loaded one (at the end of this frame).
    /// Always returns false.
    static bool ChangeScene();

protected:
    void Start() override;
};

}  // namespace Game::Controllers
