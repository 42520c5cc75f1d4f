// ActiveRagdoll.h -- a ragdoll rig's switches: who drives the body (mode) and whether it lives (state).
#pragma once

#include "engine/core/Event.h"
#include "engine/scene/Component.h"

namespace Engine {

/// Active: physics drives the bones (the body falls and flops). Kinematic: the animation drives them.
/// Disabled: the rig does nothing.
enum class RagdollMode { Active, Kinematic, Disabled };
/// Dead: the rig stops holding itself up. Frozen: held in its current pose.
enum class RagdollState { Alive, Dead, Frozen };

/// Holds the mode and the state that game code sets on an enemy's rig; the bone simulation that acts on
/// them comes with the rig assets. Changes are announced through OnChanged (once per actual change).
class ActiveRagdoll final : public Component {
public:
    RagdollMode Mode() const { return _mode; }
    RagdollState State() const { return _state; }
    void SetMode(RagdollMode mode);
    void SetState(RagdollState state);

    /// Raised after the mode or the state changed.
    Event OnChanged;

    /// "mode" ("Active", "Kinematic", "Disabled"), "state" ("Alive", "Dead", "Frozen").
    void VisitFields(FieldVisitor& visitor) override;

private:
    RagdollMode _mode = RagdollMode::Kinematic;
    RagdollState _state = RagdollState::Alive;
};

}  // namespace Engine
