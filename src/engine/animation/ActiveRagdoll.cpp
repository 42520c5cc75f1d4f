// ActiveRagdoll.cpp -- mode and state switches and their data names.
#include "engine/animation/ActiveRagdoll.h"

#include "engine/scene/Fields.h"

namespace Engine {

namespace {
const char* const ModeNameList[] = {"Active", "Kinematic", "Disabled"};
const char* const StateNameList[] = {"Alive", "Dead", "Frozen"};
const EnumNames ModeNames{ModeNameList, 3};
const EnumNames StateNames{StateNameList, 3};
}  // namespace

void ActiveRagdoll::SetMode(RagdollMode mode) {
    if (_mode == mode) return;
    _mode = mode;
    OnChanged.Invoke();
}

void ActiveRagdoll::SetState(RagdollState state) {
    if (_state == state) return;
    _state = state;
    OnChanged.Invoke();
}

void ActiveRagdoll::VisitFields(FieldVisitor& visitor) {
    Fields::Enum(visitor, "mode", _mode, ModeNames);
    Fields::Enum(visitor, "state", _state, StateNames);
}

}  // namespace Engine
