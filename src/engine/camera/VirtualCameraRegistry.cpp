// VirtualCameraRegistry.cpp -- membership and the priority choice among live virtual cameras.
#include "engine/camera/VirtualCameraRegistry.h"

#include <algorithm>

#include "engine/camera/VirtualCamera.h"

namespace Engine {

VirtualCamera* VirtualCameraRegistry::Live() const {
    VirtualCamera* best = nullptr;
    for (VirtualCamera* camera : _cameras) {
        if (!best || camera->Priority() > best->Priority() ||
            (camera->Priority() == best->Priority() && camera->Recency() > best->Recency()))
            best = camera;
    }
    return best;
}

void VirtualCameraRegistry::Add(VirtualCamera& camera) {
    if (camera._registered) return;
    camera._registered = true;
    _cameras.push_back(&camera);
    Touch(camera);
}

void VirtualCameraRegistry::Remove(VirtualCamera& camera) {
    if (!camera._registered) return;
    camera._registered = false;
    // Order carries no meaning (recency breaks ties), so the last entry may fill the hole.
    auto found = std::find(_cameras.begin(), _cameras.end(), &camera);
    if (found == _cameras.end()) return;
    *found = _cameras.back();
    _cameras.pop_back();
}

void VirtualCameraRegistry::Touch(VirtualCamera& camera) { camera._recency = ++_clock; }

}  // namespace Engine
