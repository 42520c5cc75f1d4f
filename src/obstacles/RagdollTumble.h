// RagdollTumble.h -- a thrown enemy's ragdoll going limp in the air: it flies with the throw and flails.
#pragma once

#include "engine/math/Vector3.h"

namespace Engine {
class ActiveRagdoll;
}

namespace Game::Obstacles {

/// From the throw on the man is no longer holding himself: physics drives his bones with no muscle
/// left (the rig's Active mode at strength 0, so the game still flies his root body), every bone takes
/// the throw's velocity change, the body tumbles head over heels along the throw, and each limb gets a
/// spin of its own that the joint limits turn into flailing. His death later (the impact rule or the
/// throw's timer) only marks the ragdoll dead; the bones carry on with whatever momentum they have.
class RagdollTumble {
public:
    RagdollTumble() = delete;

    /// rad/s of the whole body's roll along the throw: about a turn a second, readable in a toss.
    static constexpr float BodySpin = 6.0f;
    /// rad/s added to every bone below the pelvis, alternating in sense and axis from bone to bone so
    /// that arms and legs swing against each other instead of turning as one.
    static constexpr float LimbSpin = 9.0f;

    /// A missing rig, or one without bones, is skipped. A throw with no velocity still goes limp, and
    /// rolls about the rig's own sideways axis.
    static void Apply(Engine::ActiveRagdoll* ragdoll, const Engine::Vector3& velocityChange);
};

}  // namespace Game::Obstacles
