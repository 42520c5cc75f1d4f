// ParticleSystemRunner.cpp -- registration and the per-frame step of the particle systems.
#include "engine/render/ParticleSystemRunner.h"

#include <cassert>

#include "engine/render/ParticleSystem.h"
#include "engine/scene/World.h"

namespace Engine {

// Steps the registered particle systems by the frame's delta; each system stores its own list
// slot, so removal needs no search.
ParticleSystemRunner::ParticleSystemRunner(World& world) : _world(world) { _systems.reserve(64); }

void ParticleSystemRunner::OnAfterUpdate() {
    const float seconds = _world.GetTime().DeltaTime();
    // The negated test also skips a NaN delta.
    if (!(seconds > 0)) return;
    for (ParticleSystem* system : _systems) system->Simulate(seconds);
}

void ParticleSystemRunner::Add(ParticleSystem& system) {
    assert(system._runnerIndex == SIZE_MAX && "a particle system registered twice");
    system._runnerIndex = _systems.size();
    _systems.push_back(&system);
}

void ParticleSystemRunner::Remove(ParticleSystem& system) {
    const size_t index = system._runnerIndex;
    if (index >= _systems.size() || _systems[index] != &system) return;
    _systems[index] = _systems.back();
    _systems[index]->_runnerIndex = index;
    _systems.pop_back();
    // Must follow the swap, which writes the index back when the removed system is itself the last
    // entry.
    system._runnerIndex = SIZE_MAX;
}

}  // namespace Engine
