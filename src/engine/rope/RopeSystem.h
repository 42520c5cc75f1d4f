// RopeSystem.h -- the world's rope service: steps every enabled rope once per fixed step.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/scene/WorldSystem.h"

namespace Engine {

class Rope;
class World;

/// Created on first use (`world.GetSystem<RopeSystem>()`, which an enabled Rope does itself). Each fixed
/// step moves every active, enabled rope in the order they were enabled, so two runs of the same input
/// give the same points. Steady state allocates nothing: the list keeps its capacity and ropes keep
/// their buffers.
class RopeSystem final : public WorldSystem {
public:
    /// Capacity kept for ropes; more grow the list.
    static constexpr size_t ReservedRopes = 16;

    explicit RopeSystem(World& world);
    ~RopeSystem() override;

    void OnFixedStep(float fixedSeconds) override;

    size_t RopeCount() const { return _ropes.size(); }
    /// The ropes being stepped (active and enabled), in the order they were enabled.
    const std::vector<Rope*>& Ropes() const { return _ropes; }

private:
    friend class Rope;

    void Add(Rope& rope);
    void Remove(Rope& rope);

    std::vector<Rope*> _ropes;
};

}  // namespace Engine
