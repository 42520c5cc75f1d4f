// ExplosionPush.h -- the shove a blast gives the limp body of a ragdoll enemy it kills.
#pragma once

#include "engine/math/Vector3.h"

namespace Engine {
class ActiveRagdoll;
class Rigidbody;
}  // namespace Engine

namespace Game::Obstacles {

/// A blast does not move the body by tweens (they would fight the bones the ragdoll simulates): it
/// hands every bone, and the enemy's root body, one velocity change. The horizontal part carries the
/// body about SlideDistance units before friction and the floor stop it; a lift pops it off its feet.
class ExplosionPush {
public:
    /// Units the body travels when nothing is in its way (it starts at PushSpeed and slows to rest).
    static constexpr float SlideDistance = 5.0f;
    /// m/s along the push: the speed that covers SlideDistance in about two seconds of sliding.
    static constexpr float PushSpeed = 5.0f;
    /// m/s upwards, so the body leaves the ground and tumbles instead of skidding upright.
    static constexpr float LiftSpeed = 3.0f;

    ExplosionPush() = delete;

    /// The velocity change for a blast force `force`: its unit direction times PushSpeed (horizontal
    /// only with `flattenVertical`), plus LiftSpeed upwards. A zero (or, flattened, vertical)
    /// direction gives the lift alone.
    static Engine::Vector3 VelocityFor(Engine::Vector3 force, bool flattenVertical);
    /// Adds VelocityFor(force) to every dynamic bone of `ragdoll` and to `root` when it is dynamic.
    /// Missing pieces are skipped. Returns the velocity change.
    static Engine::Vector3 Push(Engine::ActiveRagdoll* ragdoll, Engine::Rigidbody* root, Engine::Vector3 force,
                                bool flattenVertical);
};

}  // namespace Game::Obstacles
