// VirtualCamera.h -- one shot the camera rig may show: its node's pose, a field of view and a priority.
#pragma once

#include <cstdint>

#include "engine/scene/Component.h"

namespace Engine {

/// A shot for the CameraBrain: the brain shows the live virtual camera with the highest priority,
/// among those enabled on active nodes. The shot is the node's world pose (looking down +z, +y up), so
/// whatever moves the node (a controller's Update, a tween, a parent) moves the shot; place it before
/// LateUpdate, when the brain reads it.
class VirtualCamera final : public Component {
public:
    static constexpr float DefaultFieldOfView = 60;
    static constexpr int DefaultPriority = 10;

    /// Higher wins. Any change while the camera is live also makes it the most recent one, so it wins
    /// ties with cameras of the same priority.
    int Priority() const { return _priority; }
    void SetPriority(int priority);
    /// Degrees, vertical, in (0, 180); other values are refused with an error.
    float FieldOfView() const { return _fieldOfView; }
    void SetFieldOfView(float degrees);
    /// Grows each time the camera is enabled or its priority changes while enabled; breaks priority ties.
    uint64_t Recency() const { return _recency; }

    void VisitFields(FieldVisitor& visitor) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class VirtualCameraRegistry;

    int _priority = DefaultPriority;
    float _fieldOfView = DefaultFieldOfView;
    uint64_t _recency = 0;
    bool _registered = false;
};

}  // namespace Engine
