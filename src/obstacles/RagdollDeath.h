// RagdollDeath.h -- putting an enemy's ragdoll into its dead state, optionally physics-driven first.
#pragma once

namespace Engine {
class ActiveRagdoll;
}

namespace Game::Obstacles {

class RagdollDeath {
public:
    RagdollDeath() = delete;

    /// With `switchToActive` the rig first goes to RagdollMode::Active (physics drives the bones); then
    /// its state becomes Dead and the body falls and flops. A missing rig is skipped.
    static void Apply(Engine::ActiveRagdoll* ragdoll, bool switchToActive);
};

}  // namespace Game::Obstacles
