// Animator.h -- an animation controller's parameters: named triggers and bools, with a trigger record.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Component.h"

namespace Engine {

/// Keeps the parameters game code sets on an animation controller. Clips and transitions are not
/// played yet: a trigger stays set until ResetTrigger / ResetAllTriggers (a state machine will consume
/// it later). Every SetTrigger is also recorded, so tests and automation can see what was asked for.
/// Parameter names are the ones the controller asset uses ("hooked", "walk"); a name is created on its
/// first use, so setting parameters allocates only the first time a name is seen.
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

    /// "controller".
    void VisitFields(FieldVisitor& visitor) override;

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

    std::string _controller;
    std::vector<Parameter> _parameters;
    // Ring of indices into _parameters: names are stored once, the record never allocates.
    std::array<size_t, TriggerRecordSize> _record{};
    size_t _recordStart = 0;
    size_t _recordCount = 0;
};

}  // namespace Engine
