// Building.h -- a building a blast next to it wrecks: its authored wreck parts are switched on.
#pragma once

#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"

namespace Engine {
class MeshRenderer;
class Node;
}  // namespace Engine

namespace Game::Obstacles {

/// Not an obstacle: its wave lists it in LevelWave::Buildings, and a dying helicopter wrecks the ones
/// within its blast. What the two parts show is authored (a charred shell, smoke, rubble).
class Building : public Engine::Component {
public:
    /// Turns `_closedObject`'s renderer on and activates `_activeObject`. A second call changes nothing.
    void Destroy();
    /// The world position of `_closedObject`'s node (the building's own without one): the centre a
    /// blast's range is measured from.
    Engine::Vector3 GetPoint() const;
    bool IsDestroyed() const { return _destroyed; }

    /// "_closedObject", "_activeObject".
    void VisitFields(Engine::FieldVisitor& visitor) override;

protected:
    /// The wreck is hidden until Destroy: `_closedObject`'s renderer off, `_activeObject` inactive.
    void Awake() override;

private:
    Engine::MeshRenderer* _closedObject = nullptr;
    Engine::Node* _activeObject = nullptr;
    bool _destroyed = false;
};

}  // namespace Game::Obstacles
