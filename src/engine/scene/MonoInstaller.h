// MonoInstaller.h -- a component that binds a scene's singletons into the scene's container.
#pragma once

#include "engine/scene/Component.h"

namespace Engine {

namespace Di {
class Container;
}

/// Every installer of a scene (inactive ones included) runs once when the scene goes live, before any
/// component of the scene is injected or awoken.
class MonoInstaller : public Component {
public:
    virtual void InstallBindings(Di::Container& container) = 0;
};

}  // namespace Engine
