// AnimatorSystem.cpp -- stepping the enabled animators.
#include "engine/animation/AnimatorSystem.h"

#include <algorithm>

#include "engine/animation/Animator.h"
#include "engine/scene/World.h"

namespace Engine {

// Steps the joined animators with one delta read before the loop, walking a list of plain pointers
// that Add and Remove maintain.
void AnimatorSystem::OnAfterUpdate() {
    const float deltaTime = _world.GetTime().DeltaTime();
    for (size_t i = 0; i < _animators.size(); ++i) _animators[i]->Evaluate(deltaTime);
}

void AnimatorSystem::Add(Animator& animator) {
    // Joining twice leaves one entry, so the loop does not step it twice.
    if (std::find(_animators.begin(), _animators.end(), &animator) == _animators.end()) _animators.push_back(&animator);
}

void AnimatorSystem::Remove(Animator& animator) {
    auto found = std::find(_animators.begin(), _animators.end(), &animator);
    if (found != _animators.end()) _animators.erase(found);
}

}  // namespace Engine
