// VirtualCameraRegistry.h -- the world's live virtual cameras and the choice of the one to show.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/scene/WorldSystem.h"

namespace Engine {

class VirtualCamera;

/// Holds every virtual camera that is enabled on an active node (they add and remove themselves in
/// OnEnable / OnDisable), so choosing a shot never walks the scene. Created on first use.
class VirtualCameraRegistry final : public WorldSystem {
public:
    explicit VirtualCameraRegistry(World& world) { (void)world; }

    /// The camera to show: the highest priority; on a tie the one enabled or re-prioritised last.
    /// nullptr when no virtual camera is live.
    VirtualCamera* Live() const;

    /// Called by VirtualCamera only.
    void Add(VirtualCamera& camera);
    void Remove(VirtualCamera& camera);
    /// Makes `camera` the most recent one.
    void Touch(VirtualCamera& camera);

private:
    std::vector<VirtualCamera*> _cameras;
    uint64_t _clock = 0;
};

}  // namespace Engine
