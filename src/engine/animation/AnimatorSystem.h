// AnimatorSystem.h -- the world system that moves every enabled animator once per frame, after Update.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/scene/WorldSystem.h"

namespace Engine {

class Animator;
class World;

/// Animators join in OnEnable and leave in OnDisable. Each frame, in OnAfterUpdate, every member is
/// evaluated with the frame's scaled delta in the order they joined, so parameters set in Update take
/// effect in the same frame. Stepping allocates nothing.
class AnimatorSystem final : public WorldSystem {
public:
    explicit AnimatorSystem(World& world) : _world(world) {}

    void OnAfterUpdate() override;

    void Add(Animator& animator);
    void Remove(Animator& animator);
    size_t Count() const { return _animators.size(); }

private:
    World& _world;
    std::vector<Animator*> _animators;
};

}  // namespace Engine
