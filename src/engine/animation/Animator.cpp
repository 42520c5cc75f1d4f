// Animator.cpp -- parameter storage and the trigger record.
#include "engine/animation/Animator.h"

#include "engine/scene/FieldVisitor.h"

namespace Engine {

Animator::Parameter* Animator::Find(std::string_view name, bool isTrigger) {
    for (Parameter& parameter : _parameters)
        if (parameter.IsTrigger == isTrigger && parameter.Name == name) return &parameter;
    return nullptr;
}

const Animator::Parameter* Animator::Find(std::string_view name, bool isTrigger) const {
    for (const Parameter& parameter : _parameters)
        if (parameter.IsTrigger == isTrigger && parameter.Name == name) return &parameter;
    return nullptr;
}

Animator::Parameter& Animator::FindOrAdd(std::string_view name, bool isTrigger) {
    if (Parameter* found = Find(name, isTrigger)) return *found;
    Parameter parameter;
    parameter.Name = std::string(name);
    parameter.IsTrigger = isTrigger;
    _parameters.push_back(std::move(parameter));
    return _parameters.back();
}

void Animator::SetTrigger(std::string_view name) {
    Parameter& trigger = FindOrAdd(name, true);
    trigger.Value = true;
    ++trigger.TriggerCount;
    const size_t index = static_cast<size_t>(&trigger - _parameters.data());
    if (_recordCount < TriggerRecordSize) {
        _record[(_recordStart + _recordCount) % TriggerRecordSize] = index;
        ++_recordCount;
    } else {
        _record[_recordStart] = index;
        _recordStart = (_recordStart + 1) % TriggerRecordSize;
    }
}

void Animator::ResetTrigger(std::string_view name) {
    if (Parameter* trigger = Find(name, true)) trigger->Value = false;
}

void Animator::ResetAllTriggers() {
    for (Parameter& parameter : _parameters)
        if (parameter.IsTrigger) parameter.Value = false;
}

bool Animator::IsTriggerSet(std::string_view name) const {
    const Parameter* trigger = Find(name, true);
    return trigger && trigger->Value;
}

void Animator::SetBool(std::string_view name, bool value) { FindOrAdd(name, false).Value = value; }

bool Animator::GetBool(std::string_view name) const {
    const Parameter* parameter = Find(name, false);
    return parameter && parameter->Value;
}

bool Animator::WasTriggered(std::string_view name) const { return TriggerCount(name) > 0; }

int Animator::TriggerCount(std::string_view name) const {
    const Parameter* trigger = Find(name, true);
    return trigger ? trigger->TriggerCount : 0;
}

std::vector<std::string> Animator::LastTriggers() const {
    std::vector<std::string> names;
    names.reserve(_recordCount);
    for (size_t i = 0; i < _recordCount; ++i)
        names.push_back(_parameters[_record[(_recordStart + i) % TriggerRecordSize]].Name);
    return names;
}

void Animator::ClearTriggerRecord() {
    _recordStart = 0;
    _recordCount = 0;
    for (Parameter& parameter : _parameters) parameter.TriggerCount = 0;
}

void Animator::VisitFields(FieldVisitor& visitor) { visitor.Visit("controller", _controller); }

}  // namespace Engine
