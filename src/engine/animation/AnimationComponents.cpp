// AnimationComponents.cpp -- data names of the animation components.
#include "engine/animation/AnimationComponents.h"

#include "engine/animation/ActiveRagdoll.h"
#include "engine/animation/Animator.h"
#include "engine/scene/ComponentRegistry.h"

namespace Engine {

void RegisterAnimationComponents(ComponentRegistry& registry) {
    registry.Register<Animator>("Animator");
    registry.Register<ActiveRagdoll>("ActiveRagdoll");
}

}  // namespace Engine
