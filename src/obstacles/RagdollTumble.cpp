// RagdollTumble.cpp -- muscles off, the throw on every bone, a roll of the whole body and a spin per limb.
#include "obstacles/RagdollTumble.h"

#include "engine/animation/ActiveRagdoll.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Node.h"

namespace Game::Obstacles {

namespace {

/// The axis the body rolls about so that its head leads along `direction`; the rig's sideways axis
/// for a throw straight up or down (or none).
Engine::Vector3 RollAxis(const Engine::ActiveRagdoll& ragdoll, const Engine::Vector3& direction) {
    const Engine::Vector3 axis = Engine::Vector3::Cross(Engine::Vector3::Up(), direction);
    if (axis.SqrMagnitude() > 1e-4f) return axis.Normalized();
    return ragdoll.GetNode().Right();
}

}  // namespace

void RagdollTumble::Apply(Engine::ActiveRagdoll* ragdoll, const Engine::Vector3& velocityChange) {
    if (!ragdoll) return;
    ragdoll->SetMuscleStrength(0);
    ragdoll->SetMode(Engine::RagdollMode::Active);
    if (ragdoll->BoneCount() == 0) return;
    ragdoll->AddForce(velocityChange, Engine::ForceMode::VelocityChange);

    // The roll turns the body as one about its centre of mass: each bone's own spin plus the speed of
    // its centre around the body's.
    Engine::Vector3 centre = Engine::Vector3::Zero();
    float mass = 0;
    for (int i = 0; i < ragdoll->BoneCount(); ++i) {
        const Engine::Rigidbody* bone = ragdoll->Bone(i);
        if (!bone || bone->IsKinematic()) continue;
        centre += bone->WorldCenterOfMass() * bone->Mass();
        mass += bone->Mass();
    }
    if (mass <= 0) return;
    centre /= mass;
    const Engine::Vector3 direction = velocityChange.Normalized();
    const Engine::Vector3 roll = RollAxis(*ragdoll, direction);
    // The second flail axis lies across the roll's: along the throw, or the body's own up without one.
    const Engine::Vector3 across = velocityChange.SqrMagnitude() > 1e-8f ? direction : ragdoll->GetNode().Up();
    const Engine::Vector3 spin = roll * BodySpin;
    int limb = 0;
    for (int i = 0; i < ragdoll->BoneCount(); ++i) {
        Engine::Rigidbody* bone = ragdoll->Bone(i);
        if (!bone || bone->IsKinematic()) continue;
        bone->AddForce(Engine::Vector3::Cross(spin, bone->WorldCenterOfMass() - centre), Engine::ForceMode::VelocityChange);
        Engine::Vector3 own = spin;
        if (ragdoll->ParentBoneOf(i) >= 0) {
            const float sense = limb % 2 == 0 ? 1.0f : -1.0f;
            own += ((limb / 2) % 2 == 0 ? roll : across) * (sense * LimbSpin);
            ++limb;
        }
        bone->AddTorque(own, Engine::ForceMode::VelocityChange);
    }
}

}  // namespace Game::Obstacles
