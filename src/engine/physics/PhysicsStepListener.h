// PhysicsStepListener.h -- code that acts inside every physics step, around the simulation itself.
#pragma once

namespace Engine {

/// Registered with PhysicsWorld::AddStepListener. Both calls get the fixed step in seconds.
class PhysicsStepListener {
public:
    virtual ~PhysicsStepListener() = default;
    /// After moved nodes were pushed into the simulation, before it steps: set velocities here.
    virtual void OnBeforePhysicsStep(float fixedSeconds) = 0;
    /// After dynamic bodies wrote their nodes, before contact reports are delivered.
    virtual void OnAfterPhysicsStep(float fixedSeconds) = 0;

protected:
    PhysicsStepListener() = default;
};

}  // namespace Engine
