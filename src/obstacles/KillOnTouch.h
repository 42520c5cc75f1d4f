// KillOnTouch.h -- the hazards' rule: whatever obstacle they touch is told to die.
#pragma once

namespace Engine {
class Collider;
}

namespace Game::Obstacles {

class KillOnTouch {
public:
    KillOnTouch() = delete;

    /// Calls Dead on the obstacle owning `other`, with no force threshold and no test of whether it is
    /// dead already (its own Dead decides what a second call does). Returns whether there was one.
    static bool Kill(const Engine::Collider* other);
};

}  // namespace Game::Obstacles
