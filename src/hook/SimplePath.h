// SimplePath.h -- a path laid out in a scene as the chain of a node's children.
#pragma once

#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"

namespace Game::Models {

/// The points are the children's world positions, in child order, read afresh at every call so that a
/// moved child moves the path.
class SimplePath : public Engine::Component {
public:
    std::vector<Engine::Vector3> GetPoints() const;
    /// Sum of the distances between consecutive points; 0 with fewer than two.
    float GetLength() const;

    void VisitFields(Engine::FieldVisitor& visitor) override;

private:
    Engine::Color _gizmoColor = Engine::Color::Green();
};

}  // namespace Game::Models
