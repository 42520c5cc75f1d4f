// CameraComponents.cpp -- data names of the camera rig components.
#include "engine/camera/CameraComponents.h"

#include "engine/camera/CameraBrain.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/scene/ComponentRegistry.h"

namespace Engine {

void RegisterCameraComponents(ComponentRegistry& registry) {
    registry.Register<VirtualCamera>("VirtualCamera");
    registry.Register<CameraBrain>("CameraBrain");
}

}  // namespace Engine
