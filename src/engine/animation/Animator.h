// Animator.h -- plays an animator controller on child nodes, driven by named triggers and bools.
#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"

namespace Engine {

class AnimatorController;
class Node;
class Resources;

/// Keeps the parameters game code sets and plays the controller asset named by "controller"
/// (data/animation/<name>.json) on the node's children. A trigger stays set until a transition that
/// uses it fires (which consumes it) or ResetTrigger / ResetAllTriggers clear it. Every SetTrigger is
/// also recorded, so tests and automation can see what was asked for. Parameter names are the ones
/// the controller asset uses ("hooked", "walk"); a name is created on its first use, so setting
/// parameters allocates only the first time a name is seen.
///
/// Motion: the controller loads in Awake when the project container binds Resources, or through
/// LoadController / UseController. Child nodes are found by path once, then, and the default state's
/// first pose is written at once; each frame (after
/// Update, on scaled time; a paused game freezes it) the current state advances, the first transition
/// in file order whose conditions hold fires, and the pose (cross-faded while a blend runs) is written
/// to the children. Without a controller, or with a broken one, the animator is a parameter store.
class Animator final : public Component {
public:
    /// How many of the most recent triggers LastTriggers keeps.
    static constexpr size_t TriggerRecordSize = 16;

    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    void ResetAllTriggers();
    /// Whether the trigger is set and not reset since.
    bool IsTriggerSet(std::string_view name) const;

    void SetBool(std::string_view name, bool value);
    /// False for a bool never set.
    bool GetBool(std::string_view name) const;

    /// Whether SetTrigger(name) was called since the component was created or ClearTriggerRecord ran.
    bool WasTriggered(std::string_view name) const;
    /// How many times SetTrigger(name) was called since then.
    int TriggerCount(std::string_view name) const;
    /// The most recent triggers, oldest first, at most TriggerRecordSize of them.
    std::vector<std::string> LastTriggers() const;
    void ClearTriggerRecord();

    /// The controller asset's resource name.
    const std::string& Controller() const { return _controller; }
    /// Renames the controller asset; the one playing stays until LoadController.
    void SetController(std::string name) { _controller = std::move(name); }

    /// Reads the named controller through `resources` and plays it from its default state. On bad data
    /// the error is logged and kept (ControllerError), nothing plays and false is returned.
    bool LoadController(Resources& resources);
    /// Plays `controller` from its default state, whose first pose is written now (nullptr stops all
    /// motion). Resolves the child paths now and logs each missing one once, naming the file and the
    /// track; those tracks are ignored.
    void UseController(std::shared_ptr<const AnimatorController> controller);
    /// The controller playing, or nullptr.
    const AnimatorController* PlayingController() const { return _asset.get(); }
    /// The message of the last failed load; empty after a good one.
    const std::string& ControllerError() const { return _controllerError; }

    /// "" without a controller.
    const std::string& CurrentStateName() const;
    /// Time in the current state over its clip's length: 0 on entry, 1 at the clip's end, past 1 as
    /// a looping clip repeats or a one-shot clip holds its last pose.
    float NormalizedTime() const;
    /// Whether a cross-fade into the current state is still running.
    bool IsInTransition() const { return _inTransition; }

    /// Advances by `scaledSeconds` (nothing at 0), fires at most one transition and writes the pose.
    /// The AnimatorSystem calls it once per frame; allocates nothing.
    void Evaluate(float scaledSeconds);

    /// "controller".
    void VisitFields(FieldVisitor& visitor) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Parameter {
        std::string Name;
        bool IsTrigger = false;
        bool Value = false;   // bool value, or "trigger set"
        int TriggerCount = 0;
    };

    Parameter* Find(std::string_view name, bool isTrigger);
    const Parameter* Find(std::string_view name, bool isTrigger) const;
    Parameter& FindOrAdd(std::string_view name, bool isTrigger);

    struct BoundNode {
        Weak<Node> Target;  // empty when the path named no node
        Vector3 Rest;       // the value before the controller played, for states that leave it alone
        Vector3 Written;    // the value last written
    };

    /// The index of the first transition that may fire now, or -1.
    int NextTransition() const;
    void BeginTransition(size_t index);
    void SampleState(int state, float seconds, std::vector<Vector3>& pose) const;
    void WritePose();

    std::string _controller;
    std::vector<Parameter> _parameters;
    // Ring of indices into _parameters: names are stored once, the record never allocates.
    std::array<size_t, TriggerRecordSize> _record{};
    size_t _recordStart = 0;
    size_t _recordCount = 0;

    std::shared_ptr<const AnimatorController> _asset;
    std::string _controllerError;
    std::vector<BoundNode> _bound;              // one per controller binding
    std::vector<size_t> _conditionParameters;   // one per controller condition, into _parameters
    std::vector<Vector3> _pose;                 // scratch: the current state's pose
    std::vector<Vector3> _fromPose;             // scratch, or the frozen pose an interrupted blend left
    int _state = -1;
    float _stateTime = 0;
    int _fromState = -1;
    float _fromTime = 0;
    bool _fromFrozen = false;
    bool _inTransition = false;
    float _blendSeconds = 0;
    float _blendElapsed = 0;
};

}  // namespace Engine
