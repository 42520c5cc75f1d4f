// ActiveRagdoll.cpp -- mode and state switches, their data names, and the drive they give the rig.
#include "engine/animation/ActiveRagdoll.h"

#include "engine/log/Log.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Node.h"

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
    ApplyDrive();
    OnChanged.Invoke();
}

void ActiveRagdoll::SetState(RagdollState state) {
    if (_state == state) return;
    _state = state;
    ApplyDrive();
    OnChanged.Invoke();
}

RagdollDrive ActiveRagdoll::DriveFor(RagdollMode mode, RagdollState state) {
    if (mode == RagdollMode::Disabled) return RagdollDrive::Off;
    if (state == RagdollState::Frozen) return RagdollDrive::Held;
    if (state == RagdollState::Dead) return RagdollDrive::Limp;
    return mode == RagdollMode::Active ? RagdollDrive::Muscled : RagdollDrive::Animated;
}

void ActiveRagdoll::ApplyDrive() {
    if (_rig.IsBuilt()) _rig.SetDrive(DriveFor(_mode, _state));
}

void ActiveRagdoll::VisitFields(FieldVisitor& visitor) {
    Fields::Enum(visitor, "mode", _mode, ModeNames);
    Fields::Enum(visitor, "state", _state, StateNames);
    float strength = _rig.MuscleStrength();
    visitor.Visit("muscleStrength", strength);
    _rig.SetMuscleStrength(strength);
    // After Start the rig's own pointer is the live one (the root outlives the rig below it).
    if (_rig.IsBuilt()) _characterRoot = _rig.CharacterRoot();
    Fields::Reference(visitor, "root", _characterRoot);
}

void ActiveRagdoll::OnEnable() {
    if (_rig.IsBuilt()) _rig.Listen();
}

Node& ActiveRagdoll::FindCharacterRoot() {
    Node& self = GetNode();
    if (_characterRoot) {
        if (_characterRoot == &self || self.IsDescendantOf(_characterRoot)) return *_characterRoot;
        Log::Error("ActiveRagdoll on '" + self.Path() + "': root '" + _characterRoot->Path() +
                   "' is not this node or above it; using this node");
        return self;
    }
    Node* parent = self.Parent();
    return parent && parent->GetComponent<Rigidbody>() ? *parent : self;
}

void ActiveRagdoll::Start() {
    // Every node below is awake by now, so each joint knows the body it connects to.
    _rig.Build(GetNode(), FindCharacterRoot(), GetWorld());
    ApplyDrive();
}

void ActiveRagdoll::Update() { _rig.BeforeAnimation(); }

void ActiveRagdoll::LateUpdate() { _rig.AfterAnimation(); }

void ActiveRagdoll::OnDisable() { _rig.Mute(); }

}  // namespace Engine
