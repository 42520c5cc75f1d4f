// Truck.h -- a truck that opens its doors and lowers its stairs when its wave starts.
#pragma once

#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"
#include "obstacles/OwnWaveStart.h"

namespace Engine {
class Node;
}

namespace Game::Obstacles {

/// Scenery, not an obstacle. Closed until its own wave's stage start, then, once per level, the doors
/// swing out (0.4 s, OutBack) and the stairs fold down (0.3 s).
class Truck : public Engine::Component {
public:
    /// The stairs' y scale once lowered; folded they are authored shorter.
    static constexpr float StairsLowered = 1.5f;

    bool IsOpen() const { return _open; }
    /// "closed" until its wave starts, then "open".
    const char* Phase() const { return _open ? "open" : "closed"; }
    /// Where the lowered stairs meet the street: the stairs' node reaches down its own -y, one unit per
    /// unit of y scale. Null stairs give the truck's own place.
    Engine::Vector3 StairsFoot() const;

    /// "_leftDoor", "_rightDoor", "_stairs".
    void VisitFields(Engine::FieldVisitor& visitor) override;

protected:
    void OnEnable() override;

private:
    void Open();

    Engine::Node* _leftDoor = nullptr;
    Engine::Node* _rightDoor = nullptr;
    Engine::Node* _stairs = nullptr;
    OwnWaveStart _waveStart;
    bool _open = false;
};

}  // namespace Game::Obstacles
