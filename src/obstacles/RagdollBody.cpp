// RagdollBody.cpp -- the bones ignore their own root body.
#include "obstacles/RagdollBody.h"

#include "engine/animation/ActiveRagdoll.h"
#include "engine/physics/Rigidbody.h"

namespace Game::Obstacles {

void RagdollBody::KeepBonesOff(Engine::ActiveRagdoll* ragdoll, Engine::Node& root) {
    if (!ragdoll) return;
    for (int i = 0; i < ragdoll->BoneCount(); ++i)
        if (Engine::Rigidbody* bone = ragdoll->Bone(i)) bone->SetIgnoreCollisionsWithin(&root);
}

}  // namespace Game::Obstacles
