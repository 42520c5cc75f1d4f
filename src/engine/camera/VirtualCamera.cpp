// VirtualCamera.cpp -- a shot's settings and its membership in the world's set of live shots.
#include "engine/camera/VirtualCamera.h"

#include <string>

#include "engine/camera/VirtualCameraRegistry.h"
#include "engine/log/Log.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"

namespace Engine {

namespace {

// Holds a shot's settings and keeps the world's VirtualCameraRegistry informed of them. OnEnable
// and OnDisable add and remove the camera, and in between SetPriority touches it there to renew
// its recency. This range check, which is false for NaN too, serves the setter, which then keeps
// the old value, and Awake, which falls back to the default.
bool UsableFieldOfView(float degrees) { return degrees > 0 && degrees < 180; }

}  // namespace

void VirtualCamera::SetPriority(int priority) {
    // Setting the same value again does not renew recency, so repeating SetPriority(10) wins no
    // tie.
    if (priority == _priority) return;
    _priority = priority;
    if (_registered) GetWorld().GetSystem<VirtualCameraRegistry>().Touch(*this);
}

void VirtualCamera::SetFieldOfView(float degrees) {
    if (!UsableFieldOfView(degrees)) {
        Log::Error("VirtualCamera::SetFieldOfView: needs 0 < degrees < 180, got " + std::to_string(degrees));
        return;
    }
    _fieldOfView = degrees;
}

void VirtualCamera::VisitFields(FieldVisitor& visitor) {
    visitor.Visit("priority", _priority);
    visitor.Visit("fieldOfView", _fieldOfView);
}

void VirtualCamera::Awake() {
    if (!UsableFieldOfView(_fieldOfView)) {
        Log::Error("VirtualCamera on '" + GetNode().Path() + "': fieldOfView " + std::to_string(_fieldOfView) +
                   " is outside (0, 180); using " + std::to_string(DefaultFieldOfView));
        _fieldOfView = DefaultFieldOfView;
    }
}

void VirtualCamera::OnEnable() { GetWorld().GetSystem<VirtualCameraRegistry>().Add(*this); }

void VirtualCamera::OnDisable() {
    // With no registry there is nothing to leave.
    if (VirtualCameraRegistry* registry = GetWorld().FindSystem<VirtualCameraRegistry>()) registry->Remove(*this);
}

}  // namespace Engine
