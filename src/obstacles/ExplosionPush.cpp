// ExplosionPush.cpp -- one velocity change on the bones and the root.
#include "obstacles/ExplosionPush.h"

#include "engine/animation/ActiveRagdoll.h"
#include "engine/physics/Rigidbody.h"

namespace Game::Obstacles {

// Turns a blast force into a velocity of fixed speed, so strong and weak blasts shove alike, then
// hands that one velocity to the dynamic bones and the root so the body moves as a whole.
Engine::Vector3 ExplosionPush::VelocityFor(Engine::Vector3 force, bool flattenVertical) {
    if (flattenVertical) force.y = 0;
    // Tested after flattening, when a purely vertical force has no direction left to normalise.
    // Flattened, (3, 9, 4) gives (3, 0, 4) here and (3, 3, 4) with the lift.
    const Engine::Vector3 along = force.SqrMagnitude() > 0 ? force.Normalized() * PushSpeed : Engine::Vector3::Zero();
    return along + Engine::Vector3::Up() * LiftSpeed;
}

Engine::Vector3 ExplosionPush::Push(Engine::ActiveRagdoll* ragdoll, Engine::Rigidbody* root, Engine::Vector3 force,
                                    bool flattenVertical) {
    const Engine::Vector3 velocity = VelocityFor(force, flattenVertical);
    if (ragdoll)
        for (int i = 0; i < ragdoll->BoneCount(); ++i)
            if (Engine::Rigidbody* bone = ragdoll->Bone(i); bone && !bone->IsKinematic())
                bone->AddForce(velocity, Engine::ForceMode::VelocityChange);
    if (root && !root->IsKinematic()) root->AddForce(velocity, Engine::ForceMode::VelocityChange);
    return velocity;
}

}  // namespace Game::Obstacles
