// AnimatorController.cpp -- reading and checking controller files.
#include "engine/animation/AnimatorController.h"

#include "engine/animation/AnimationDataReader.h"
#include "engine/scene/JsonFieldReader.h"
#include "engine/scene/Resources.h"

namespace Engine {

namespace {

using Pointer = JsonFieldReader;

// Turns controller JSON into a checked AnimatorController whose names are resolved to indices.
// Load checks the name, asks Resources for a controller already built from that file, and
// otherwise hands the file's JSON to Parse, which runs ReadController and the Read helpers below
// it. Clips are read first, then states, the default state and transitions, because later parts
// look up names in earlier ones. One AnimationDataReader goes through all of them and holds the
// error; a helper returns false to stop the reading, and Parse then drops the half-filled
// controller.
constexpr std::string_view AnyStateName = "Any";

// Linear search that yields the first match, or -1, which ReadState turns into an error.
int FindClip(const AnimatorController& controller, std::string_view name) {
    for (size_t i = 0; i < controller.Clips.size(); ++i)
        if (controller.Clips[i].Name == name) return static_cast<int>(i);
    return -1;
}

// A file without "clips" is valid: the list stays empty, and only a state that names a clip then
// fails.
bool ReadClips(const nlohmann::json& data, AnimationDataReader& reader, AnimatorController& controller) {
    auto clips = data.find("clips");
    if (clips == data.end()) return true;
    if (!reader.ExpectObject(*clips, "/clips", "a clips object")) return false;
    // Sized once, so the clip references taken below stay valid. The JSON object iterates in key
    // order, not file order: clips written as "walk", "idle" get the indices idle 0, walk 1.
    controller.Clips.resize(clips->size());
    size_t index = 0;
    for (auto it = clips->begin(); it != clips->end(); ++it, ++index) {
        AnimationClip& clip = controller.Clips[index];
        clip.Name = it.key();
        if (!AnimationClip::Read(*it, Pointer::ChildPointer("/clips", it.key()), reader, clip)) return false;
    }
    return true;
}

// Fills one state that is not yet in controller.States. The clips must already be read, since the
// clip name becomes an index here. Optional members left out keep the defaults of State.
bool ReadState(const nlohmann::json& data, const std::string& pointer, AnimationDataReader& reader,
               AnimatorController& controller, AnimatorController::State& state) {
    if (!reader.ExpectObject(data, pointer, "a state object {\"name\", \"clip\", \"loop\", \"speed\"}")) return false;
    if (!reader.CheckMembers(data, pointer, {"name", "clip", "loop", "speed"}, "state")) return false;
    const nlohmann::json* name = reader.Require(data, pointer, "name", "a state");
    if (!name || !reader.ReadName(*name, Pointer::ChildPointer(pointer, "name"), state.Name)) return false;
    // Reserved, because ReadStateReference takes this name as the wildcard before it looks at the
    // states; a real state called so could not be named in a "from".
    if (state.Name == AnyStateName)
        return reader.Fail(Pointer::ChildPointer(pointer, "name"), "'Any' names every state in transitions");
    // The caller appends the state only after this function succeeds, so the search sees earlier
    // states and cannot match the state itself.
    if (controller.FindState(state.Name) >= 0)
        return reader.Fail(Pointer::ChildPointer(pointer, "name"), "a second state named '" + state.Name + "'");
    if (auto clip = data.find("clip"); clip != data.end()) {
        const std::string clipPointer = Pointer::ChildPointer(pointer, "clip");
        std::string clipName;
        if (!reader.ReadName(*clip, clipPointer, clipName)) return false;
        state.Clip = FindClip(controller, clipName);
        // -1 is also the valid value for a state without a clip, so an unknown name must fail
        // here, or a misspelt clip would silently hold the rest pose.
        if (state.Clip < 0) return reader.Fail(clipPointer, "expected a clip name, no clip is named '" + clipName + "'");
    }
    if (auto loop = data.find("loop"); loop != data.end())
        if (!reader.ReadBool(*loop, Pointer::ChildPointer(pointer, "loop"), state.Loop)) return false;
    if (auto speed = data.find("speed"); speed != data.end())
        if (!reader.ReadNonNegative(*speed, Pointer::ChildPointer(pointer, "speed"), state.Speed)) return false;
    return true;
}

// Resolves a state name to its index. Only a transition's "from" passes allowAny; elsewhere "Any"
// falls through to FindState and fails, as no state may bear that name.
bool ReadStateReference(const nlohmann::json& value, const std::string& pointer, bool allowAny,
                        AnimationDataReader& reader, const AnimatorController& controller, int& out) {
    std::string name;
    if (!reader.ReadName(value, pointer, name)) return false;
    // Must come before the lookup: AnyState is -1, the same value FindState returns for an unknown
    // name, so the check on `out` below would reject it.
    if (allowAny && name == AnyStateName) {
        out = AnimatorController::AnyState;
        return true;
    }
    out = controller.FindState(name);
    if (out < 0) return reader.Fail(pointer, "expected a state name, no state is named '" + name + "'");
    return true;
}

bool ReadCondition(const nlohmann::json& data, const std::string& pointer, AnimationDataReader& reader,
                   AnimatorController::Condition& condition) {
    if (!reader.ExpectObject(data, pointer, "a condition object {\"trigger\"} or {\"bool\", \"value\"}")) return false;
    if (!reader.CheckMembers(data, pointer, {"trigger", "bool", "value"}, "condition")) return false;
    const bool hasTrigger = data.contains("trigger");
    const bool hasBool = data.contains("bool");
    // The flags are equal when both members are present or both are missing; either way the kind
    // of condition is undecided.
    if (hasTrigger == hasBool) return reader.Fail(pointer, "a condition needs either a \"trigger\" or a \"bool\"");
    if (hasTrigger) {
        // CheckMembers above accepts "value" for both kinds of condition, so the trigger form has
        // to refuse it separately.
        if (data.contains("value")) return reader.Fail(Pointer::ChildPointer(pointer, "value"), "a trigger has no value");
        condition.IsTrigger = true;
        return reader.ReadName(data["trigger"], Pointer::ChildPointer(pointer, "trigger"), condition.Parameter);
    }
    // Required although Condition::Value defaults to true, so a bool condition spells out which
    // value it waits for.
    const nlohmann::json* value = reader.Require(data, pointer, "value", "a bool condition");
    return value && reader.ReadName(data["bool"], Pointer::ChildPointer(pointer, "bool"), condition.Parameter) &&
           reader.ReadBool(*value, Pointer::ChildPointer(pointer, "value"), condition.Value);
}

// Needs the complete state list, since both ends are stored as indices into it. Appends its
// conditions to the controller's shared list.
bool ReadTransition(const nlohmann::json& data, const std::string& pointer, AnimationDataReader& reader,
                    AnimatorController& controller, AnimatorController::Transition& transition) {
    if (!reader.ExpectObject(data, pointer, "a transition object {\"from\", \"to\", \"conditions\"}")) return false;
    if (!reader.CheckMembers(data, pointer, {"from", "to", "conditions", "exitTime", "blend"}, "transition"))
        return false;
    const nlohmann::json* from = reader.Require(data, pointer, "from", "a transition");
    const nlohmann::json* to = reader.Require(data, pointer, "to", "a transition");
    if (!from || !to) return false;
    if (!ReadStateReference(*from, Pointer::ChildPointer(pointer, "from"), true, reader, controller, transition.From) ||
        !ReadStateReference(*to, Pointer::ChildPointer(pointer, "to"), false, reader, controller, transition.To))
        return false;

    // All transitions share one flat Conditions list, each owning a contiguous range of it. If the
    // first has two conditions and the second one, their (first, count) pairs are (0, 2) and (2,
    // 1). Nothing else may append between here and the count below.
    transition.FirstCondition = controller.Conditions.size();
    if (auto conditions = data.find("conditions"); conditions != data.end()) {
        const std::string conditionsPointer = Pointer::ChildPointer(pointer, "conditions");
        if (!reader.ExpectArray(*conditions, conditionsPointer)) return false;
        for (size_t i = 0; i < conditions->size(); ++i) {
            AnimatorController::Condition condition;
            if (!ReadCondition((*conditions)[i], Pointer::ChildPointer(conditionsPointer, i), reader, condition))
                return false;
            controller.Conditions.push_back(std::move(condition));
        }
    }
    transition.ConditionCount = controller.Conditions.size() - transition.FirstCondition;
    if (auto exitTime = data.find("exitTime"); exitTime != data.end()) {
        // Kept as a flag of its own because an exitTime of 0 is valid and differs from having
        // none.
        transition.HasExitTime = true;
        if (!reader.ReadNonNegative(*exitTime, Pointer::ChildPointer(pointer, "exitTime"), transition.ExitTime))
            return false;
    }
    if (auto blend = data.find("blend"); blend != data.end())
        if (!reader.ReadNonNegative(*blend, Pointer::ChildPointer(pointer, "blend"), transition.Blend)) return false;
    // An empty "conditions" array counts as none here, just like a missing one.
    if (transition.ConditionCount == 0 && !transition.HasExitTime)
        return reader.Fail(pointer, "a transition needs \"conditions\" or an \"exitTime\", else it never lets go");
    return true;
}

// Gives tracks with the same path and property one shared slot, even across clips. If one clip
// animates A and another animates A and B with the same property, the tracks get slots 0, 0 and 1.
void CollectBindings(AnimatorController& controller) {
    for (AnimationClip& clip : controller.Clips)
        for (AnimationClip::Track& track : clip.Tracks) {
            size_t slot = 0;
            while (slot < controller.Bindings.size() && (controller.Bindings[slot].Path != track.Path ||
                                                         controller.Bindings[slot].Property != track.Property))
                ++slot;
            // The search ran off the end, so this pair is new; its slot is the index push_back is
            // about to fill. The stored pointer is that of the first track using the pair.
            if (slot == controller.Bindings.size())
                controller.Bindings.push_back({track.Path, track.Property, track.Pointer});
            track.Binding = slot;
        }
}

bool ReadController(const nlohmann::json& data, AnimationDataReader& reader, AnimatorController& controller) {
    if (!reader.ExpectObject(data, "", "a controller object {\"defaultState\", \"states\", \"transitions\", \"clips\"}"))
        return false;
    if (!reader.CheckMembers(data, "", {"defaultState", "states", "transitions", "clips"}, "controller")) return false;
    // Before the states, which look their clips up by name.
    if (!ReadClips(data, reader, controller)) return false;

    const nlohmann::json* states = reader.Require(data, "", "states", "a controller");
    if (!states || !reader.ExpectArray(*states, "/states")) return false;
    // DefaultState stays 0 when the file names none, so index 0 has to exist.
    if (states->empty()) return reader.Fail("/states", "expected at least one state");
    controller.States.reserve(states->size());
    for (size_t i = 0; i < states->size(); ++i) {
        AnimatorController::State state;
        if (!ReadState((*states)[i], Pointer::ChildPointer("/states", i), reader, controller, state)) return false;
        controller.States.push_back(std::move(state));
    }

    // Read after the whole list, so it may name any state; left out, the first state in the file
    // is the default.
    if (auto defaultState = data.find("defaultState"); defaultState != data.end())
        if (!ReadStateReference(*defaultState, "/defaultState", false, reader, controller, controller.DefaultState))
            return false;

    if (auto transitions = data.find("transitions"); transitions != data.end()) {
        if (!reader.ExpectArray(*transitions, "/transitions")) return false;
        // Sized before the loop: ReadTransition gets a reference into this list together with the
        // controller, and it grows Conditions, not Transitions, so the reference holds.
        controller.Transitions.resize(transitions->size());
        for (size_t i = 0; i < transitions->size(); ++i)
            if (!ReadTransition((*transitions)[i], Pointer::ChildPointer("/transitions", i), reader, controller,
                                controller.Transitions[i]))
                return false;
    }
    CollectBindings(controller);
    return true;
}

}  // namespace

// Also called while the list is still being filled, to catch duplicates; once reading succeeds,
// names are unique and the first match is the only one.
int AnimatorController::FindState(std::string_view name) const {
    for (size_t i = 0; i < States.size(); ++i)
        if (States[i].Name == name) return static_cast<int>(i);
    return -1;
}

// The result is above zero for every state, so it can serve as a divisor: a duration of 2.5 gives
// 2.5, a duration of 0 gives 1.
float AnimatorController::ClipDuration(const State& state) const {
    const float duration = state.Clip >= 0 ? Clips[static_cast<size_t>(state.Clip)].Duration : 0;
    return duration > 0 ? duration : 1;
}

std::shared_ptr<const AnimatorController> AnimatorController::Parse(const nlohmann::json& data,
                                                                    const std::string& fileName, std::string& error) {
    auto controller = std::make_shared<AnimatorController>();
    controller->FileName = fileName;
    AnimationDataReader reader(fileName);
    try {
        // The returned bool is not used; the reader's own error state, tested below, also covers
        // the exception path.
        ReadController(data, reader, *controller);
    } catch (const nlohmann::json::exception& e) {
        // The JSON library throws on a wrong type or access; recording it in the reader makes it
        // end like other bad data, with nullptr and a message.
        reader.Fail("", std::string("unreadable controller data: ") + e.what());
    }
    if (reader.Failed()) {
        error = reader.Error();
        return nullptr;
    }
    return controller;
}

// Writes `error` only when it returns nullptr; on success the caller's string is left as it was.
std::shared_ptr<const AnimatorController> AnimatorController::Load(Resources& resources, std::string_view name,
                                                                   std::string& error) {
    // With slashes and dots refused, a name can only pick a file directly inside the animation
    // folder: "Hand-2" passes, "../Hand" does not.
    bool valid = !name.empty();
    for (char c : name) {
        const bool letterOrDigit = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        valid = valid && (letterOrDigit || c == '_' || c == '-');
    }
    if (!valid) {
        error = "bad animator controller name '" + std::string(name) + "': use letters, digits, '_' and '-' only";
        return nullptr;
    }
    const std::filesystem::path file = resources.DataRoot() / "animation" / (std::string(name) + ".json");
    // A controller never changes once built: every animator of the same file shares one, so a level of
    // forty riflemen parses it once, not forty times.
    constexpr std::string_view Kind = "AnimatorController";
    // The cast is unchecked: it relies on Kind being used for nothing but AnimatorController
    // objects, as in the KeepDerived call below.
    if (auto kept = resources.Derived(file, Kind)) return std::static_pointer_cast<const AnimatorController>(kept);
    const std::string fileName = resources.DisplayName(file);
    std::string problem;
    const nlohmann::json* data = resources.LoadJson(file, problem);
    if (!data) {
        error = fileName + ": " + problem;
        return nullptr;
    }
    std::shared_ptr<const AnimatorController> controller = Parse(*data, fileName, error);
    // A failed parse is not kept, so a later Load of the same name parses again.
    if (controller) resources.KeepDerived(file, Kind, controller);
    return controller;
}

}  // namespace Engine
