// WorldSystem.h -- an engine service that lives as long as its world and runs at fixed points of a frame.
#pragma once

namespace Engine {

class World;

/// Tweens, physics, input, audio and the renderer are systems: created on first use through
/// `World::GetSystem<T>()` (T needs a constructor taking `World&`), owned by the world, destroyed with
/// it after the scenes are unloaded. Within a phase, systems run in the order they were created.
class WorldSystem {
public:
    virtual ~WorldSystem() = default;
    /// Start of the frame, before physics: input is sampled here.
    virtual void OnInput() {}
    /// Once per fixed step (seconds of scaled time, the world's fixed delta), before collision reports.
    virtual void OnFixedStep(float fixedSeconds) { (void)fixedSeconds; }
    /// After the components' Update: tweens run here.
    virtual void OnAfterUpdate() {}
    /// After the end of the frame (destroys and scene loads are done): drawing happens here.
    virtual void OnRender() {}
};

}  // namespace Engine
