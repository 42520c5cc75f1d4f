// RagdollBody.h -- keeps a ragdoll's bones and the capsule body that encloses them from pushing each other.
#pragma once

namespace Engine {
class ActiveRagdoll;
class Node;
}  // namespace Engine

namespace Game::Obstacles {

class RagdollBody {
public:
    RagdollBody() = delete;

    /// Once the root body is dynamic its capsule encloses the bones: they must not push it (nor it
    /// them), or a flung or blasted character would be struck by its own limbs. A missing rig is skipped.
    static void KeepBonesOff(Engine::ActiveRagdoll* ragdoll, Engine::Node& root);
};

}  // namespace Game::Obstacles
