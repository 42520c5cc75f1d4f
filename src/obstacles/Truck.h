// Truck.h -- a truck that opens its doors and lowers its stairs when its wave starts.
#pragma once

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
    bool IsOpen() const { return _open; }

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
    bool _watching = false;
    bool _open = false;
};

}  // namespace Game::Obstacles
