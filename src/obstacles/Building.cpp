// Building.cpp -- the wreck switched on once, and the blast centre.
#include "obstacles/Building.h"

#include "engine/render/MeshRenderer.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Node.h"

namespace Game::Obstacles {

void Building::Awake() {
    // Destroy can come before Awake, for example on a building whose node hasn't been active yet.
    // Hiding the parts then would undo the wreck for good, since a second Destroy does nothing.
    if (_destroyed) return;
    if (_closedObject) _closedObject->SetEnabled(false);
    if (_activeObject) _activeObject->SetActive(false);
}

void Building::Destroy() {
    if (_destroyed) return;
    _destroyed = true;
    if (_closedObject) _closedObject->SetEnabled(true);
    if (_activeObject) _activeObject->SetActive(true);
}

Engine::Vector3 Building::GetPoint() const {
    // Usable before the wreck shows, because Awake turns off only the renderer and not its node.
    return _closedObject ? _closedObject->GetNode().Position() : GetNode().Position();
}

void Building::VisitFields(Engine::FieldVisitor& visitor) {
    Engine::Fields::Reference(visitor, "_closedObject", _closedObject);
    Engine::Fields::Reference(visitor, "_activeObject", _activeObject);
}

}  // namespace Game::Obstacles
