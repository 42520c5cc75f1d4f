// CameraComponents.h -- the component types of the camera rig, for the data loader.
#pragma once

namespace Engine {

class ComponentRegistry;

/// Registers "VirtualCamera" and "CameraBrain".
void RegisterCameraComponents(ComponentRegistry& registry);

}  // namespace Engine
