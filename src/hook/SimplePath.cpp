// SimplePath.cpp -- points and length of a child-node path.
#include "hook/SimplePath.h"

#include "engine/scene/FieldVisitor.h"
#include "engine/scene/Node.h"

namespace Game::Models {

// Turns the node's children into an ordered list of points and sums the gaps between them.
// GetLength builds on GetPoints, so both follow the same child order; a node without children
// gives an empty list.
std::vector<Engine::Vector3> SimplePath::GetPoints() const {
    const Engine::Node& node = GetNode();
    std::vector<Engine::Vector3> points;
    points.reserve(node.ChildCount());
    for (size_t i = 0; i < node.ChildCount(); ++i) points.push_back(node.Child(i)->Position());
    return points;
}

float SimplePath::GetLength() const {
    const std::vector<Engine::Vector3> points = GetPoints();
    float length = 0;
    // Starts at the second point and does not close the loop: (0,0,0), (3,4,0), (3,4,2) give 5 + 2
    // = 7.
    for (size_t i = 1; i < points.size(); ++i) length += Engine::Vector3::Distance(points[i - 1], points[i]);
    return length;
}

void SimplePath::VisitFields(Engine::FieldVisitor& visitor) { visitor.Visit("_gizmoColor", _gizmoColor); }

}  // namespace Game::Models
