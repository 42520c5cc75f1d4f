// ImpactRule.h -- when a collision is hard enough to kill, and the ragdoll enemies' two-way kill.
#pragma once

namespace Engine {
struct Collision;
}

namespace Game::Obstacles {

class ObstacleBase;

/// The test applied to |impulse| / fixed step (a force in N) when a collision begins.
enum class ImpactThreshold {
    Above150,    ///< > 150: ragdoll enemies and most props
    AtLeast150,  ///< >= 150: the props that say so
    Above100,    ///< > 100: the props that say so
};

class ImpactRule {
public:
    ImpactRule() = delete;

    /// The collision's total impulse magnitude divided by `fixedStep` (seconds); 0 for a step <= 0.
    static float ForceOf(const Engine::Collision& collision, float fixedStep);
    static bool IsHard(float force, ImpactThreshold threshold = ImpactThreshold::Above150);
    static bool IsHard(const Engine::Collision& collision, float fixedStep,
                       ImpactThreshold threshold = ImpactThreshold::Above150);

    /// IsHard over the fixed step of `self`'s world: the one test every prop's impact handler makes.
    static bool IsHardFor(const ObstacleBase& self, const Engine::Collision& collision,
                          ImpactThreshold threshold = ImpactThreshold::Above150);

    /// The ragdoll enemies' reaction to a collision that began: when it is hard (Above150 over the
    /// world's fixed step), `self` dies, then the obstacle owning the other collider dies too, without
    /// a test of whether it already is dead. A thrown enemy thus kills whoever it hits, and a thrown
    /// prop kills the enemy. The other collider belonging to `self` (a limb of its own rig) is not a
    /// second victim. Returns whether the collision was hard.
    static bool KillOnHardImpact(ObstacleBase& self, const Engine::Collision& collision);
};

}  // namespace Game::Obstacles
