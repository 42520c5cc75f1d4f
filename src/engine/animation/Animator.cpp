// Animator.cpp -- parameter storage, the trigger record and playing the controller.
#include "engine/animation/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/AnimatorController.h"
#include "engine/animation/AnimatorSystem.h"
#include "engine/di/Container.h"
#include "engine/log/Log.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/scene/Node.h"
#include "engine/scene/Resources.h"
#include "engine/scene/World.h"

namespace Engine {

// Keeps named bools and triggers, and plays a controller's states onto the nodes below this one.
// UseController ties the asset's bindings to nodes and its conditions to parameters; from then on
// each Evaluate advances the clocks, picks at most one transition and writes the pose. Setting a
// trigger only marks it; the transition that uses it clears it in BeginTransition. Parameters are
// referred to by index, so entries of _parameters must not be removed or reordered while the
// record or a controller refers to them.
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

// A trigger and a bool may share a name, as the lookup compares both. The returned reference lasts
// only until the next parameter is added, because push_back can move the whole vector.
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
    // The record stores the parameter's position, not its address, so it stays valid when the
    // vector grows.
    const size_t index = static_cast<size_t>(&trigger - _parameters.data());
    if (_recordCount < TriggerRecordSize) {
        _record[(_recordStart + _recordCount) % TriggerRecordSize] = index;
        ++_recordCount;
    } else {
        // The ring is full, so the oldest entry is overwritten and the start moves on one. With a
        // size of 4 and the start at 1, slot 1 takes the new trigger and slot 2 becomes the
        // oldest.
        _record[_recordStart] = index;
        _recordStart = (_recordStart + 1) % TriggerRecordSize;
    }
}

// Only the pending flag is cleared; TriggerCount and the record still show that the trigger was
// set. An unknown name is ignored and adds no parameter.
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

// Names come oldest first, and a trigger set twice appears twice.
std::vector<std::string> Animator::LastTriggers() const {
    std::vector<std::string> names;
    names.reserve(_recordCount);
    for (size_t i = 0; i < _recordCount; ++i)
        names.push_back(_parameters[_record[(_recordStart + i) % TriggerRecordSize]].Name);
    return names;
}

// Trigger values stay as they are, so a trigger still pending can start a transition after the
// record is cleared.
void Animator::ClearTriggerRecord() {
    _recordStart = 0;
    _recordCount = 0;
    for (Parameter& parameter : _parameters) parameter.TriggerCount = 0;
}

void Animator::VisitFields(FieldVisitor& visitor) { visitor.Visit("controller", _controller); }

// --- motion ---------------------------------------------------------------------------------------

void Animator::Awake() {
    // A controller already in use is kept, and with no name or no Resources in the container the
    // animator stays without one.
    if (_asset || _controller.empty()) return;
    if (Resources* resources = GetWorld().ProjectContainer().TryResolve<Resources>()) LoadController(*resources);
}

void Animator::OnEnable() { GetWorld().GetSystem<AnimatorSystem>().Add(*this); }

void Animator::OnDisable() {
    if (AnimatorSystem* system = GetWorld().FindSystem<AnimatorSystem>()) system->Remove(*this);
}

// A failed load also drops the controller that was playing: UseController(nullptr) clears the
// state, and Evaluate then does nothing.
bool Animator::LoadController(Resources& resources) {
    std::string error;
    std::shared_ptr<const AnimatorController> controller = AnimatorController::Load(resources, _controller, error);
    if (!controller) {
        _controllerError = error;
        Log::Error(error);
        UseController(nullptr);
        return false;
    }
    _controllerError.clear();
    UseController(std::move(controller));
    return true;
}

void Animator::UseController(std::shared_ptr<const AnimatorController> controller) {
    _asset = std::move(controller);
    // Everything tied to the previous asset goes first, since its indices mean nothing in the new
    // one. _parameters is left alone, so values set before the load still count.
    _bound.clear();
    _conditionParameters.clear();
    _inTransition = false;
    _fromState = -1;
    _state = -1;
    _stateTime = 0;
    if (!_asset) return;

    const std::vector<AnimatorController::Binding>& bindings = _asset->Bindings;
    _bound.resize(bindings.size());
    for (size_t i = 0; i < bindings.size(); ++i) {
        const AnimatorController::Binding& binding = bindings[i];
        Node* node = GetNode().Find(binding.Path);
        if (!node) {
            bool reported = false;
            // One path can have several bindings, one per property. The warning is given only if
            // no earlier binding with the same path missed its node, so a missing "Palm" with
            // position and rotation tracks is reported once.
            for (size_t j = 0; j < i; ++j) reported = reported || (bindings[j].Path == binding.Path && !_bound[j].Target);
            if (!reported)
                Log::Warning(_asset->FileName + ": " + binding.Pointer + ": no node '" + binding.Path + "' under '" +
                             GetNode().Path() + "'; its tracks are ignored");
            continue;
        }
        // Rest is the node's value at this moment, so it has to be read before the WritePose at
        // the end moves the node. SampleState falls back to it for channels a clip does not drive.
        _bound[i].Target = node;
        switch (binding.Property) {
            case AnimatedProperty::LocalPosition: _bound[i].Rest = node->LocalPosition(); break;
            case AnimatedProperty::LocalEulerAngles: _bound[i].Rest = node->LocalEulerAngles(); break;
            case AnimatedProperty::LocalScale: _bound[i].Rest = node->LocalScale(); break;
        }
        _bound[i].Written = _bound[i].Rest;
    }
    // Conditions look their parameters up by index each frame, not by name.
    _conditionParameters.reserve(_asset->Conditions.size());
    for (const AnimatorController::Condition& condition : _asset->Conditions) {
        // The index is taken rather than the reference, because a later FindOrAdd in this loop may
        // move the vector. _conditionParameters runs parallel to the asset's Conditions.
        Parameter& parameter = FindOrAdd(condition.Parameter, condition.IsTrigger);
        _conditionParameters.push_back(static_cast<size_t>(&parameter - _parameters.data()));
    }
    // SampleState writes by binding slot, so both pose buffers need exactly one entry per binding.
    _pose.assign(_bound.size(), Vector3());
    _fromPose.assign(_bound.size(), Vector3());
    _state = _asset->DefaultState;
    // The rig shows its opening pose from now on, not its rest pose until the first Evaluate: a scene
    // is drawn once before any of its frames has run.
    if (_state >= 0) WritePose();
}

const std::string& Animator::CurrentStateName() const {
    static const std::string None;
    return _asset && _state >= 0 ? _asset->States[static_cast<size_t>(_state)].Name : None;
}

// State time is not wrapped for looping clips, so the result passes 1: 3 seconds into a clip of 2
// gives 1.5, and an exit time above 1 waits for later rounds.
float Animator::NormalizedTime() const {
    if (!_asset || _state < 0) return 0;
    return _stateTime / _asset->ClipDuration(_asset->States[static_cast<size_t>(_state)]);
}

// The order matters: clocks advance first so that exit times see the new time, and the pose is
// written last so that a transition begun in this call already shows. A step of zero or less
// changes nothing, not even pending triggers.
void Animator::Evaluate(float scaledSeconds) {
    if (!_asset || _state < 0 || scaledSeconds <= 0) return;
    _stateTime += scaledSeconds * _asset->States[static_cast<size_t>(_state)].Speed;
    if (_inTransition) {
        // The blend runs on unscaled-by-speed seconds, while both states' clocks use their own
        // Speed, so a fast state does not shorten its fade.
        _blendElapsed += scaledSeconds;
        if (!_fromFrozen) _fromTime += scaledSeconds * _asset->States[static_cast<size_t>(_fromState)].Speed;
        // Ending the blend here keeps the weight in WritePose below 1; from this call on the
        // target state is shown alone.
        if (_blendElapsed >= _blendSeconds) _inTransition = false;
    }
    const int next = NextTransition();
    if (next >= 0) BeginTransition(static_cast<size_t>(next));
    WritePose();
}

// List order is priority: the first transition that passes wins. One without conditions passes as
// soon as its exit time, if it has one, is reached.
int Animator::NextTransition() const {
    const float normalizedTime = NormalizedTime();
    for (size_t i = 0; i < _asset->Transitions.size(); ++i) {
        const AnimatorController::Transition& transition = _asset->Transitions[i];
        if (transition.From != AnimatorController::AnyState && transition.From != _state) continue;
        if (transition.HasExitTime && normalizedTime < transition.ExitTime) continue;
        bool holds = true;
        bool usesTrigger = false;
        for (size_t c = transition.FirstCondition; c < transition.FirstCondition + transition.ConditionCount; ++c) {
            const AnimatorController::Condition& condition = _asset->Conditions[c];
            const Parameter& parameter = _parameters[_conditionParameters[c]];
            usesTrigger = usesTrigger || condition.IsTrigger;
            // A trigger condition wants the flag set, and a bool condition wants the parameter to
            // equal its Value, so a condition for false holds while the bool is unset.
            holds = holds && parameter.Value == (condition.IsTrigger || condition.Value);
        }
        // An Any transition re-enters the playing state only on a trigger (a shot restarts the shot
        // clip); on a bool alone it would restart it every frame.
        if (transition.From == AnimatorController::AnyState && transition.To == _state && !usesTrigger) continue;
        if (holds) return static_cast<int>(i);
    }
    return -1;
}

void Animator::BeginTransition(size_t index) {
    const AnimatorController::Transition& transition = _asset->Transitions[index];
    // Only the triggers of the transition taken are used up; others stay pending and may start a
    // transition in a later Evaluate.
    for (size_t c = transition.FirstCondition; c < transition.FirstCondition + transition.ConditionCount; ++c)
        if (_asset->Conditions[c].IsTrigger) _parameters[_conditionParameters[c]].Value = false;

    if (transition.Blend > 0) {
        if (_inTransition) {
            // Interrupting a blend: fade out of the pose on screen rather than snap to either side.
            for (size_t i = 0; i < _bound.size(); ++i) _fromPose[i] = _bound[i].Written;
            _fromFrozen = true;
        } else {
            // The outgoing state keeps its own clock, so its clip goes on playing during the fade.
            // These must be copied before _state and _stateTime are overwritten below.
            _fromState = _state;
            _fromTime = _stateTime;
            _fromFrozen = false;
        }
        _inTransition = true;
        _blendSeconds = transition.Blend;
        // The weight starts at 0, so the call that begins a blend still shows the outgoing pose.
        _blendElapsed = 0;
    } else {
        _inTransition = false;
    }
    _state = transition.To;
    _stateTime = 0;
}

void Animator::SampleState(int state, float seconds, std::vector<Vector3>& pose) const {
    // Channels without a track in this clip return to rest instead of keeping what another state
    // left there. A state without a clip is therefore the rest pose.
    for (size_t i = 0; i < _bound.size(); ++i) pose[i] = _bound[i].Rest;
    const AnimatorController::State& info = _asset->States[static_cast<size_t>(state)];
    if (info.Clip < 0) return;
    const AnimationClip& clip = _asset->Clips[static_cast<size_t>(info.Clip)];
    float clipTime = 0;
    // With a duration of 2, 5 seconds sample at 1 when looping and at 2 when not. A duration of 0
    // stays at time 0, as fmod by zero gives no number.
    if (clip.Duration > 0) clipTime = info.Loop ? std::fmod(seconds, clip.Duration) : std::min(seconds, clip.Duration);
    for (const AnimationClip::Track& track : clip.Tracks) pose[track.Binding] = AnimationClip::Sample(track.Keys, clipTime);
}

void Animator::WritePose() {
    SampleState(_state, _stateTime, _pose);
    if (_inTransition) {
        if (!_fromFrozen) SampleState(_fromState, _fromTime, _fromPose);
        // The divisor is above zero, because BeginTransition sets _inTransition only for a
        // positive Blend.
        const float weight = _blendElapsed / _blendSeconds;
        for (size_t i = 0; i < _pose.size(); ++i) _pose[i] = Vector3::LerpUnclamped(_fromPose[i], _pose[i], weight);
    }
    for (size_t i = 0; i < _bound.size(); ++i) {
        BoundNode& bound = _bound[i];
        // Written is updated even when the node is gone, so an interrupted blend has a value for
        // each slot.
        bound.Written = _pose[i];
        Node* node = bound.Target.Get();
        if (!node) continue;
        switch (_asset->Bindings[i].Property) {
            case AnimatedProperty::LocalPosition: node->SetLocalPosition(_pose[i]); break;
            case AnimatedProperty::LocalEulerAngles: node->SetLocalEulerAngles(_pose[i]); break;
            case AnimatedProperty::LocalScale: node->SetLocalScale(_pose[i]); break;
        }
    }
}

}  // namespace Engine
