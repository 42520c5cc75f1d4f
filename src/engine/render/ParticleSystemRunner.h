// ParticleSystemRunner.h -- the world system that steps every enabled particle system once per frame.
#pragma once

#include <vector>

#include "engine/scene/WorldSystem.h"

namespace Engine {

class ParticleSystem;
class World;

/// Created when the first particle system is enabled. Steps the enabled systems after Update by the
/// frame's scaled delta (nothing moves while the time scale is 0). Systems register while enabled.
class ParticleSystemRunner final : public WorldSystem {
public:
    explicit ParticleSystemRunner(World& world);

    void OnAfterUpdate() override;

    /// Enabled systems, in no particular order.
    const std::vector<ParticleSystem*>& Systems() const { return _systems; }

private:
    friend class ParticleSystem;

    void Add(ParticleSystem& system);
    void Remove(ParticleSystem& system);

    World& _world;
    std::vector<ParticleSystem*> _systems;
};

}  // namespace Engine
