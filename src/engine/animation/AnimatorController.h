// AnimatorController.h -- an animator controller asset: states, transitions and clips, read from data.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/animation/AnimationClip.h"

namespace Engine {

class Resources;

/// The parsed, read-only form of data/animation/<name>.json:
///   {"defaultState": "idle",
///    "states": [{"name", "clip", "loop": true, "speed": 1}],
///    "transitions": [{"from": "idle" | "Any", "to", "conditions": [{"trigger"} | {"bool", "value"}],
///                     "exitTime": 0.9, "blend": 0.1}],
///    "clips": {"<name>": {"tracks": [...]}}}
/// "clip", "loop" (true), "speed" (1), "conditions", "exitTime" and "blend" (0 s) may be left out; a
/// transition needs conditions or an exit time. Shared by every animator that names it.
class AnimatorController {
public:
    /// `From` of transitions that leave any state.
    static constexpr int AnyState = -1;

    struct State {
        std::string Name;
        int Clip = -1;  // index into Clips; -1 holds the rest pose
        bool Loop = true;
        float Speed = 1;
    };

    struct Condition {
        std::string Parameter;
        bool IsTrigger = false;
        bool Value = true;  // the bool's required value
    };

    struct Transition {
        int From = AnyState;
        int To = 0;
        size_t FirstCondition = 0;  // into Conditions
        size_t ConditionCount = 0;
        bool HasExitTime = false;
        float ExitTime = 0;  // normalized time of the source state
        float Blend = 0;     // cross-fade seconds
    };

    /// A (child path, property) pair some track animates; animators resolve each to a node once.
    struct Binding {
        std::string Path;
        AnimatedProperty Property = AnimatedProperty::LocalPosition;
        std::string Pointer;  // the first track that uses it
    };

    /// As messages name the file ("animation/Hand.json").
    std::string FileName;
    std::vector<State> States;
    int DefaultState = 0;
    std::vector<Transition> Transitions;  // in file order, which is the order they are tried in
    std::vector<Condition> Conditions;
    std::vector<AnimationClip> Clips;
    std::vector<Binding> Bindings;

    /// -1 when no state has the name.
    int FindState(std::string_view name) const;
    /// 1 for clip-less or zero-length states, so their exit times are reached at once.
    float ClipDuration(const State& state) const;

    /// Builds a controller from parsed JSON; nullptr and "<fileName>: <pointer>: <what>" on bad data.
    static std::shared_ptr<const AnimatorController> Parse(const nlohmann::json& data, const std::string& fileName,
                                                           std::string& error);
    /// Reads <data root>/animation/<name>.json through `resources`; names are letters, digits, '_', '-'.
    static std::shared_ptr<const AnimatorController> Load(Resources& resources, std::string_view name,
                                                          std::string& error);
};

}  // namespace Engine
