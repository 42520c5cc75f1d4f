// ExplosionSweep.h -- a blast reaching every living obstacle of the current wave within its radius.
#pragma once

#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Vector3.h"

namespace Game::Managers {
class LevelManager;
}

namespace Game::Obstacles {

class ObstacleBase;

/// How the force handed to ExplosionDead depends on where the obstacle stands.
enum class BlastFalloff {
    InverseDistance,  ///< unit direction × R / d (barrel, zeppelin): the nearer, the harder
    Constant,         ///< unit direction × Strength (drone)
    RawOffset,        ///< the offset from the centre itself (helicopter)
};

struct Blast {
    Engine::Vector3 Centre;
    /// World units; obstacles at a distance <= Radius are reached.
    float Radius = 0;
    BlastFalloff Falloff = BlastFalloff::InverseDistance;
    /// Used by BlastFalloff::Constant.
    float Strength = 0;
    /// The exploding obstacle, never hit by its own blast (nor by a chain it set off).
    const ObstacleBase* Source = nullptr;
};

/// Props and elevators without MustDead are reached too; what a hit does is the obstacle's own
/// ExplosionDead. An obstacle killed by the sweep may explode in turn (a barrel chain): a sweep asked
/// for while another is running is queued, and the first call drains the queue before it returns, so
/// a whole chain resolves within that call, breadth first, with no recursion. Each blast walks a
/// snapshot and re-tests IsDead before each hit, so a chain neither hits the dead nor trips over
/// obstacles appended meanwhile.
class ExplosionSweep {
public:
    /// A chain stops after this many blasts in one drain (every obstacle dies once, so a real chain
    /// ends far sooner; this only bounds a faulty obstacle that explodes on every blast).
    static constexpr int MaxChainedBlasts = 256;

    /// Below this distance the blast pushes as if from this far (straight up at the very centre), so an
    /// obstacle at the centre gets a finite force rather than a division by zero.
    static constexpr float MinDistance = 0.1f;

    ExplosionSweep() = delete;

    /// Sweeps the current wave of `levelManager` and lets the player feel it (ImpactFeedback::Blast);
    /// returns how many obstacles this blast and the blasts it set off hit (0 when it was queued behind
    /// a sweep already running, which counts them).
    static int Sweep(Game::Managers::LevelManager* levelManager, const Blast& blast);
    /// Sweeps `obstacles` (which must outlive the drain: a wave's list does); returns the hits as above.
    static int Sweep(const std::vector<Engine::Weak<ObstacleBase>>& obstacles, const Blast& blast);
    /// Whether a sweep is being drained now (a blast asked for now is queued).
    static bool IsDraining();

    /// The force for an obstacle at `position`.
    static Engine::Vector3 ForceAt(const Blast& blast, const Engine::Vector3& position);
};

}  // namespace Game::Obstacles
